#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Buffered text files whose transfers run through hooks, like the runtime text files that a
// console takes over as standard input and output. A hook returns 0 on success or an I/O error
// code, which the operations raise as io::EInOutError.
struct TextRec {
    enum class Mode { Never, Closed, Input, Output };
    using Hook = int (*)(TextRec&);
    static constexpr std::size_t BufferSize = 128;

    Mode mode = Mode::Never;
    int handle = -1;
    std::array<char, BufferSize> buffer{};
    std::size_t bufPos = 0;
    std::size_t bufEnd = 0;
    // Tells the open hook which way the file is being opened.
    bool openingForInput = false;
    Hook openFunc = nullptr;
    Hook inOutFunc = nullptr;
    Hook flushFunc = nullptr;
    Hook closeFunc = nullptr;
    void* userData = nullptr;
    std::string name;

    bool IsOpen() const { return mode == Mode::Input || mode == Mode::Output; }
};

namespace textfile {

// The process-wide standard files; they start never initialised.
TextRec& Input();
TextRec& Output();

void OpenForInput(TextRec& file);
void OpenForOutput(TextRec& file);
void Close(TextRec& file);

// Collects text in the buffer, handing it on whenever the buffer is full.
void Write(TextRec& file, std::string_view text);
// Writes the text and CR LF, then flushes.
void WriteLine(TextRec& file, std::string_view text);
void Flush(TextRec& file);
// Reads one line without its line break.
std::string ReadLine(TextRec& file);

} // namespace textfile
