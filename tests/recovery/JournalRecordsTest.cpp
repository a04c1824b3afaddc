/*
 * Checks that the bytes of a journal turn back into a text the document had, even when their end
 * is cut off or garbled. Records are joined into one string, journal::Read splits it into whole
 * records and damaged bytes, and RebuildOn applies those records to a base text or reports a
 * problem. The header ties the journal to its base by size and fingerprint, so the edits need
 * exactly that text unless a snapshot record supplies a whole one.
 */
#include "recovery/JournalRecords.h"
#include "recovery/Recoveries.h"
#include "tests/support/RecoveredText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

const std::string Base = "one\r\ntwo";

// Size and fingerprint both come from Base (8 bytes: three letters, CR, LF, three letters), so
// RebuildOn accepts Base and refuses a text that differs from it.
journal::Header FileHeader() {
    journal::Header header;
    header.fileName = "/art/cat.txt";
    header.baseIsFile = true;
    header.baseSize = Base.size();
    header.baseFingerprint = journal::FingerprintOf(Base);
    return header;
}

// A journal of three edits and two states, with the texts it passes through.
struct Session {
    std::string bytes;
    // Offsets just past each record, the header's first, so front() is the length of the shortest
    // journal with a whole header.
    std::vector<std::size_t> recordEnds;
    std::set<std::string> texts;
};

Session ThreeEdits() {
    Session session;
    const auto add = [&session](const std::string& record) {
        session.bytes += record;
        session.recordEnds.push_back(session.bytes.size());
    };
    add(journal::HeaderRecord(FileHeader()));
    // Inserting at the end of "one" gives "one!\r\nnew\r\ntwo".
    add(journal::EditRecord({0, 3}, {0, 3}, "!\r\nnew"));
    add(journal::StateRecord({{1, 3}, TextEncoding::Utf8, DocumentKind::Art, 5}));
    add(journal::EditRecord({0, 0}, {1, 1}, ""));
    // Replaces "two" with one character of three UTF-8 bytes, so the text ends at {1, 3} when
    // columns count bytes.
    add(journal::EditRecord({1, 0}, {1, 3}, "\xE2\x96\x88"));
    session.texts = {Base, "one!\r\nnew\r\ntwo", "ew\r\ntwo", "ew\r\n\xE2\x96\x88"};
    return session;
}

std::optional<Recovered> RebuildFrom(std::string_view bytes, std::string& problem) {
    return RebuildOn(journal::Read(bytes), Base, problem);
}

} // namespace

TEST(JournalRecords, AWholeJournalGivesTheLastTextCaretEncodingAndKind) {
    const Session session = ThreeEdits();
    std::string problem;
    const std::optional<Recovered> recovered = RebuildFrom(session.bytes, problem);
    ASSERT_TRUE(recovered) << problem;
    EXPECT_EQ(RecoveredText(*recovered, Base), "ew\r\n\xE2\x96\x88");
    EXPECT_EQ(recovered->caret, (TextPosition{1, 3}));
    EXPECT_EQ(recovered->encoding, TextEncoding::Utf8);
    EXPECT_EQ(recovered->kind, DocumentKind::Art);
    EXPECT_EQ(recovered->lost, "");
}

// A kill or a full disk during a write leaves a journal cut anywhere: every cut gives a text the
// document had, with every whole record in it, and names the bytes after them.
TEST(JournalRecords, AJournalCutAnywhereGivesItsWholeRecordsAndNamesTheRest) {
    const Session session = ThreeEdits();
    // Starting at the header's end keeps the header whole in every cut; stopping short of the full
    // size means the last edit is never complete here.
    for (std::size_t cut = session.recordEnds.front(); cut < session.bytes.size(); ++cut) {
        const std::string_view bytes = std::string_view(session.bytes).substr(0, cut);
        const journal::Contents contents = journal::Read(bytes);
        // The header is not among contents.records, so counting starts at recordEnds[1]: a cut one
        // byte before recordEnds[2] gives 1, the first edit alone.
        std::size_t whole = 0;
        while (whole + 1 < session.recordEnds.size() && session.recordEnds[whole + 1] <= cut)
            ++whole;
        EXPECT_EQ(contents.records.size(), whole) << "cut at " << cut;
        EXPECT_EQ(contents.wholeBytes + contents.damagedBytes, cut);
        std::string problem;
        const std::optional<Recovered> recovered = RebuildOn(contents, Base, problem);
        ASSERT_TRUE(recovered) << problem;
        EXPECT_TRUE(session.texts.contains(RecoveredText(*recovered, Base))) << "cut at " << cut;
        // Something is reported lost exactly when the cut falls inside a record; a cut on a
        // record's end loses nothing that can be seen.
        EXPECT_EQ(recovered->lost.empty(), contents.damagedBytes == 0);
    }
}

