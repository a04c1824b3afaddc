#pragma once

#include "model/TextEncoding.h"

#include <QString>
#include <string>
#include <string_view>

// A document's bytes as the widgets' text and back, in the document's encoding.
namespace textcodec {

// Bytes that are not valid UTF-8 read as replacement characters.
QString ToQString(std::string_view bytes, TextEncoding encoding);
// Windows-1252 turns characters outside the code page into "?"; UTF-8 keeps every character.
std::string FromQString(const QString& text, TextEncoding encoding);
// Whether a Windows-1252 document can hold every character of the text.
bool FitsCodePage(const QString& text);

} // namespace textcodec
