#pragma once

#include <string>
#include <string_view>

// Turns back into plain spaces exactly the no-break spaces that touch a placeholder token, so that
// the IRC client still recognises the placeholder; every other byte stays. The no-break space is
// byte 160 in a Windows-1252 line, where the result has the length of the line, and its two
// bytes C2 A0 in a UTF-8 line. One pass over the line.
std::string EncodePopupLine(std::string_view line, std::string_view noBreakSpace = "\xA0");
