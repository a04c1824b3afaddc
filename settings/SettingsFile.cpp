/*
 * Loads and saves the three settings as consecutive lines. Reading takes each value off the front
 * of one shrinking view, so the order of the NextValue calls is the order of the lines in the
 * file.
 */
#include "settings/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

#include <exception>
#include <string_view>

namespace {

// A value runs to the next CR LF, CR or LF, whichever line ends the file was written with; a
// byte 26 ends the file.
std::string NextValue(std::string_view& rest) {
    // Without a line end the search gives npos, and the minimum makes the value run to the end.
    const std::size_t end = std::min(rest.find_first_of("\r\n\x1a"), rest.size());
    std::string value(rest.substr(0, end));
    if (end < rest.size() && rest[end] == 26) {
        // Emptying the view makes each later value empty too.
        rest = {};
        return value;
    }
    const bool crLf = rest.substr(end).starts_with("\r\n");
    // "ab\r\ncd" drops 4 bytes and leaves "cd"; the minimum covers a last line without a line end.
    rest.remove_prefix(std::min(end + (crLf ? 2 : 1), rest.size()));
    return value;
}

} // namespace

void ReadSettings(Identity& identity, const std::string& path) {
    std::string bytes;
    bool opened = true;
    try {
        bytes = ReadWholeFile(path);
    } catch (const std::exception&) {
        opened = false;
    }
    std::string_view rest = bytes;
    identity.Nick = NextValue(rest);
    identity.TargetNick = NextValue(rest);
    identity.Channel = NextValue(rest);
    if (identity.Channel.empty())
        identity.Channel = "#tintrow";
    BuildIdentityFields(identity, identity.Nick, identity.TargetNick, identity.Channel);
    if (!opened)
        identity.Nick.clear();
}

void WriteSettings(const std::string& nick, const std::string& target, const std::string& channel,
                   const std::string& path) {
    WriteFileAtomically(path, nick + "\r\n" + target + "\r\n" + channel + "\r\n");
}
