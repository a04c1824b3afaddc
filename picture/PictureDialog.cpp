/*
 * Lets the user tune how a picture becomes art while a preview keeps up. The controls' signals end
 * in Changed, which restarts a timer; when it runs out, MakePreview reads the controls into
 * options and makes the art on a worker thread. The result is queued back to the dialog's thread,
 * where Show draws it and fills the meter. One worker runs at a time: it is stopped and joined
 * before another starts and before the dialog goes. A generation number drops results that a newer
 * preview has overtaken.
 */
#include "picture/PictureDialog.h"

#include "model/ModernPalette.h"
#include "picture/ArtImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The preview waits this long after a change, so that a width typed digit by digit is made once.
constexpr int SettleMs = 150;
// Larger pictures are shrunk to this for the preview; the import itself takes the whole picture.
constexpr int PreviewSide = 2048;
// Also bounds the widths tried when the art must fit a message, since that search starts from the
// chosen width.
constexpr int WidestArt = 1000;

// In the order of the entries Build adds to Palette, whose current index is compared with these.
enum PaletteChoice { Sixteen, All99, Ticked };

QIcon Swatch(int index) {
    const ColorValue value = ModernIndexToColor(index);
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                       static_cast<int>((value >> 16) & 0xFF)));
    // An outline of 15 by 15 covers the 16 by 16 pixmap's edge, as the pen adds a pixel. The
    // painter is a temporary, so it has let go of the pixmap before the icon is made.
    QPainter(&pixmap).drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

} // namespace

// The picture is only ever shrunk here, keeping its proportions: 4096 by 1024 becomes 2048 by 512.
// Build has to come before MakePreview, which reads its options from the controls.
PictureDialog::PictureDialog(const QImage& picture, const QString& name,
                             const PictureDialogSetup& setup, QWidget* parent)
    : QDialog(parent)
    , setup_(setup)
    , small_(std::max(picture.width(), picture.height()) > PreviewSide
                 ? picture.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio,
                                  Qt::SmoothTransformation)
                 : picture) {
    Build(name);
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connect(&settle_, &QTimer::timeout, this, &PictureDialog::MakePreview);
    MakePreview();
}

PictureDialog::~PictureDialog() {
    // The worker calls back into this dialog, and destroying a std::thread that is still joinable
    // ends the program, so it is joined while the members still exist.
    StopPreview();
}

// A slider from -100 to 100 that starts at 0. The ampersand in the label marks its shortcut key
// and is taken out of the name screen readers get.
QSlider* PictureDialog::AddSlider(QFormLayout& form, const QString& label) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(-100, 100);
    slider->setValue(0);
    slider->setAccessibleName(QString(label).remove(QLatin1Char('&')));
    form.addRow(label + QLatin1Char(':'), slider);
    connect(slider, &QSlider::valueChanged, this, &PictureDialog::Changed);
    return slider;
}

