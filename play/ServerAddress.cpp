/*
 * Turns a typed server into host and port, and back into text. The port starts as the default for
 * the connection type and gives way to one in the text; a malformed part refuses the whole.
 */
#include "play/ServerAddress.h"

#include <charconv>

std::optional<ServerAddress> ReadServerAddress(std::string_view text, bool plain) {
    ServerAddress address;
    address.plain = plain;
    address.port = plain ? PlainPort : TlsPort;
    std::string_view host = text;
    std::string_view port;
    // "[::1]:7000" gives host "::1" and port "7000". After the bracket only a colon and a port may
    // follow.
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':'))
            return std::nullopt;
        port = rest.empty() ? rest : rest.substr(1);
        if (rest == ":")
            return std::nullopt;
    } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        // More than one colon is an IPv6 address without a port.
        if (text.find(':') == colon) {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
            if (port.empty())
                return std::nullopt;
        }
    }
    if (host.empty() || host.find_first_of(" \t/") != std::string_view::npos)
        return std::nullopt;
    address.host = host;
    if (!port.empty()) {
        int number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        // The whole text must be a number: "66x7" stops at the x, and a value too large for int
        // sets the error.
        if (error != std::errc() || end != port.data() + port.size() || number < 1 ||
            number > 65535)
            return std::nullopt;
        address.port = number;
    }
    return address;
}

std::string ServerAddressText(const ServerAddress& address) {
    // Without brackets the port would be read back as part of the IPv6 address.
    const bool v6 = address.host.find(':') != std::string::npos;
    return (v6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}
