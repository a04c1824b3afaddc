// Pictures from outside: the input's first byte picks a format and the options, and the rest
// becomes the body behind that format's real header, so that the decoders get past their first
// checks. Reading never crashes; a picture it reads gives art whose text reads back as its cells
// and has a row for every row the picture's size asks for.
#include "cells/CellDecoder.h"
#include "picture/PictureArt.h"
#include "picture/PictureFile.h"

#include <QBuffer>
#include <QImage>
#include <array>
#include <cstdlib>

namespace {

// The start of a small real picture of each format, up to where its pixels begin. Qt writes no
// GIF: its header is spelled out, a screen of 5 x 3 with two colours.
QByteArray HeaderOf(const char* format) {
    if (qstrcmp(format, "GIF") == 0)
        return QByteArray("GIF89a\x05\x00\x03\x00\x80\x00\x00\xC8\x28\x5A\xFF\xFF\xFF", 19);
    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.left(std::min<qsizetype>(bytes.size(), 64));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const std::array<QByteArray, 4> headers{HeaderOf("PNG"), HeaderOf("JPEG"),
                                                   HeaderOf("GIF"), HeaderOf("BMP")};
    const std::uint8_t pick = data[0];
    QByteArray bytes = headers[pick & 3u];
    bytes.append(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const ReadPictureResult read = ReadPictureBytes(bytes, 512);
    if (read.image.isNull() != !read.problem.empty())
        std::abort();
    if (read.image.isNull())
        return 0;
    PictureOptions options;
    options.columns = 1 + (pick >> 2 & 7u) * 5;
    options.form = static_cast<CellForm>((pick >> 5) % 3);
    options.dithering = static_cast<Dithering>((pick >> 6) % 3);
    const PictureArt art = ArtOfPicture(read.image, options);
    if (!art.problem.empty() ||
        static_cast<int>(art.lines.size()) != ArtRows(read.image.size(), options.columns, options))
        std::abort();
    CellDecoder decoder(options.rules, options.encoding);
    std::vector<Cell> cells;
    for (std::size_t row = 0; row < art.lines.size(); ++row) {
        decoder.Decode(art.lines[row], cells);
        if (!SameLook(cells, art.cells[row]))
            std::abort();
    }
    return 0;
}
