#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where to play: a host and its port, TLS unless plain text was asked for.
struct ServerAddress {
    std::string host;
    int port = 6697;
    bool plain = false;
};

inline constexpr int TlsPort = 6697;
inline constexpr int PlainPort = 6667;

// "host", "host:port" or "[v6 address]:port"; without a port, 6697 for TLS and 6667 for plain
// text. Nothing when the host is empty or the port is no number from 1 to 65535.
std::optional<ServerAddress> ReadServerAddress(std::string_view text, bool plain);
// The form ReadServerAddress reads back.
std::string ServerAddressText(const ServerAddress& address);
