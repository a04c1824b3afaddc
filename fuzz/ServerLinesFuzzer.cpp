// The player fed arbitrary bytes as a server's: the first byte picks the size of each read,
// whether the user pauses, resumes or stops, and how much time passes. Whatever comes, nothing it
// sends holds CR, LF or NUL or is longer than a message, it sends only the commands of the play,
// joins and leaves only its channel, and the lines reach it in order, each once, as they are.
#include "play/PlayProtocol.h"
#include "play/ServerMessage.h"

#include <cstdlib>

namespace {

const std::vector<std::string> Lines = {"\x03"
                                        "4one",
                                        "\x02\x02", std::string(450, 'x'), "four"};

void Check(const std::vector<std::string>& sent, std::size_t& next) {
    static const std::string_view commands[] = {"CAP ",  "PASS ", "NICK ",         "USER ",
                                                "PONG ", "PING ", "AUTHENTICATE ", "QUIT :"};
    for (const std::string& line : sent) {
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos ||
            line.size() > 510)
            std::abort();
        if (line.starts_with("PRIVMSG ")) {
            if (next >= Lines.size() || line != "PRIVMSG #art :" + Lines[next])
                std::abort();
            ++next;
            continue;
        }
        if (line == "JOIN #art" || line == "PART #art")
            continue;
        bool known = false;
        for (const std::string_view command : commands)
            known = known || line.starts_with(command);
        if (!known)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    PlayRequest request;
    request.nick = "player";
    request.channel = "#art";
    request.password = "pw";
    if (choice & 0x80)
        request.saslAccount = "account";
    request.pace.automatic = (choice & 0x40) == 0;
    PlayProtocol protocol(request, Lines, 0, 0);
    ServerLineReader reader;
    std::size_t next = 0;
    std::int64_t now = 0;
    protocol.Connected(now);
    const std::size_t chunk = 1 + choice % 7;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        reader.Feed(bytes.substr(at, chunk));
        while (const std::optional<std::string> line = reader.Next()) {
            protocol.Receive(*line, now);
            now += line->size() % 3 == 0 ? 700 : 1;
            if (line->size() % 11 == 5)
                protocol.Pause();
            if (line->size() % 11 == 6)
                protocol.Resume(now);
            if (line->size() % 97 == 96)
                protocol.Stop(now);
            protocol.Tick(now);
            Check(protocol.TakeOutgoing(), next);
            for (const PlayEvent& event : protocol.TakeEvents()) {
                if (event.kind == PlayEvent::Kind::LinesDoNotFit)
                    protocol.GoOnWith(Lines, now);
            }
            Check(protocol.TakeOutgoing(), next);
        }
    }
    protocol.Disconnected("end of input");
    Check(protocol.TakeOutgoing(), next);
    if (protocol.Confirmed() > next)
        std::abort();
    (void)ReadServerMessage(bytes);
    (void)ShownServerText(bytes);
    return 0;
}
