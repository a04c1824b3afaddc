/*
 * Lets the user set up a play, follow it and take it up again. Play checks the fields, keeps the
 * server, request and document as they are at that moment, and StartFrom hands them to a new
 * session. The session reports back through Happened, and through Ended, which notes the line to
 * resume at. Resume either continues a paused session or starts another from that line with the
 * same kept data. The sessions share the window's store of trusted certificates, so one accepted
 * after a refusal counts for the next attempt.
 */
#include "play/PlayWindow.h"

#include "play/PlayHistory.h"
#include "play/PlayLines.h"
#include "play/PlayProgress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QComboBox* RememberedBox(QWidget* parent, const QString& name, const QStringList& remembered) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Text typed and confirmed with Enter stays out of the list, which comes from the history
    // alone.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(remembered);
    return box;
}

// The text with a capital at its start and a full stop at its end, unless it has one.
QString Sentence(const QString& text) {
    const bool ended = text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('?')) ||
                       text.endsWith(QLatin1Char('!'));
    return text.left(1).toUpper() + text.mid(1) + (ended ? QString() : QStringLiteral("."));
}

QString Text(const QComboBox* box) {
    return box->currentText().trimmed();
}

} // namespace

PlayWindow::PlayWindow(PlayDocumentSource source, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , source_(std::move(source))
    , settings_(QStringLiteral("Tintrow"), QStringLiteral("Tintrow"))
    , trusted_(settings_) {
    setObjectName(QStringLiteral("PlayWindow"));
    setWindowTitle(QStringLiteral("Play to channel"));
    PlayHistory history(settings_);

    Server = RememberedBox(this, QStringLiteral("PlayServer"), history.Servers());
    Server->lineEdit()->setPlaceholderText(QStringLiteral("irc.example.net or host:port"));
    Plain = new QCheckBox(QStringLiteral("Plain text, without TLS (port 6667)"), this);
    Channel = RememberedBox(this, QStringLiteral("PlayChannel"), history.Channels());
    Channel->lineEdit()->setPlaceholderText(QStringLiteral("#channel"));
    Nick = RememberedBox(this, QStringLiteral("PlayNick"), history.Nicks());
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("PlayPassword"));
    Password->setEchoMode(QLineEdit::Password);
    // Play gives the history the server, connection type, channel and nick, but not the password.
    Password->setPlaceholderText(QStringLiteral("none; never kept"));
    SaslAccount = new QLineEdit(this);
    SaslAccount->setObjectName(QStringLiteral("PlaySaslAccount"));
    SaslAccount->setPlaceholderText(QStringLiteral("none: the password goes to the server"));
    AutomaticPace =
        new QRadioButton(QStringLiteral("&Automatic: as fast as the server takes"), this);
    AutomaticPace->setChecked(true);
    FixedPace = new QRadioButton(QStringLiteral("&Fixed rate"), this);
    Rate = new QDoubleSpinBox(this);
    Rate->setObjectName(QStringLiteral("PlayRate"));
    Rate->setRange(0.1, 100);
    Rate->setValue(2);
    Rate->setSuffix(QStringLiteral(" lines a second"));
    Rate->setAccessibleName(QStringLiteral("Lines a second"));
    Burst = new QSpinBox(this);
    Burst->setObjectName(QStringLiteral("PlayBurst"));
    Burst->setRange(1, 100);
    Burst->setPrefix(QStringLiteral("burst of "));
    Burst->setAccessibleName(QStringLiteral("Lines in the first burst"));
    Stay = new QCheckBox(QStringLiteral("S&tay in the channel at the end"), this);

    Progress = new QProgressBar(this);
    Progress->setAccessibleName(QStringLiteral("Lines played"));
    Progress->setFormat(QStringLiteral("%v of %m"));
    // No count until a play has lines.
    Progress->setTextVisible(false);
    Progress->setValue(0);
    Status = new QLabel(QStringLiteral("Not playing."), this);
    Status->setObjectName(QStringLiteral("PlayStatus"));
    Log = new QPlainTextEdit(this);
    Log->setObjectName(QStringLiteral("PlayLog"));
    Log->setReadOnly(true);
    Log->setAccessibleName(QStringLiteral("What the server said"));
    // Beyond 2000 blocks the oldest go, so a talkative server cannot make the log grow without
    // end.
    Log->setMaximumBlockCount(2000);
    PlayButton = new QPushButton(QStringLiteral("&Play"), this);
    PauseButton = new QPushButton(QStringLiteral("Pa&use"), this);
    ResumeButton = new QPushButton(QStringLiteral("&Resume"), this);
    StopButton = new QPushButton(QStringLiteral("&Stop"), this);
    PlayButton->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ser&ver:"), Server);
    form->addRow(QString(), Plain);
    form->addRow(QStringLiteral("&Channel:"), Channel);
    form->addRow(QStringLiteral("&Nick:"), Nick);
    form->addRow(QStringLiteral("Pass&word:"), Password);
    form->addRow(QStringLiteral("SASL acc&ount:"), SaslAccount);
    auto* fixed = new QHBoxLayout;
    fixed->addWidget(FixedPace);
    fixed->addWidget(Rate);
    fixed->addWidget(Burst);
    form->addRow(QStringLiteral("Pace:"), AutomaticPace);
    form->addRow(QString(), fixed);
    form->addRow(QString(), Stay);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {PlayButton, PauseButton, ResumeButton, StopButton})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(Progress);
    layout->addWidget(Status);
    layout->addWidget(Log, 1);

    connect(PlayButton, &QPushButton::clicked, this, &PlayWindow::Play);
    connect(PauseButton, &QPushButton::clicked, this, &PlayWindow::Pause);
    connect(ResumeButton, &QPushButton::clicked, this, &PlayWindow::Resume);
    connect(StopButton, &QPushButton::clicked, this, &PlayWindow::Stop);
    // The two radio buttons share a parent and so exclude each other: choosing the automatic pace
    // also toggles this one, and one connection covers both directions.
    connect(FixedPace, &QRadioButton::toggled, this, &PlayWindow::UpdateButtons);
    // A remembered server comes back with the connection it was played over.
    connect(Server, &QComboBox::currentIndexChanged, this,
            [this] { Plain->setChecked(PlayHistory(settings_).Plain(Text(Server))); });
    // The box was filled before the signal was connected, so the server first shown needs its
    // connection type set here.
    Plain->setChecked(PlayHistory(settings_).Plain(Text(Server)));
    UpdateButtons();
    resize(520, 560);
}

