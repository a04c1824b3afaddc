/*
 * Turns the bytes of an art file into the lines of a document. ImportAnsi splits off the SAUCE
 * record first, since width, blink handling and character set depend on it, and plays the rest on
 * an AnsiScreen. Each row then becomes trimmed cells and is encoded, through FitLine when a length
 * limit is given.
 */
#include "ansi/AnsiImport.h"

#include "ansi/LineFit.h"
#include "cells/CellEncoder.h"
#include "model/LinesLeftOut.h"
#include "model/Utf8.h"

#include <algorithm>

namespace {

Cell CellOf(const AnsiCell& played) {
    Cell cell;
    cell.character = played.character;
    std::string bytes;
    utf8::Append(bytes, played.character);
    cell.size = static_cast<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), cell.bytes.begin());
    cell.fore = IndexedColor(played.fore);
    cell.back = IndexedColor(played.back);
    return cell;
}

bool Blank(const AnsiCell& cell) {
    // The no-break space is what byte 0xFF of code page 437 stands for and looks just as empty.
    // The text colour is not compared, because a space does not show it; a coloured background
    // does show, so such a cell is kept.
    return (cell.character == U' ' || cell.character == U'\u00A0') && cell.back == AnsiCell{}.back;
}

} // namespace

std::vector<Cell> CellsOfRow(const std::vector<AnsiCell>& row) {
    std::size_t end = row.size();
    while (end > 0 && Blank(row[end - 1]))
        --end;
    std::vector<Cell> cells;
    cells.reserve(end);
    for (std::size_t i = 0; i < end; ++i)
        cells.push_back(CellOf(row[i]));
    return cells;
}

int ScreenWidthOf(const std::optional<SauceRecord>& sauce) {
    constexpr std::uint8_t CharacterArt = 1;
    // A width of 0 means the record gives none, so 80 applies.
    if (sauce && sauce->dataType == CharacterArt && sauce->tinfo1 > 0)
        return std::min<int>(sauce->tinfo1, WidestAnsiScreen);
    return 80;
}

AnsiArt ImportAnsi(std::string_view file, const AnsiImportOptions& options) {
    const SaucedFile split = SplitSauce(file);
    AnsiArt art;
    art.sauce = split.sauce;
    art.width = ScreenWidthOf(split.sauce);
    // A code page 437 font in the record settles the matter before the bytes are examined.
    art.utf8 = !(split.sauce && split.sauce->NamesCodePage437Font()) &&
               utf8::CountSequences(split.art).LooksLikeUtf8();
    AnsiScreenOptions screenOptions;
    screenOptions.width = art.width;
    screenOptions.iceColours = split.sauce && split.sauce->IceColours();
    screenOptions.characters = art.utf8 ? AnsiCharacters::Utf8 : AnsiCharacters::CodePage437;
    screenOptions.rules = options.rules;
    AnsiScreen screen(screenOptions);
    screen.Play(split.art);
    art.firstRowCut = screen.FirstRowCut();

    const auto& rows = screen.Rows();
    std::size_t last = rows.size();
    std::vector<std::vector<Cell>> cells(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        cells[i] = CellsOfRow(rows[i]);
    // Only empty rows at the end go. Those between stay as empty lines, so screen row i is always
    // line i + 1 and the numbers in linesCut agree with the text.
    while (last > 0 && cells[last - 1].empty())
        --last;
    CellEncoder encoder(options.rules);
    std::string line;
    for (std::size_t i = 0; i < last; ++i) {
        if (options.fitRoom) {
            const LineFitCost cost = FitLine(cells[i], options.rules, *options.fitRoom, line);
            art.coloursMerged += cost.coloursMerged;
            if (cost.cellsCut > 0)
                art.linesCut.push_back(static_cast<int>(i) + 1);
        } else {
            encoder.Encode(cells[i], line);
        }
        if (i > 0)
            art.text += "\r\n";
        art.text += line;
    }
    return art;
}

std::string LinesCutText(const std::vector<int>& lines) {
    if (lines.empty())
        return {};
    return (lines.size() == 1 ? "Line " : "Lines ") + LineNumbersText(lines) +
           (lines.size() == 1 ? " was" : " were") + " cut to fit one IRC message.";
}
