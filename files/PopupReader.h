#pragma once

#include "model/PopupArrays.h"

#include <string>
#include <string_view>

// Splits the bytes of a ".mcl" or ".mcp" file into pieces, fed in chunks of any size, in time
// that grows with the file's size alone. A piece starts at each "/say" that stands where the
// writers, or someone writing such a file by hand, put one: at the start of the file or of a
// line, or after a "|" and at least one space; and only where it is a word of its own, followed
// by a space, a line break or the end. The one space after it is dropped. Anywhere else "/say"
// is text ("see http://x.org/sayings"). Text before the first "/say" is a piece of its own when
// there is any. Line breaks never reach a piece, a byte 26 ends the file, and pieces beyond the
// 101 lines are only counted.
// An empty line of art in a /play file: a channel drops a message with no text, so a pair of bold
// codes stands for the empty row, as IRC clients send it; read back, it is an empty line again.
constexpr std::string_view EmptyPlayLine = "\x02\x02";

class PieceSplitter {
public:
    // Play lines are a /play file's: every piece is kept, however many, and a piece that is the
    // empty row's mark alone is an empty line.
    explicit PieceSplitter(PopupArrays& arrays, bool playLines = false)
        : arrays_(arrays)
        , playLines_(playLines) {}

    // False once a byte 26 has ended the file.
    bool Feed(std::string_view chunk);
    // Stores the last piece and sets ExportLineCount; returns how many pieces did not fit.
    int Finish();

    // What the bytes before a "/say" say about it.
    enum class Lead { LineStart, Bar, BarAndSpaces, Text };

private:
    void Split(bool atEnd);
    void Collect(std::string_view bytes);
    void StartPiece();
    void Store();

    PopupArrays& arrays_;
    bool playLines_;
    // The last bytes fed, held back while they may begin a "/say" that is not yet complete.
    std::string unread_;
    // What precedes unread_.
    Lead lead_ = Lead::LineStart;
    // The piece being collected, without line breaks; nothing is collected once the lines are full.
    std::string piece_;
    bool commandSeen_ = false;
    bool ended_ = false;
    int stored_ = 0;
    int leftOut_ = 0;
};
