// ANSI art on arbitrary bytes: the first byte picks the rules and whether lines are fitted, the
// rest is a file. The document is UTF-8 whose lines hold no byte of a code but the colour codes
// written, fitted lines stay within the room, and art read from code page 437 saves as .ans and
// reads back as the same lines.
#include "ansi/AnsiImport.h"
#include "ansi/AnsiWriter.h"
#include "model/Utf8.h"
#include "tests/support/CrLfLines.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    AnsiImportOptions options;
    options.rules = (data[0] & 1) != 0 ? PreviewRules::Modern : PreviewRules::Classic;
    constexpr int Room = 64;
    if ((data[0] & 2) != 0)
        options.fitRoom = Room;
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);

    const AnsiArt art = ImportAnsi(file, options);
    if (!utf8::IsValid(art.text))
        std::abort();
    for (const char code : {'\x02', '\x04', '\x0F', '\x16', '\x1D', '\x1E', '\x1F', '\x1A'}) {
        if (art.text.find(code) != std::string::npos)
            std::abort();
    }
    const std::vector<std::string> lines = CrLfLines(art.text);
    if (options.fitRoom) {
        for (const std::string& line : lines) {
            if (line.size() > static_cast<std::size_t>(Room))
                std::abort();
        }
        return 0;
    }
    if (art.utf8)
        return 0;
    const std::string saved =
        AnsiArtBytesOfLines(lines, options.rules, TextEncoding::Utf8, art.sauce);
    if (ImportAnsi(saved, options).text != art.text)
        std::abort();
    return 0;
}
