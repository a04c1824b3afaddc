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

// A document as its journal gives it back: the edits to make to the base (the file as Open reads
// it, or nothing for an untitled document), or to the whole text the journal carries.
struct Recovered {
    std::optional<std::string> text;
    std::vector<EditControl::TextEdit> edits;
    TextPosition caret;
    TextEncoding encoding = TextEncoding::Windows1252;
    DocumentKind kind = DocumentKind::Popup;
    // What could not be read or applied at the journal's end, for the user; empty when nothing.
    std::string lost;
};

// Whether the journal's edits apply to its file as it is now, or it carries its whole text.
bool NeedsBase(const journal::Contents& contents);
// The document the journal's whole records give, every edit checked to fit the text it applies
// to. Nothing, and why, when the base is no longer the text the edits were made to.
std::optional<Recovered> Rebuild(const journal::Contents& contents, const EditorText& base,
                                 std::string& problem);
// Makes the document, which holds the base, the recovered one, in one undo step: Undo shows the
// base, the file as it is on disk.
void PutRecovered(Document& document, const Recovered& recovered);
