/*
 * Draws the document into one console widget in two ways: Show renders it in full on request, and
 * the live preview redraws it while the user types. Document changes and console resizes reach
 * FollowLive, which just arms a 30 ms timer; the timer's RenderLive does the drawing. Both ways
 * share Console and preview_, so showing_ holds live renders back while Show lets the window
 * answer events, and Show makes the live preview forget what it drew before.
 */
#include "app/PreviewPane.h"

#include "app/LongWork.h"
#include "app/Preferences.h"
#include "app/PreviewNotice.h"
#include "console/ColorConsole.h"
#include "model/LinesLeftOut.h"
#include "model/PopupArrays.h"
#include "platform/UserMessages.h"
#include "preview/PreviewRoom.h"

#include <QEvent>
#include <QScopeGuard>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString LiveKey = QStringLiteral("preview/live");
} // namespace

const QString PreviewPane::ShowAsArt = QStringLiteral("Show the whole file as art");

PreviewPane::PreviewPane(Document& document, AppState& state, UserMessages& messages,
                         QWidget* parent)
    : QWidget(parent)
    , Notice(new PreviewNotice)
    , Console(new TColorConsole)
    , document_(document)
    , state_(state)
    , messages_(messages)
    , liveTimer_(new QTimer(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The way out of a popup's limits; the user asked for it, so the kind changes here alone.
    connect(Notice, &PreviewNotice::ActionRequested, this, [this] {
        document_.SetKind(DocumentKind::Art);
        Show();
    });
    // Notice and Console are created without a parent. Adding them to the column makes this pane
    // their parent, so Qt deletes them with it.
    column->addWidget(Notice);
    Console->setObjectName(QStringLiteral("ColorConsole1"));
    column->addWidget(Console, 1);
    Console->setAccessibleName(QStringLiteral("Preview"));
    Console->SetOptions(PreviewConsoleOptions);
    // 80 columns is the starting width; FitConsole sets the real one before each render.
    Console->SetGrowLimit(WindowPreviewCellLimit);
    Console->SetCols(80);
    Console->SetLineBreak(TConsoleLineBreak::CRLF);
    Console->Font().SetName(QStringLiteral("Courier"));
    Console->Font().SetHeight(13);
    Console->Reset();
    // live_ works through *preview_, so preview_ is made first. It is also declared first, so
    // live_ is destroyed before it.
    preview_ = std::make_unique<PopupPreview>(*Console);
    live_ = std::make_unique<LivePreview>(*Console, *preview_);
    liveTimer_->setSingleShot(true);
    liveTimer_->setInterval(30);
    connect(liveTimer_, &QTimer::timeout, this, &PreviewPane::RenderLive);
    Console->installEventFilter(this);
    // Off at the first start; then as the user left it. Anything but "true" leaves it off.
    live_on_ = Preferences().value(LiveKey).toString() == QLatin1String("true");
    if (live_on_)
        liveTimer_->start();
    // The first branch also clears the notice; plain typing leaves it standing. The handle is the
    // last member and so is destroyed first, before the previews that the callback uses.
    listening_ = document_.Listen([this](Document::Changes changes) {
        if ((changes &
             (Document::TextReplaced | Document::EncodingChanged | Document::KindChanged)) != 0)
            StartOver();
        else if ((changes & Document::TextChanged) != 0)
            FollowLive();
    });
}

PreviewPane::~PreviewPane() = default;

void PreviewPane::SetRules(PreviewRules rules) {
    preview_->SetRules(rules);
    StartOver();
}

// This asks for no render; Refresh does that for the live preview.
void PreviewPane::SetDefaultColours(const DefaultColours& colours) {
    preview_->SetDefaultColours(colours);
}

// The live preview wraps at the pane's width: a new width or height renders it again.
bool PreviewPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Console && event->type() == QEvent::Resize) {
        live_->Restart();
        FollowLive();
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewPane::FitConsole() {
    // At least 1, so that the division below cannot be by zero. With cells 8 pixels wide, a
    // 1000-pixel viewport gives 125 columns, while 400 pixels give 50, which is raised to 80.
    const int cellWidth = std::max(Console->CellWidth(), 1);
    Console->SetCols(std::max(80, Console->viewport()->width() / cellWidth));
}

void PreviewPane::StartOver() {
    Notice->Say({});
    live_->Restart();
    FollowLive();
}

void PreviewPane::Refresh() {
    if (!live_on_)
        return;
    live_->Forget();
    FollowLive();
}

// A burst of changes costs one render.
void PreviewPane::FollowLive() {
    // A running timer is left alone, not restarted, or steady typing would keep putting the render
    // off. Changes at 0, 10 and 20 ms give one render at about 30 ms.
    if (live_on_ && !liveTimer_->isActive())
        liveTimer_->start();
}

void PreviewPane::SetLive(bool on) {
    live_on_ = on;
    // The bool reads back as the string "true" or "false", which is the form the constructor
    // compares.
    Preferences().setValue(LiveKey, on);
    // RenderLive does not look at live_on_, so a pending timer would still draw after switching
    // off, or draw a second time after switching on.
    liveTimer_->stop();
    if (on)
        RenderLive();
}

void PreviewPane::RenderLive() {
    // A Show that keeps the window answering owns the console until it ends.
    if (showing_) {
        // Tries again every 30 ms until Show has ended.
        liveTimer_->start();
        return;
    }
    RunCommand(messages_, [this] {
        FitConsole();
        live_->Update(document_, state_.identity, state_.arrays.PopupLines, clock);
    });
}

void PreviewPane::Show() {
    RunCommand(messages_, [this] {
        FitConsole();
        // Kept apart from state_, whose setting may change after this Show while ShownMonochrome
        // must still describe it.
        monochrome_ = state_.MonochromePreview;
        LongWork work(window(), QStringLiteral("Showing the preview..."));
        showing_ = true;
        // Resets the flag even when an exception leaves the lambda; left set, it would make
        // RenderLive postpone itself forever.
        const auto shown = qScopeGuard([this] { showing_ = false; });
        const LinesLeftOut leftOut = preview_->Show(
            document_, state_.identity, state_.arrays.PopupLines, state_.MonochromePreview, clock,
            [&work](int lines, int total) { return work.Step(lines, total); });
        // Listeners connected directly run here, before the notice is filled and while showing_ is
        // still true.
        emit Shown();
        QStringList notes;
        if (leftOut.count > 0)
            notes << QStringLiteral("The preview leaves out %1: %2.")
                         .arg(QString::fromStdString(LinesText(leftOut.count)),
                              QString::fromStdString(WhyLeftOut(leftOut)));
        // The index of the last line plus one is the number of lines. A stopped Show is tested
        // first, because it too leaves LinesShown below that number and would otherwise be put
        // down to the cell limit.
        if (const int lines = LastPopupLine(state_.arrays.PopupLines) + 1;
            preview_->Stopped() && preview_->LinesShown() < lines)
            notes << QStringLiteral("The preview shows only the first %1 of %2: Show was stopped.")
                         .arg(QString::fromStdString(Grouped(preview_->LinesShown())),
                              QString::fromStdString(LinesText(lines)));
        else if (preview_->LinesShown() < lines)
            notes << QStringLiteral("The preview shows %1.")
                         .arg(QString::fromStdString(LinesBeyondTheLimit(
                             preview_->LinesShown(), lines, WindowPreviewCellLimit)));
        Notice->Offer(notes.join(QLatin1Char(' ')), leftOut.count > 0 ? ShowAsArt : QString());
    });
    // The console now holds Show's output, so the live preview must not build on its own earlier
    // drawing. No render is asked for here, which leaves the result standing until something
    // changes.
    live_->Forget();
}
