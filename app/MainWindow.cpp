/*
 * Builds the main window and connects its parts: the text editor above, the preview or the Draw
 * view below, and the picker, swatch and buttons beside them. Editor, preview and canvas work on
 * one document, and its change notices drive the title, line status, rules bar and line-end
 * handling. Menu entries and buttons lead to shared routines, which hand file work to Files1 and
 * previewing to PreviewPane1. The constructor builds the controls before the menus, since the
 * menus use them. AttachWindows and AttachExport must follow before commands that need those
 * objects.
 */
#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "app/AnsiImportCommand.h"
#include "app/ClientLayout.h"
#include "app/ColorGrid.h"
#include "app/DefaultColoursMenu.h"
#include "app/DocumentEncoding.h"
#include "app/DocumentKindChoice.h"
#include "app/FileLifeCycle.h"
#include "app/LongWork.h"
#include "app/MoreColours.h"
#include "app/PictureImport.h"
#include "app/PlayToChannel.h"
#include "app/PopupEditor.h"
#include "app/Preferences.h"
#include "app/PreferencesDialog.h"
#include "app/PreviewNotice.h"
#include "app/PreviewPane.h"
#include "app/RulesBar.h"
#include "app/TidyCodes.h"
#include "app/WindowTitle.h"
#include "console/ColorConsole.h"
#include "draw/DrawPanel.h"
#include "export/ExportCommand.h"
#include "files/FileCommands.h"
#include "files/FileTypeChooser.h"
#include "model/KindLineEnds.h"
#include "model/ModernCodes.h"
#include "model/PopupArrays.h"
#include "platform/ColorRef.h"
#include "platform/Fonts.h"
#include "platform/OverflowButton.h"
#include "platform/UserMessages.h"
#include "platform/WindowOps.h"
#include "preview/ModernScanner.h"
#include "settings/SettingsFile.h"
#include "settings/SetupDialog.h"
#include "tools/CharacterMap.h"
#include "tools/CodeInsertion.h"
#include "tools/IrcLineRoom.h"
#include "tools/SelectionFormatting.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {

// SetRules writes this setting and the constructor reads it. Any value but "modern", a missing one
// included, gives the Classic rules.
const QString RulesKey = QStringLiteral("preview/rules");

} // namespace

TForm1::TForm1(AppState& state, ::Document& document, UserMessages& messages)
    : Memo1(new PopupEditor(document))
    , Files1(new FileLifeCycle(document, state, messages, this))
    , state_(state)
    , messages_(messages)
    , document_(document) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tintrow v.1.02"));
    // The order matters: BuildMenu takes the canvas menu from DrawPanel1 and sets colours on
    // PreviewPane1, and FormCreate paints the swatch from the picker. BuildControls makes all of
    // these.
    BuildControls();
    BuildMenu();
    FormCreate();
    setAcceptDrops(true);
    // The editor's viewport receives the drags over the text, so the window's own drop handlers
    // would not see them without this filter.
    Memo1->viewport()->installEventFilter(this);
    // Recent1 exists only after BuildMenu.
    Files1->ListRecentIn(*Recent1);
    connect(Files1, &FileLifeCycle::FileDone, this, &TForm1::FileDone);
    RestoreWindowState();
    // In the menu bar's free corner, so that the form below keeps its original size.
    Encoding = new DocumentEncoding(document_, *Memo1, messages_, this);
    Edit1->addSeparator();
    Edit1->addMenu(Encoding->Menu());
    Kind = new DocumentKindChoice(document_, this);
    Edit1->addMenu(Kind->Menu());
    LineStatus = new QLabel(menuBar());
    LineStatus->setObjectName(QStringLiteral("LineStatus"));
    LineStatus->setContentsMargins(0, 0, 8, 0);
    // The menu bar sizes its corner once: room for long figures from the start.
    LineStatus->setMinimumWidth(LineStatus->fontMetrics().horizontalAdvance(
                                    QStringLiteral("Ln 9999, Col 999999   999999/512 bytes")) +
                                8);
    // The document's kind and encoding stand beside the caret's place.
    auto* corner = new QWidget(menuBar());
    auto* cornerRow = new QHBoxLayout(corner);
    cornerRow->setContentsMargins(0, 0, 0, 0);
    cornerRow->addWidget(Kind->Status());
    cornerRow->addWidget(Encoding->Status());
    cornerRow->addWidget(LineStatus);
    menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
    // The nick and channel are read at each call, so a line is judged by the current identity and
    // not by the one at startup.
    Memo1->LineMarked = [this](int line) {
        return static_cast<int>(Memo1->Text().Line(line).size()) >
               IrcLineRoom(state_.identity.BareNick(), state_.identity.Channel);
    };
    // An edit always moves the caret as well, so this hears every change to the line.
    listening_.push_back(document_.Listen([this](::Document::Changes changes) {
        if ((changes & ::Document::CaretMoved) != 0)
            UpdateLineStatus();
    }));
    // No change has been heard yet, so the first status is written by hand.
    UpdateLineStatus();
    listening_.push_back(document_.Listen([this](::Document::Changes changes) {
        if ((changes & (::Document::TextChanged | ::Document::SavedChanged)) != 0)
            UpdateTitle();
    }));
    BuildLivePreview();
    BuildDrawView();
    // Comes last because SetRules reaches into the preview, the canvas, the editor, the rules menu
    // and the rules bar, which must all exist.
    SetRules(Preferences().value(RulesKey).toString() == QStringLiteral("modern")
                 ? PreviewRules::Modern
                 : PreviewRules::Classic);
}

// Off at the first start; then as the user left it.
void TForm1::BuildLivePreview() {
    // Set before the connection below, so that taking over the pane's state does not call the
    // handler.
    LivePreview1->setChecked(PreviewPane1->Live());
    connect(LivePreview1, &QAction::toggled, this, &TForm1::LivePreview1Toggled);
    // Another kind reads the line ends anew, and the Modern rules may show it otherwise.
    listening_.push_back(document_.Listen([this](::Document::Changes changes) {
        // Runs before OfferModernRules below, so that the rules are compared on lines already
        // split as the new kind splits them.
        if ((changes & ::Document::KindChanged) != 0)
            ReadLineEndsAsKind();
        // A dismissal holds for the text it was made on; replaced text may bring the bar back.
        if ((changes & ::Document::TextReplaced) != 0)
            rulesBarDismissed_ = false;
        if ((changes & (::Document::TextReplaced | ::Document::EncodingChanged |
                        ::Document::KindChanged)) != 0)
            OfferModernRules();
    }));
}

