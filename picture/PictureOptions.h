#pragma once

#include "model/TextEncoding.h"
#include "preview/PreviewRules.h"

#include <string>
#include <vector>

// How a picture's pixels become cells: each cell one pixel of its background, two stacked pixels
// (▀ ▄ █ and the background) or four (the quarter blocks, in UTF-8 only).
enum class CellForm { Whole, HalfBlocks, QuarterBlocks };

// How shades between the palette's colours are shown: the nearest colour alone, a fixed pattern
// (Bayer), or the error of each pixel carried to its neighbours (Floyd–Steinberg).
enum class Dithering { None, Ordered, Diffusion };

// A cell of the console's fonts is about twice as tall as it is wide; ConsoleFontCellAspect
// measures it where there are fonts.
inline constexpr double ConsoleCellAspect = 0.5;

struct PictureOptions {
    // Columns of the art; with fitToRoom, the most it may have.
    int columns = 80;
    // The widest art at most `columns` wide whose every line fits in `room` bytes.
    bool fitToRoom = false;
    int room = 0;
    CellForm form = CellForm::HalfBlocks;
    // Palette indexes the art may use (0..98); empty: the sixteen.
    std::vector<int> colours;
    // The pattern shows shades as well as diffusion without its grain, which blurs edges and
    // costs codes (bench/pictures.sh).
    Dithering dithering = Dithering::Ordered;
    // -100..100, 0 unchanged.
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    // A cell's width over its height.
    double cellAspect = ConsoleCellAspect;
    TextEncoding encoding = TextEncoding::Utf8;
    PreviewRules rules = PreviewRules::Modern;
};

// Why the options cannot make art, in words; empty when they can.
std::string OptionsProblem(const PictureOptions& options);
