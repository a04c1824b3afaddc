#pragma once

#include <QChar>
#include <QString>
#include <string>
#include <string_view>

// Popups are bytes in the Windows ANSI code page; the widgets speak Unicode. Every byte maps to
// exactly one character and back, the five bytes that cp1252 leaves undefined included, so that
// no byte is ever lost on its way through an editor.
namespace cp1252 {

QChar ToChar(unsigned char byte);

// The byte of a character; characters outside the code page become '?'.
char FromChar(QChar c);

QString ToQString(std::string_view bytes);
std::string FromQString(const QString& text);

} // namespace cp1252
