#include "files/FileDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Answers the next file dialog as a user does: once its name field has the keys, picks the filter
// (when one is given),
// types the file into the field (when one is given) and accepts. The dialog's own selectFile
// leaves a field that has the keys to the user, so it would drop the name whenever the dialog
// became active first. A message box the dialog raises instead is closed and recorded, and a
// dialog still open at the deadline is rejected, so that a fault cannot hang the test. The polling
// ends with the answer's scope.
struct DialogAnswer {
    QString filter;
    QString file;
    QStringList messageBoxes;

    void Arm() {
        clock.start();
        QObject::connect(&poll, &QTimer::timeout, [this] {
            QFileDialog* dialog = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (!window->isVisible())
                    continue;
                if (auto* box = qobject_cast<QMessageBox*>(window)) {
                    messageBoxes << box->text();
                    box->done(QMessageBox::Ok);
                    return;
                }
                if (auto* found = qobject_cast<QFileDialog*>(window))
                    dialog = found;
            }
            auto* nameField =
                dialog != nullptr ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (nameField != nullptr && nameField->hasFocus() && !answered) {
                answered = true;
                if (!filter.isEmpty())
                    dialog->selectNameFilter(filter);
                if (!file.isEmpty())
                    nameField->setText(file);
                // Queued: a message box it raises must not block this timer.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else if (dialog != nullptr && clock.elapsed() > 10000) {
                dialog->reject();
            } else if (dialog == nullptr && answered) {
                poll.stop();
            }
        });
        poll.start(20);
    }

    bool answered = false;
    QTimer poll;
    QElapsedTimer clock;
};

} // namespace

TEST(FileDialogs, OpenTakesANameWithoutADotAsItIsAndAllFilesListsIt) {
    QTemporaryDir dir;
    const QString readme = dir.filePath(QStringLiteral("README"));
    std::ofstream(readme.toStdString()) << "text";

    DialogAnswer answer;
    answer.filter = QStringLiteral("All files (*)");
    answer.file = readme;
    answer.Arm();
    FileDialogs dialogs(nullptr);
    const auto choice = dialogs.AskOpen(OpenFilters());
    EXPECT_TRUE(answer.messageBoxes.isEmpty()) << answer.messageBoxes.join(' ').toStdString();
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->name, readme) << "nothing is appended to the name";
    EXPECT_EQ(choice->filterIndex, 8);

    EXPECT_EQ(QDir(dir.path()).entryList({OpenFilters().back().pattern}, QDir::Files),
              QStringList({"README"}));
    EXPECT_EQ(QDir(dir.path()).entryList({SaveFilters().back().pattern}, QDir::Files),
              QStringList({"README"}));
}

// The first filter of Open lists popups and text files together; Save starts at the name it
// suggests.
TEST(FileDialogs, OpenListsPopupsWithTextFilesAndSaveStartsAtTheSuggestedName) {
    QTemporaryDir dir;
    for (const char* name : {"art.txt", "p.col", "p.mcp", "notes.asc"})
        std::ofstream(dir.filePath(QString::fromLatin1(name)).toStdString()) << "text";
    EXPECT_EQ(QDir(dir.path())
                  .entryList(OpenFilters().front().pattern.split(QLatin1Char(' ')), QDir::Files),
              QStringList({"art.txt", "p.col", "p.mcp"}));
    FileDialogs dialogs(nullptr);
    DialogAnswer answer;
    answer.filter = QStringLiteral("PNG picture (*.png)");
    answer.Arm();
    const QString suggested = dir.filePath(QStringLiteral("art.png"));
    const auto choice =
        dialogs.AskSave({{QStringLiteral("PNG picture"), QStringLiteral("*.png"), {}}}, suggested);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->name, suggested);
}

// Save As of a text file offers its own name and type: the first filter's extension does not
// replace the name's. A name of no known type starts at the first filter.
TEST(FileDialogs, SaveOffersTheSuggestedNameWithTheFilterOfItsType) {
    QTemporaryDir dir;
    FileDialogs dialogs(nullptr);
    for (const auto& [file, filter] : {std::pair{"art.txt", 5}, {"party.MCP", 4}, {"notes", 1}}) {
        DialogAnswer answer;
        answer.Arm();
        const QString suggested = dir.filePath(QString::fromLatin1(file));
        const auto choice = dialogs.AskSave(SaveFilters(), suggested);
        ASSERT_TRUE(choice.has_value()) << file;
        EXPECT_EQ(choice->name, suggested);
        EXPECT_EQ(choice->filterIndex, filter) << file;
    }
}
