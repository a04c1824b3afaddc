#pragma once

#include <string>
#include <string_view>

// The user's identity for the preview, and the fixed-width forms the placeholders use.
struct Identity {
    // The own nick in its bracketed form, "<" + name + "> ", once start-up is done.
    std::string Nick;
    std::string TargetNick;
    std::string Channel;
    std::string NickField9;
    std::string NickField12;
    std::string TargetNickField9;
    std::string TargetNickField12;
    std::string ChannelField20;

    // The name inside the bracketed Nick.
    std::string BareNick() const;

    bool operator==(const Identity&) const = default;
};

// Cuts the value to the width, or centres it with the odd space in front.
std::string CenterField(std::string_view value, int width);

// Like CenterField(target, 9), except that eight characters take their space after them.
std::string TargetNickField9(std::string_view target);

void BuildIdentityFields(Identity& identity, std::string_view name, std::string_view target,
                         std::string_view channel);

// The start-up defaults after the settings file is read, and the bracketed form of the nick.
void ApplyStartupDefaults(Identity& identity);
