#pragma once

struct Identity;
class TForm1;
class UserMessages;

// File > Import ANSI art: the dialog, then the art as a new unsaved art document in UTF-8 under
// the rules in use, shown in the Draw view; what Fit cut is said above the preview.
void ImportAnsiArt(TForm1& window, const Identity& identity, UserMessages& messages);
