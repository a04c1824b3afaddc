#pragma once

#include "model/EditorText.h"

#include <cstdint>
#include <optional>
#include <span>

// A reader's place in a text's journal, for views that keep what they read of some lines (the
// canvas's rows, the live preview's prepared lines): which lines changed since it last looked, or
// that it must read them all again, because it never looked, looked at another text, or too much
// changed since.
class JournalReader {
public:
    using Edits = std::span<const EditorText::LineEdit>;

    // Nothing changed since the last look.
    bool Current(const EditorText& text) const {
        return text_ == &text && revision_ == text.Revision();
    }
    // The changes since the last look, oldest first; none when every line must be read again.
    std::optional<Edits> Since(const EditorText& text) const {
        if (text_ != &text)
            return std::nullopt;
        return text.EditsSince(revision_);
    }
    // The reader knows the text as it is now: it read it, or followed the changes, or made them.
    void Caught(const EditorText& text) {
        text_ = &text;
        revision_ = text.Revision();
    }
    // The next look reads every line.
    void Forget() { text_ = nullptr; }

private:
    const EditorText* text_ = nullptr;
    std::uint64_t revision_ = 0;
};
