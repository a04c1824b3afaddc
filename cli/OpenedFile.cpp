/*
 * Raw files, and names whose type is unknown, go straight into the document, while converted
 * formats pass through PopupArrays first; kind matters only to the raw path.
 */
#include "cli/OpenedFile.h"

#include "files/FileNames.h"

#include <QString>

OpenedFile ReadLikeOpen(const std::string& path, PopupDocument& document, DocumentKind kind) {
    const std::optional<PopupFileType> type = OpenTypeOf(QString::fromStdString(path));
    if (!type || *type == PopupFileType::Raw)
        return {RawLoad(path, document, TextEncoding::Windows1252, kind), 0};
    PopupArrays arrays;
    OpenedFile opened;
    opened.popupLinesLeftOut = ReadConvertedFile(path, ConvertedFormatOf(*type), arrays);
    LoadPiecesIntoEditor(document, arrays, *type == PopupFileType::Mcp);
    // Judged from the loaded text, so it has to follow the load.
    document.SetEncoding(EncodingOf(document.GetText(), TextEncoding::Windows1252));
    return opened;
}
