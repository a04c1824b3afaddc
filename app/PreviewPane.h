#pragma once

#include "app/AppState.h"
#include "model/DefaultColours.h"
#include "model/Document.h"
#include "preview/LivePreview.h"
#include "preview/PopupPreview.h"

#include <QWidget>
#include <memory>

class PreviewNotice;
class QTimer;
class TColorConsole;
class UserMessages;

// The preview under the editor: the console a channel window's text shows in, the notice above it
// of what it left out, Show (and Show in black on white), and the live preview that follows the
// document while the user types. It reads the program's document and the identity and working
// lines of the program's state.
class PreviewPane final : public QWidget {
    Q_OBJECT
public:
    PreviewPane(Document& document, AppState& state, UserMessages& messages,
                QWidget* parent = nullptr);
    ~PreviewPane() override;

    PreviewNotice* Notice;
    TColorConsole* Console;
    // The clock and locale the time placeholders read.
    PreviewClock clock;

    PreviewRules Rules() const { return preview_->Rules(); }
    void SetRules(PreviewRules rules);
    void SetDefaultColours(const DefaultColours& colours);
    // The colours a line starts in under the rules and default colours, which the Draw view shares.
    DefaultColours StartColours() const { return preview_->StartColours(); }
    // The last Show was in black on white: an export shows it so too.
    bool ShownMonochrome() const { return monochrome_; }

    // Shows the document as a channel shows it, with progress, and says what it left out; the
    // notice offers to show a popup's left-out lines as art.
    void Show();
    // Follows the document while it changes; the choice is kept for the next start.
    void SetLive(bool on);
    bool Live() const { return live_on_; }
    // The notice was about the document shown before; the live preview starts over from the top.
    void StartOver();
    // The colours changed under the live preview: it renders everything again.
    void Refresh();

    // What a notice's action does: read as art, a popup's left-out lines show.
    static const QString ShowAsArt;

signals:
    // A Show ended: the window may offer other rules for what it showed.
    void Shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The console is as wide as its pane, never narrower than the original 80 columns.
    void FitConsole();
    void FollowLive();
    void RenderLive();

    Document& document_;
    AppState& state_;
    UserMessages& messages_;
    std::unique_ptr<PopupPreview> preview_;
    std::unique_ptr<LivePreview> live_;
    // Gathers a burst of keys into one live render.
    QTimer* liveTimer_;
    bool live_on_ = false;
    bool monochrome_ = false;
    // A Show is running and answering the window's events meanwhile.
    bool showing_ = false;
    Document::Listening listening_;
};
