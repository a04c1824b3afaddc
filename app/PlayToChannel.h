#pragma once

class TForm1;
struct Identity;

// File > Play to channel: opens the main window's play window, or brings it forward. The window
// takes the document as the preview shows it when its Play is pressed.
class PlayToChannel {
public:
    static void Open(TForm1& form, const Identity& identity);
};
