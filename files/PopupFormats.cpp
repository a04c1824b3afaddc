#include "files/PopupFormats.h"

#include "files/PopupEncoder.h"
#include "platform/AtomicFile.h"
#include "platform/IoError.h"

#include <algorithm>

namespace {

std::string EncodedLine(std::string line) {
    std::replace(line.begin(), line.end(), ' ', '\xA0');
    return EncodePopupLine(line);
}

void RaiseCannot(const char* what, const std::string& path) {
    throw std::runtime_error(std::string(what) + " " + path);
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

int SplitPopupPieces(const std::string& bytes, PopupArrays& arrays) {
    std::string collected;
    int piece = 0;
    int leftOut = 0;
    const auto store = [&](std::string text) {
        if (piece < PopupLineCapacity)
            arrays.PopupLines[static_cast<std::size_t>(piece++)] = std::move(text);
        else
            ++leftOut;
    };
    for (const char c : bytes) {
        if (c == 26)
            break;
        if (c == '\r' || c == '\n')
            continue;
        collected += c;
        // Checked after every byte, "/say" can only stand at the end of what was collected.
        if (!collected.ends_with("/say"))
            continue;
        if (collected.size() > 4)
            store(collected.substr(1, collected.size() - 5));
        collected.clear();
    }
    store(collected.empty() ? std::string() : collected.substr(1));
    arrays.ExportLineCount = piece - 1;
    return leftOut;
}

int ReadPopupFile(const std::string& path, PopupArrays& arrays) {
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const io::EInOutError&) {
        RaiseCannot("Cannot open file", path);
    }
    return SplitPopupPieces(bytes, arrays);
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

void RawSave(const std::string& path, const PopupDocument& editor) {
    try {
        WriteFileAtomically(path, editor.GetText());
    } catch (const ECreateError&) {
        RaiseCannot("Cannot create file", path);
    }
}

void RawLoad(const std::string& path, PopupDocument& editor) {
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const io::EInOutError&) {
        RaiseCannot("Cannot open file", path);
    }
    editor.SetText(bytes);
}