// F7 or the menu: the canvas follows every change of the text while it shows.
void TForm1::BuildDrawView() {
    // Drawing wants more characters, not other ones: the document's own keep their looks.
    DrawPanel1->SwitchToUtf8 = [this] { Encoding->ConvertToUtf8(); };
    DrawPanel1->ReadLong = [this](const LongWorkBody& work) {
        return LongWork(this, QStringLiteral("Reading the canvas...")).Run(work);
    };
    // Stopping the reading of a long document leaves the Draw view.
    connect(DrawPanel1, &DrawPanel::readingStopped, this, [this] { ShowDrawView(false); });
    // The signal is triggered, not toggled: the setChecked calls that correct the tick emit no
    // triggered, so they do not come back into ShowDrawView.
    connect(DrawView1, &QAction::triggered, this, &TForm1::ShowDrawView);
    // The tick and the canvas menu follow the page actually shown, whichever code switched it.
    connect(Views1, &QStackedWidget::currentChanged, this, [this] {
        const bool drawing = Views1->currentWidget() == DrawPanel1;
        DrawView1->setChecked(drawing);
        DrawPanel1->CanvasMenu()->setEnabled(drawing);
        DrawPanel1->FollowDocument();
    });
    // The preview is the first page, and no page change has happened yet to disable the menu.
    DrawPanel1->CanvasMenu()->setEnabled(false);
}

// False means that the reading was stopped; callers then leave the Draw view or do not enter it.
bool TForm1::ReadCanvas() {
    return DrawPanel1->ReadText(DrawPanel1->ReadLong);
}

void TForm1::ShowDrawView(bool shown) {
    // A long document is read before the view shows it, with progress, rather than by the
    // first paint.
    if (shown && !ReadCanvas()) {
        // The click has already ticked the action, so the tick is taken back when the view does
        // not open.
        DrawView1->setChecked(false);
        return;
    }
    // Page 0 is the preview pane, which BuildControls adds first. The cast gives both branches one
    // pointer type.
    Views1->setCurrentWidget(shown ? static_cast<QWidget*>(DrawPanel1) : Views1->widget(0));
    if (shown)
        DrawPanel1->setFocus();
    else
        Memo1->setFocus();
}

// Showing the canvas is not enough: the focus must be in it too. Cut, Copy and Paste thus still go
// to the text editor when the user works there with the Draw view open.
bool TForm1::Drawing() const {
    const QWidget* focus = QApplication::focusWidget();
    return Views1->currentWidget() == DrawPanel1 && focus != nullptr &&
           (focus == DrawPanel1 || DrawPanel1->isAncestorOf(focus));
}

// The live preview starts over from the top, and the rules bar is decided again; the notice was
// about the popup shown before.
// Art reads CR CR LF as one line end where a popup reads an empty line between two: the text
// follows its kind as if its file were opened anew as it, and a raw save writes the same bytes.
void TForm1::ReadLineEndsAsKind() {
    // No value means that the lines read the same under the new kind, and nothing is touched.
    const std::optional<KindLineEnds> ends =
        LineEndsAs(document_, state_.lineBreaks, Memo1->Kind());
    if (!ends)
        return;
    const EditorText& text = Memo1->Text();
    // The saved state and the caret are taken before the edit, which changes both.
    const bool saved = text.AtSaved();
    const TextPosition caret = Memo1->Caret();
    if (text.CanUndo() || text.CanRedo()) {
        // After the edits before it, and undone as one of them.
        Memo1->Replace(ends->from, ends->to, ends->text);
    } else {
        // Nothing to undo back to the other kind's lines: the file reads anew, as Open reads it.
        document_.SetText(text.Text({0, 0}, ends->from) + ends->text +
                          text.Text(ends->to, text.End()));
    }
    state_.lineBreaks = ends->breaks;
    // The new reading may have fewer or shorter lines, so the old caret may lie outside the text.
    const TextPosition at = Memo1->Text().Clamp(caret);
    Memo1->Select(at, at);
    // The file holds these very bytes still.
    if (saved) {
        document_.MarkSaved();
        UpdateTitle();
    }
}

// The menu's tick only passes its state on; the pane itself holds whether it is live, and
// BuildLivePreview reads it from there.
void TForm1::LivePreview1Toggled(bool on) {
    PreviewPane1->SetLive(on);
}

// The caret's place and how many bytes its line sends; a line longer than a channel receives
// shows in the warning colour, with the excess in its tooltip.
void TForm1::UpdateLineStatus() {
    // Lines and columns count from zero inside and from one on screen: the first place of the text
    // reads "Ln 1, Col 1".
    const TextPosition caret = Memo1->Caret();
    const int length = static_cast<int>(Memo1->Text().Line(caret.line).size());
    const int room = IrcLineRoom(state_.identity.BareNick(), state_.identity.Channel);
    LineStatus->setText(QStringLiteral("Ln %1, Col %2   %3/%4 bytes")
                            .arg(caret.line + 1)
                            .arg(caret.column + 1)
                            .arg(length)
                            .arg(room));
    // A line that just fills the room is not cut. With room for 400 bytes, 400 passes, while 412
    // turns the label red and the tooltip says 12 bytes too long.
    const bool cut = length > room;
    LineStatus->setStyleSheet(cut ? QStringLiteral("color: #b00000") : QString());
    LineStatus->setToolTip(
        cut ? QStringLiteral("IRC cuts this line: it is %1 bytes too long.").arg(length - room)
            : QStringLiteral("Each line is one IRC message; up to %1 bytes reach the channel.")
                  .arg(room));
}

// Reads the name, the modified state and the unwritten lines anew each time. FileDone calls it as
// well as the document listener, since the file's name can change while the text does not.
void TForm1::UpdateTitle() {
    setWindowTitle(WindowTitle(Files1->FileName(), Files1->Modified(), Files1->NotWritten().count));
}

