#pragma once

// Fonts and widgets need an application object; fuzzers make one on the offscreen platform.
void EnsureFuzzApplication();
