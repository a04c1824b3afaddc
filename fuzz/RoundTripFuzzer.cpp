// Write, then read: the editor holds the written lines and an empty line, and writing it again
// gives the same bytes. Every popup qualifies but for what the format cannot carry: a line that,
// encoded, ends in a space and a bar (loading takes it for a separator) or holds the end-of-file
// byte; and, for the one-line pIRCh popup, which has no command word between its lines, a line
// whose encoded form holds the separator " | " itself.
#include "files/PopupEncoder.h"
#include "files/PopupFormats.h"
#include "tests/support/StringDocument.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::string EncodedLine(std::string line) {
    std::replace(line.begin(), line.end(), ' ', '\xA0');
    return EncodePopupLine(line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const StringDocument editor(std::string(reinterpret_cast<const char*>(data), size));
    PopupArrays arrays;
    SnapshotEditorLines(editor, arrays);
    std::string written;
    bool separatorInside = false;
    for (int i = 0; i <= LastPopupLine(arrays.ExportLines); ++i) {
        const std::string encoded = EncodedLine(arrays.ExportLines[static_cast<std::size_t>(i)]);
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
        const std::string first = ConvertedBytes(format, arrays.ExportLines);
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
        if (ConvertedBytes(format, read.ExportLines) != first)
            std::abort();
    }
    return 0;
}