PlayWindow::~PlayWindow() {
    // The session holds a reference to trusted_, a member of this window. Left to QObject's
    // deletion of children, it would go only after the members had been destroyed.
    delete session_;
}

void PlayWindow::Play() {
    const std::optional<ServerAddress> server =
        ReadServerAddress(Text(Server).toStdString(), Plain->isChecked());
    const std::string channel = Text(Channel).toStdString();
    const std::string nick = Text(Nick).toStdString();
    // Only the first fault found is shown, and nothing kept from an earlier play has changed by
    // then, so that play can still be resumed.
    QString wrong;
    if (!server)
        wrong = QStringLiteral("The server is a host name, or host:port.");
    else if (channel.size() < 2 || std::string_view("#&+!").find(channel[0]) == std::string::npos ||
             channel.find_first_of(" ,\x07") != std::string::npos)
        wrong = QStringLiteral("The channel is a name such as #art, without spaces or commas.");
    else if (nick.empty() || nick.find_first_of(" ,!@*?#:") != std::string::npos)
        wrong = QStringLiteral("The nick is a name without spaces.");
    if (!wrong.isEmpty()) {
        Status->setText(wrong);
        return;
    }
    server_ = *server;
    // Starting from an empty request also brings back the default pace, which is why only the
    // fixed pace is written below.
    request_ = {};
    request_.nick = nick;
    request_.channel = channel;
    request_.password = Password->text().toStdString();
    request_.saslAccount = SaslAccount->text().trimmed().toStdString();
    request_.partAtEnd = !Stay->isChecked();
    if (FixedPace->isChecked())
        request_.pace = {
            .automatic = false, .linesPerSecond = Rate->value(), .burst = Burst->value()};
    // Reached only with fields that passed the checks, so a mistyped name does not enter the
    // history.
    PlayHistory(settings_).Remember(Text(Server), Plain->isChecked(), Text(Channel), Text(Nick));
    // The window keeps this result, and Resume plays from it without asking the source again:
    // edits made meanwhile do not shift the line numbers.
    document_ = source_(nick, channel);
    tidied_ = false;
    Log->clear();
    StartFrom(0);
}

