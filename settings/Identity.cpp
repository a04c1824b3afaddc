/*
 * Pads the plain nick, target and channel to fixed-width fields, and puts the nick into its
 * bracketed form and takes it out again.
 */
#include "settings/Identity.h"

std::string Identity::BareNick() const {
    // "<abc> " has 6 characters, so 3 are taken from index 1; the size check keeps the unsigned
    // subtraction from wrapping.
    return Nick.size() >= 3 ? Nick.substr(1, Nick.size() - 3) : std::string();
}

std::string CenterField(std::string_view value, int width) {
    const auto w = static_cast<std::size_t>(width);
    std::string field(value.substr(0, w));
    // "abc" in 12 leaves 9 spaces: 5 in front, 4 behind.
    const std::size_t spaces = w - field.size();
    return std::string(spaces - spaces / 2, ' ') + field + std::string(spaces / 2, ' ');
}

std::string TargetNickField9(std::string_view target) {
    if (target.size() == 8)
        return std::string(target) + ' ';
    return CenterField(target, 9);
}

void BuildIdentityFields(Identity& identity, std::string_view name, std::string_view target,
                         std::string_view channel) {
    // The views may point into Nick, TargetNick and Channel, so none of those is written here.
    identity.NickField9 = CenterField(name, 9);
    identity.NickField12 = CenterField(name, 12);
    identity.ChannelField20 = CenterField(channel, 20);
    identity.TargetNickField12 = CenterField(target, 12);
    identity.TargetNickField9 = TargetNickField9(target);
}

void ApplyStartupDefaults(Identity& identity) {
    if (identity.Nick.empty())
        identity.Nick = "XXXXXX";
    if (identity.TargetNick.empty())
        identity.TargetNick = "XXXXXX";
    identity.Nick = "<" + identity.Nick + "> ";
}
