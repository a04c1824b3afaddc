/*
 * Runs buffered text files over the hooks in a TextRec. Opening sets the mode and empties the
 * buffer; Write fills the buffer and ReadLine drains it, both calling Transfer to move its
 * contents. Hook results go through Check, which raises a nonzero one as an exception.
 */
#include "platform/TextFile.h"

#include "platform/IoError.h"

namespace textfile {
namespace {

void Check(int result) {
    if (result != 0)
        throw io::EInOutError(result);
}

void Open(TextRec& file, bool forInput) {
    // Closing first hands on output still waiting in the buffer before the positions are reset.
    if (file.IsOpen())
        Close(file);
    file.openingForInput = forInput;
    file.bufPos = file.bufEnd = 0;
    file.mode = forInput ? TextRec::Mode::Input : TextRec::Mode::Output;
    if (file.openFunc != nullptr)
        Check(file.openFunc(file));
}

// Without a hook, buffered output is dropped and input stays empty, which ReadLine takes for the
// end.
void Transfer(TextRec& file) {
    if (file.inOutFunc != nullptr)
        Check(file.inOutFunc(file));
    else
        file.bufPos = 0;
}

} // namespace

TextRec& Input() {
    static TextRec input;
    return input;
}

TextRec& Output() {
    static TextRec output;
    return output;
}

void OpenForInput(TextRec& file) {
    Open(file, true);
}

void OpenForOutput(TextRec& file) {
    Open(file, false);
}

void Close(TextRec& file) {
    if (!file.IsOpen())
        throw io::EInOutError(io::FileNotOpen);
    if (file.mode == TextRec::Mode::Output && file.bufPos > 0)
        Transfer(file);
    // Set before the hook runs, so the file counts as closed even when the hook fails.
    file.mode = TextRec::Mode::Closed;
    if (file.closeFunc != nullptr)
        Check(file.closeFunc(file));
}

void Write(TextRec& file, std::string_view text) {
    if (file.mode != TextRec::Mode::Output)
        throw io::EInOutError(file.IsOpen() ? io::NotOpenForOutput : io::FileNotOpen);
    while (!text.empty()) {
        const std::size_t room = TextRec::BufferSize - file.bufPos;
        const std::size_t n = std::min(room, text.size());
        text.copy(file.buffer.data() + file.bufPos, n);
        file.bufPos += n;
        text.remove_prefix(n);
        // The hook must reset bufPos, or there would be no room and the loop would never advance.
        // With an empty buffer, 200 bytes send 128 on and leave 72 waiting.
        if (file.bufPos == TextRec::BufferSize)
            Transfer(file);
    }
}

void WriteLine(TextRec& file, std::string_view text) {
    Write(file, text);
    Write(file, "\r\n");
    Flush(file);
}

void Flush(TextRec& file) {
    if (file.mode != TextRec::Mode::Output)
        throw io::EInOutError(file.IsOpen() ? io::NotOpenForOutput : io::FileNotOpen);
    // Transfer is not called here; waiting bytes go out only if the flush hook takes them.
    if (file.flushFunc != nullptr)
        Check(file.flushFunc(file));
}

std::string ReadLine(TextRec& file) {
    if (file.mode != TextRec::Mode::Input)
        throw io::EInOutError(file.IsOpen() ? io::NotOpenForInput : io::FileNotOpen);
    std::string line;
    for (;;) {
        if (file.bufPos >= file.bufEnd) {
            file.bufPos = file.bufEnd = 0;
            Transfer(file);
            // An empty refill is the end of input. Text gathered so far is returned, so a last
            // line needs no line break.
            if (file.bufEnd == 0)
                return line;
        }
        const char c = file.buffer[file.bufPos++];
        if (c == '\n')
            return line;
        // Character 26, Ctrl-Z, also ends the line and is consumed.
        if (c == '\r' || c == 26) {
            if (c == '\r' && file.bufPos < file.bufEnd && file.buffer[file.bufPos] == '\n')
                ++file.bufPos;
            return line;
        }
        line.push_back(c);
    }
}

} // namespace textfile