TEST(JournalRecords, GarbageAtTheEndIsNamedAndTheRecordsBeforeItCount) {
    const Session session = ThreeEdits();
    std::string longClaim = journal::EditRecord({0, 0}, {0, 0}, "x");
    longClaim[1] = '\x7F';
    std::string badCheck = journal::EditRecord({0, 0}, {0, 0}, "x");
    badCheck.back() = 'y';
    // The zero tails are built by length because a literal "\0" would convert to an empty string.
    // The two altered records each differ from a valid one in a single byte.
    const std::vector<std::string> tails = {
        std::string(1, '\0'), std::string(40, '\0'), "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF garbage",
        longClaim, badCheck,
        // A well-formed record that does not fit the text is not applied.
        journal::EditRecord({9, 0}, {9, 0}, "beyond")};
    for (const std::string& tail : tails) {
        std::string problem;
        const std::optional<Recovered> recovered = RebuildFrom(session.bytes + tail, problem);
        ASSERT_TRUE(recovered) << problem;
        EXPECT_EQ(RecoveredText(*recovered, Base), "ew\r\n\xE2\x96\x88");
        EXPECT_NE(recovered->lost, "");
    }
}

// The edits apply to the file as it was; a file changed since gives nothing rather than a text
// the document never had. A journal that carries its whole text needs no file.
TEST(JournalRecords, AFileChangedSinceIsNoticedUnlessTheJournalHoldsTheWholeText) {
    const Session session = ThreeEdits();
    std::string problem;
    // The same 8 bytes in length with only the last one changed, so the size cannot tell them
    // apart and the fingerprint has to.
    EXPECT_FALSE(RebuildOn(journal::Read(session.bytes), "one\r\ntwO", problem));
    EXPECT_EQ(problem, "/art/cat.txt has changed since the unsaved changes were made to it.");
    EXPECT_FALSE(RebuildOn(journal::Read(session.bytes), "one\r\ntwo\r\n", problem));

    // The snapshot replaces what the earlier edits built, and the edit after it applies to the
    // snapshot: column 5 is the end of "of it".
    const std::string whole = session.bytes + journal::SnapshotRecord("all\r\nof it") +
                              journal::EditRecord({1, 5}, {1, 5}, "!");
    const journal::Contents contents = journal::Read(whole);
    EXPECT_FALSE(NeedsBase(contents));
    const std::optional<Recovered> recovered = RebuildOn(contents, "changed", problem);
    ASSERT_TRUE(recovered);
    EXPECT_EQ(RecoveredText(*recovered, "changed"), "all\r\nof it!");
}

TEST(JournalRecords, AFingerprintDoesNotDependOnHowTheBytesAreCut) {
    // The literal is split after \x03 because a hex escape takes in every hex digit that follows,
    // and the "4" would become part of it.
    const std::string bytes = "a line of art\r\n\x03"
                              "4,1\xDB\xDB\xDB and more";
    // Both ends are included, so adding an empty piece first or last must leave the value
    // unchanged.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        journal::Fingerprint pieces;
        pieces.Add(std::string_view(bytes).substr(0, cut));
        pieces.Add(std::string_view(bytes).substr(cut));
        EXPECT_EQ(pieces.Value(), journal::FingerprintOf(bytes));
    }
    // A trailing zero byte counts, and so does the order of the bytes; a plain sum would miss
    // both.
    EXPECT_NE(journal::FingerprintOf(bytes), journal::FingerprintOf(bytes + '\0'));
    EXPECT_NE(journal::FingerprintOf("ab"), journal::FingerprintOf("ba"));
}
