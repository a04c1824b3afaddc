// The popup file reader on arbitrary bytes: pieces never hold line breaks, the count stays in
// range, feeding the bytes in chunks gives the same pieces as feeding them whole, and loading
// them gives the editor one line per piece plus an empty one.
#include "files/PopupFormats.h"
#include "files/PopupReader.h"
#include "tests/support/StringDocument.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + data[0] % 16;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    PopupArrays arrays;
    const int leftOut = SplitPopupPieces(bytes, arrays);
    if (arrays.ExportLineCount < 0 || arrays.ExportLineCount >= PopupLineCapacity)
        std::abort();
    for (const std::string& piece : arrays.PopupLines) {
        if (piece.find_first_of("\r\n") != std::string::npos)
            std::abort();
    }
    PopupArrays chunked;
    PieceSplitter splitter(chunked);
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        splitter.Feed(bytes.substr(at, chunk));
    if (splitter.Finish() != leftOut || chunked.ExportLineCount != arrays.ExportLineCount ||
        chunked.PopupLines != arrays.PopupLines)
        std::abort();
    StringDocument editor;
    LoadPiecesIntoEditor(editor, arrays);
    if (editor.LineCount() != arrays.ExportLineCount + 3)
        std::abort();
    return 0;
}
