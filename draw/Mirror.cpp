/*
 * Swaps a character for its mirror image by finding it in a string of glyph pairs, one string for
 * each direction, and taking its neighbour.
 */
#include "draw/Mirror.h"

#include <string_view>

namespace {

// Pairs of glyphs that are each other's mirror image, side by side.
constexpr std::u32string_view LeftRight = U"▌▐▖▗▘▝▙▟▛▜▏▕╔╗╚╝┌┐└┘╒╕╓╖╘╛╙╜├┤╞╡╟╢╠╣┍┑┎┒┏┓┕┙┖┚┗┛"
                                          U"┝┥┠┨┣┫╭╮╰╯╱╲/\\()<>[]{}«»‹›◀▶◄►◢◣◥◤⌐¬";
constexpr std::u32string_view TopBottom = U"▀▄▔▁▖▘▗▝▙▛▟▜╔╚╗╝┌└┐┘╒╘╓╙╕╛╖╜┬┴╤╧╥╨╦╩┍┕┎┖┏┗┑┙"
                                          U"┒┚┓┛╭╰╮╯╱╲/\\▲▼◢◥◣◤";

char32_t Partner(std::u32string_view pairs, char32_t character) {
    const std::size_t at = pairs.find(character);
    if (at == std::u32string_view::npos)
        return character;
    // Pairs start at even indexes, so flipping the lowest bit gives the other half: 0 gives 1, 3
    // gives 2. A glyph added without its partner would shift the pairs after it.
    return pairs[at ^ 1];
}

} // namespace

char32_t MirroredHorizontally(char32_t character) {
    return Partner(LeftRight, character);
}

char32_t MirroredVertically(char32_t character) {
    return Partner(TopBottom, character);
}
