#pragma once

#include "model/TextEncoding.h"
#include "play/PlaySession.h"
#include "preview/PreviewRules.h"

#include <QPointer>
#include <QSettings>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The document as it shows when Play is pressed, filled in for the nick and channel.
struct PlayDocument {
    std::vector<std::string> lines;
    TextEncoding encoding = TextEncoding::Windows1252;
    PreviewRules rules = PreviewRules::Classic;
};
using PlayDocumentSource =
    std::function<PlayDocument(const std::string& nick, const std::string& channel)>;

// File > Play to channel: where to play and at what pace, then line N of M, the time left, Pause,
// Stop and Resume. It does not block the main window, so editing goes on while the art plays.
class PlayWindow final : public QWidget {
    Q_OBJECT
public:
    PlayWindow(PlayDocumentSource source, QWidget* parent = nullptr);
    ~PlayWindow() override;

    // Asks the user a yes-or-no question; a message box unless a test answers.
    std::function<bool(const QString& title, const QString& question, const QString& yes)> ask;

    QComboBox* Server;
    QCheckBox* Plain;
    QComboBox* Channel;
    QComboBox* Nick;
    QLineEdit* Password;
    QLineEdit* SaslAccount;
    QRadioButton* AutomaticPace;
    QRadioButton* FixedPace;
    QDoubleSpinBox* Rate;
    QSpinBox* Burst;
    QCheckBox* Stay;
    QProgressBar* Progress;
    QLabel* Status;
    QPlainTextEdit* Log;
    QPushButton* PlayButton;
    QPushButton* PauseButton;
    QPushButton* ResumeButton;
    QPushButton* StopButton;

    void Play();
    void Pause();
    void Resume();
    void Stop();

private:
    // Starts a session from the line given with the lines kept from Play.
    void StartFrom(std::size_t from);
    void Happened(const PlayEvent& event);
    void Ended();
    void ShowProgress();
    void Say(const QString& text);
    void UpdateButtons();
    bool Ask(const QString& title, const QString& question, const QString& yes);

    PlayDocumentSource source_;
    QSettings settings_;
    TrustedCertificates trusted_;
    PlayDocument document_;
    ServerAddress server_;
    PlayRequest request_;
    // Owned by the window; one that ended is deleted once its signal has returned.
    QPointer<PlaySession> session_;
    // Where a stopped play goes on; the lines before it are in the channel.
    std::size_t resumeAt_ = 0;
    bool tidied_ = false;
};
