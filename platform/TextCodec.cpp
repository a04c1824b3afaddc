/*
 * Converts document bytes to Qt text and back, choosing the route by encoding. Windows-1252 is
 * handed to cp1252, and the other route decodes or appends UTF-8 one code point at a time.
 */
#include "platform/TextCodec.h"

#include "model/Utf8.h"
#include "platform/Cp1252.h"

#include <QList>

namespace textcodec {

QString ToQString(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252)
        return cp1252::ToQString(bytes);
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t at = 0; at < bytes.size();) {
        const utf8::Decoded d = utf8::DecodeAt(bytes, at);
        const char32_t c = d.character;
        // QString holds UTF-16, so larger code points are split: U+1F600 becomes D83D DE00.
        if (c < 0x10000) {
            text += QChar(static_cast<char16_t>(c));
        } else {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        }
        // The loop advances only by this length, so it must be at least 1 even for invalid bytes.
        at += static_cast<std::size_t>(d.length);
    }
    return text;
}

std::string FromQString(const QString& text, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252)
        return cp1252::FromQString(text);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const uint c : text.toUcs4())
        utf8::Append(bytes, static_cast<char32_t>(c));
    return bytes;
}

bool FitsCodePage(const QString& text) {
    for (const QChar c : text) {
        // '?' from FromChar means either a real question mark or a failure; the second test tells
        // them apart.
        if (cp1252::FromChar(c) == '?' && c != QLatin1Char('?'))
            return false;
    }
    return true;
}

} // namespace textcodec
