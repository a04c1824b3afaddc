/*
 * Plays a file's lines to an IRC channel from the terminal. RunPlay checks the options, reads the
 * file, turns it into lines and hands them to a PlaySession, whose events become messages on err.
 * The Qt event loop then runs until the session reports its end, and the exit status comes from
 * the session's protocol, not from the loop. Signals join the same path: the handler writes to a
 * socket pair, and a notifier in the loop asks the session to stop, so the application object has
 * to exist before both.
 */
#include "cli/PlayCommand.h"

#include "cli/Converter.h"
#include "cli/OpenedFile.h"
#include "model/LineListDocument.h"
#include "play/PlayLines.h"
#include "play/PlayProgress.h"
#include "play/PlaySession.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSocketNotifier>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Usage(std::FILE* err, const std::string& text) {
    std::fprintf(err, "tintrow: %s\nTry 'tintrow --help' for more.\n", text.c_str());
    return ExitUsage;
}

// The first line of the file, without its line end; nothing when it cannot be read.
std::optional<std::string> ReadPassword(const std::string& path, std::string& why) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString().toStdString();
        return std::nullopt;
    }
    // At most 4096 bytes are taken. An empty file gives an empty password, not a failure.
    std::string password = file.readLine(4096).toStdString();
    // Only line ends are stripped, so "pass \r\n" keeps its trailing space.
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r'))
        password.pop_back();
    return password;
}

// A prefix alone, such as "#", is refused. A space, comma or line end would split the name within
// the IRC command that carries it; the explicit length keeps the NUL in the searched set.
bool IsChannelName(const std::string& channel) {
    return channel.size() > 1 && std::string_view("#&+!").find(channel[0]) != std::string::npos &&
           channel.find_first_of(std::string_view(" ,\x07\r\n\0", 6)) == std::string::npos;
}

// Rejects what would break the command or read as a channel, a mask or a trailing parameter.
// Length and other nick rules are not checked here.
bool IsNick(const std::string& nick) {
    return !nick.empty() && nick[0] != '#' && nick[0] != ':' &&
           nick.find_first_of(std::string_view(" ,!@*?\r\n\0", 10)) == std::string::npos;
}

// Ctrl+C and a polite kill stop the play as its Stop does, so that the line to go on from is
// named; a second one ends the program at once. The handler only writes a byte, which the event
// loop reads.
int stopSignalWriter = -1;

void StopSignal(int signal) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopSignalWriter, &byte, 1);
    // Only the signal that came returns to its default: after one Ctrl+C a SIGTERM still reaches
    // this handler, but another Ctrl+C ends the process.
    std::signal(signal, SIG_DFL);
}

