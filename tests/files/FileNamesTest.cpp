#include "files/FileNames.h"

#include <gtest/gtest.h>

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
        {"party", 6, "party"},
        {"party.html", 1, "party.html.col"},
        {"party.", 1, "party..col"},
        {"party.txt", 2, "party.txt"},
        {"a.b", 1, "a.b.col"},
        {"/dir.x/name", 2, "/dir.x/name.mcl"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompleteSaveName(c.typed, c.filter), c.completed) << c.typed << " " << c.filter;
}

TEST(FileTypes, DecidedByContainedExtensionsWithCase) {
    EXPECT_EQ(OpenTypeOf("x.col.mcl"), PopupFileType::Mcl);
    EXPECT_EQ(SaveTypeOf("x.col.mcl"), PopupFileType::Mcl);
    EXPECT_EQ(OpenTypeOf("/a.mcl/party.txt"), PopupFileType::Mcl);
    EXPECT_EQ(OpenTypeOf("PARTY.MCL"), std::nullopt);
    EXPECT_EQ(OpenTypeOf("p.pcl"), std::nullopt);
    EXPECT_EQ(OpenTypeOf("p.txt"), std::nullopt);
    EXPECT_EQ(SaveTypeOf("p.pcl"), PopupFileType::Pcl);
    EXPECT_EQ(SaveTypeOf("p.txt"), std::nullopt);
    EXPECT_EQ(OpenTypeOf("p.col"), PopupFileType::Raw);
}

TEST(FileFilters, DescriptionsAndPatterns) {
    ASSERT_EQ(OpenFilters().size(), 5);
    EXPECT_EQ(OpenFilters()[2].description, "Tintrow mIRC /play -cp files (*.mcp)");
    EXPECT_EQ(OpenFilters()[4].description, "All files");
    EXPECT_EQ(OpenFilters()[4].pattern, "*.*");
    ASSERT_EQ(SaveFilters().size(), 6);
    EXPECT_EQ(SaveFilters()[2].description, "Tintrow pIRCh Popup lines file (*.pcl)");
    EXPECT_EQ(SaveFilters()[5].description, "All files (*.*)");
}
