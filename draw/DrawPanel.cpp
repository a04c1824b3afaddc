/*
 * Joins the document's canvas, the drawing tools, the view and the palette into one panel. Mouse
 * signals and key presses open a document transaction and go to tools_, and Done() then carries
 * the outcome back: a picked cell, a refusal, the text cursor, the outline and the status line.
 * Changes of the document come the other way, through the listener to FollowDocument and
 * TextChanged. The cell cursor lives in the view, while the panel keeps the half of the cell it is
 * on and the anchor of a keyboard span. Code that changes the tools' state should end in Done() or
 * ShowStatus(), or the window shows the old state.
 */
#include "draw/DrawPanel.h"

#include "draw/Block.h"
#include "draw/CanvasOps.h"
#include "draw/DrawPalette.h"
#include "draw/DrawView.h"
#include "draw/HalfBlock.h"
#include "draw/Tools.h"
#include "platform/KeyEvents.h"
#include "platform/OverflowButton.h"
#include "platform/TextCodec.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Space to draw beside short lines, as wide as the preview at least.
constexpr int ShortestWidth = 80;

struct ToolEntry {
    Tool tool;
    const char* name;
    Qt::Key key;
    const char* tip;
};

// The name is used as the button's label, as the start of its tooltip and, after "Tool", as its
// object name. It is read as Latin-1. A tool without a row here has no action for ToolAction to
// find.
constexpr ToolEntry ToolTable[] = {
    {Tool::Pencil, "Pencil", Qt::Key_P, "the pencil's character in the colour of the button"},
    {Tool::Brush, "Brush", Qt::Key_B, "colours the background, the characters stay"},
    {Tool::Eraser, "Eraser", Qt::Key_E, "makes cells blank"},
    {Tool::Line, "Line", Qt::Key_L, "drag from one end to the other"},
    {Tool::Rectangle, "Rectangle", Qt::Key_R,
     "drag from corner to corner; R again: filled or outline"},
    {Tool::Fill, "Fill", Qt::Key_F, "colours the connected cells that look the same"},
    {Tool::Text, "Text", Qt::Key_T, "click, then type; arrows move, Backspace deletes"},
    {Tool::Eyedropper, "Eyedropper", Qt::Key_I, "takes a cell's colours and character"},
    {Tool::Select, "Select", Qt::Key_S,
     "drag a rectangle, then drag it or use the arrows to move it; Ctrl+C, Ctrl+X, Ctrl+V; "
     "Shift+T: transparent"},
};

QAction* MakeAction(QWidget* owner, const QString& text, const QKeySequence& key,
                    const QString& tip) {
    auto* action = new QAction(text, owner);
    action->setShortcut(key);
    // The letters draw only while the Draw view has the focus; elsewhere they are text.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(
        key.isEmpty() ? tip
                      : QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
    // The shortcut's reach is counted from the widgets that hold the action. On the toolbar alone,
    // the key would not work while the view has the focus.
    owner->addAction(action);
    return action;
}

} // namespace

