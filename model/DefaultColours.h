#pragma once

#include "model/Palette.h"

#include <optional>
#include <string>
#include <string_view>

// The colours a line starts in under the Modern rules, which colour 99 and a reset give back:
// those of the client's window. Art that never names a colour relies on them, and most clients
// today draw light text on a dark window.
struct DefaultColours {
    ColorValue fore = Black;
    ColorValue back = White;

    friend bool operator==(const DefaultColours&, const DefaultColours&) = default;
};

inline constexpr DefaultColours BlackOnWhite{Black, White};
inline constexpr DefaultColours WhiteOnBlack{White, Black};
inline constexpr DefaultColours LightGreyOnBlack{MakeColor(192, 192, 192), Black};

// "FG,BG", each a colour number 0..98 or #RRGGBB: "15,1" is light grey on black. Nothing when the
// text has another form.
std::optional<DefaultColours> ParseDefaultColours(std::string_view text);
// "#rrggbb,#rrggbb", which ParseDefaultColours reads back.
std::string DefaultColoursText(const DefaultColours& colours);