// Ties the two signals to one session for its own lifetime. It keeps a reference to the session,
// so it must be destroyed first; the writer's descriptor is a global, so only one may exist at a
// time.
class StopOnSignal {
public:
    explicit StopOnSignal(PlaySession& session) {
        // Without the pair no handler is installed, and Ctrl+C keeps its default of ending the
        // program.
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0)
            return;
        stopSignalWriter = fds_[0];
        notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this, &session] {
            char byte = 0;
            [[maybe_unused]] const ssize_t read = ::read(fds_[1], &byte, 1);
            session.Stop();
        });
        // Installed last, once the writer is set and the notifier is connected, so that the
        // handler has somewhere to write.
        std::signal(SIGINT, StopSignal);
        std::signal(SIGTERM, StopSignal);
    }
    ~StopOnSignal() {
        // The handlers go first, then the notifier, then the descriptors: a late signal must not
        // write to a closed descriptor, nor the notifier watch one.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        notifier_.reset();
        if (stopSignalWriter >= 0) {
            ::close(fds_[0]);
            ::close(fds_[1]);
            stopSignalWriter = -1;
        }
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

std::unique_ptr<QCoreApplication> ApplicationForSockets() {
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    // Static because QCoreApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "tintrow";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

// Returns ExitUsage for a refused option, an unreadable password file included, and
// ExitNotAllWhole when the file cannot be read or the play was not whole. All of the refusals come
// before the session is made.
int RunPlay(const PlayOptions& options, std::FILE* err, bool progress) {
    const std::optional<ServerAddress> server = ReadServerAddress(options.server, options.plain);
    if (!server)
        return Usage(err, "--server takes HOST or HOST:PORT, not \"" + options.server + "\"");
    if (!IsChannelName(options.channel))
        return Usage(err, "--channel takes a channel name such as '#art', not \"" +
                              options.channel + "\"");
    if (!IsNick(options.nick))
        return Usage(err, "--nick takes a nick without spaces, not \"" + options.nick + "\"");
    // Stays empty when no fingerprint was given; a malformed one returns below, so emptiness alone
    // decides later whether to call Trust.
    QByteArray fingerprint;
    if (!options.acceptCertificate.empty()) {
        fingerprint =
            TrustedCertificates::ReadFingerprint(QString::fromStdString(options.acceptCertificate));
        if (fingerprint.isEmpty())
            return Usage(err, "--accept-certificate takes a SHA-256 fingerprint of 64 hexadecimal "
                              "digits, not \"" +
                                  options.acceptCertificate + "\"");
    }
    PlayRequest request;
    request.nick = options.nick;
    request.channel = options.channel;
    request.saslAccount = options.saslAccount;
    request.partAtEnd = !options.stay;
    // Without a rate the request keeps its default pace, and the burst option has no effect.
    if (options.rate)
        request.pace = {
            .automatic = false, .linesPerSecond = *options.rate, .burst = options.burst};
    if (!options.passwordFile.empty()) {
        std::string why;
        const std::optional<std::string> password = ReadPassword(options.passwordFile, why);
        if (!password)
            return Usage(err, options.passwordFile + ": " + why);
        request.password = *password;
    }

    LineListDocument document;
    try {
        ReadLikeOpen(options.file, document, options.kind);
    } catch (const std::exception& error) {
        std::fprintf(err, "tintrow: %s: %s\n", options.file.c_str(), error.what());
        return ExitNotAllWhole;
    }
    // ReadLikeOpen uses the kind only for raw files, so it is set here for converted ones too.
    document.SetKind(options.kind);
    Identity identity;
    ReadSettings(identity, SettingsFileName);
    ApplyStartupDefaults(identity);
    std::vector<std::string> lines =
        LinesToPlay(document, options.kind, identity, options.nick, options.channel, {});
    if (options.tidy)
        TidyLinesToPlay(lines, PreviewRules::Classic, document.Encoding());
    // The index counts the lines made by LinesToPlay, not those of the file. With 10 lines, 10
    // gives index 9 and plays the last, and 11 is refused. A value of 0 wraps to the largest
    // size_t and is refused too, as is any start when there are no lines.
    const std::size_t from = static_cast<std::size_t>(options.from - 1);
    if (from >= lines.size())
        return Usage(err, "--from " + std::to_string(options.from) + " is past the last line, " +
                              std::to_string(lines.size()));

    const std::unique_ptr<QCoreApplication> application = ApplicationForSockets();
    QSettings preferences(QStringLiteral("Tintrow"), QStringLiteral("Tintrow"));
    TrustedCertificates trusted(preferences);
    if (!fingerprint.isEmpty())
        trusted.Trust(*server, fingerprint);
    // The lines are moved away here; later counts must come from the protocol.
    PlaySession session(*server, request, std::move(lines), from, trusted);
    bool progressShown = false;
    // Clears a standing progress line first, so that the message does not run on after it.
    const auto say = [&](const std::string& text) {
        std::fprintf(err, "%stintrow: %s\n", progressShown ? "\r\x1b[K" : "", text.c_str());
        progressShown = false;
    };
    QObject::connect(&session, &PlaySession::happened, [&](const PlayEvent& event) {
        const PlayProtocol& protocol = session.Protocol();
        switch (event.kind) {
        case PlayEvent::Kind::Progress:
            if (progress) {
                // The pace is judged on this run's lines alone: with a first line index of 40, 100
                // confirmed and 250 in all, 60 were taken and 150 are left.
                const std::size_t taken = protocol.Confirmed() - protocol.FirstLine();
                const auto left = SecondsLeft(request.pace, taken, session.PlayingMs(),
                                              protocol.LineCount() - protocol.Confirmed());
                std::fprintf(
                    err, "\r\x1b[K%s",
                    ProgressText(protocol.Confirmed(), protocol.LineCount(), left).c_str());
                std::fflush(err);
                progressShown = true;
            }
            return;
        case PlayEvent::Kind::LinesDoNotFit:
            say(options.file + ": " + event.text + "; nothing was sent" +
                (options.tidy ? "" : " (--tidy writes codes in their shortest form)"));
            session.Stop();
            return;
        case PlayEvent::Kind::Failed:
        case PlayEvent::Kind::Stopped:
            say(event.text);
            if (!session.RefusedFingerprint().isEmpty())
                say("to take this certificate for " + ServerAddressText(*server) +
                    ", play again with --accept-certificate " +
                    session.RefusedFingerprint().toHex().toStdString());
            // Confirmed counts from the start of the list, skipped lines included: 57 confirmed
            // means going on from 58. Nothing is suggested when this run confirmed no new line or
            // when none is left.
            if (protocol.Confirmed() > from && protocol.Confirmed() < protocol.LineCount())
                say("to go on, play again with --from " + std::to_string(protocol.Confirmed() + 1));
            return;
        case PlayEvent::Kind::Joined:
        case PlayEvent::Kind::Slowed:
        case PlayEvent::Kind::ServerText:
        case PlayEvent::Kind::Finished:
            say(event.text);
            return;
        }
    });
    QObject::connect(&session, &PlaySession::ended, [] { QCoreApplication::exit(0); });
    // Declared after the session and the application, so it is destroyed before them.
    const StopOnSignal stopOnSignal(session);
    session.Start();
    QCoreApplication::exec();
    return session.Protocol().Whole() ? ExitConverted : ExitNotAllWhole;
}
