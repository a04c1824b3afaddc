// Write, then read: the editor holds the written lines and an empty line, and writing it again
// gives the same bytes. Every popup qualifies but for what the format cannot carry: a line that,
// encoded, ends in a space and a bar (loading takes it for a separator) or holds the end-of-file
// byte; and, for the one-line pIRCh popup, which has no command word between its lines, a line
// whose encoded form holds the separator " | " itself. Both encodings: a UTF-8 document writes its
// no-break spaces as C2 A0.
#include "files/PopupEncoder.h"
#include "files/PopupFormats.h"
#include "model/Utf8.h"
#include "tests/support/StringDocument.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

std::string EncodedLine(std::string_view line, TextEncoding encoding) {
    const std::string nbsp = encoding == TextEncoding::Utf8 ? "\xC2\xA0" : "\xA0";
    std::string spaced;
    for (const char c : line)
        spaced += c == ' ' ? nbsp : std::string(1, c);
    return EncodePopupLine(spaced, nbsp);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TextEncoding encoding = size % 2 == 1 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    const StringDocument editor(std::string(reinterpret_cast<const char*>(data), size));
    PopupArrays arrays;
    SnapshotEditorLines(editor, arrays);
    std::string written;
    bool separatorInside = false;
    for (int i = 0; i <= LastPopupLine(arrays.ExportLines); ++i) {
        const std::string encoded =
            EncodedLine(arrays.ExportLines[static_cast<std::size_t>(i)], encoding);
        if (encoded.find('\x1a') != std::string::npos || encoded.ends_with(" |"))
            return 0;
        separatorInside = separatorInside || encoded.find(" | ") != std::string::npos;
        written += encoded + "\r\n";
    }
    written += "\r\n";
    for (const ConvertedFormat format :
         {ConvertedFormat::Mcl, ConvertedFormat::Mcp, ConvertedFormat::Pcl}) {
        if (format == ConvertedFormat::Pcl && separatorInside)
            continue;
        const std::string first = ConvertedBytes(format, arrays.ExportLines, encoding);
        // A UTF-8 document's spaces never become a lone byte 160.
        if (encoding == TextEncoding::Utf8 && utf8::IsValid(editor.GetText()) &&
            !utf8::IsValid(first))
            std::abort();
        PopupArrays read;
        if (format == ConvertedFormat::Pcl)
            SplitPclPieces(first, read);
        else
            SplitPopupPieces(first, read);
        StringDocument loaded;
        LoadPiecesIntoEditor(loaded, read);
        if (loaded.GetText() != written)
            std::abort();
        SnapshotEditorLines(loaded, read);
        if (ConvertedBytes(format, read.ExportLines, encoding) != first)
            std::abort();
    }
    return 0;
}
