/*
 * Drives the settings dialog through its own widgets and compares three things: the boxes, the
 * settings file and the shared Identity. Opening fills the boxes from the Identity and disables
 * the main window; OK writes the file and updates the Identity, and any other way out changes
 * neither. When the store fails, the Identity keeps its values and the dialog stays open until the
 * user leaves it. The fixture owns the windows and the Identity that the dialog works on.
 */
#include "settings/SetupDialog.h"
#include "settings/Identity.h"
#include "settings/SettingsFile.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestText.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>

namespace {

// The ways to leave the dialog other than OK.
const std::pair<const char*, std::function<void(TSetup&)>> WaysOut[] = {
    {"Cancel", [](TSetup& setup) { setup.Button2->click(); }},
    {"Escape", [](TSetup& setup) { QTest::keyClick(setup.Edit2, Qt::Key_Escape); }},
    {"close box", [](TSetup& setup) { setup.close(); }},
};

// Which file a name holds and when it was last written.
struct FileStamp {
    // A file put in place by a rename has another inode, while one rewritten in place keeps its
    // inode but gets a new time, so the two fields together show either kind of write.
    ino_t node = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// A name that cannot be looked up gives the all-zero stamp. Seconds are widened to 64 bits before
// scaling: 1'000'000'000 seconds become 10^18 nanoseconds, which still fits.
FileStamp StampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {info.st_ino, std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

struct SetupDialogTest : ::testing::Test {
    // The dialog storing to another place, such as one that cannot be written.
    void StoreTo(const std::string& where) {
        // The old dialog is destroyed here, so a reference taken from setup() earlier no longer
        // holds. The new one starts closed and needs Open().
        dialog = std::make_unique<TSetup>(identity, messages, main, editor, where);
    }
    void Open() { setup().Open(); }
    TSetup& setup() { return *dialog; }
    // Replaces each box's text at once, without key events; nothing is stored until Button1 is
    // clicked.
    void Type(const QString& nick, const QString& target, const QString& channel) {
        setup().Edit1->setText(nick);
        setup().Edit2->setText(target);
        setup().chanedit->setText(channel);
    }

    QTemporaryDir dir;
    std::string path = dir.filePath(QStringLiteral("Tintrow.set")).toStdString();
    // The nick is held as "<Alpha> " but shown in its box and written to the file without the
    // brackets and the space.
    Identity identity = [] {
        Identity id;
        id.Nick = "<Alpha> ";
        id.TargetNick = "Beta";
        id.Channel = "#c";
        return id;
    }();
    RecordingMessages messages;
    QWidget main;
    QWidget editor{&main};
    // Declared last so that it is destroyed first, while the identity, messages and windows handed
    // to it still exist.
    std::unique_ptr<TSetup> dialog =
        std::make_unique<TSetup>(identity, messages, main, editor, path);
};

} // namespace

TEST_F(SetupDialogTest, OpeningFillsTheBoxesAndOkStores) {
    Open();
    EXPECT_EQ(setup().Edit1->text(), "Alpha");
    EXPECT_EQ(setup().Edit2->text(), "Beta");
    EXPECT_EQ(setup().chanedit->text(), "#c");
    Type("Bob", "", "#x");
    setup().Button1->click();
    // The file gets the bare nick, and the empty target keeps its line so that the channel stays
    // third.
    EXPECT_EQ(FileContents(path), "Bob\r\n\r\n#x\r\n");
    EXPECT_EQ(identity.Nick, "<Bob> ");
    EXPECT_EQ(identity.TargetNick, "");
    EXPECT_EQ(identity.TargetNickField12, std::string(12, ' '));
    EXPECT_EQ(identity.TargetNickField9, std::string(9, ' '));
    EXPECT_EQ(identity.NickField9, "   Bob   ");
    EXPECT_EQ(identity.ChannelField20, CenterField("#x", 20));
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(setup().isVisible());
    // After a successful store the dialog is disabled as well as hidden, the reverse of the main
    // window.
    EXPECT_FALSE(setup().isEnabled());
}

// A line break inside a value would shift the lines after it: "Be\nta" written as it stands would
// read back as target "Be" and channel "ta".
TEST_F(SetupDialogTest, PastedLineBreaksStayOutOfTheFile) {
    Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("Bob\r\n"));
    setup().Edit1->clear();
    setup().Edit1->paste();
    setup().Edit2->setText(QStringLiteral("Be\nta"));
    setup().chanedit->setText(QStringLiteral("#x\r"));
    setup().Button1->click();
    EXPECT_EQ(FileContents(path), "Bob\r\nBeta\r\n#x\r\n");
    Identity read;
    ReadSettings(read, path);
    // ReadSettings returns the nick as the file has it, without the brackets that the dialog adds
    // for the Identity.
    EXPECT_EQ(read.Nick, "Bob");
    EXPECT_EQ(read.TargetNick, "Beta");
    EXPECT_EQ(read.Channel, "#x");
}

// Every way out but OK: the file is not written again, not even with the same bytes.
TEST_F(SetupDialogTest, CancelEscapeAndTheCloseBoxWriteNothing) {
    for (const auto& [way, leave] : WaysOut) {
        SCOPED_TRACE(way);
        WriteSettings("Old", "File", "#kept", path);
        // Long ago, so that a file written again now would show it.
        const timespec longAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), longAgo, 0), 0);
        // Taken after the time is set back, so both a rewrite in place and a replacement would
        // change the stamp.
        const FileStamp before = StampOf(path);
        Open();
        Type("New", "Values", "#lost");
        leave(setup());
        EXPECT_EQ(StampOf(path), before);
        EXPECT_EQ(FileContents(path), "Old\r\nFile\r\n#kept\r\n");
        EXPECT_EQ(identity.Nick, "<Alpha> ");
        EXPECT_EQ(identity.TargetNick, "Beta");
        EXPECT_EQ(identity.Channel, "#c");
        EXPECT_TRUE(main.isEnabled());
        EXPECT_FALSE(setup().isVisible());
        EXPECT_TRUE(messages.errors.isEmpty());
        // The file says "Old" and the boxes last held "New"; seeing "Alpha" shows that Open
        // refills them from the Identity.
        Open();
        EXPECT_EQ(setup().Edit1->text(), "Alpha") << "opened again, it shows the values in use";

        // Without a file, none is made.
        QFile::remove(QString::fromStdString(path));
        // The dialog is still open from the check above, so it needs no further Open().
        Type("New", "Values", "#lost");
        leave(setup());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    }
}

