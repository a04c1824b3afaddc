#pragma once

#include "cells/Cell.h"
#include "model/WorkProgress.h"
#include "picture/PictureOptions.h"

#include <QImage>
#include <QSize>
#include <string>
#include <vector>

// Art made of a picture: its cells row by row and each row's text in the shortest codes.
struct PictureArt {
    int columns = 0;
    std::vector<std::vector<Cell>> cells;
    std::vector<std::string> lines;
    // Why no art was made, in words; empty when it was.
    std::string problem;

    // The lines with CR LF between them, as a document holds them.
    std::string Text() const;
    // The bytes of the longest line, as a channel counts them.
    int LongestLine() const;
};

// How many rows of cells show a picture of this size at `columns` cells wide in its own
// proportions, with cells of the options' shape; at least one.
int ArtRows(QSize picture, int columns, const PictureOptions& options);

// The picture as art. With fitToRoom, the widest art at most options.columns wide whose every
// line fits the room, or a problem when not even one column does. A stop asked for raises
// WorkStopped.
PictureArt ArtOfPicture(const QImage& picture, const PictureOptions& options,
                        WorkProgress* progress = nullptr);
