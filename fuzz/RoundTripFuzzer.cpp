// Write, read and write again gives the same bytes, for every editor text whose lines the
// formats can carry: no "/say" inside, no end-of-file byte, no line that ends in " |" encoded.
#include "files/PopupEncoder.h"
#include "files/PopupFormats.h"
#include "tests/support/StringDocument.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Carried(const PopupLineArray& lines) {
    for (int i = 0; i <= LastPopupLine(lines); ++i) {
        std::string line = lines[static_cast<std::size_t>(i)];
        std::replace(line.begin(), line.end(), ' ', '\xA0');
        const std::string encoded = EncodePopupLine(line);
        if (encoded.find("/say") != std::string::npos ||
            encoded.find('\x1a') != std::string::npos || encoded.ends_with(" |"))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const StringDocument editor(std::string(reinterpret_cast<const char*>(data), size));
    PopupArrays arrays;
    SnapshotEditorLines(editor, arrays);
    if (!Carried(arrays.ExportLines))
        return 0;
    for (const ConvertedFormat format : {ConvertedFormat::Mcl, ConvertedFormat::Mcp}) {
        const std::string first = ConvertedBytes(format, arrays.ExportLines);
        PopupArrays read;
        SplitPopupPieces(first, read);
        StringDocument loaded;
        LoadPiecesIntoEditor(loaded, read);
        SnapshotEditorLines(loaded, read);
        if (ConvertedBytes(format, read.ExportLines) != first)
            std::abort();
    }
    return 0;
}
