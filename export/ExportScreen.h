#pragma once

#include "console/RowStore.h"
#include "console/ScreenTarget.h"
#include "export/ExportGrid.h"
#include "model/DefaultColours.h"

#include <cstdint>
#include <vector>

// The screen the exports render into, which no window shows. A cell keeps the look it was
// written in as an index into the looks written since the grid was last blanked whole, so that
// writing interns, counts and measures nothing; a look is added when text is first written in
// it. The characters, line breaks, wrapping and marks are the screen's own, as in the window.
class ExportScreen : public ScreenTarget {
public:
    ExportScreen();

    void SetColors(ColorValue fore, ColorValue back) override;
    void SetStyle(bool bold, bool underline, bool italic, bool strikeOut) override;
    void Restart(const QString& face, TextEncoding encoding) override;

    void PutChars(int col, int row, int count, const char32_t* chars) override;
    void FillCells(int col, int row, int count, char32_t c) override;
    void MoveRows(int from, int to, int count) override;

    // The face named at the last restart.
    const QString& Face() const { return face_; }
    // Bit n for each style the text was set to since the styles were last forgotten, n as
    // TFixedFont::StyleIndex gives it, and bit 0 for the plain style.
    unsigned StylesUsed() const { return stylesUsed_; }
    void ForgetStylesUsed() { stylesUsed_ = 1; }

    // Appends rows [0, rowCount), from column firstCol on, to the grid, each ending at its last
    // written cell. A cell whose background is unwrittenMark, a colour no code can give, was
    // blanked and never written; it reads as a blank in the grid's blank colours. Returns how
    // many cells the rows hold.
    long long AppendWrittenRows(int rowCount, int firstCol, ColorValue unwrittenMark,
                                ExportGrid& grid) const;

protected:
    void ResizeBuffer() override;

private:
    struct Look {
        ColorValue fore = Black;
        ColorValue back = White;
        unsigned style = 0;
        bool operator==(const Look&) const = default;
    };
    // The index of the look in force, added to the looks when it is new.
    std::int32_t PenLook();
    void SetLooks(int col, int row, int count);

    std::vector<Look> looks_;
    Look pen_;
    // The index of the pen in looks_, or -1 when it changed since text was last written in it.
    std::int32_t penLook_ = -1;
    unsigned stylesUsed_ = 1;
    QString face_;
    RowStore<std::int32_t> lookGrid_;
};

// An empty grid in the colours a line starts in.
ExportGrid BlankGrid(const DefaultColours& blank);
