#pragma once

#include "model/Document.h"
#include "recovery/JournalFile.h"
#include "recovery/JournalRecords.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A journal that a program left behind when it ended without removing it, now held by this one.
struct LeftJournal {
    std::unique_ptr<JournalFile> file;
    journal::Header header;
    // When its last change reached the disk.
    QDateTime lastChange;
};

// Every journal in the folder whose program is gone, most recent first; journals held by running
// programs and those without a readable header are left where they are.
std::vector<LeftJournal> TakeLeftJournals(const QString& folder);

// A document as its journal gives it back.
struct Recovered {
    std::string text;
    TextPosition caret;
    TextEncoding encoding = TextEncoding::Windows1252;
    DocumentKind kind = DocumentKind::Popup;
    // What could not be read or applied at the journal's end, for the user; empty when nothing.
    std::string lost;
};

// Puts the recovered document in place of the text, as one undo step away from it: the caller opens
// the file first, so that Undo shows the file as it is on disk.
void PutRecovered(Document& document, const Recovered& recovered);

// Whether the journal's edits apply to its file as it is now, or it carries its whole text.
bool NeedsBase(const journal::Contents& contents);
// The document the journal's whole records give: from the base (what its file holds, or nothing
// for an untitled document) or from its last full text. Nothing, and why, when the file is no
// longer what the edits apply to.
std::optional<Recovered> Rebuild(const journal::Contents& contents, std::string_view base,
                                 std::string& problem);
