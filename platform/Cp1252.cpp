/*
 * Converts text between single bytes and UTF-16 units with one 32-entry table. ToChar indexes the
 * table and FromChar searches it backwards, while values outside 0x80..0x9F equal their code
 * point. The string functions convert one unit at a time, so the length stays the same.
 */
#include "platform/Cp1252.h"

#include <array>

namespace cp1252 {
namespace {

// Bytes 0x80..0x9F; the undefined ones keep their own code point so they survive.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QChar ToChar(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(HighControls[byte - 0x80]);
    return QChar(byte);
}

char FromChar(QChar c) {
    const char16_t u = c.unicode();
    // 0x80..0x9F is left to the table: U+0081 is found there and survives, while U+0080 is not and
    // becomes '?'.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == u)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

QString ToQString(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes)
        *out++ = ToChar(static_cast<unsigned char>(b));
    return text;
}

std::string FromQString(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text)
        bytes.push_back(FromChar(c));
    return bytes;
}

} // namespace cp1252
