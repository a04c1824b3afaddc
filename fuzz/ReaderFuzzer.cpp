// The popup file reader on arbitrary bytes, fed whole and in chunks of a size the first byte
// picks: the pieces and the count of those that do not fit are the ones the byte-by-byte rule
// gives, and loading them gives the editor one line per piece plus an empty one. The one-line
// pIRCh reader on the same bytes keeps no line break in a piece and stays inside the lines. Read
// as a /play file of art, whole and in chunks, every piece is kept however many there are, the
// empty row's mark alone reads as an empty line, and the editor gets one line per piece.
#include "files/PopupFormats.h"
#include "files/PopupReader.h"
#include "tests/support/PopupReadingReference.h"
#include "tests/support/StringDocument.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The pieces and the count left out match the rule's, and no line past the pieces is set.
void ExpectTheRule(const std::vector<std::string>& expected, const PopupArrays& arrays,
                   int leftOut) {
    const std::size_t kept = std::min<std::size_t>(expected.size(), PopupLineCapacity);
    if (leftOut != static_cast<int>(expected.size() - kept) ||
        arrays.ExportLineCount != static_cast<int>(kept) - 1)
        std::abort();
    for (std::size_t i = 0; i < arrays.PopupLines.size(); ++i) {
        if (arrays.PopupLines[i] != (i < kept ? std::string_view(expected[i]) : std::string_view()))
            std::abort();
    }
}

// A /play file of art: every piece, in order, the empty row's mark alone read as an empty line.
void ExpectWholePlayFile(const std::vector<std::string>& expected, std::string_view bytes,
                         std::size_t chunk) {
    PopupArrays arrays;
    PieceSplitter splitter(arrays, true);
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        splitter.Feed(bytes.substr(at, chunk));
    if (splitter.Finish() != 0 || arrays.ExportLineCount != static_cast<int>(expected.size()) - 1)
        std::abort();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string_view piece = arrays.PopupLines[i];
        if (piece != (expected[i] == EmptyPlayLine ? std::string() : expected[i]))
            std::abort();
    }
    StringDocument editor;
    LoadPiecesIntoEditor(editor, arrays, true);
    if (editor.LineCount() != arrays.ExportLineCount + 2)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + data[0] % 16;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> expected = reference::ReadPieces(bytes);

    PopupArrays whole;
    ExpectTheRule(expected, whole, SplitPopupPieces(bytes, whole));

    PopupArrays arrays;
    PieceSplitter splitter(arrays);
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        splitter.Feed(bytes.substr(at, chunk));
    ExpectTheRule(expected, arrays, splitter.Finish());

    ExpectWholePlayFile(expected, bytes, bytes.size() + 1);
    ExpectWholePlayFile(expected, bytes, chunk);

    StringDocument editor;
    LoadPiecesIntoEditor(editor, arrays);
    if (editor.LineCount() != arrays.ExportLineCount + 3)
        std::abort();
    PopupArrays pirch;
    SplitPclPieces(bytes, pirch);
    if (pirch.ExportLineCount < 0 || pirch.ExportLineCount >= PopupLineCapacity)
        std::abort();
    for (std::size_t i = 0; i < pirch.PopupLines.size(); ++i) {
        if (pirch.PopupLines[i].find_first_of("\r\n\x1a") != std::string_view::npos)
            std::abort();
    }
    return 0;
}
