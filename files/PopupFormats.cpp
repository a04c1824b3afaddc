#include "files/PopupFormats.h"

#include "files/PopupEncoder.h"
#include "files/PopupReader.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

#include <algorithm>

namespace {

std::string EncodedLine(std::string line) {
    std::replace(line.begin(), line.end(), ' ', '\xA0');
    return EncodePopupLine(line);
}

[[noreturn]] void RaiseCannot(const char* what, const std::string& path) {
    throw std::runtime_error(std::string(what) + " " + path);
}

// Reads the file through `read`, telling the user which step failed and for which file.
template <typename Read> void ReadNamedFile(const std::string& path, Read read) {
    try {
        read();
    } catch (const EOpenError&) {
        RaiseCannot("Cannot open file", path);
    } catch (const io::EInOutError&) {
        RaiseCannot("Cannot read file", path);
    }
}

} // namespace

std::string ConvertedBytes(ConvertedFormat format, const PopupLineArray& exportLines) {
    std::string bytes;
    const int last = LastPopupLine(exportLines);
    for (int i = 0; i <= last; ++i) {
        if (i > 0 && format != ConvertedFormat::Mcp)
            bytes += " | ";
        if (format != ConvertedFormat::Pcl)
            bytes += "/say ";
        bytes += EncodedLine(exportLines[static_cast<std::size_t>(i)]);
        if (format == ConvertedFormat::Mcp)
            bytes += "\r\n";
    }
    return bytes;
}

void WriteMclFile(const std::string& path, const PopupLineArray& exportLines) {
    WriteFileAtomically(path, ConvertedBytes(ConvertedFormat::Mcl, exportLines));
}

void WritePclFile(const std::string& path, const PopupLineArray& exportLines) {
    WriteFileAtomically(path, ConvertedBytes(ConvertedFormat::Pcl, exportLines));
}

void WriteMcpFile(const std::string& path, const PopupLineArray& exportLines) {
    WriteFileAtomically(path, ConvertedBytes(ConvertedFormat::Mcp, exportLines));
}

int SplitPopupPieces(std::string_view bytes, PopupArrays& arrays) {
    PieceSplitter splitter(arrays);
    splitter.Feed(bytes);
    return splitter.Finish();
}

int ReadPopupFile(const std::string& path, PopupArrays& arrays) {
    // In chunks: a file of any size takes the same memory.
    PieceSplitter splitter(arrays);
    ReadNamedFile(path, [&] {
        ReadFileInChunks(path, std::size_t{1} << 20,
                         [&](std::string_view chunk) { return splitter.Feed(chunk); });
    });
    return splitter.Finish();
}

void LoadPiecesIntoEditor(PopupDocument& editor, PopupArrays& arrays) {
    std::string text;
    for (int j = 0; j <= arrays.ExportLineCount; ++j) {
        std::string& piece = arrays.PopupLines[static_cast<std::size_t>(j)];
        if (piece.ends_with(" | "))
            piece.resize(piece.size() - 3);
        if (piece.ends_with(" |"))
            piece.resize(piece.size() - 2);
        text += piece;
        text += "\r\n";
    }
    text += "\r\n";
    editor.SetText(text);
}

void RawSave(const std::string& path, const PopupDocument& editor, const LineBreaks& breaks) {
    try {
        WriteFileAtomically(path, breaks.Apply(editor.GetText()));
    } catch (const ECreateError&) {
        RaiseCannot("Cannot create file", path);
    }
}

LineBreaks RawLoad(const std::string& path, PopupDocument& editor) {
    std::string bytes;
    ReadNamedFile(path, [&] { bytes = ReadWholeFile(path); });
    editor.SetText(bytes);
    return LineBreaks::Of(bytes);
}
