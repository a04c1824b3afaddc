/*
 * Checks how a document's lines are copied into a popup's fixed array, where the popup ends in
 * that array, and how the array holds its strings under change. The first tests pass text through
 * SnapshotEditorLines and read ExportLines afterwards. The last one drives PopupLineArray directly
 * beside a plain vector that serves as the model.
 */
#include "model/PopupArrays.h"
#include "tests/support/StringDocument.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

TEST(SnapshotEditorLines, TakesLines0To100Only) {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "line" + std::to_string(i) + "\r\n";
    const StringDocument document(text);
    PopupArrays arrays;
    SnapshotEditorLines(document, arrays);
    EXPECT_EQ(arrays.ExportLines[0], "line0");
    EXPECT_EQ(arrays.ExportLines[100], "line100");
    EXPECT_EQ(LastPopupLine(arrays.ExportLines), 100);
}

TEST(LastPopupLine, EndsBeforeTheFirstEmptyLineAfterLine0) {
    const struct {
        const char* text;
        int last;
    } cases[] = {{"ab\r\n\r\ncd", 0}, {"\r\nx", 1}, {"", 0}, {"a\r\nb\r\nc", 2}, {"a\r\nb\r\n", 1}};
    for (const auto& c : cases) {
        PopupArrays arrays;
        SnapshotEditorLines(StringDocument(c.text), arrays);
        EXPECT_EQ(LastPopupLine(arrays.ExportLines), c.last) << c.text;
    }
    PopupArrays arrays;
    // The copy goes on past the empty line that ends the popup. Finding the end is left to
    // LastPopupLine.
    SnapshotEditorLines(StringDocument("ab\r\n\r\ncd"), arrays);
    EXPECT_EQ(arrays.ExportLines[2], "cd");
    EXPECT_EQ(arrays.ExportLines[3], "");
}

// Lines written in any order, rewritten longer, shorter or empty, cleared, resized, removed and
// inserted read back as a list of strings given the same changes does.
TEST(PopupLineArray, ReadsBackWhatWasWrittenInAnyOrder) {
    // The seed is fixed and the generator's sequence is set by the standard, so a failing step
    // number can be reproduced.
    std::mt19937 random(23);
    const std::string texts[] = {"",
                                 "a",
                                 "\x03"
                                 "4,1bc",
                                 "long line of text",
                                 "\r",
                                 "$1 $me"};
    PopupLineArray lines;
    // The model starts with as many empty strings as the new array has lines.
    std::vector<std::string> expected(lines.size());
    for (int step = 0; step < 3000; ++step) {
        const std::string& text = texts[random() % std::size(texts)];
        const std::size_t at = expected.empty() ? 0 : random() % expected.size();
        switch (random() % 9) {
        case 0:
            lines.Append(text);
            expected.push_back(text);
            break;
        case 1:
            lines.ClearFrom(at);
            std::fill(expected.begin() + static_cast<std::ptrdiff_t>(at), expected.end(), "");
            break;
        case 2:
            // The new size may be 0, which is why the choice of a position and the cases below
            // check for an empty list.
            lines.Resize(random() % 200);
            expected.resize(lines.size());
            break;
        case 3: {
            if (expected.empty())
                break;
            // Removal is cut to the lines that exist from the position on, so the model's erase
            // stays in range.
            const std::size_t removed = std::min<std::size_t>(random() % 40, expected.size() - at);
            const std::size_t inserted = random() % 40;
            lines.Splice(at, removed, inserted);
            // The erase invalidates this iterator, so the insert works its position out again.
            const auto from = expected.begin() + static_cast<std::ptrdiff_t>(at);
            expected.erase(from, from + static_cast<std::ptrdiff_t>(removed));
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), inserted, "");
            break;
        }
        default:
            if (expected.empty())
                break;
            lines.Set(at, text);
            expected[at] = text;
            break;
        }
        ASSERT_EQ(lines.size(), expected.size()) << "step " << step;
        // The sizes were asserted equal first, so no index here is past either list's end.
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(lines[i], expected[i]) << "step " << step << " line " << i;
    }
}