void TForm1::FileDone(const LinesLeftOut& notWritten) {
    Encoding->Update();
    // Lines left out are told in the notice, with an offer to show the document as art.
    if (notWritten.count > 0)
        PreviewNotice1->Offer(QStringLiteral("The file was saved without %1: %2.")
                                  .arg(QString::fromStdString(LinesText(notWritten.count)),
                                       QString::fromStdString(WhyLeftOut(notWritten))),
                              PreviewPane::ShowAsArt);
    UpdateTitle();
}

void TForm1::OpenFromOutside(const QString& name) {
    Files1->OpenNamed(name);
}

namespace {

// The first local file a drag carries, if any.
QString DraggedFile(const QMimeData* data) {
    // Further files in the same drag are ignored. An empty result tells the callers that the drag
    // is not a file for them, such as dragged text.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only to a widget that accepted the drag when it entered.
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString name = DraggedFile(event->mimeData());
    if (name.isEmpty())
        return;
    event->acceptProposedAction();
    // Answered after the drop, so that the source is not held while a question is open.
    QTimer::singleShot(0, this, [this, name] { OpenFromOutside(name); });
}

// A file dropped on the editor opens too, instead of its name being typed in.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The controls are placed by hand, without a layout, so each new size of the central widget
    // needs a new placement.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        PlaceControls();
    if (watched == Memo1->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // One cast serves both events, since QDragEnterEvent derives from QDragMoveEvent.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!DraggedFile(drag->mimeData()).isEmpty()) {
                // Returning true keeps the event from the editor. A drag without a local file goes
                // on to it, so dragged text can still be dropped there.
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!DraggedFile(drop->mimeData()).isEmpty()) {
                dropEvent(drop);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Must run before the About, Setup and character commands, which use windows_ unchecked, and
// before the file commands, which Files1 gets here.
void TForm1::AttachWindows(const SecondaryWindows& windows, FileCommands& fileCommands) {
    windows_ = windows;
    Files1->Attach(fileCommands, *windows.filtype);
    // The result tells the character map whether the canvas took the character. With the preview
    // showing it is false, and nothing has been done with the character here.
    windows_.Form4->CharacterPicked = [this](char32_t c) {
        if (Views1->currentWidget() != DrawPanel1)
            return false;
        DrawPanel1->SetCharacter(c);
        return true;
    };
    // A function rather than a value, so that the rules are those in force when the file command
    // asks.
    fileCommands.RulesForArt = [this] { return Rules(); };
    // After a play file is written, its lines are measured against the channel's room in the
    // file's encoding. An empty summary leaves the notice as it is.
    fileCommands.OnPlayFileWritten = [this](const PopupLineArray& lines, TextEncoding encoding) {
        const int room = IrcLineRoom(state_.identity.BareNick(), state_.identity.Channel);
        const std::string summary =
            LongPlayLinesSummary(LongPlayLines(lines, encoding, room), room);
        if (!summary.empty())
            PreviewNotice1->Say(QString::fromStdString(summary));
    };
}

void TForm1::AttachExport(ExportCommand& exportCommand) {
    // Borrowed, not owned. ExportPreview uses it unchecked, so it must be attached first and stay
    // alive as long as the window.
    exportCommand_ = &exportCommand;
    exportCommand_->RunLong = [this](const LongWorkBody& work) {
        return LongWork(this, QStringLiteral("Exporting the preview...")).Run(work);
    };
    // Asked when needed, since the document may get another file between exports.
    exportCommand_->DocumentFile = [this] { return Files1->FileName(); };
}

// The geometry is the button's place in the unshifted form; PlaceControls later moves the button
// sideways from there.
QPushButton* TForm1::MakeButton(const QString& caption, QRect geometry, const QFont& font,
                                void (TForm1::*handler)()) {
    auto* button = new QPushButton(caption, centralWidget());
    button->setGeometry(geometry);
    button->setFont(font);
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

void TForm1::BuildControls() {
    auto* client = new QWidget(this);
    client->setMinimumSize(ClientLayout::Minimum);
    setCentralWidget(client);
    client->installEventFilter(this);
    Splitter1 = new QSplitter(Qt::Vertical, client);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither pane can be dragged down to nothing.
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(1);

    const QFont fixedsys = fonts::Fixedsys();
    const QFont system = fonts::System();

    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Memo1 was made without a parent; the splitter becomes its parent here and with that its
    // owner.
    Splitter1->addWidget(Memo1);
    Memo1->setFont(fixedsys);
    Memo1->setAccessibleName(QStringLiteral("Popup editor"));

    // The preview's pane: what it could not show stands above it.
    PreviewPane1 = new PreviewPane(document_, state_, messages_);
    PreviewNotice1 = PreviewPane1->Notice;
    ColorConsole1 = PreviewPane1->Console;
    // Each time the pane reports a preview shown, an earlier dismissal of the rules bar is lifted
    // and the offer decided again.
    connect(PreviewPane1, &PreviewPane::Shown, this, [this] {
        rulesBarDismissed_ = false;
        OfferModernRules();
    });
    // The preview or the Draw view, in the same place: F7 switches.
    Views1 = new QStackedWidget;
    Views1->setObjectName(QStringLiteral("Views1"));
    // Must stay the first page, because ShowDrawView returns to the preview by index 0.
    Views1->addWidget(PreviewPane1);
    DrawPanel1 = new DrawPanel(document_);
    Views1->addWidget(DrawPanel1);
    Splitter1->addWidget(Views1);

    ColorGrid1 = new TColorGrid(client);
    ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
    connect(ColorGrid1, &TColorGrid::Change, this, &TForm1::ColorGrid1Change);

    Memo2 = new QPlainTextEdit(QStringLiteral("TeSt*"), client);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    // The swatch only displays the picked colours, so it takes neither typing nor focus.
    Memo2->setReadOnly(true);
    Memo2->setFocusPolicy(Qt::NoFocus);
    Memo2->setFont(fixedsys);
    Memo2->setAccessibleName(QStringLiteral("Colour swatch"));
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->document()->setDocumentMargin(1);

    Button2 = MakeButton(QStringLiteral("Open"), {552, 0, 73, 25}, fixedsys, &TForm1::Button2Click);
    Button3 =
        MakeButton(QStringLiteral("Save"), {552, 32, 73, 25}, fixedsys, &TForm1::Button3Click);
    Button4 =
        MakeButton(QStringLiteral("Show"), {552, 64, 73, 25}, fixedsys, &TForm1::Button4Click);
    Button11 =
        MakeButton(QStringLiteral("Drag show"), {552, 96, 75, 25}, system, &TForm1::Button11Click);
    Button6 =
        MakeButton(QStringLiteral("About"), {552, 144, 75, 25}, fixedsys, &TForm1::Button6Click);
    Button1 =
        MakeButton(QStringLiteral("Exit"), {552, 192, 73, 25}, fixedsys, &TForm1::Button1Click);
    Button10 =
        MakeButton(QStringLiteral("Chr"), {552, 240, 65, 17}, system, &TForm1::Button10Click);
    Button9 =
        MakeButton(QStringLiteral("Underln"), {552, 264, 65, 17}, system, &TForm1::Button9Click);
    Button8 = MakeButton(QStringLiteral("Bold"), {552, 288, 65, 17}, system, &TForm1::Button8Click);
    Button7 =
        MakeButton(QStringLiteral("Fpaint"), {552, 312, 65, 17}, system, &TForm1::Button7Click);
    Button5 =
        MakeButton(QStringLiteral("Paint"), {552, 336, 65, 17}, fixedsys, &TForm1::Button5Click);
    // The list must stay in number order, since the loop below names the buttons by position:
    // index 0 becomes Button1 and index 10 becomes Button11.
    const QList<QPushButton*> buttons = {Button1, Button2, Button3, Button4,  Button5, Button6,
                                         Button7, Button8, Button9, Button10, Button11};
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        // The original place is kept because each placement starts from it; shifting the current
        // place instead would add up with every resize.
        buttonPlaces_ << qMakePair(buttons[i], buttons[i]->geometry());
    }
    const QList<QPair<QPushButton*, const char*>> tips = {
        {Button1, "Exit: close Tintrow"},
        {Button2, "Open: read a popup from a file"},
        {Button3, "Save: write the popup to a file"},
        {Button4, "Show: preview the popup as a channel shows it (F5)"},
        {Button5, "Paint: insert the picker's colours, or colour the selection (Ctrl+K)"},
        {Button6, "About: who made Tintrow"},
        {Button7, "Fpaint: insert the picker's text colour, or colour the selection's text"},
        {Button8, "Bold: insert a bold code, or make the selection bold (Ctrl+B)"},
        {Button9, "Underln: insert an underline code, or underline the selection (Ctrl+U)"},
        {Button10, "Chr: pick a special character to insert"},
        {Button11, "Drag show: preview in black on white, without colours"},
    };
    for (const auto& [button, tip] : tips)
        button->setToolTip(QString::fromLatin1(tip));
    ColorGrid1->setToolTip(QStringLiteral(
        "Colour picker: left button picks the text colour, right button the background"));
    PlaceControls();
    Splitter1->setSizes({183, 185});
}

// Called at the end of BuildControls and on each resize. The shift is sideways only: with a shift
// of 100, a button at x 552 and y 32 goes to x 652 and keeps y 32.
void TForm1::PlaceControls() {
    const ClientLayout layout = ClientLayout::For(centralWidget()->size());
    Splitter1->setGeometry(layout.panes);
    ColorGrid1->setGeometry(layout.picker);
    Memo2->setGeometry(layout.swatch);
    for (const auto& [button, place] : buttonPlaces_)
        button->setGeometry(place.translated(layout.buttonShift, 0));
}

namespace {
const QString GeometryKey = QStringLiteral("window/geometry");
const QString SplitterKey = QStringLiteral("window/splitter");
} // namespace

// A stored value that is missing, of another type or damaged leaves the first-start layout.
void TForm1::RestoreWindowState() {
    const QSettings settings = Preferences();
    const QVariant geometry = settings.value(GeometryKey);
    if (geometry.typeId() != QMetaType::QByteArray || !restoreGeometry(geometry.toByteArray()))
        resize(sizeHint());
    // The panes are restored apart from the window's geometry, so one can fall back to its default
    // while the other is kept.
    const QVariant panes = settings.value(SplitterKey);
    if (panes.typeId() != QMetaType::QByteArray || !Splitter1->restoreState(panes.toByteArray()))
        Splitter1->setSizes({183, 185});
}

// Called from closeEvent and Exit, after the question about unsaved changes, so a cancelled exit
// stores nothing.
void TForm1::StoreWindowState() {
    QSettings settings = Preferences();
    settings.setValue(GeometryKey, saveGeometry());
    settings.setValue(SplitterKey, Splitter1->saveState());
}

void TForm1::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the bar inside the window on every platform, where its corner holds the kind, encoding
    // and line status.
    bar->setNativeMenuBar(false);
    NameOverflowButton(*bar, QStringLiteral("More menus"));

    File1 = bar->addMenu(QStringLiteral("&File"));
    New1 = File1->addAction(QStringLiteral("&New"), this, &TForm1::New1Click);
    Open1 = File1->addAction(QStringLiteral("&Open"), this, &TForm1::Open1Click);
    File1->addAction(QStringLiteral("I&mport ANSI art..."), this, &TForm1::ImportAnsiArt1Click)
        ->setObjectName(QStringLiteral("ImportAnsiArt1"));
    Recent1 = File1->addMenu(QStringLiteral("Open &Recent"));
    Recent1->setObjectName(QStringLiteral("Recent1"));
    File1->addAction(QStringLiteral("&Import picture..."), this, &TForm1::ImportPicture1Click)
        ->setObjectName(QStringLiteral("ImportPicture1"));
    Save1 = File1->addAction(QStringLiteral("&Save"), this, &TForm1::Save1Click);
    SaveAs1 = File1->addAction(QStringLiteral("Save &As"), this, &TForm1::SaveAs1Click);
    ExportPreview1 =
        File1->addAction(QStringLiteral("Export pre&view..."), this, &TForm1::ExportPreview1Click);
    ExportPreview1->setObjectName(QStringLiteral("ExportPreview1"));
    PlayToChannel1 =
        File1->addAction(QStringLiteral("P&lay to channel..."), this, &TForm1::PlayToChannel1Click);
    PlayToChannel1->setObjectName(QStringLiteral("PlayToChannel1"));
    Setup1 = File1->addAction(QStringLiteral("Se&tup"), this, &TForm1::Setup1Click);
    // Recovery: the preferences of recovery and of the preview.
    File1->addAction(QStringLiteral("Pr&eferences\u2026"), this, [this] { OpenPreferences(*this); })
        ->setObjectName(QStringLiteral("Preferences1"));
    Exit1 = File1->addAction(QStringLiteral("E&xit"), this, &TForm1::Exit1Click);

    Edit1 = bar->addMenu(QStringLiteral("&Edit"));
    // Undo and Redo go to the editor from either view. The canvas is built on the same document,
    // so there is no second choice as for Cut, Copy and Paste.
    Undo1 = Edit1->addAction(QStringLiteral("&Undo"), Memo1, &PopupEditor::undo);
    Redo1 = Edit1->addAction(QStringLiteral("&Redo"), Memo1, &PopupEditor::redo);
    Edit1->addSeparator();
    // The target is chosen when the command runs, not when the menu is built, since the focus may
    // have moved.
    Cut1 = Edit1->addAction(QStringLiteral("Cu&t"), this,
                            [this] { Drawing() ? DrawPanel1->Cut() : Memo1->cut(); });
    Copy1 = Edit1->addAction(QStringLiteral("&Copy"), this,
                             [this] { Drawing() ? DrawPanel1->Copy() : Memo1->copy(); });
    Paste1 = Edit1->addAction(QStringLiteral("&Paste"), this,
                              [this] { Drawing() ? DrawPanel1->Paste() : Memo1->paste(); });
    Edit1->addSeparator();
    SelectAll1 = Edit1->addAction(QStringLiteral("Select &All"), Memo1, &PopupEditor::selectAll);
    // Select All is offered only while there is text. The call after the listener sets the first
    // state, for which no notice comes.
    const auto followText = [this] { SelectAll1->setEnabled(Memo1->HasText()); };
    listening_.push_back(document_.Listen([followText](::Document::Changes changes) {
        if ((changes & ::Document::TextChanged) != 0)
            followText();
    }));
    followText();

    View1 = bar->addMenu(QStringLiteral("&Tools"));
    Show1 = View1->addAction(QStringLiteral("&Show"), this, &TForm1::Show1Click);
    LivePreview1 = View1->addAction(QStringLiteral("&Live Preview"));
    LivePreview1->setObjectName(QStringLiteral("LivePreview1"));
    LivePreview1->setCheckable(true);
    DrawView1 = View1->addAction(QStringLiteral("&Draw view"));
    DrawView1->setObjectName(QStringLiteral("DrawView1"));
    DrawView1->setCheckable(true);
    View1->addMenu(DrawPanel1->CanvasMenu());
    View1->addSeparator();
    // Leads to the same routine as the Paint button and the Paint entry in the menu bar, so all
    // three treat a selection alike.
    Colour1 = View1->addAction(QStringLiteral("&Colour"), this, &TForm1::InsertColourCode);
    Bold1 = View1->addAction(QStringLiteral("&Bold"), this, &TForm1::InsertBoldCode);
    Underline1 = View1->addAction(QStringLiteral("&Underline"), this, &TForm1::InsertUnderlineCode);
    BuildModernMenu();
    View1->addSeparator();
    TidyCodes1 = View1->addAction(QStringLiteral("Tidy co&des"), this, &TForm1::TidyCodes1Click);
    TidyCodes1->setObjectName(QStringLiteral("TidyCodes1"));
    TidyCodes1->setToolTip(
        QStringLiteral("Write the codes of the selected lines, or of every line, in their shortest "
                       "form; the text looks the same"));

    Paint1 = bar->addAction(QStringLiteral("&Paint"), this, &TForm1::Paint1Click);

    Help1 = bar->addMenu(QStringLiteral("&Help"));
    About1 = Help1->addAction(QStringLiteral("&About"), this, &TForm1::About1Click);

    File1->setObjectName(QStringLiteral("File1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    View1->setObjectName(QStringLiteral("View1"));
    Help1->setObjectName(QStringLiteral("Help1"));
    // The table also names actions from BuildModernMenu, so the shortcuts can be set only once
    // every menu has been built.
    for (const MenuKey& key : MenuKeys())
        (this->*key.action)->setShortcuts(key.Keys());
    const QList<QPair<QAction*, const char*>> actions = {
        {New1, "New1"},     {Open1, "Open1"},     {Save1, "Save1"},   {SaveAs1, "SaveAs1"},
        {Setup1, "Setup1"}, {Exit1, "Exit1"},     {Undo1, "Undo1"},   {Redo1, "Redo1"},
        {Cut1, "Cut1"},     {Copy1, "Copy1"},     {Paste1, "Paste1"}, {SelectAll1, "SelectAll1"},
        {Show1, "Show1"},   {Colour1, "Colour1"}, {Bold1, "Bold1"},   {Underline1, "Underline1"},
        {Paint1, "Paint1"}, {About1, "About1"}};
    for (const auto& [action, name] : actions)
        action->setObjectName(QString::fromLatin1(name));
}

QList<QKeySequence> TForm1::MenuKey::Keys() const {
    // The desktop's own keys win over the fallback. UnknownKey has no desktop keys, so Show gets
    // F5. An empty fallback leaves an action without a key when the desktop names none.
    const QList<QKeySequence> desktop = QKeySequence::keyBindings(standard);
    return desktop.isEmpty() ? QList<QKeySequence>{fallback} : desktop;
}

// Without a desktop that names them, Save As and Exit take the keys most desktops give them.
const QList<TForm1::MenuKey>& TForm1::MenuKeys() {
    using K = QKeySequence;
    // The table holds member pointers rather than actions, so it can be static and be built before
    // any window; BuildMenu looks each one up in its own window.
    static const QList<MenuKey> keys = {
        {&TForm1::New1, K::New, {}},
        {&TForm1::Open1, K::Open, {}},
        {&TForm1::Save1, K::Save, {}},
        {&TForm1::SaveAs1, K::SaveAs, K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {&TForm1::Exit1, K::Quit, K(Qt::CTRL | Qt::Key_Q)},
        {&TForm1::Undo1, K::Undo, {}},
        {&TForm1::Redo1, K::Redo, {}},
        {&TForm1::Cut1, K::Cut, {}},
        {&TForm1::Copy1, K::Copy, {}},
        {&TForm1::Paste1, K::Paste, {}},
        {&TForm1::SelectAll1, K::SelectAll, {}},
        {&TForm1::Show1, K::UnknownKey, K(Qt::Key_F5)},
        {&TForm1::LivePreview1, K::UnknownKey, K(Qt::Key_F6)},
        {&TForm1::DrawView1, K::UnknownKey, K(Qt::Key_F7)},
        {&TForm1::Colour1, K::UnknownKey, K(Qt::CTRL | Qt::Key_K)},
        {&TForm1::Bold1, K::UnknownKey, K(Qt::CTRL | Qt::Key_B)},
        {&TForm1::Underline1, K::UnknownKey, K(Qt::CTRL | Qt::Key_U)},
        {&TForm1::Italic1, K::UnknownKey, K(Qt::CTRL | Qt::Key_I)},
        {&TForm1::Reverse1, K::UnknownKey, K(Qt::CTRL | Qt::Key_R)},
        {&TForm1::TidyCodes1, K::UnknownKey, K(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
    };
    return keys;
}

void TForm1::FormCreate() {
    // The settings are read before ApplyStartupDefaults works on the same identity.
    ReadSettings(state_.identity, state_.settingsPath);
    state_.MonochromePreview = false;
    ApplyStartupDefaults(state_.identity);
    // The picker reports only changes, so the swatch is painted once here for the colours it
    // starts with.
    RecolourSwatch();
}

void TForm1::FormShow() {
    window::Focus(*Memo1);
}

// Qt calls this at every showing, not just the first, so the focus returns to the editor each
// time.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FormShow();
}

// While a dialog that must be answered first has disabled the window, its close box does nothing,
// as every other command of the window.
void TForm1::closeEvent(QCloseEvent* event) {
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // If the save has to wait for the file-type chooser, this close is refused and close() runs
    // again once the chooser has saved.
    if (!Files1->MayDropChanges([this] { close(); })) {
        event->ignore();
        return;
    }
    event->accept();
    StoreWindowState();
    // Ends the event loop outright, so another window still open, such as the character map, does
    // not keep the program running.
    QCoreApplication::exit(0);
}

void TForm1::Exit() {
    // Leaves without passing through closeEvent, which is why the question and the storing of the
    // window state are repeated here.
    if (!Files1->MayDropChanges([this] { Exit(); }))
        return;
    StoreWindowState();
    QCoreApplication::exit(0);
}

// False means that the user kept the unsaved changes, or that a save is still waiting for the
// chooser; the new document may then come later.
bool TForm1::NewDocumentOf(std::string_view text, TextEncoding encoding, DocumentKind kind) {
    return Files1->NewDocumentOf(text, encoding, kind);
}

void TForm1::ColorGrid1Change() {
    RecolourSwatch();
}

void TForm1::RecolourSwatch() {
    // Starts from the present palette and replaces two roles, so the rest of the swatch's look
    // stays.
    QPalette palette = Memo2->palette();
    palette.setColor(QPalette::Base, ToQColor(PickerColorOnScreen(ColorGrid1->BackgroundColor())));
    palette.setColor(QPalette::Text, ToQColor(PickerColorOnScreen(ColorGrid1->ForegroundColor())));
    Memo2->setPalette(palette);
}

void TForm1::Button1Click() {
    Exit();
}
void TForm1::Exit1Click() {
    Exit();
}
void TForm1::New1Click() {
    Files1->New();
}

void TForm1::Button2Click() {
    Files1->Open();
}
void TForm1::Open1Click() {
    Files1->Open();
}
void TForm1::ImportAnsiArt1Click() {
    ImportAnsiArt(*this, state_.identity, messages_);
}
void TForm1::Button3Click() {
    Files1->Save();
}
void TForm1::Save1Click() {
    Files1->Save();
}
void TForm1::SaveAs1Click() {
    Files1->SaveAs();
}
void TForm1::ImportPicture1Click() {
    PictureImport(*this, messages_, state_.identity).Run();
}
void TForm1::ExportPreview1Click() {
    ExportPreview();
}
void TForm1::PlayToChannel1Click() {
    PlayToChannel::Open(*this, state_.identity);
}
void TForm1::Button4Click() {
    ShowPreview();
}
void TForm1::Show1Click() {
    ShowPreview();
}
void TForm1::Button11Click() {
    ShowMonochromePreview();
}
void TForm1::Button5Click() {
    InsertColourCode();
}
void TForm1::Paint1Click() {
    InsertColourCode();
}
void TForm1::Button7Click() {
    InsertTextColourCode();
}
void TForm1::Button8Click() {
    InsertBoldCode();
}
void TForm1::Button9Click() {
    InsertUnderlineCode();
}
void TForm1::Button10Click() {
    ShowCharacterMap();
}
void TForm1::TidyCodes1Click() {
    TidyCodes();
}
void TForm1::Button6Click() {
    // The box is told whether the button or the menu opened it; otherwise the two commands are the
    // same.
    windows_.AboutBox->Open(TAboutBox::OpenedBy::Button);
}
void TForm1::About1Click() {
    windows_.AboutBox->Open(TAboutBox::OpenedBy::Menu);
}
void TForm1::Setup1Click() {
    windows_.Setup->Open();
}

void TForm1::ExportPreview() {
    RunCommand(messages_, [this] {
        // The export gets the width, the monochrome state and the rules from the preview, so it
        // follows what was last shown there rather than the defaults.
        const ExportCommand::Outcome outcome =
            exportCommand_->Run(ColorConsole1->Cols(), PreviewPane1->ShownMonochrome(),
                                PreviewPane1->Rules(), DefaultColours1->Colours());
        // A stopped export is reported first and alone; parts left out are mentioned only for an
        // export that ran to its end.
        if (outcome.stopped)
            PreviewNotice1->Say(QStringLiteral("The export was stopped: nothing was written to %1.")
                                    .arg(QFileInfo(outcome.file).fileName()));
        else if (!outcome.leftOut.empty())
            PreviewNotice1->Say(QStringLiteral("The export leaves out part of the document: %1.")
                                    .arg(QString::fromStdString(outcome.leftOut)));
    });
    window::Focus(*Memo1);
}
void TForm1::ShowPreview() {
    // Show is asked to show the preview: the Draw view gives it its place back.
    if (Views1->currentWidget() == DrawPanel1)
        ShowDrawView(false);
    PreviewPane1->Show();
    window::Focus(*Memo1);
}

void TForm1::ShowMonochromePreview() {
    // ShowPreview takes no argument, so the request travels in the shared state. It is cleared
    // right afterwards, so the next Show is in colour again.
    state_.MonochromePreview = true;
    ShowPreview();
    state_.MonochromePreview = false;
}

void TForm1::InsertCode(const std::string& code) {
    // A click on a button or a menu may have moved the focus, so it goes back to the editor and
    // typing continues after the code.
    InsertAtCaret(document_, code);
    window::Focus(*Memo1);
}

// With text selected, each selected part of a line is wrapped in place, as one undo step, and
// stays selected.
bool TForm1::FormatSelection(SelectionFormat format) {
    // False tells the caller that nothing was wrapped and that it should insert a bare code at the
    // caret instead.
    if (!Memo1->HasSelection())
        return false;
    // Both ends are copied before Replace, which changes the selection. The start stays valid, as
    // the edit begins there.
    const TextPosition from = Memo1->SelectionStart();
    const TextPosition to = Memo1->SelectionEnd();
    Memo1->Replace(from, to,
                   WrapSelection(Memo1->Text(), from, to, format, ColorGrid1->ForegroundColor(),
                                 ColorGrid1->BackgroundColor()));
    // After the edit the caret stands behind the new text, so this selects the wrapped text with
    // its codes, and a second format can follow at once.
    Memo1->Select(from, Memo1->Caret());
    window::Focus(*Memo1);
    return true;
}

void TForm1::InsertColourCode() {
    if (FormatSelection(SelectionFormat::Paint))
        return;
    // The text after the caret matters because a digit there can be read as part of the colour
    // number: colour 4 put before "2 cats" would read as colour 42.
    InsertCode(PaintCode(ColorGrid1->ForegroundColor(), ColorGrid1->BackgroundColor(),
                         TextAfterCaret(document_)));
}
void TForm1::InsertTextColourCode() {
    if (FormatSelection(SelectionFormat::Fpaint))
        return;
    InsertCode(FpaintCode(ColorGrid1->ForegroundColor(), TextAfterCaret(document_)));
}
// Does not look for a style already in force: it wraps the selection, or inserts the one code byte
// at the caret.
void TForm1::ToggleStyle(SelectionFormat format, char code) {
    if (FormatSelection(format))
        return;
    InsertCode(std::string(1, code));
}
void TForm1::InsertBoldCode() {
    ToggleStyle(SelectionFormat::Bold, codes::Bold);
}
void TForm1::InsertUnderlineCode() {
    ToggleStyle(SelectionFormat::Underline, codes::Underline);
}

// Unlike the file-type chooser, the map leaves the main window enabled, so the user can go on
// editing while it is open.
void TForm1::ShowCharacterMap() {
    window::Show(*windows_.Form4);
    window::Enable(*windows_.Form4);
}

// The status says what it saved and how many lines now go out as one message each.
void TForm1::TidyCodes() {
    RunCommand(messages_, [this] {
        const int room = IrcLineRoom(state_.identity.BareNick(), state_.identity.Channel);
        // The rules in force decide how the codes are read, so the same text may be tidied
        // differently under Classic and Modern.
        const TidyReport report = TidyEditorLines(*Memo1, Rules(), room);
        PreviewNotice1->Say(
            QStringLiteral("Tidy codes: %1.").arg(QString::fromStdString(TidyReportText(report))));
    });
    window::Focus(*Memo1);
}

// Today's codes beside Bold and Underline, the hundred colours, and the choice of rules.
void TForm1::BuildModernMenu() {
    Italic1 = View1->addAction(QStringLiteral("&Italic"), this, [this] {
        ToggleStyle(SelectionFormat::Italic, moderncodes::Italic);
    });
    Reverse1 = View1->addAction(QStringLiteral("&Reverse"), this, [this] {
        ToggleStyle(SelectionFormat::Reverse, moderncodes::Reverse);
    });
    StrikeThrough1 = View1->addAction(QStringLiteral("S&trikethrough"), this, [this] {
        ToggleStyle(SelectionFormat::StrikeThrough, moderncodes::StrikeThrough);
    });
    // A reset ends every style and colour: it goes in at the caret, never around a selection.
    Reset1 = View1->addAction(QStringLiteral("R&eset formatting"), this,
                              [this] { InsertCode(std::string(1, moderncodes::Reset)); });
    MoreColours1 = View1->addAction(QStringLiteral("&More colours\u2026"), this, [this] {
        // The dialog is made once and reused. Raise and activate bring it forward when it is
        // already open behind another window.
        MoreColours->show();
        MoreColours->raise();
        MoreColours->activateWindow();
    });
    View1->addSeparator();
    Rules1 = View1->addMenu(QStringLiteral("Ru&les"));
    Classic1 = Rules1->addAction(QStringLiteral("&Classic (bold, colour, underline)"), this,
                                 [this] { SetRules(PreviewRules::Classic); });
    Modern1 = Rules1->addAction(QStringLiteral("&Modern (today's clients)"), this,
                                [this] { SetRules(PreviewRules::Modern); });
    // An action group is exclusive by default, so SetRules only has to tick one entry and the
    // other loses its tick.
    auto* rules = new QActionGroup(this);
    for (QAction* action : {Classic1, Modern1}) {
        action->setCheckable(true);
        rules->addAction(action);
    }
    DefaultColours1 = new DefaultColoursMenu(this);
    View1->addMenu(DefaultColours1->Menu());
    // Gives the preview its first colours, since Changed reports only later ones. The canvas gets
    // its own when the constructor calls SetRules.
    PreviewPane1->SetDefaultColours(DefaultColours1->Colours());
    connect(DefaultColours1, &DefaultColoursMenu::Changed, this, &TForm1::DefaultColoursChanged);
    const QList<QPair<QObject*, const char*>> names = {{Italic1, "Italic1"},
                                                       {Reverse1, "Reverse1"},
                                                       {StrikeThrough1, "StrikeThrough1"},
                                                       {Reset1, "Reset1"},
                                                       {MoreColours1, "MoreColours1"},
                                                       {Rules1, "Rules1"},
                                                       {Classic1, "Classic1"},
                                                       {Modern1, "Modern1"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    MoreColours = new MoreColoursDialog(this);
    // As a tool window it stays above the main window while the user edits there.
    MoreColours->setWindowFlag(Qt::Tool);
    connect(MoreColours, &MoreColoursDialog::InsertRequested, this, &TForm1::InsertIndexColours);
    RulesBar1 = new RulesBar(this);
    setStatusBar(RulesBar1);
    ShowRulesBar(false);
    connect(RulesBar1, &RulesBar::SwitchRequested, this, [this] {
        // The rules change before the preview is shown, so the preview is drawn by the Modern
        // rules straight away.
        SetRules(PreviewRules::Modern);
        ShowPreview();
    });
    connect(RulesBar1, &RulesBar::DismissRequested, this, [this] {
        // Remembered so that later changes of encoding or kind do not bring the bar back. Replaced
        // text or a newly shown preview clears it.
        rulesBarDismissed_ = true;
        ShowRulesBar(false);
    });
}

PreviewRules TForm1::Rules() const {
    return PreviewPane1->Rules();
}

// The one place where the rules change: the preview, the canvas, the editor, the menu tick, the
// bar and the stored setting all follow from here, at startup too.
void TForm1::SetRules(PreviewRules rules) {
    PreviewPane1->SetRules(rules);
    DrawPanel1->SetRules(rules);
    // The canvas on screen is read again under the new rules, with progress for a long text. If
    // the user stops that, the Draw view closes.
    if (Views1->currentWidget() == DrawPanel1 && !ReadCanvas())
        ShowDrawView(false);
    // Must follow the pane's SetRules, since the start colours depend on the rules.
    DrawPanel1->SetDefaultColours(PreviewPane1->StartColours());
    const bool modern = rules == PreviewRules::Modern;
    (modern ? Modern1 : Classic1)->setChecked(true);
    Memo1->SetModernCodes(modern);
    if (modern)
        ShowRulesBar(false);
    // Does nothing under the Modern rules, so the bar just hidden stays hidden; under Classic it
    // decides whether the bar shows.
    OfferModernRules();
    Preferences().setValue(RulesKey, modern ? QStringLiteral("modern") : QStringLiteral("classic"));
}

// The preview shows the new colours at once; the Classic rules have colours of their own.
void TForm1::DefaultColoursChanged(const DefaultColours& colours) {
    // The pane takes the colours first, because the canvas then gets the start colours that the
    // pane works out from them.
    PreviewPane1->SetDefaultColours(colours);
    DrawPanel1->SetDefaultColours(PreviewPane1->StartColours());
    if (Rules() != PreviewRules::Modern)
        return;
    // A live preview is refreshed in place. Otherwise the preview is shown anew, through
    // ShowPreview only when the Draw view is not open, since that would close it.
    if (PreviewPane1->Live()) {
        PreviewPane1->Refresh();
    } else if (Views1->currentWidget() == DrawPanel1) {
        // The Draw view stays where the user draws; the preview behind it is ready when it shows.
        PreviewPane1->Show();
    } else {
        ShowPreview();
    }
}

// Shows the bar when some line would look different under the Modern rules. Under those rules
// there is nothing to offer.
void TForm1::OfferModernRules() {
    if (Rules() == PreviewRules::Modern)
        return;
    const EditorText& text = Memo1->Text();
    // Lines after the last one of the popup are left out of the comparison.
    const int last = LinesAfterPopup(document_).lastLine;
    bool differs = false;
    // The last line is included, and the search ends at the first line that differs, since one is
    // enough for the offer.
    for (int i = 0; i <= last && !differs; ++i)
        differs = RulesShowDifferently(text.Line(i), document_.Encoding());
    ShowRulesBar(differs && !rulesBarDismissed_);
}

// At its smallest the window makes room for the bar by growing; it gives that room back when the
// bar goes, unless the user has sized the window since.
void TForm1::ShowRulesBar(bool shown) {
    if (shown == !RulesBar1->isHidden())
        return;
    // Taken before the bar changes, to find out whether the window had to grow for it.
    const QSize before = size();
    RulesBar1->setVisible(shown);
    // Applies the new layout at once, so that size() below already includes any growth.
    layout()->activate();
    if (shown) {
        // Both sizes are kept only if the window grew. Say it went from 640x400 to 640x424: when
        // the bar goes and the size is still 640x424, it returns to 640x400, but at 800x600 it is
        // left alone.
        grownForRulesBar_ =
            size() != before ? std::optional(std::pair(before, size())) : std::nullopt;
    } else {
        if (grownForRulesBar_ && size() == grownForRulesBar_->second)
            resize(grownForRulesBar_->first);
        // Forgotten after one use, so an old pair of sizes cannot shrink the window later.
        grownForRulesBar_.reset();
    }
}

// Without a background the code names only the foreground, and the background value passed in is
// ignored. The text after the caret is passed for the same reason as in InsertColourCode.
void TForm1::InsertIndexColours(int foreground, int background, bool withBackground) {
    InsertCode(ColourCode(foreground,
                          withBackground ? std::optional<std::int32_t>(background) : std::nullopt,
                          TextAfterCaret(document_)));
}
