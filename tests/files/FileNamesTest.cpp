/*
 * Checks how the ending of a file name decides what is appended on saving, which popup format is
 * used and which dialog filter is chosen. The tests are tables of plain names and touch no files.
 * Filter numbers count from 1, with 0 for no match, while the filter lists are indexed from 0:
 * filter 6 for "p.ANS" is SaveFilters()[5].
 */
#include "files/FileNames.h"

#include <gtest/gtest.h>

// A known extension stays whatever the filter, so "party.txt" with filter 2 is unchanged, while an
// unknown one is kept and added to: "party.html" with filter 1 becomes "party.html.col". Filters 5
// and 7 append nothing. Dots in folder names do not count, so "/d.mcp/ab" still gets ".col".
TEST(CompleteSaveName, Table) {
    const struct {
        const char* typed;
        int filter;
        const char* completed;
    } cases[] = {
        {"party", 2, "party.mcl"},
        {"party", 1, "party.col"},
        {"party", 3, "party.pcl"},
        {"party", 4, "party.mcp"},
        {"party", 5, "party"},
        {"party", 6, "party.ans"},
        {"party", 7, "party"},
        {"party.html", 1, "party.html.col"},
        {"party.", 1, "party..col"},
        {"party.txt", 2, "party.txt"},
        {"a.b", 1, "a.b.col"},
        {"/dir.x/name", 2, "/dir.x/name.mcl"},
        {"/d.mcp/ab", 1, "/d.mcp/ab.col"},
        {"/a./bc", 1, "/a./bc.col"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompleteSaveName(c.typed, c.filter), c.completed) << c.typed << " " << c.filter;
}

// What follows the last dot of the last path part decides: "x.mcl.txt" is Raw, "p.mcl." has no
// type, and ".col" counts as an extension although nothing precedes it. A .txt name opens as Raw
// but gives a popup no save type.
TEST(FileTypes, DecidedByTheFileNamesLastExtensionInAnyCase) {
    using T = PopupFileType;
    const struct {
        const char* name;
        std::optional<T> open;
        std::optional<T> save;
    } cases[] = {
        {"x.col.mcl", T::Mcl, T::Mcl},
        {"x.mcp.col", T::Raw, T::Raw},
        {"x.mcl.txt", T::Raw, std::nullopt},
        {"/d.mcp/report.col", T::Raw, T::Raw},
        {"/a.mcl/party.txt", T::Raw, std::nullopt},
        {"/a.mcl/party", std::nullopt, std::nullopt},
        {"PARTY.MCL", T::Mcl, T::Mcl},
        {"p.Mcp", T::Mcp, T::Mcp},
        {"p.COL", T::Raw, T::Raw},
        {"p.pcl", T::Pcl, T::Pcl},
        {"p.PCL", T::Pcl, T::Pcl},
        {"p.TXT", T::Raw, std::nullopt},
        {"p.asc", T::Ansi, T::Ansi},
        {"X.ANS", T::Ansi, T::Ansi},
        {"/a.ans/p.Nfo", T::Ansi, T::Ansi},
        {"file_id.diz", T::Ansi, T::Ansi},
        {"p.ans.txt", T::Raw, std::nullopt},
        {"p.mcl.", std::nullopt, std::nullopt},
        {"pmcl", std::nullopt, std::nullopt},
        {".col", T::Raw, T::Raw},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenTypeOf(c.name), c.open) << c.name;
        EXPECT_EQ(SaveTypeOf(c.name, DocumentKind::Popup), c.save) << c.name;
        // Art comes as text files and is saved as it is opened.
        EXPECT_EQ(SaveTypeOf(c.name, DocumentKind::Art), c.open) << c.name;
        // So is a document opened from a text file, whatever it is played as.
        EXPECT_EQ(SaveTypeOf(c.name, DocumentKind::Popup, true), c.open) << c.name;
    }
}

TEST(FileFilters, TheFilterOfANameIsThatOfItsLastExtension) {
    const struct {
        const char* name;
        int filter;
    } cases[] = {{"art.txt", 5}, {"/a.mcl/p.COL", 1}, {"x.mcp", 4},
                 {"notes", 0},   {"p.asc", 0},        {"p.ANS", 6}};
    for (const auto& c : cases)
        EXPECT_EQ(FilterOfName(SaveFilters(), c.name), c.filter) << c.name;
}

TEST(FileFilters, DescriptionsAndPatterns) {
    // The sizes are asserted first because the indexing below would be out of range on a shorter
    // list.
    ASSERT_EQ(OpenFilters().size(), 8);
    EXPECT_EQ(OpenFilters()[0].pattern, "*.col *.mcl *.pcl *.mcp *.txt") << "popups and art";
    EXPECT_EQ(OpenFilters()[3].description, "Tintrow pIRCh Popup lines file (*.pcl)");
    EXPECT_EQ(OpenFilters()[4].description, "Tintrow mIRC /play -cp files (*.mcp)");
    EXPECT_EQ(OpenFilters()[6].pattern, "*.ans *.asc *.nfo *.diz");
    EXPECT_EQ(OpenFilters()[7].description, "All files");
    EXPECT_EQ(OpenFilters()[7].pattern, "*");
    ASSERT_EQ(SaveFilters().size(), 7);
    EXPECT_EQ(SaveFilters()[2].description, "Tintrow pIRCh Popup lines file (*.pcl)");
    EXPECT_EQ(SaveFilters()[5].description, "ANSI art (*.ans)");
    EXPECT_EQ(SaveFilters()[6].description, "All files (*)");
    EXPECT_EQ(SaveFilters()[6].pattern, "*");
}
