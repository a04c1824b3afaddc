#pragma once

#include "cells/Cell.h"
#include "preview/PreviewRules.h"

#include <array>
#include <span>
#include <string>
#include <vector>

// Writes cells back as the shortest text that the same rules read as the same cells (SameLook):
// a code only where a colour or style that shows changes, the text colour around a space kept
// where that saves a code, each index in as few digits as the character after it allows, and
// under today's rules reset and the default colour where they are shorter. Every cell keeps its
// background, a full block's too, and every colour stays as the text named it: an index as that
// index, a hex colour as hex. Colours are those the rules can name: the sixteen and 16..99 of the
// classic codes, the 99 indexes, hex colours and the default under today's rules. Under the
// Classic rules the text reads as the same cells under today's rules too wherever the colours
// allow: a colour code without digits, which today's rules read as the default colours, comes
// only before cells whose text colour does not show until the next colour code. The text is the
// cells' bytes in order, so placeholders and other tokens come out whole.
class CellEncoder {
public:
    explicit CellEncoder(PreviewRules rules);

    // Replaces `text` by the cells' text. No code comes before a cell of `joined` (indexes in
    // ascending order) that has the colours and styles of the cell before it wherever both show.
    void Encode(std::span<const Cell> cells, std::string& text,
                std::span<const std::size_t> joined = {});

private:
    struct Colours {
        CellColor fore;
        CellColor back;
        bool operator==(const Colours&) const = default;
    };
    // What the text after a colour code starts with, as far as it could be taken into the code.
    struct Follower {
        bool digit = false;
        bool commaDigit = false;
        bool commaHex = false;
    };
    // Cells that need the same colours and styles.
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::uint8_t styles;
        bool needsFore;
        bool needsBack;
        CellColor fore;
        CellColor back;
        Follower follower;
    };
    // One way to stand at the start of a run: the colours in force, the cheapest cost of getting
    // there and the way before it.
    struct Node {
        Colours colours;
        std::uint32_t cost;
        std::int32_t previous;
        bool reset;
    };
    struct Spelling;

    void FindRuns(std::span<const Cell> cells, std::span<const std::size_t> joined);
    void Choose();
    void Write(std::span<const Cell> cells, std::string& text) const;
    // The shortest code that sets the colours; foreOnly when the background is already right.
    Spelling Spell(Colours to, bool foreOnly, Follower follower) const;
    // Its length, remembered: a line asks for the same few colours again and again.
    std::uint8_t SpellSize(Colours to, bool foreOnly, Follower follower);
    void SpellClassic(Colours to, bool foreOnly, Follower follower, Spelling& best) const;
    void SpellModern(Colours to, bool foreOnly, Follower follower, Spelling& best) const;

    PreviewRules rules_;
    Colours start_;
    Colours lone_;
    std::vector<Run> runs_;
    std::vector<Node> nodes_;
    // Where each run's nodes begin in nodes_, one more entry for the end.
    std::vector<std::size_t> runNodes_;
    struct SpellCacheEntry {
        // No key has its top bit set.
        std::uint64_t key = ~std::uint64_t{0};
        std::uint8_t size = 0;
    };
    std::array<SpellCacheEntry, 512> spellSizes_{};
};

std::string EncodeCells(std::span<const Cell> cells, PreviewRules rules);
