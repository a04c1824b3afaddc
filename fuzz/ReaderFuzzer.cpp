// The popup file reader on arbitrary bytes: pieces never hold line breaks, the count stays in
// range, and loading them gives the editor one line per piece plus an empty one.
#include "files/PopupFormats.h"
#include "tests/support/StringDocument.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    PopupArrays arrays;
    SplitPopupPieces(bytes, arrays);
    if (arrays.ExportLineCount < 0 || arrays.ExportLineCount >= PopupLineCapacity)
        std::abort();
    for (const std::string& piece : arrays.PopupLines) {
        if (piece.find_first_of("\r\n") != std::string::npos)
            std::abort();
    }
    StringDocument editor;
    LoadPiecesIntoEditor(editor, arrays);
    if (editor.LineCount() != arrays.ExportLineCount + 3)
        std::abort();
    return 0;
}
