// The encoder against the rule it implements, done the slow way: 63 search-and-splice rows, for
// the no-break space of either encoding.
#include "files/PopupEncoder.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

std::string BySplicing(std::string line, const std::string& nbsp) {
    static const std::array<std::string, 21> tokens = {
        "$1",  "%nn", "%c1", "%c2", "%c3", "%c4",   "%c5",   "%c6",       "%c7",   "%c8",  "%c9",
        "%az", "%cz", "$me", "%mz", "$+",  "$time", "$date", "$fulldate", "$chan", "%chan"};
    for (const std::string& t : tokens) {
        // The row with a space on both sides comes first; the other two then free a space that
        // stands on one side only.
        const std::pair<std::string, std::string> rows[] = {
            {nbsp + t + nbsp, " " + t + " "}, {t + nbsp, t + " "}, {nbsp + t, " " + t}};
        for (const auto& [search, replacement] : rows) {
            // The search restarts from the beginning, yet ends: each replacement removes at least
            // one no-break space and adds none.
            for (std::size_t at = line.find(search); at != std::string::npos;
                 at = line.find(search))
                line.replace(at, search.size(), replacement);
        }
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string encoded = EncodePopupLine(line);
    if (encoded.size() != line.size() || encoded != BySplicing(line, "\xA0"))
        std::abort();
    // Sizes are not compared here, as a freed space shrinks from two bytes to one: "$me" between
    // two of them goes from 7 bytes to 5.
    if (EncodePopupLine(line, "\xC2\xA0") != BySplicing(line, "\xC2\xA0"))
        std::abort();
    // Independently of the slow version, the only change allowed is a no-break space turned into a
    // space.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (encoded[i] != line[i] && !(line[i] == '\xA0' && encoded[i] == ' '))
            std::abort();
    }
    return 0;
}