void PlayWindow::StartFrom(std::size_t from) {
    // Ended can call this while the old session is still emitting its signal, so that session is
    // deleted only when control is back in the event loop.
    if (session_)
        session_->deleteLater();
    // The session takes its own copy of the lines; document_ keeps them for a later Resume.
    // session_ is set before Start(), since the slots connected below read it.
    session_ = new PlaySession(server_, request_, document_.lines, from, trusted_, this);
    connect(session_, &PlaySession::happened, this, &PlayWindow::Happened);
    connect(session_, &PlaySession::ended, this, &PlayWindow::Ended);
    // The bar spans the whole document even when the play starts later: resuming at 12 of 40 lines
    // shows 12 from the start.
    Progress->setRange(0, static_cast<int>(document_.lines.size()));
    Progress->setTextVisible(true);
    Progress->setValue(static_cast<int>(from));
    Status->setText(QStringLiteral("Connecting to %1…")
                        .arg(QString::fromStdString(ServerAddressText(server_))));
    session_->Start();
    UpdateButtons();
}

void PlayWindow::Pause() {
    if (!session_)
        return;
    session_->Pause();
    Status->setText(QStringLiteral("Paused at line %1 of %2.")
                        .arg(session_->Protocol().Confirmed() + 1)
                        .arg(session_->Protocol().LineCount()));
    UpdateButtons();
}

void PlayWindow::Resume() {
    // A paused session still has its protocol running and goes on where it is. Otherwise a new
    // connection is made, for which UpdateButtons enables the button only when no session is live
    // and lines are left.
    if (session_ && session_->Protocol().CurrentState() == PlayProtocol::State::Paused) {
        session_->Resume();
        UpdateButtons();
        return;
    }
    if (!document_.lines.empty() && resumeAt_ < document_.lines.size())
        StartFrom(resumeAt_);
}

void PlayWindow::Stop() {
    // The session is kept after stopping: its end arrives through Ended, which reads from it where
    // to resume.
    if (session_)
        session_->Stop();
    UpdateButtons();
}

void PlayWindow::Happened(const PlayEvent& event) {
    const QString text = QString::fromStdString(event.text);
    switch (event.kind) {
    case PlayEvent::Kind::Progress:
        ShowProgress();
        return;
    // The user is offered tidying once per play. If the tidied lines still do not fit, tidied_ is
    // set, the box only informs, and the session is stopped.
    case PlayEvent::Kind::LinesDoNotFit: {
        Say(text);
        const QString question =
            (tidied_ ? QStringLiteral("Even with its codes in their shortest form, %1.")
                     : QStringLiteral("%1.\n\nNothing has been sent. Tidy the lines, writing their "
                                      "codes in their shortest form, and play what fits?"))
                .arg(text.left(1).toUpper() + text.mid(1));
        if (!tidied_ && Ask(QStringLiteral("Lines too long"), question, QStringLiteral("Tidy"))) {
            tidied_ = true;
            std::vector<std::string> lines = document_.lines;
            TidyLinesToPlay(lines, document_.rules, document_.encoding);
            // The tidied lines replace the kept ones, so that a Resume over a new connection sends
            // the same lines as this session.
            document_.lines = lines;
            session_->GoOnWith(std::move(lines));
            return;
        }
        // Without a text for yes the box has just an OK button, and its answer is not used. A user
        // who declined tidying gets no second box.
        if (tidied_)
            Ask(QStringLiteral("Lines too long"), question, QString());
        session_->Stop();
        return;
    }
    case PlayEvent::Kind::Failed:
    case PlayEvent::Kind::Stopped:
    case PlayEvent::Kind::Finished:
        Say(text);
        // Ended leaves the status alone unless it starts a new session, so the reason stays
        // readable after the play.
        Status->setText(Sentence(text));
        return;
    case PlayEvent::Kind::Joined:
    case PlayEvent::Kind::Slowed:
    case PlayEvent::Kind::ServerText:
        Say(text);
        // Joining replaces the "Connecting to" status with the line and time left; the other two
        // kinds go to the log only.
        if (event.kind == PlayEvent::Kind::Joined)
            ShowProgress();
        return;
    }
}

