#pragma once

#include "cells/Cell.h"
#include "model/DefaultColours.h"
#include "preview/PreviewRules.h"

#include <QImage>
#include <QSize>
#include <vector>

// Rows of cells drawn as a channel shows them, `columns` cells wide: each cell its background,
// a block its shape in its text colour, the default colours (and, under the Classic rules, black
// on white) where the cells name none, and the rest of a short row blank.
QImage ArtImage(const std::vector<std::vector<Cell>>& rows, int columns, QSize cell,
                PreviewRules rules, const DefaultColours& defaults);