TEST_F(SetupDialogTest, FailedStoreSaysWhereAndTheUserCanStillLeave) {
    for (const auto& [way, leave] : WaysOut) {
        SCOPED_TRACE(way);
        // A folder where the settings file cannot be replaced: a directory holds its name.
        QTemporaryDir folder;
        const QString blocked = folder.filePath(QStringLiteral("Tintrow.set"));
        ASSERT_TRUE(QDir().mkdir(blocked));
        // The recorder is shared by all rounds, and the count below must cover this round's
        // failure alone.
        messages.errors.clear();
        StoreTo(blocked.toStdString());
        Open();
        Type("Bob", "Carl", "#new");
        setup().Button1->click();
        ASSERT_EQ(messages.errors.size(), 1);
        EXPECT_TRUE(messages.errors[0].startsWith("File access denied"));
        EXPECT_TRUE(messages.errors[0].contains("\"Tintrow.set\""))
            << messages.errors[0].toStdString();
        EXPECT_TRUE(messages.errors[0].contains(folder.path())) << messages.errors[0].toStdString();
        // The Identity must not run ahead of the file: it takes the new values only once the store
        // has succeeded.
        EXPECT_EQ(identity.Nick, "<Alpha> ");
        EXPECT_EQ(identity.TargetNick, "Beta");
        EXPECT_TRUE(setup().isVisible()) << "the dialog stays open after a failed store";
        EXPECT_FALSE(main.isEnabled());

        // Leaving drops the edits without trying again, so the user is never trapped.
        leave(setup());
        // A second error here would mean that leaving had tried to store again.
        EXPECT_EQ(messages.errors.size(), 1);
        EXPECT_FALSE(setup().isVisible());
        EXPECT_TRUE(main.isEnabled());
        EXPECT_EQ(identity.TargetNick, "Beta");
        // Hidden entries are listed too, since a temporary file may have a name that starts with a
        // dot.
        const auto entries = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        EXPECT_EQ(QDir(blocked).entryList(entries).size(), 0);
        EXPECT_EQ(QDir(folder.path()).entryList(entries), QStringList({"Tintrow.set"}))
            << "no temporary file is left behind";
    }
}

TEST_F(SetupDialogTest, FailedStoreLeavesTheOldFileIntact) {
    WriteSettings("Old", "File", "#kept", path);
    // A path whose parent is a regular file cannot be written, even by root.
    StoreTo(path + "/Tintrow.set");
    Open();
    Type("New", "Values", "#lost");
    setup().Button1->click();
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.errors[0].startsWith("Invalid filename"));
    EXPECT_EQ(FileContents(path), "Old\r\nFile\r\n#kept\r\n");
    EXPECT_EQ(identity.Nick, "<Alpha> ");
}

// The dialog is never opened here, so the positions must already be right once it is constructed.
TEST_F(SetupDialogTest, EveryLabelIsWholeBesideItsBox) {
    const std::pair<QLabel*, QLineEdit*> rows[] = {{setup().Label1, setup().Edit1},
                                                   {setup().Label2, setup().Edit2},
                                                   {setup().Label3, setup().chanedit}};
    for (const auto& [label, box] : rows) {
        SCOPED_TRACE(label->text().toStdString());
        // A label narrower than its size hint would have its text cut off.
        EXPECT_GE(label->width(), label->sizeHint().width());
        // QRect::right() is the last pixel inside, so a label ending at 49 and a box starting at
        // 55 pass with five free pixels between them.
        EXPECT_GE(box->x() - label->geometry().right(), 6) << "room between the label and its box";
        // Centres are whole pixels, so labels and boxes of different heights may be one apart
        // through rounding.
        EXPECT_LE(std::abs(label->geometry().center().y() - box->geometry().center().y()), 1);
        // With a width of 200 the last pixel may be at most 192, which leaves seven free at the
        // edge.
        EXPECT_LE(box->geometry().right(), setup().width() - 8);
    }
    for (const QPushButton* button : {setup().Button1, setup().Button2}) {
        EXPECT_LE(button->geometry().bottom(), setup().height() - 8);
        EXPECT_LE(button->geometry().right(), setup().width() - 8);
    }
    // OK stands to the left of Cancel, and the two do not overlap.
    EXPECT_LT(setup().Button1->geometry().right(), setup().Button2->x());
}