void PlayWindow::Ended() {
    PlaySession* session = session_;
    const PlayProtocol& protocol = session->Protocol();
    // With 12 of 40 lines confirmed this is 12, the index of the thirteenth line. A whole play
    // gives 40, which is past the last index and so leaves Resume disabled.
    resumeAt_ = protocol.Whole() ? document_.lines.size() : protocol.Confirmed();
    // A copy, because the question below can stay open for long and StartFrom then gives up the
    // session that holds the original.
    const QByteArray fingerprint = session->RefusedFingerprint();
    UpdateButtons();
    if (fingerprint.isEmpty())
        return;
    const QString question =
        QStringLiteral("No authority vouches for the certificate of %1. Its SHA-256 fingerprint "
                       "is\n\n%2\n\nAccept it only when the server's owner has told you this "
                       "fingerprint. Accept it for this server from now on?")
            .arg(QString::fromStdString(ServerAddressText(server_)),
                 TrustedCertificates::FingerprintText(fingerprint));
    if (Ask(QStringLiteral("Certificate not vouched for"), question, QStringLiteral("Accept"))) {
        // Must come before StartFrom: the new session meets the same certificate and looks it up
        // in trusted_ under the same server.
        trusted_.Trust(server_, fingerprint);
        StartFrom(resumeAt_);
    }
}

void PlayWindow::ShowProgress() {
    if (!session_)
        return;
    const PlayProtocol& protocol = session_->Protocol();
    Progress->setValue(static_cast<int>(protocol.Confirmed()));
    const auto left =
        SecondsLeft(request_.pace, protocol.Confirmed() - protocol.FirstLine(),
                    session_->PlayingMs(), protocol.LineCount() - protocol.Confirmed());
    // When all 40 of 40 lines are confirmed, the next would be 41; the limit keeps the text at 40.
    const std::size_t line = std::min(protocol.Confirmed() + 1, protocol.LineCount());
    Status->setText(
        Sentence(QString::fromStdString(ProgressText(line, protocol.LineCount(), left))));
}

void PlayWindow::Say(const QString& text) {
    Log->appendPlainText(text);
}

void PlayWindow::UpdateButtons() {
    // A session that ended still exists until the next one replaces it, so the pointer alone does
    // not tell whether a play is running.
    const bool live = session_ && !session_->Protocol().Ended();
    const bool paused = live && session_->Protocol().CurrentState() == PlayProtocol::State::Paused;
    PlayButton->setEnabled(!live);
    PauseButton->setEnabled(live && !paused);
    StopButton->setEnabled(live);
    // Resume has two uses: going on after a pause, and starting again after an end that left lines
    // unplayed.
    ResumeButton->setEnabled(paused || (!live && resumeAt_ < document_.lines.size()));
    Rate->setEnabled(FixedPace->isChecked());
    Burst->setEnabled(FixedPace->isChecked());
}

bool PlayWindow::Ask(const QString& title, const QString& question, const QString& yes) {
    if (ask)
        return ask(title, question, yes);
    QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::NoButton, this);
    // An empty yes leaves out the accepting button, and the answer is then always false.
    QPushButton* accept = yes.isEmpty() ? nullptr : box.addButton(yes, QMessageBox::AcceptRole);
    box.addButton(yes.isEmpty() ? QStringLiteral("OK") : QStringLiteral("Stop"),
                  QMessageBox::RejectRole);
    // The box runs its own event loop, so the socket and the timer are still served while the
    // question is open. Closing it with Escape counts as the rejecting button.
    box.exec();
    return accept != nullptr && box.clickedButton() == accept;
}
