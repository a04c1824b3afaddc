#pragma once

// Which formatting codes the preview reads: the three of the first IRC clients, or those that
// today's clients share.
enum class PreviewRules { Classic, Modern };
