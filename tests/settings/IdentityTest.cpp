/*
 * Checks how names become fixed-width display fields and how the settings file maps to an
 * Identity. ReadSettings takes nick, target and channel from the first three lines and fills in
 * the padded fields as well; ApplyStartupDefaults is a separate later step that gives empty names
 * their placeholders. WriteSettings produces the same three lines, so what it writes reads back
 * unchanged.
 */
#include "settings/Identity.h"
#include "settings/SettingsFile.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

// Longer values keep their leading characters. "Bob" in 12 leaves 9 spaces, 5 in front and 4
// behind. Spaces inside the value count as part of it, so " a " in 5 gains just one on each side.
TEST(CenterField, CutsOrCentresWithTheOddSpaceInFront) {
    const struct {
        std::string value;
        int width;
        std::string field;
    } cases[] = {
        {"Bob", 9, "   Bob   "},
        {"Bob", 12, "     Bob    "},
        {"abcdefghijklmnopq", 9, "abcdefghi"},
        {"abcdefghijklmnopq", 12, "abcdefghijkl"},
        {"#tintrow", 20, "      #tintrow      "},
        {std::string(25, 'c'), 20, std::string(20, 'c')},
        {std::string(20, 'c'), 20, std::string(20, 'c')},
        {"", 12, std::string(12, ' ')},
        {" a ", 5, "  a  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CenterField(c.value, c.width), c.field) << c.value << "/" << c.width;
}

// Agrees with CenterField at width 9 except for eight characters, where the single spare space
// goes behind: "abcdefgh ". With three spare, "abcdef" again has the odd one in front, two against
// one.
TEST(TargetNickField9, TableByLength) {
    const struct {
        std::string target;
        std::string field;
    } cases[] = {
        {"abcdefghijk", "abcdefghi"}, {"abcdefghi", "abcdefghi"}, {"abcdefgh", "abcdefgh "},
        {"abcdefg", " abcdefg "},     {"abcdef", "  abcdef "},    {"abcde", "  abcde  "},
        {"abcd", "   abcd  "},        {"abc", "   abc   "},       {"ab", "    ab   "},
        {"a", "    a    "},           {"", "         "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TargetNickField9(c.target), c.field) << c.target;
}

namespace {

struct SettingsFileTest : ::testing::Test {
    // Binary mode keeps the line ends under test as given. Each call overwrites the same file, and
    // the temporary stream closes it before the path is returned.
    std::string PathWith(const std::string& bytes) {
        const std::string path = dir.filePath(QStringLiteral("Tintrow.set")).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    QTemporaryDir dir;
    Identity identity;
};

} // namespace

// CR LF is one line end, while CR or LF alone is also one, so LF CR makes an empty line between.
// The last line needs no end. A missing target reads as empty and a missing channel as "#tintrow".
TEST_F(SettingsFileTest, ReadsThreeLinesByItsByteRules) {
    const struct {
        const char* name;
        std::string bytes;
        std::string nick, target, channel;
    } cases[] = {
        {"CR LF", "Alpha\r\nBeta\r\n#chan\r\n", "Alpha", "Beta", "#chan"},
        {"bare CR", "Alpha\rBeta\r#chan", "Alpha", "Beta", "#chan"},
        {"bare LF", "Alpha\nBeta\n#chan\n", "Alpha", "Beta", "#chan"},
        {"mixed", "Alpha\nBeta\r\n#chan\r", "Alpha", "Beta", "#chan"},
        {"LF CR is two ends", "Alpha\n\rBeta\n", "Alpha", "", "Beta"},
        {"empty values", "\n\r\n#chan", "", "", "#chan"},
        {"one line", "Alpha\r\n", "Alpha", "", "#tintrow"},
        {"byte 26 ends the file", "Al\x1apha\r\nBeta", "Al", "", "#tintrow"},
        {"spaces stay", " A \r\n B \r\n", " A ", " B ", "#tintrow"},
    };
    // One identity serves all cases, so a missing line must reset its value: "one line" has to
    // replace the "#chan" left by the case before it.
    for (const auto& c : cases) {
        ReadSettings(identity, PathWith(c.bytes));
        EXPECT_EQ(identity.Nick, c.nick) << c.name;
        EXPECT_EQ(identity.TargetNick, c.target) << c.name;
        EXPECT_EQ(identity.Channel, c.channel) << c.name;
    }
}

TEST_F(SettingsFileTest, MissingFileGivesTheDefaultsAndBlankFields) {
    ReadSettings(identity, dir.filePath(QStringLiteral("absent.set")).toStdString());
    EXPECT_EQ(identity.Nick, "");
    EXPECT_EQ(identity.Channel, "#tintrow");
    EXPECT_EQ(identity.NickField9, std::string(9, ' '));
    EXPECT_EQ(identity.NickField12, std::string(12, ' '));
    EXPECT_EQ(identity.TargetNickField12, std::string(12, ' '));
    EXPECT_EQ(identity.TargetNickField9, std::string(9, ' '));
    EXPECT_EQ(identity.ChannelField20, "      #tintrow      ");
    // Reading leaves the names empty; only this step puts in the placeholders. The nick is held
    // with its brackets and trailing space, which BareNick takes off.
    ApplyStartupDefaults(identity);
    EXPECT_EQ(identity.Nick, "<XXXXXX> ");
    EXPECT_EQ(identity.TargetNick, "XXXXXX");
    EXPECT_EQ(identity.BareNick(), "XXXXXX");
}

TEST_F(SettingsFileTest, WriteReplacesTheFileWithThreeLines) {
    const std::string path = PathWith("old\r\n");
    WriteSettings(" n ", "", "#c", path);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The empty target still gets its own line, since a value is known only by its position and
    // the channel would otherwise be read as the target.
    EXPECT_EQ(bytes, " n \r\n\r\n#c\r\n");
    ReadSettings(identity, path);
    EXPECT_EQ(identity.Nick, " n ");
    EXPECT_EQ(identity.TargetNick, "");
    EXPECT_EQ(identity.Channel, "#c");
}
