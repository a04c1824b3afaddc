#include "platform/FontRegistry.h"

#include <map>
#include <mutex>
#include <tuple>

namespace fonts {

int HandleFor(const Description& d) {
    using Key = std::tuple<QString, int, bool, bool, bool, bool>;
    static std::map<Key, int> handles;
    // Exports render on a thread of their own while the window paints.
    static std::mutex guard;
    const std::lock_guard lock(guard);
    const auto [it, added] = handles.try_emplace(
        Key(d.name.toLower(), d.height, d.bold, d.underline, d.italic, d.strikeOut),
        static_cast<int>(handles.size()) + 1);
    return it->second;
}

} // namespace fonts
