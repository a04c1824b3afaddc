/*
 * Lets the user pick an art file and describes it as the name changes. Typing, browsing and
 * SetFile all go through the line edit, whose change signal runs Describe; that one method sets
 * the buttons and the description together. Only the file's tail is read here, and the import
 * itself is left to the caller, which asks for File and Fit after the dialog is accepted.
 */
#include "app/AnsiImportDialog.h"

#include "ansi/AnsiImport.h"
#include "ansi/CodePage437.h"
#include "ansi/Sauce.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The record and its comments stand in the last bytes of a file, however long it is.
constexpr qint64 LongestRecord = 128 + 5 + 255 * 64;

// A file that cannot be opened gives the same answer as one without a record.
std::optional<SauceRecord> RecordOf(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    // A file shorter than the longest record is read from its start, as the position would
    // otherwise be negative.
    file.seek(std::max<qint64>(0, size - LongestRecord));
    const QByteArray tail = file.readAll();
    // The art is a view into the tail and is dropped here; the record's strings are its own, so
    // they can outlive the buffer.
    return SplitSauce(std::string_view(tail.constData(), static_cast<std::size_t>(tail.size())))
        .sauce;
}

// Each byte becomes one character through the code page table. Decoding the text as UTF-8 or
// Latin-1 would show other characters for the bytes above 127.
QString Cp437Text(const std::string& bytes) {
    QString text;
    for (const char byte : bytes) {
        const char32_t character = Cp437ToUnicode(static_cast<unsigned char>(byte));
        text += QString::fromUcs4(&character, 1);
    }
    return text;
}

} // namespace

AnsiImportDialog::AnsiImportDialog(QWidget* parent)
    : QDialog(parent)
    , file_(new QLineEdit(this))
    , description_(new QLabel(this))
    , fit_(new QCheckBox(QStringLiteral("&Fit each line into one IRC message"), this))
    , buttons_(new QDialogButtonBox(QDialogButtonBox::Cancel, this)) {
    setWindowTitle(QStringLiteral("Import ANSI art"));
    setObjectName(QStringLiteral("AnsiImportDialog"));
    file_->setObjectName(QStringLiteral("AnsiFile"));
    file_->setAccessibleName(QStringLiteral("ANSI art file"));
    file_->setMinimumWidth(file_->fontMetrics().averageCharWidth() * 40);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    browse->setAccessibleName(QStringLiteral("Browse for an ANSI art file"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    description_->setObjectName(QStringLiteral("AnsiDescription"));
    // The texts come from the file, so a title with angle brackets in it must show as written and
    // not be taken for markup.
    description_->setTextFormat(Qt::PlainText);
    description_->setWordWrap(true);
    description_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fit_->setObjectName(QStringLiteral("AnsiFit"));
    fit_->setToolTip(QStringLiteral(
        "A line longer than one IRC message takes the two closest of its colours as one, again "
        "and again; cells are cut from its end only where that is not enough, and the lines cut "
        "are named"));
    // Describe finds this button by its accept role, so another button with that role would be
    // switched on and off along with it.
    auto* import = buttons_->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    import->setObjectName(QStringLiteral("AnsiImportButton"));

    auto* form = new QFormLayout;
    // The field of this row is a layout and not a widget, so the label is tied to the line edit by
    // hand.
    auto* fileLabel = new QLabel(QStringLiteral("F&ile:"), this);
    fileLabel->setBuddy(file_);
    form->addRow(fileLabel, fileRow);
    form->addRow(QStringLiteral("Record:"), description_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fit_);
    layout->addWidget(buttons_);

    connect(browse, &QPushButton::clicked, this, &AnsiImportDialog::Browse);
    connect(file_, &QLineEdit::textChanged, this, &AnsiImportDialog::Describe);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // No change signal has come yet, so the first state is set here. It needs the Import button to
    // exist already.
    Describe();
}

QString AnsiImportDialog::File() const {
    return file_->text();
}

void AnsiImportDialog::SetFile(const QString& file) {
    // Describe runs through the change signal, so the description is up to date when this returns.
    file_->setText(file);
}

bool AnsiImportDialog::Fit() const {
    return fit_->isChecked();
}

QString AnsiImportDialog::Description() const {
    return description_->text();
}

void AnsiImportDialog::Browse() {
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Import ANSI art"), file_->text(),
        QStringLiteral("ANSI art (*.ans *.asc *.nfo *.diz);;All files (*)"));
    // A cancelled file dialog returns an empty name, which must not wipe out the one already
    // entered.
    if (!chosen.isEmpty())
        file_->setText(chosen);
}

void AnsiImportDialog::Describe() {
    const QString name = file_->text();
    // A folder is not accepted, although it exists.
    const bool found = !name.isEmpty() && QFileInfo(name).isFile();
    // As long as there is no file to import, Cancel is the default button.
    buttons_->button(QDialogButtonBox::Cancel)->setDefault(!found);
    for (QAbstractButton* button : buttons_->buttons()) {
        if (buttons_->buttonRole(button) == QDialogButtonBox::AcceptRole)
            button->setEnabled(found);
    }
    if (!found) {
        description_->setText(name.isEmpty() ? QStringLiteral("Choose a file of ANSI art.")
                                             : QStringLiteral("No such file."));
        return;
    }
    const std::optional<SauceRecord> record = RecordOf(name);
    if (!record) {
        description_->setText(QStringLiteral("None: the art is played on a screen of 80 columns."));
        return;
    }
    QStringList lines;
    // Empty fields get no line, and blank comments are left out in the same way.
    const auto add = [&lines](const QString& field, const std::string& value) {
        if (!value.empty())
            lines << field + Cp437Text(value);
    };
    add(QStringLiteral("Title: "), record->title);
    add(QStringLiteral("Author: "), record->author);
    add(QStringLiteral("Group: "), record->group);
    // This line is added even when every text is empty, so a file with a record has at least its
    // screen described.
    QString screen = QStringLiteral("Screen: %1 columns").arg(ScreenWidthOf(record));
    if (record->IceColours())
        screen += QStringLiteral(", bright backgrounds (iCE colours)");
    lines << screen;
    for (const std::string& comment : record->comments)
        add(QStringLiteral("Comment: "), comment);
    description_->setText(lines.join(QLatin1Char('\n')));
    // The record's lines all show: the dialog grows to them.
    resize(width(), std::max(height(), sizeHint().height()));
}
