#pragma once

#include "model/PopupArrays.h"

#include <string>
#include <string_view>

// Splits the bytes of a ".mcl" or ".mcp" file into pieces at "/say", fed in chunks of any size,
// so that a large file is read in constant memory. Line breaks carry no meaning ("/sa", a line
// break and "y" is "/say" too), a byte 26 ends the file, and every piece drops its first byte:
// the space after "/say", or the file's first byte. Pieces beyond the 101 lines are counted.
class PieceSplitter {
public:
    explicit PieceSplitter(PopupArrays& arrays)
        : arrays_(arrays) {}

    // False once a byte 26 has ended the file.
    bool Feed(std::string_view chunk);
    // Stores the last piece and sets ExportLineCount; returns how many pieces did not fit.
    int Finish();

private:
    void Store(std::string_view segment);

    PopupArrays& arrays_;
    // The bytes since the last "/say" that are not yet part of a stored piece.
    std::string pending_;
    // Text was dropped from pending_ after the lines were full; only its presence counts.
    bool droppedText_ = false;
    bool ended_ = false;
    int piece_ = 0;
    int leftOut_ = 0;
};
