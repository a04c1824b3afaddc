#pragma once

#include <string>
#include <string_view>

// Turns back into plain spaces exactly the no-break spaces (byte 160) that touch a placeholder
// token, so that the IRC client still recognises the placeholder; every other byte stays. The
// result has the length of the line. One pass over the line.
std::string EncodePopupLine(std::string_view line);
