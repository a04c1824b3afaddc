#pragma once

#include <cstddef>

// How many bytes of a line one IRC message carries. A server relays at most 512 bytes a message,
// the sender's prefix, the command and the channel included; 400 bytes of text leave room for
// them.
inline constexpr std::size_t IrcMessageBudget = 400;
