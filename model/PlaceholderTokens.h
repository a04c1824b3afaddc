#pragma once

#include <array>
#include <string_view>

// The placeholders of a popup line, which the IRC client expands when the popup is used. Two
// readers take them, each with its own set:
// - the export frees the spaces beside the tokens the client recognises, "$+" and "%chan"
//   among them; "%me" is not one of them, so that files saved before keep their bytes;
// - the preview fills in its own placeholders, "%me" among them, and drops the space after one
//   that ends a line; it leaves "%chan" as typed and takes "$+" only with its spaces, so neither
//   is in its set.
namespace placeholders {

// No token contains another, and none contains a space or a no-break space; every one starts
// with '$' or '%'.
inline constexpr std::array<std::string_view, 21> ExportTokens = {
    "$1",  "%nn", "%c1", "%c2", "%c3", "%c4",   "%c5",   "%c6",       "%c7",   "%c8",  "%c9",
    "%az", "%cz", "$me", "%mz", "$+",  "$time", "$date", "$fulldate", "$chan", "%chan"};

inline constexpr std::array<std::string_view, 20> PreviewTokens = {
    "%c1", "%c2", "%c3", "%c4", "%c5", "%c6", "%c7",   "%c8",   "%c9",   "$1",
    "%nn", "%az", "%mz", "%me", "$me", "%cz", "$time", "$date", "$chan", "$fulldate"};

} // namespace placeholders
