#include "settings/SetupDialog.h"
#include "settings/Identity.h"
#include "settings/SettingsFile.h"
#include "tests/support/RecordingMessages.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct SetupDialogTest : ::testing::Test {
    // The dialog storing to another place, such as one that cannot be written.
    void StoreTo(const std::string& where) {
        dialog = std::make_unique<TSetup>(identity, messages, main, editor, where);
    }
    void Open() { setup().Open(); }
    TSetup& setup() { return *dialog; }
    void Type(const QString& nick, const QString& target, const QString& channel) {
        setup().Edit1->setText(nick);
        setup().Edit2->setText(target);
        setup().chanedit->setText(channel);
    }

    QTemporaryDir dir;
    std::string path = dir.filePath(QStringLiteral("Tintrow.set")).toStdString();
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
    EXPECT_EQ(Contents(path), "Bob\r\n\r\n#x\r\n");
    EXPECT_EQ(identity.Nick, "<Bob> ");
    EXPECT_EQ(identity.TargetNick, "");
    EXPECT_EQ(identity.TargetNickField12, std::string(12, ' '));
    EXPECT_EQ(identity.TargetNickField9, std::string(9, ' '));
    EXPECT_EQ(identity.NickField9, "   Bob   ");
    EXPECT_EQ(identity.ChannelField20, CenterField("#x", 20));
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(setup().isVisible());
    EXPECT_FALSE(setup().isEnabled());
}

TEST_F(SetupDialogTest, PastedLineBreaksStayOutOfTheFile) {
    Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("Bob\r\n"));
    setup().Edit1->clear();
    setup().Edit1->paste();
    setup().Edit2->setText(QStringLiteral("Be\nta"));
    setup().chanedit->setText(QStringLiteral("#x\r"));
    setup().Button1->click();
    EXPECT_EQ(Contents(path), "Bob\r\nBeta\r\n#x\r\n");
    Identity read;
    ReadSettings(read, path);
    EXPECT_EQ(read.Nick, "Bob");
    EXPECT_EQ(read.TargetNick, "Beta");
    EXPECT_EQ(read.Channel, "#x");
}

TEST_F(SetupDialogTest, CloseBoxStoresLikeOk) {
    Open();
    Type("", "T", "");
    setup().close();
    EXPECT_EQ(Contents(path), "\r\nT\r\n\r\n");
    EXPECT_EQ(identity.Nick, "<> ");
    EXPECT_EQ(identity.ChannelField20, std::string(20, ' '));
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(setup().isVisible());
}

TEST_F(SetupDialogTest, FailedStoreSaysWhereAndTheUserCanStillLeave) {
    const struct {
        const char* name;
        std::function<void(TSetup&)> leave;
    } ways[] = {
        {"close box", [](TSetup& setup) { setup.close(); }},
        {"Escape", [](TSetup& setup) { QTest::keyClick(setup.Edit2, Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // A folder where the settings file cannot be replaced: a directory holds its name.
        QTemporaryDir folder;
        const QString blocked = folder.filePath(QStringLiteral("Tintrow.set"));
        ASSERT_TRUE(QDir().mkdir(blocked));
        messages.errors.clear();
        messages.notices.clear();
        StoreTo(blocked.toStdString());
        Open();
        Type("Bob", "Carl", "#new");
        setup().Button1->click();
        ASSERT_EQ(messages.errors.size(), 1);
        EXPECT_TRUE(messages.errors[0].startsWith("File access denied"));
        EXPECT_TRUE(messages.errors[0].contains("\"Tintrow.set\""))
            << messages.errors[0].toStdString();
        EXPECT_TRUE(messages.errors[0].contains(folder.path())) << messages.errors[0].toStdString();
        EXPECT_EQ(identity.Nick, "<Alpha> ");
        EXPECT_EQ(identity.TargetNick, "Beta");
        EXPECT_TRUE(setup().isVisible()) << "the dialog stays open after a failed store";
        EXPECT_FALSE(main.isEnabled());

        // Leaving after a failed store tries once more, and when that fails too it leaves,
        // dropping the edits, so the user is never trapped.
        way.leave(setup());
        EXPECT_EQ(messages.errors.size(), 2);
        EXPECT_EQ(messages.notices.size(), 1);
        EXPECT_FALSE(setup().isVisible());
        EXPECT_TRUE(main.isEnabled());
        EXPECT_EQ(identity.TargetNick, "Beta");
        const auto entries = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        EXPECT_EQ(QDir(blocked).entryList(entries).size(), 0);
        EXPECT_EQ(QDir(folder.path()).entryList(entries), QStringList({"Tintrow.set"}))
            << "no temporary file is left behind";
    }
}

TEST_F(SetupDialogTest, EscapeStoresLikeTheCloseBox) {
    Open();
    Type("Esc", "T", "#e");
    QTest::keyClick(setup().chanedit, Qt::Key_Escape);
    EXPECT_EQ(Contents(path), "Esc\r\nT\r\n#e\r\n");
    EXPECT_EQ(identity.Nick, "<Esc> ");
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(setup().isVisible());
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
    EXPECT_EQ(Contents(path), "Old\r\nFile\r\n#kept\r\n");
    EXPECT_EQ(identity.Nick, "<Alpha> ");
}

TEST_F(SetupDialogTest, EveryLabelIsWholeBesideItsBox) {
    const std::pair<QLabel*, QLineEdit*> rows[] = {{setup().Label1, setup().Edit1},
                                                   {setup().Label2, setup().Edit2},
                                                   {setup().Label3, setup().chanedit}};
    for (const auto& [label, box] : rows) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_GE(box->x() - label->geometry().right(), 6) << "room between the label and its box";
        EXPECT_LE(std::abs(label->geometry().center().y() - box->geometry().center().y()), 1);
        EXPECT_LE(box->geometry().right(), setup().width() - 8);
    }
    EXPECT_LE(setup().Button1->geometry().bottom(), setup().height() - 8);
}
