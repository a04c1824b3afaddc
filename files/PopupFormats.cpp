#include "files/PopupFormats.h"

#include "files/PopupEncoder.h"
#include "files/PopupReader.h"
#include "platform/AtomicFile.h"
#include "platform/IoError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

int SplitPopupPieces(std::string_view bytes, PopupArrays& arrays) {
    PieceSplitter splitter(arrays);
    splitter.Feed(bytes);
    return splitter.Finish();
}

int ReadPopupFile(const std::string& path, PopupArrays& arrays) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        RaiseCannot("Cannot open file", path);
    // Read in chunks: a file of any size takes the same memory. A read that fails ends the
    // file, as its end would.
    PieceSplitter splitter(arrays);
    std::string chunk(std::size_t{1} << 20, '\0');
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !splitter.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(n))))
            break;
    }
    ::close(fd);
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
