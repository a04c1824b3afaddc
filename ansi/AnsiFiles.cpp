/*
 * Recognises art by its file name and joins file access to the ANSI reader and writer. Loading
 * runs from the file's bytes through ImportAnsi to an AnsiArt, which PutAnsiArt then puts into a
 * document; saving runs from the document's lines through AnsiArtBytesOfLines to an atomic write.
 */
#include "ansi/AnsiFiles.h"

#include "ansi/AnsiWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

#include <algorithm>
#include <array>

namespace {

std::string LastExtension(std::string_view path) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name. Cutting here first
    // keeps a folder's dot from counting: "a.ans/readme" has no extension.
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    std::string extension(dot == std::string_view::npos ? std::string_view{} : name.substr(dot));
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

bool IsAnsiArtName(std::string_view path) {
    static constexpr std::array<std::string_view, 4> Known = {".ans", ".asc", ".nfo", ".diz"};
    const std::string extension = LastExtension(path);
    return std::find(Known.begin(), Known.end(), extension) != Known.end();
}

bool IsAnsName(std::string_view path) {
    return LastExtension(path) == ".ans";
}

AnsiArt ReadAnsiArtFile(const std::string& path, const AnsiImportOptions& options) {
    return ImportAnsi(ReadWholeFile(path), options);
}

void PutAnsiArt(const AnsiArt& art, PopupDocument& document) {
    document.SetText(art.text);
    document.SetEncoding(TextEncoding::Utf8);
    document.SetKind(DocumentKind::Art);
}

std::string AnsiArtBytesOf(const PopupDocument& document, PreviewRules rules,
                           const std::optional<SauceRecord>& sauce) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(document.LineCount()));
    for (int i = 0; i < document.LineCount(); ++i)
        lines.push_back(document.GetLine(i));
    return AnsiArtBytesOfLines(lines, rules, document.Encoding(), sauce);
}

void WriteAnsiArtFile(const std::string& path, const PopupDocument& document, PreviewRules rules,
                      const std::optional<SauceRecord>& sauce) {
    // The bytes are complete before the write begins, so an exception while encoding leaves the
    // old file as it was.
    WriteFileAtomically(path, AnsiArtBytesOf(document, rules, sauce));
}
