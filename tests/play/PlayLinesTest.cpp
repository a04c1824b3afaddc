// What a document sends to a channel: the lines the preview shows, filled in for the nick and
// channel played to.
#include "play/PlayLines.h"
#include "model/LineListDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// The text after the blank row must not appear. Neither does the nick set as TargetNick, since $me
// gives way to the nick played as, here artist.
TEST(PlayLinesTest, APopupIsFilledInForTheNickAndChannelAndEndsAtItsFirstEmptyLine) {
    LineListDocument popup;
    popup.SetText("hello $chan from $me\r\nsecond $me\r\n\r\nafter the end");
    Identity identity;
    identity.TargetNick = "friend";
    PreviewClock clock;
    EXPECT_THAT(LinesToPlay(popup, DocumentKind::Popup, identity, "artist", "#gallery", clock),
                ElementsAre("hello #gallery from artist", "second artist"));
}

TEST(PlayLinesTest, ArtIsSentAsItIsAndAnEmptyRowAsBoldOnAndOff) {
    LineListDocument art;
    // The literal is split after \x03 because a hex escape takes in every hex digit that follows,
    // so the 4 would become part of it.
    art.SetText("\x03"
                "4$$%%\r\n\r\nlast\r\n");
    art.SetKind(DocumentKind::Art);
    EXPECT_THAT(LinesToPlay(art, DocumentKind::Art, {}, "artist", "#gallery", {}),
                ElementsAre("\x03"
                            "4$$%%",
                            "\x02\x02", "last"));
}

TEST(PlayLinesTest, TidyingShortensCodesAndTakesOutWhatNoMessageCarries) {
    std::vector<std::string> lines = {"\x03"
                                      "04,01a\x03"
                                      "04,01b",
                                      std::string("x\0y", 3), "plain", std::string(1, '\0')};
    // Three of the four lines change: the first loses its leading zeros and the repeated colour
    // code, the second its NUL, and the last, empty once its NUL is gone, becomes bold on and off.
    EXPECT_EQ(TidyLinesToPlay(lines, PreviewRules::Classic, TextEncoding::Utf8), 3);
    EXPECT_THAT(lines, ElementsAre("\x03"
                                   "4,1ab",
                                   "xy", "plain", "\x02\x02"));
}

} // namespace
