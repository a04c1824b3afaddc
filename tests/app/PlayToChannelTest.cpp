// File > Play to channel from the main window: the play window beside it, and the document it
// plays as the preview shows it.
#include "play/PlayWindow.h"
#include "tests/support/FreshProgram.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(PlayToChannelTest, OpensOneWindowBesideTheEditorThatLeavesItWorking) {
    FreshProgram fresh;
    TForm1& form = fresh.form;
    form.show();
    form.PlayToChannel1->trigger();
    auto* window = form.findChild<PlayWindow*>(QStringLiteral("PlayWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(form.isEnabled());
    form.PlayToChannel1->trigger();
    EXPECT_EQ(form.findChildren<PlayWindow*>().size(), 1);
    // Typing goes on in the editor while the window is open.
    form.Document().SetText("after");
    EXPECT_EQ(form.Document().GetText(), "after");
}

TEST(PlayToChannelTest, AWrongServerIsSaidInTheWindowAndNothingStarts) {
    FreshProgram fresh;
    fresh.form.PlayToChannel1->trigger();
    auto* window = fresh.form.findChild<PlayWindow*>(QStringLiteral("PlayWindow"));
    ASSERT_NE(window, nullptr);
    window->Server->setEditText(QStringLiteral("host:notaport"));
    window->Channel->setEditText(QStringLiteral("#art"));
    window->Nick->setEditText(QStringLiteral("me"));
    window->PlayButton->click();
    EXPECT_EQ(window->Status->text(), QStringLiteral("The server is a host name, or host:port."));
    EXPECT_TRUE(window->PlayButton->isEnabled());
    EXPECT_FALSE(window->StopButton->isEnabled());
}

} // namespace
