#pragma once

#include "ansi/AnsiImport.h"
#include "model/PopupDocument.h"

#include <string>
#include <string_view>

// The names the art scene gives its files of code page 437 art: ".ans" with escape sequences, and
// ".asc", ".nfo" and ".diz" of plain text that the same reader shows. The last extension decides,
// in any case.
bool IsAnsiArtName(std::string_view path);
// ".ans", the name art is saved under as the art scene's ANSI art.
bool IsAnsName(std::string_view path);

// The file read as ANSI art; errors as ReadWholeFile's.
AnsiArt ReadAnsiArtFile(const std::string& path, const AnsiImportOptions& options);
// The document becomes the art: its lines, UTF-8, played as art.
void PutAnsiArt(const AnsiArt& art, PopupDocument& document);

// The document as the bytes of ANSI art in code page 437, read under the rules, with `sauce` as
// its record when it came with one.
std::string AnsiArtBytesOf(const PopupDocument& document, PreviewRules rules,
                           const std::optional<SauceRecord>& sauce);
// The document saved as ANSI art in code page 437, with `sauce` as its record when it came with
// one. Replaced only once completely written; errors as WriteFileAtomically's.
void WriteAnsiArtFile(const std::string& path, const PopupDocument& document, PreviewRules rules,
                      const std::optional<SauceRecord>& sauce);