// tools_ works on canvas_ itself, so the canvas must be made before it and outlive it. The two
// counters start at the document's present values, so that the first TextChanged does not take an
// old move or reset for a new one.
DrawPanel::DrawPanel(Document& document, QWidget* parent)
    : QWidget(parent)
    , document_(document)
    , canvas_(document.Edit(), PreviewRules::Classic)
    , tools_(canvas_)
    , historyMoves_(document.Text().HistoryMoves())
    , resets_(document.Text().Resets()) {
    setObjectName(QStringLiteral("DrawPanel"));
    canvas_.SetWidth(ShortestWidth);
    View = new DrawView;
    View->setObjectName(QStringLiteral("DrawView"));
    View->setAccessibleName(QStringLiteral("Canvas"));
    View->SetCanvas(&canvas_);
    Palette = new DrawPalette;
    Palette->setObjectName(QStringLiteral("DrawPalette"));
    ToolBar = new QToolBar(QStringLiteral("Drawing tools"));
    ToolBar->setObjectName(QStringLiteral("DrawTools"));
    ToolBar->setIconSize({16, 16});
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The view must exist by now, because the grid and zoom actions connect to it.
    BuildToolBar();
    NameOverflowButton(*ToolBar, QStringLiteral("More drawing tools"));
    BuildCanvasMenu();

    Hint = new QLabel;
    Hint->setObjectName(QStringLiteral("DrawHint"));
    Hint->setWordWrap(true);
    HintAction = new QPushButton(QStringLiteral("Switch to &UTF-8"));
    HintAction->setObjectName(QStringLiteral("DrawHintAction"));
    HintAction->setToolTip(
        QStringLiteral("Read the document as UTF-8, which holds every character; no byte changes"));
    connect(HintAction, &QPushButton::clicked, this, [this] {
        // The function is set from outside and may be empty; the hint goes away in either case.
        if (SwitchToUtf8)
            SwitchToUtf8();
        ShowHint({}, false);
    });
    HintDismiss = new QPushButton(QStringLiteral("Dismiss"));
    HintDismiss->setObjectName(QStringLiteral("DrawHintDismiss"));
    HintDismiss->setToolTip(QStringLiteral("Hide this hint"));
    connect(HintDismiss, &QPushButton::clicked, this, [this] {
        ShowHint({}, false);
        View->setFocus();
    });
    Status = new QLabel;
    Status->setObjectName(QStringLiteral("DrawStatus"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(ToolBar);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    auto* side = new QVBoxLayout;
    side->setSpacing(2);
    // Kept as a member because the event filter subtracts this row's height from the palette's.
    styles_ = BuildStyles();
    side->addWidget(Palette);
    side->addWidget(styles_);
    side->addStretch(1);
    row->addLayout(side);
    row->addWidget(View, 1);
    column->addLayout(row, 1);
    auto* hintRow = new QHBoxLayout;
    hintRow->addWidget(Hint, 1);
    hintRow->addWidget(HintAction);
    hintRow->addWidget(HintDismiss);
    column->addLayout(hintRow);
    column->addWidget(Status);
    ShowHint({}, false);

    connect(View, &DrawView::CellPressed, this, &DrawPanel::Press);
    connect(View, &DrawView::CellDragged, this, &DrawPanel::Drag);
    connect(View, &DrawView::CellReleased, this, &DrawPanel::Release);
    connect(View, &DrawView::KeyPressed, this, &DrawPanel::Key);
    connect(View, &DrawView::CellCursorMoved, this, &DrawPanel::ShowStatus);
    connect(View, &DrawView::ZoomChanged, this, &DrawPanel::ShowStatus);
    connect(Palette, &DrawPalette::Change, this, &DrawPanel::InkChanged);
    // Installed after styles_ and Palette are made, since the filter uses both at each resize of
    // the view.
    View->installEventFilter(this);
    setFocusProxy(View);
    // From here on the calls reach ShowStatus, which needs the label, the view and the tool group
    // in place.
    SetCharacter(U'#');
    ShowStyles();
    InkChanged();
    ToolChanged();
    // Listening starts last, so a change of the document finds the panel complete.
    listening_ = document_.Listen([this](Document::Changes changes) {
        if ((changes & (Document::TextChanged | Document::EncodingChanged)) != 0)
            FollowDocument();
    });
}

DrawPanel::~DrawPanel() = default;

bool DrawPanel::eventFilter(QObject* watched, QEvent* event) {
    // The palette shares its column with the style row and the 2 pixels of spacing between them. A
    // view 400 high beside a style row of 24 leaves it 374. The event is only watched and goes on
    // to the view.
    if (watched == View && event->type() == QEvent::Resize)
        Palette->SetAvailableHeight(View->height() - styles_->sizeHint().height() - 2);
    return QWidget::eventFilter(watched, event);
}

void DrawPanel::BuildToolBar() {
    toolGroup_ = new QActionGroup(this);
    for (const ToolEntry& entry : ToolTable) {
        const QString name = QString::fromLatin1(entry.name);
        QAction* action = MakeAction(this, name, entry.key,
                                     name + QStringLiteral(": ") + QString::fromLatin1(entry.tip));
        action->setObjectName(QStringLiteral("Tool") + name);
        action->setCheckable(true);
        action->setData(static_cast<int>(entry.tool));
        toolGroup_->addAction(action);
        ToolBar->addAction(action);
        // In an exclusive group, triggered also comes when the checked tool is chosen again, while
        // toggled would not; the rectangle's switch depends on that. The current tool is compared
        // before SelectTool changes it, so the first R selects and the second switches.
        connect(action, &QAction::triggered, this, [this, tool = entry.tool] {
            // The rectangle's key again switches between filled and outline.
            if (tool == Tool::Rectangle && tools_.CurrentTool() == Tool::Rectangle)
                Filled->toggle();
            SelectTool(tool);
            View->setFocus();
        });
    }
    // setChecked does not send triggered, so SelectTool does not run while the panel is half
    // built.
    ToolAction(Tool::Pencil)->setChecked(true);
    ToolBar->addSeparator();
    Filled = MakeAction(this, QStringLiteral("Filled"), {},
                        QStringLiteral("Filled: the rectangle is filled, or only its outline"));
    Filled->setObjectName(QStringLiteral("DrawFilled"));
    Filled->setCheckable(true);
    // Set before toggled is connected: the slot calls ShowStatus, and the status label is made
    // later in the constructor.
    Filled->setChecked(tools_.Filled());
    connect(Filled, &QAction::toggled, this, [this](bool on) {
        tools_.SetFilled(on);
        ShowStatus();
    });
    Transparent =
        MakeAction(this, QStringLiteral("Transparent"), QKeySequence(Qt::SHIFT | Qt::Key_T),
                   QStringLiteral("Transparent: the selection's empty cells (spaces on "
                                  "the background a line starts in) leave the cells "
                                  "under them as they are where it is pasted or moved"));
    Transparent->setObjectName(QStringLiteral("DrawTransparent"));
    Transparent->setCheckable(true);
    connect(Transparent, &QAction::toggled, this, [this](bool on) {
        tools_.SetTransparent(on);
        ShowStatus();
    });
    HalfBlocks = MakeAction(this, QStringLiteral("Half-blocks"), Qt::Key_H,
                            QStringLiteral("Half-blocks: each cell is two pixels, drawn with "
                                           "\u2580 \u2584 \u2588; pencil, brush, line and "
                                           "rectangle. Up and Down step half a cell"));
    HalfBlocks->setObjectName(QStringLiteral("DrawHalfBlocks"));
    HalfBlocks->setCheckable(true);
    connect(HalfBlocks, &QAction::toggled, this, [this](bool on) {
        tools_.SetHalfBlocks(on);
        ShowStatus();
    });
    Grid = MakeAction(this, QStringLiteral("Grid"), Qt::Key_G,
                      QStringLiteral("Grid: lines between the cells"));
    Grid->setObjectName(QStringLiteral("DrawGrid"));
    Grid->setCheckable(true);
    connect(Grid, &QAction::toggled, View, &DrawView::SetGridShown);
    FlipHorizontally = MakeAction(this, QStringLiteral("Flip \u2194"), Qt::Key_X,
                                  QStringLiteral("Flip the selection left to right"));
    FlipHorizontally->setObjectName(QStringLiteral("DrawFlipHorizontally"));
    connect(FlipHorizontally, &QAction::triggered, this,
            [this] { WithSelection([this] { tools_.Flip(true); }); });
    FlipVertically = MakeAction(this, QStringLiteral("Flip \u2195"), Qt::Key_Y,
                                QStringLiteral("Flip the selection top to bottom"));
    FlipVertically->setObjectName(QStringLiteral("DrawFlipVertically"));
    connect(FlipVertically, &QAction::triggered, this,
            [this] { WithSelection([this] { tools_.Flip(false); }); });
    ZoomIn = MakeAction(this, QStringLiteral("Zoom in"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                        QStringLiteral("Zoom in (Ctrl+wheel)"));
    ZoomOut = MakeAction(this, QStringLiteral("Zoom out"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
                         QStringLiteral("Zoom out (Ctrl+wheel)"));
    connect(ZoomIn, &QAction::triggered, View, [this] { View->ZoomIn(); });
    connect(ZoomOut, &QAction::triggered, View, [this] { View->ZoomOut(); });
    for (QAction* action :
         {Filled, Transparent, HalfBlocks, Grid, FlipHorizontally, FlipVertically})
        ToolBar->addAction(action);
    ToolBar->addSeparator();
    ToolBar->addAction(ZoomOut);
    ToolBar->addAction(ZoomIn);
}

// Callers use the result without a test, so a tool passed to SelectTool needs a row in ToolTable.
QAction* DrawPanel::ToolAction(Tool tool) const {
    for (QAction* action : toolGroup_->actions())
        if (action->data().toInt() == static_cast<int>(tool))
            return action;
    return nullptr;
}

void DrawPanel::SelectTool(Tool tool) {
    // Typing starts where the cell cursor is, not where the text tool last left off.
    if (tool == Tool::Text && tools_.CurrentTool() != Tool::Text)
        tools_.PlaceText(View->CellCursor());
    tools_.SetTool(tool);
    // This sends toggled but not triggered, so the action does not call back into SelectTool.
    ToolAction(tool)->setChecked(true);
    // A span begun with one tool is not carried over to the next.
    spanAnchor_.reset();
    ToolChanged();
}

// While the text tool is in use, the tools hold the text cursor and the view's cell cursor follows
// it.
void DrawPanel::ToolChanged() {
    View->SetTakesTyping(tools_.CurrentTool() == Tool::Text);
    if (tools_.CurrentTool() == Tool::Text)
        View->SetCellCursor(tools_.TextAt());
    Done();
}

namespace {

// The style is a bit mask, stored as the action's data for ShowStyles to test against what the
// rules allow.
struct StyleEntry {
    std::uint8_t style;
    const char* label;
    const char* name;
};

constexpr StyleEntry StyleTable[] = {
    {cellstyle::Bold, "B", "Bold"},       {cellstyle::Underline, "U", "Underline"},
    {cellstyle::Italic, "I", "Italic"},   {cellstyle::StrikeThrough, "S", "Strike-through"},
    {cellstyle::Reverse, "R", "Reverse"},
};

} // namespace

QWidget* DrawPanel::BuildStyles() {
    auto* row = new QToolBar;
    row->setObjectName(QStringLiteral("DrawStyles"));
    row->setIconSize({12, 12});
    NameOverflowButton(*row, QStringLiteral("More styles"));
    for (const StyleEntry& entry : StyleTable) {
        const QString name = QString::fromLatin1(entry.name);
        QAction* action = row->addAction(QString::fromLatin1(entry.label));
        action->setObjectName(QStringLiteral("DrawStyle") + name);
        action->setCheckable(true);
        action->setData(entry.style);
        action->setToolTip(name + QStringLiteral(": the pencil and the text tool write it"));
        QFont face = action->font();
        // Each label is drawn in the style it stands for. Reverse matches none of these, so its
        // label stays plain.
        face.setBold(entry.style == cellstyle::Bold);
        face.setUnderline(entry.style == cellstyle::Underline);
        face.setItalic(entry.style == cellstyle::Italic);
        face.setStrikeOut(entry.style == cellstyle::StrikeThrough);
        action->setFont(face);
        // toggled, unlike triggered, also comes when code unchecks the action. ShowStyles relies
        // on this to take a style out of the ink.
        connect(action, &QAction::toggled, this, [this, style = entry.style](bool on) {
            tools_.ink.styles = static_cast<std::uint8_t>(on ? tools_.ink.styles | style
                                                             : tools_.ink.styles & ~style);
        });
        Styles << action;
        // No key of their own: Tab reaches them.
        row->widgetForAction(action)->setFocusPolicy(Qt::TabFocus);
    }
    return row;
}

// Reads the canvas's palette, so the canvas must have its new rules before this is called.
void DrawPanel::ShowStyles() {
    const std::uint8_t allowed = canvas_.Palette().styles;
    for (QAction* action : Styles) {
        const bool shown = (allowed & action->data().toUInt()) != 0;
        action->setVisible(shown);
        // Hiding the button alone would leave its bit in the ink, and the pencil would go on
        // asking for a style the rules cannot write.
        if (!shown)
            action->setChecked(false);
    }
}

void DrawPanel::BuildCanvasMenu() {
    canvasMenu_ = new QMenu(QStringLiteral("&Canvas"), this);
    canvasMenu_->setObjectName(QStringLiteral("CanvasMenu"));
    // Each command runs inside one transaction, with Done() still within it. The function is
    // copied into the slot because the reference ends with this call. Commands read the cursor and
    // colours when they run, not when the menu is built.
    const auto add = [this](const QString& text, const std::function<void()>& run) {
        QAction* action = canvasMenu_->addAction(text);
        connect(action, &QAction::triggered, this, [this, run] {
            const Document::Transaction command(document_);
            run();
            Done();
        });
        return action;
    };
    add(QStringLiteral("Insert &row"), [this] { InsertRows(canvas_, View->CellCursor().row, 1); });
    add(QStringLiteral("&Delete row"), [this] { DeleteRows(canvas_, View->CellCursor().row, 1); });
    add(QStringLiteral("Insert &column"),
        [this] { InsertColumns(canvas_, View->CellCursor().column, 1); });
    add(QStringLiteral("D&elete column"),
        [this] { DeleteColumns(canvas_, View->CellCursor().column, 1); });
    canvasMenu_->addSeparator();
    add(QStringLiteral("Re&size canvas..."), [this] { ResizeCanvas(); });
    add(QStringLiteral("Cro&p to selection"), [this] {
        WithSelection([this] {
            // WithSelection has already tested that there is a selection, so it can be
            // dereferenced. It is dropped afterwards, as its rows and columns belong to the canvas
            // before the crop.
            Crop(canvas_, *tools_.Selection());
            tools_.SetSelection(std::nullopt);
        });
    });
    add(QStringLiteral("&Fill selection"),
        [this] { WithSelection([this] { tools_.FillSelection(Palette->TextColour()); }); });
    add(QStringLiteral("Clear to &background colour"),
        [this] { ClearTo(canvas_, Palette->BackgroundColour()); });
}

// The operation may count on a selection being there. Without one it does not run, and the hint
// tells how to make one.
void DrawPanel::WithSelection(const std::function<void()>& operation) {
    if (tools_.HasSelection()) {
        operation();
        Done();
        return;
    }
    ShowHint(QStringLiteral("Select a rectangle first: the Select tool (S), then drag, or Shift "
                            "with the arrow keys."),
             false);
}

void DrawPanel::ResizeCanvas() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Resize canvas"));
    auto* form = new QFormLayout(&dialog);
    auto* columns = new QSpinBox;
    // The smallest size is one cell, so the dialog cannot ask for an empty canvas.
    columns->setRange(1, 100000);
    columns->setValue(canvas_.Width());
    auto* rows = new QSpinBox;
    rows->setRange(1, 1000000);
    rows->setValue(canvas_.Height());
    form->addRow(QStringLiteral("&Columns:"), columns);
    form->addRow(QStringLiteral("&Rows:"), rows);
    form->addRow(new QLabel(QStringLiteral("Cells and lines beyond the new size are cut off.")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Kept in a variable so that the focus goes back to the view after Cancel as well as after OK.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The window comes back with the canvas holding the keys, its letters the tools' again.
    activateWindow();
    View->setFocus(Qt::OtherFocusReason);
    if (!accepted)
        return;
    // The spin boxes belong to the dialog, which lives until the end of this function, so their
    // values can still be read.
    Resize(canvas_, columns->value(), rows->value());
}

void DrawPanel::SetRules(PreviewRules rules) {
    // The canvas comes first: ShowStyles below takes the allowed styles from it.
    canvas_.SetRules(rules);
    Palette->SetRules(rules);
    ShowStyles();
    // A hidden canvas reads the document when it shows.
    if (isVisible())
        TextChanged();
}

void DrawPanel::SetDefaultColours(const DefaultColours& colours) {
    View->SetDefaultColours(colours);
}

// Hands a long read to the caller's runner, which gets the work as a function that reports
// progress. The result is false when the runner gives false, and the caller must then not go on as
// if the text were read. Less than 524288 unread returns true at once, with nothing read here.
bool DrawPanel::ReadText(const std::function<bool(const LongWorkBody&)>& run) {
    // Some half a megabyte of text reads in about a tenth of a second.
    constexpr std::size_t ShortText = std::size_t{1} << 19;
    if (canvas_.Unread() < ShortText)
        return true;
    View->Hold(true);
    // The guard lets go of the view on each way out, also if the runner throws.
    const auto release = qScopeGuard([this] { View->Hold(false); });
    return run([this](WorkProgress& progress) { canvas_.Read(progress); });
}

void DrawPanel::FollowDocument() {
    // A page the window does not show reads the document when it shows.
    if (isHidden())
        return;
    if (ReadLong && !ReadText(ReadLong)) {
        // TextChanged is skipped, so both counters keep their old values and a later call still
        // sees what has changed.
        emit readingStopped();
        return;
    }
    TextChanged();
}

void DrawPanel::TextChanged() {
    // The selection and the span's anchor name cells by row and column. After a move in the
    // history those cells may hold something else, so both are dropped.
    if (const std::uint64_t moves = document_.Text().HistoryMoves(); moves != historyMoves_) {
        historyMoves_ = moves;
        tools_.SetSelection(std::nullopt);
        spanAnchor_.reset();
    }
    // The result is kept because resets_ is brought up to date before the second use below.
    const bool newText = document_.Text().Resets() != resets_;
    if (newText) {
        resets_ = document_.Text().Resets();
        // The new width and the text cursor's return to the start come before CanvasChanged, so
        // the view does not take in the old text's width.
        canvas_.SetWidth(ShortestWidth);
        tools_.PlaceText({});
    }
    View->CanvasChanged();
    // The cell cursor moves only after the view has been told of the new canvas.
    if (newText)
        View->SetCellCursor({});
    ShowOutline();
}

void DrawPanel::ShowOutline() {
    View->SetOutline(std::nullopt);
    // QRect takes x before y, so the column goes before the row.
    if (const std::optional<CanvasRect> outline = tools_.Outline())
        View->SetOutline(QRect(outline->column, outline->row, outline->columns, outline->rows));
    ShowStatus();
}

void DrawPanel::SetCharacter(char32_t character) {
    // The character becomes the ink even when the document cannot hold it; the hint says so at
    // once. The switch to UTF-8 is offered for a character outside the code page, since for the
    // other refusals another encoding is not the answer.
    tools_.ink.character = character;
    Palette->SetCharacter(character);
    const Refusal refusal = DrawnCell(character, canvas_.Encoding()).refusal;
    if (refusal != Refusal::None)
        ShowHint(QString::fromUtf8(RefusalHint(refusal)), refusal == Refusal::NotInCodePage);
    ShowStatus();
}

void DrawPanel::InkChanged() {
    tools_.ink.text = Palette->TextColour();
    tools_.ink.background = Palette->BackgroundColour();
}

void DrawPanel::Press(ToolPoint at, Qt::MouseButton button) {
    const Document::Transaction press(document_);
    // The tools learn how many rows the view shows before they act on a point; Key does the same.
    tools_.OfferRows(View->RowCount());
    spanAnchor_.reset();
    // The keyboard goes on from the half cell the mouse pressed.
    lowerHalf_ = at.lowerHalf;
    tools_.Press(at, button == Qt::RightButton);
    Done();
}

void DrawPanel::Drag(ToolPoint at) {
    const Document::Transaction drag(document_);
    tools_.Drag(at);
    Done();
}

void DrawPanel::Release(ToolPoint at) {
    const Document::Transaction release(document_);
    tools_.Release(at);
    Done();
}

// Called after the tools have acted. A refusal of None leaves a hint already on show in place, so
// it stays until Dismiss, Esc, the switch to UTF-8 or another hint.
void DrawPanel::Done() {
    if (std::optional<Cell> picked = tools_.TakePicked()) {
        Palette->Pick(TextColorOf(*picked), BackgroundOf(*picked));
        // A picked character goes the same way as a typed one, so the ink, the palette's sample
        // and the hint agree.
        SetCharacter(picked->character);
    }
    const Refusal refusal = tools_.LastRefusal();
    if (refusal != Refusal::None)
        ShowHint(QString::fromUtf8(RefusalHint(refusal)), refusal == Refusal::NotInCodePage);
    if (tools_.CurrentTool() == Tool::Text)
        View->SetCellCursor(tools_.TextAt());
    ShowOutline();
}

void DrawPanel::ShowHint(const QString& text, bool offerUtf8) {
    Hint->setText(text);
    Hint->setVisible(!text.isEmpty());
    // The button needs a text beside it, so an empty text hides the whole row whatever is offered.
    HintAction->setVisible(offerUtf8 && !text.isEmpty());
    HintDismiss->setVisible(!text.isEmpty());
}

void DrawPanel::ShowStatus() {
    const QString tool =
        toolGroup_->checkedAction() ? toolGroup_->checkedAction()->text() : QString();
    QString mode;
    if (tools_.CurrentTool() == Tool::Rectangle)
        mode = tools_.Filled() ? QStringLiteral(" (filled)") : QStringLiteral(" (outline)");
    if (tools_.CurrentTool() == Tool::Select)
        mode =
            tools_.Transparent() ? QStringLiteral(" (transparent)") : QStringLiteral(" (opaque)");
    if (tools_.HalfBlocks())
        mode += QStringLiteral(" in half-blocks");
    if (PixelSteps())
        mode += lowerHalf_ ? QStringLiteral(", lower pixel") : QStringLiteral(", upper pixel");
    View->SetCursorPixel(PixelSteps() ? std::optional<bool>(lowerHalf_) : std::nullopt);
    const QString cell = View->DescribeCell(View->CellCursor());
    // Half-block drawing with the rectangle tool reads, for example, "Rectangle (filled) in
    // half-blocks, upper pixel", followed by the cell, "80 x 25 cells" and "zoom 16 px".
    Status->setText(QStringLiteral("%1%2   %3   %4 x %5 cells   zoom %6 px")
                        .arg(tool, mode, cell)
                        .arg(canvas_.Width())
                        .arg(canvas_.Height())
                        .arg(View->Zoom()));
    // A screen reader hears the cell under the cursor as the canvas's name.
    View->setAccessibleName(QStringLiteral("Canvas, ") + cell);
}

// Half-blocks may be switched on while a tool such as Fill is in use; the cursor then still steps
// by whole cells.
bool DrawPanel::PixelSteps() const {
    const Tool tool = tools_.CurrentTool();
    return tools_.HalfBlocks() && (tool == Tool::Pencil || tool == Tool::Brush ||
                                   tool == Tool::Line || tool == Tool::Rectangle);
}

ToolPoint DrawPanel::CursorPoint() const {
    // Outside pixel steps the half is given as the upper one, whatever lowerHalf_ still holds.
    return {View->CellCursor(), PixelSteps() && lowerHalf_};
}

void DrawPanel::MoveCursor(int rows, int columns, bool span) {
    const CanvasPoint at = View->CellCursor();
    if (PixelSteps()) {
        // Rows are counted in pixels, two to a cell. From the lower half of row 3, Down gives 3 *
        // 2 + 1 + 1 = 8, the upper half of row 4. Up from the very first pixel gives -1, which is
        // held at 0.
        const int pixel = std::max(at.row * 2 + (lowerHalf_ ? 1 : 0) + rows, 0);
        MoveCursorTo({pixel / 2, at.column + columns}, pixel % 2 == 1, span);
    } else {
        MoveCursorTo({at.row + rows, at.column + columns}, false, span);
    }
}

void DrawPanel::MoveCursorTo(CanvasPoint to, bool lowerHalf, bool span) {
    // The anchor must be taken before the cursor moves, or the span would start where the step
    // ends. Further steps with Shift keep the first anchor.
    if (span && !spanAnchor_)
        spanAnchor_ = CursorPoint();
    if (!span)
        spanAnchor_.reset();
    View->SetCellCursor(to);
    // Held at the last row, the cursor stays on its lower pixel.
    lowerHalf_ = PixelSteps() && (View->CellCursor().row == to.row ? lowerHalf : true);
    // With the Select tool, the selection follows the span at each step rather than when the keys
    // are let go.
    if (spanAnchor_ && tools_.CurrentTool() == Tool::Select)
        tools_.SetSelection(SpanOf(spanAnchor_->cell, View->CellCursor()));
    std::optional<QRect> outline;
    if (spanAnchor_) {
        const CanvasRect cells = SpanOf(spanAnchor_->cell, View->CellCursor());
        outline = QRect(cells.column, cells.row, cells.columns, cells.rows);
    } else if (const std::optional<CanvasRect> selection = tools_.Outline()) {
        outline = QRect(selection->column, selection->row, selection->columns, selection->rows);
    }
    View->SetOutline(outline);
    ShowStatus();
}

void DrawPanel::Apply(bool secondary) {
    const ToolPoint at = CursorPoint();
    // The keyboard plays a whole mouse stroke, from the anchor to the cursor. Without a span both
    // ends are the same point, which makes a single click. The transaction is the one Run has
    // opened.
    const ToolPoint from = spanAnchor_.value_or(at);
    tools_.Press(from, secondary);
    tools_.Drag(at);
    tools_.Release(at);
    spanAnchor_.reset();
    Done();
}

void DrawPanel::Key(QKeyEvent* event) {
    tools_.OfferRows(View->RowCount());
    const keys::KeyPress press = KeyPressOf(*event);
    const drawkeys::Action action = drawkeys::ActionFor(press, tools_.CurrentTool() == Tool::Text);
    // The event is left unaccepted, so the view can still use the key.
    if (action.command == drawkeys::Command::None)
        return;
    event->accept();
    // ActionFor gives Type only for a press with text, so front() has a character to return. Other
    // commands do not read the second argument.
    Run(action, action.command == drawkeys::Command::Type ? press.text.front() : U'\0');
}

void DrawPanel::Run(const drawkeys::Action& action, char32_t typed) {
    using drawkeys::Command;
    // One transaction spans the whole command. Functions called from here that open their own,
    // such as Cut and Paste, do so inside it.
    const Document::Transaction key(document_);
    // Read before the switch, because Cancel may change the tool.
    const bool typing = tools_.CurrentTool() == Tool::Text;
    switch (action.command) {
    case Command::None:
        return;
    case Command::Step:
        Step(action.rows, action.columns, action.span);
        return;
    case Command::Copy:
        Copy();
        return;
    case Command::Cut:
        Cut();
        return;
    case Command::Paste:
        Paste();
        return;
    case Command::Cancel:
        // Esc ends typing: the letters are the tools' keys again.
        if (typing)
            SelectTool(Tool::Pencil);
        spanAnchor_.reset();
        tools_.SetSelection(std::nullopt);
        ShowHint({}, false);
        Done();
        return;
    case Command::Apply:
    case Command::ApplyBackground:
        Apply(action.command == Command::ApplyBackground);
        return;
    case Command::DeleteBackward:
        tools_.Backspace();
        Done();
        return;
    case Command::NextRow:
        tools_.NewLine();
        Done();
        return;
    case Command::FirstCell:
    case Command::LastCell: {
        spanAnchor_.reset();
        const bool last = action.command == Command::LastCell;
        const CanvasPoint to =
            last ? CanvasPoint{canvas_.Height() - 1, std::max(canvas_.Width() - 1, 0)}
                 : CanvasPoint{};
        // MoveText takes a distance, so the target is turned into one. On a canvas of 80 columns
        // and 25 rows, with the text cursor at row 3 and column 5, the last cell is 21 rows and 74
        // columns away.
        if (typing)
            tools_.MoveText(to.row - tools_.TextAt().row, to.column - tools_.TextAt().column);
        // The last cell is entered on its lower pixel and the first on its upper one, so in
        // half-blocks these are the canvas's outermost pixels.
        MoveCursorTo(to, last, false);
        return;
    }
    case Command::BlankSelection:
        WithSelection([this] { tools_.EraseSelection(); });
        return;
    case Command::Type:
        if (typing) {
            tools_.Type(typed);
            Done();
        } else {
            // Outside the text tool, a typed character is not drawn but becomes the pencil's.
            SetCharacter(typed);
        }
        return;
    }
}

// An arrow means one of three things: it moves the text cursor, the selection or the cell cursor.
// After a selection made with Shift and the arrows, the anchor is still set, so the first plain
// arrow moves the cell cursor and clears the anchor. The next one moves the selection.
void DrawPanel::Step(int rows, int columns, bool span) {
    const Tool tool = tools_.CurrentTool();
    if (tool == Tool::Text) {
        tools_.MoveText(rows, columns);
        Done();
    } else if (tool == Tool::Select && tools_.HasSelection() && !spanAnchor_ && !span) {
        tools_.MoveSelection(rows, columns);
        const CanvasPoint at = View->CellCursor();
        // The cursor goes the same way as the selection, so it keeps its place relative to it.
        View->SetCellCursor({at.row + rows, at.column + columns});
        Done();
    } else {
        MoveCursor(rows, columns, span);
    }
}

// Paste compares the clipboard with this text to recognise cells copied here, so Copy and Cut must
// put exactly this on the clipboard.
QString DrawPanel::CopiedText() const {
    const std::optional<Block>& copied = tools_.Copied();
    return copied ? textcodec::ToQString(BlockText(*copied, canvas_.Rules()), copied->encoding)
                  : QString();
}

void DrawPanel::Copy() {
    const Document::Transaction copy(document_);
    WithSelection([this] {
        // The tools take the block first, as CopiedText reads it from them.
        tools_.Copy();
        QApplication::clipboard()->setText(CopiedText());
    });
}

void DrawPanel::Cut() {
    const Document::Transaction cut(document_);
    WithSelection([this] {
        tools_.Cut();
        QApplication::clipboard()->setText(CopiedText());
    });
}

// The cells copied here come back as they were; text from another program is read with its
// codes.
// A paste goes to the cell cursor; with the cursor in the selection, as it is right after
// selecting and copying, it goes a cell right of and below the selection instead of onto the
// cells it came from, and the cursor with it, so that pasting again steps on again.
void DrawPanel::Paste() {
    const Document::Transaction paste(document_);
    const QString text = QApplication::clipboard()->text();
    const std::optional<Block>& copied = tools_.Copied();
    CanvasPoint at = View->CellCursor();
    if (const std::optional<CanvasRect> selection = tools_.Selection();
        selection && selection->Contains(at))
        at = {selection->row + 1, selection->column + 1};
    // Equal text means the block is still the latest copy, and its cells are used directly instead
    // of being read back from text. Once the clipboard holds something else, the block is passed
    // over.
    if (copied && text == CopiedText()) {
        tools_.Paste(*copied, at);
    } else if (!text.isEmpty()) {
        // The clipboard's text is turned into UTF-8 here, so the block is read as UTF-8 whatever
        // the document's encoding.
        tools_.Paste(BlockOfText(text.toUtf8().toStdString(), canvas_.Rules(), TextEncoding::Utf8),
                     at);
    } else {
        ShowHint(QStringLiteral("Nothing to paste: copy cells or text first."), false);
        // Nothing was pasted, so the cursor stays where it was.
        return;
    }
    View->SetCellCursor(at);
    Done();
}