// Creates the controls, gives them their starting values, and connects most of them only at the
// end, so that setting up does not set off their handlers.
void PictureDialog::Build(const QString& name) {
    setWindowTitle(QStringLiteral("Import picture - %1").arg(name));
    auto* form = new QFormLayout;

    Width = new QSpinBox(this);
    Width->setRange(1, WidestArt);
    Width->setValue(80);
    Width->setSuffix(QStringLiteral(" cells"));
    form->addRow(QStringLiteral("&Width:"), Width);
    Fit = new QCheckBox(QStringLiteral("&Fit one IRC message a line"), this);
    Fit->setToolTip(QStringLiteral("The widest art up to the width whose every line fits the "
                                   "%1 bytes a message to the channel has room for.")
                        .arg(setup_.room));
    form->addRow(QString(), Fit);

    // Entries stand in the order of CellForm's values, because Options casts the index straight to
    // that type.
    Form = new QComboBox(this);
    Form->addItem(QStringLiteral("Whole cells: a pixel a cell"));
    Form->addItem(QStringLiteral("Half blocks: two pixels a cell (\u2580 \u2584 \u2588)"));
    Form->addItem(QStringLiteral("Quarter blocks: four pixels a cell (\u2596 \u259A \u259C)"));
    Form->setCurrentIndex(static_cast<int>(CellForm::HalfBlocks));
    form->addRow(QStringLiteral("&Cells:"), Form);

    Palette = new QComboBox(this);
    Palette->addItem(QStringLiteral("The sixteen colours"));
    Palette->addItem(QStringLiteral("All 99 colours"));
    Palette->addItem(QStringLiteral("The colours ticked below"));
    const bool modern = setup_.rules == PreviewRules::Modern;
    Palette->setCurrentIndex(modern ? All99 : Sixteen);
    if (!modern) {
        // The combo box's standard model keeps an item's flags under this role; false leaves it
        // with none, so the entry stays visible but cannot be picked.
        Palette->setItemData(All99, false, Qt::UserRole - 1);
        Palette->setToolTip(QStringLiteral("The Classic rules name only the sixteen colours."));
    }
    form->addRow(QStringLiteral("C&olours:"), Palette);
    Colours = new QListWidget(this);
    Colours->setAccessibleName(QStringLiteral("Colours to use"));
    // Rows of swatches, each with its number beside it.
    Colours->setFlow(QListView::LeftToRight);
    Colours->setWrapping(true);
    Colours->setResizeMode(QListView::Adjust);
    Colours->setGridSize(QSize(64, 22));
    Colours->setMinimumHeight(modern ? 200 : 80);
    // Under the Classic rules the list stops at colour 15, as OptionsProblem refuses higher ones.
    // Rows are added in index order, so a row's number is its colour index.
    for (int index = 0; index < (modern ? ModernColorCount : 16); ++index) {
        auto* item = new QListWidgetItem(Swatch(index), QString::number(index), Colours);
        // Items can be ticked but not selected, as the tick alone counts.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setData(Qt::AccessibleTextRole, QStringLiteral("Colour %1").arg(index));
    }
    form->addRow(Colours);

    // As with the cell forms, the index is cast to Dithering, so the order matters.
    Dither = new QComboBox(this);
    Dither->addItem(QStringLiteral("None: the nearest colour"));
    Dither->addItem(QStringLiteral("Ordered: a fixed pattern"));
    Dither->addItem(QStringLiteral("Diffusion: the error spread to the neighbours"));
    Dither->setCurrentIndex(static_cast<int>(Dithering::Ordered));
    form->addRow(QStringLiteral("&Dithering:"), Dither);

    Brightness = AddSlider(*form, QStringLiteral("&Brightness"));
    Contrast = AddSlider(*form, QStringLiteral("Co&ntrast"));
    Saturation = AddSlider(*form, QStringLiteral("&Saturation"));

    Encoding = new QComboBox(this);
    Encoding->addItem(QStringLiteral("UTF-8"));
    Encoding->addItem(QStringLiteral("Windows-1252 (whole cells only)"));
    form->addRow(QStringLiteral("&Encoding:"), Encoding);

    Preview = new QLabel(this);
    Preview->setAccessibleName(QStringLiteral("Preview of the art"));
    Preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(Preview);
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(480, 320);
    Meter = new QLabel(this);
    Meter->setAccessibleName(QStringLiteral("Line meter"));
    auto* shown = new QVBoxLayout;
    shown->addWidget(scroll, 1);
    shown->addWidget(Meter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    Import = buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    Import->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addLayout(shown, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns, 1);
    whole->addWidget(buttons);

    // Ticks the starting palette's colours and settles whether Encoding is open to choice, before
    // the signals below are connected.
    PaletteChosen();
    FormChosen();
    connect(Width, &QSpinBox::valueChanged, this, &PictureDialog::Changed);
    connect(Fit, &QCheckBox::toggled, this, &PictureDialog::Changed);
    connect(Form, &QComboBox::currentIndexChanged, this, &PictureDialog::FormChosen);
    connect(Palette, &QComboBox::currentIndexChanged, this, &PictureDialog::PaletteChosen);
    connect(Colours, &QListWidget::itemChanged, this, [this] {
        // A tick of one's own makes the ticked colours the palette.
        if (Palette->currentIndex() != Ticked) {
            // Palette is kept quiet so that this switch does not run PaletteChosen as if the user
            // had picked the entry.
            const QSignalBlocker quiet(Palette);
            Palette->setCurrentIndex(Ticked);
        }
        Changed();
    });
    connect(Dither, &QComboBox::currentIndexChanged, this, &PictureDialog::Changed);
    connect(Encoding, &QComboBox::currentIndexChanged, this, &PictureDialog::Changed);
}

// Makes the ticks match the palette picked: all rows for the 99 colours, rows 0 to 15 for the
// sixteen. Choosing the ticked colours leaves the ticks as they are, so a ready palette can serve
// as the start of one's own.
void PictureDialog::PaletteChosen() {
    const int choice = Palette->currentIndex();
    if (choice != Ticked) {
        // Without this the first tick changed would reach the itemChanged handler, which would
        // switch Palette to the ticked colours in the middle of the loop.
        const QSignalBlocker quiet(Colours);
        for (int row = 0; row < Colours->count(); ++row) {
            const bool used = choice == All99 || row < 16;
            Colours->item(row)->setCheckState(used ? Qt::Checked : Qt::Unchecked);
        }
    }
    Changed();
}

void PictureDialog::FormChosen() {
    // Blocks are not in Windows-1252.
    const bool whole = Form->currentIndex() == static_cast<int>(CellForm::Whole);
    // UTF-8 is entry 0. It is set before the box is disabled, so that a Windows-1252 choice made
    // for whole cells does not linger and have OptionsProblem refuse the art.
    if (!whole)
        Encoding->setCurrentIndex(0);
    Encoding->setEnabled(whole);
    Changed();
}

// Starting a running timer begins its wait anew, so a burst of changes leads to one preview after
// the last of them.
void PictureDialog::Changed() {
    settle_.start();
}

// Reads the controls as they stand now, which may be newer than the art shown. It touches widgets,
// so it belongs on the dialog's thread.
PictureOptions PictureDialog::Options() const {
    PictureOptions options;
    options.columns = Width->value();
    options.fitToRoom = Fit->isChecked();
    options.room = setup_.room;
    options.form = static_cast<CellForm>(Form->currentIndex());
    // With nothing ticked the list stays empty, which PaletteOf takes as the sixteen colours.
    for (int row = 0; row < Colours->count(); ++row) {
        if (Colours->item(row)->checkState() == Qt::Checked)
            options.colours.push_back(row);
    }
    options.dithering = static_cast<Dithering>(Dither->currentIndex());
    options.brightness = Brightness->value();
    options.contrast = Contrast->value();
    options.saturation = Saturation->value();
    options.cellAspect = setup_.cellAspect;
    options.encoding =
        Encoding->currentIndex() == 1 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    options.rules = setup_.rules;
    return options;
}

// Asks the worker to stop, then waits until it has ended, so the caller is held up until the work
// next looks at its progress. Before the first preview there is neither progress nor thread, and
// both checks pass over.
void PictureDialog::StopPreview() {
    if (working_)
        working_->Stop();
    if (worker_.joinable())
        worker_.join();
}

void PictureDialog::MakePreview() {
    // The old thread must be joined first: assigning to a std::thread that is still joinable ends
    // the program.
    StopPreview();
    working_ = std::make_shared<WorkProgress>();
    // Joining does not recall a result already queued. If preview 4 was queued just before preview
    // 5 began, its number no longer matches and it is dropped.
    const int generation = ++generation_;
    // The captures are evaluated here, on the dialog's thread, so the worker gets its own options
    // and picture and reads no widgets. Sharing the progress keeps it alive for as long as the
    // worker uses it.
    worker_ =
        std::thread([this, progress = working_, options = Options(), picture = small_, generation] {
            PictureArt art;
            try {
                art = ArtOfPicture(picture, options, progress.get());
            } catch (const WorkStopped&) {
                // A stopped preview shows nothing; the art before it stays until another arrives.
                return;
            }
            // Widgets may be touched only on their own thread, so the art is moved into a call
            // queued there. Qt discards such calls when the dialog is destroyed.
            QMetaObject::invokeMethod(
                this,
                [this, generation, made = std::move(art)]() mutable {
                    if (generation == generation_)
                        Show(std::move(made));
                },
                Qt::QueuedConnection);
        });
}

// Takes over the art, or the reason there is none; a problem clears the picture, goes into the
// meter in red and bars the import.
void PictureDialog::Show(PictureArt art) {
    shown_ = std::move(art);
    Import->setEnabled(shown_.problem.empty());
    if (!shown_.problem.empty()) {
        Preview->setPixmap({});
        Meter->setText(QString::fromStdString(shown_.problem));
        Meter->setStyleSheet(QStringLiteral("color: #b00000"));
        emit previewShown();
        return;
    }
    Preview->setPixmap(QPixmap::fromImage(
        ArtImage(shown_.cells, shown_.columns, setup_.cell, setup_.rules, setup_.defaults)));
    const int longest = shown_.LongestLine();
    // Too long a line is a warning and leaves Import enabled. It can come up when the art was not
    // asked to fit: a line of 450 bytes with room for 400 turns the meter red.
    const bool over = longest > setup_.room;
    Meter->setText(QStringLiteral("%1 × %2 cells   longest line %3/%4 bytes%5")
                       .arg(shown_.columns)
                       .arg(shown_.cells.size())
                       .arg(longest)
                       .arg(setup_.room)
                       .arg(over ? QStringLiteral(": IRC cuts the longer lines") : QString()));
    Meter->setStyleSheet(over ? QStringLiteral("color: #b00000") : QString());
    emit previewShown();
}
