#pragma once

#include "console/CharacterScreen.h"
#include "console/ColorConsole.h"
#include "model/EditorText.h"
#include "model/JournalReader.h"
#include "preview/PopupPreview.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Keeps the preview in step with the editor while the user types. Every line of a popup starts
// in the same colours and style, so its cells follow from its text alone: only the lines that
// changed are rendered again, the rows after them move when the changed lines take more or fewer
// rows, and the view stays where the user left it. The console ends as Show would leave it.
class LivePreview {
public:
    LivePreview(TColorConsole& console, PopupPreview& preview);

    // Renders what changed since the last update; everything after Forget, a new own nick or a
    // new grid. Unlike Show it says nothing about lines the popup leaves out.
    void Update(const PopupDocument& editor, const Identity& identity, PopupLineArray& lines,
                const PreviewClock& clock);
    // Something else has drawn in the console, and left the view where the user wants it.
    void Forget() {
        valid_ = false;
        toTop_ = false;
    }
    // Another document, other rules, another encoding or another size: the next update renders
    // everything and shows the popup from its start, since the old view may lie past its end.
    void Restart() {
        valid_ = false;
        toTop_ = true;
    }

private:
    // A line of the editor, and whether its preview reads the clock (and so changes by itself).
    struct Source {
        std::string text;
        bool readsClock = false;
        // The editor's journal names it as edited: it is read again without a comparison.
        bool edited = false;
        // Names its prepared line: a line that keeps its name is the same without a comparison.
        std::uint64_t id = 0;
    };
    // A prepared line as the console shows it.
    struct Shown {
        std::string text;
        std::uint64_t id = 0;
        int firstRow = 0;
        int rows = 0;
    };
    using Edits = JournalReader::Edits;

    // Prepares the lines whose source changed; returns how many the popup renders.
    int Prepare(const PopupDocument& editor, const Identity& identity, PopupLineArray& lines,
                const PreviewClock& clock, bool everything);
    // The edits the editor's journal holds since the last update, if it holds them all.
    std::optional<Edits> EditsSinceLastLook(const PopupDocument& editor);
    // Moves the known lines as the edits moved them, the edited ones marked to be read again.
    void FollowEdits(Edits edits, PopupLineArray& lines);
    void RenderAll(const PopupLineArray& lines, int count, const std::string& nick);
    // False when the changed lines do not fit in the grid.
    bool RenderChanged(const PopupLineArray& lines, int count, const std::string& nick);
    // The rows a line takes, its line break included, found by rendering it aside.
    int RowsOf(const PopupLineArray& lines, int index, const std::string& nick);
    int EndRow() const { return shown_.back().firstRow + shown_.back().rows; }

    TColorConsole& console_;
    PopupPreview& preview_;
    // Never shown; only where its cursor ends counts.
    CharacterScreen aside_;
    PopupPreview asidePreview_;

    bool valid_ = false;
    bool toTop_ = false;
    Identity identity_;
    PreviewRules rules_ = PreviewRules::Classic;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    int cols_ = 0;
    long long capacity_ = 0;
    JournalReader reader_;
    std::uint64_t lastId_ = 0;
    std::vector<Source> sources_;
    std::vector<Shown> shown_;
};
