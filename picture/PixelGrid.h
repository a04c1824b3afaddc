#pragma once

#include "cells/NearestColour.h"
#include "picture/PictureOptions.h"

#include <QImage>
#include <cstdint>
#include <vector>

// A picture sampled to the pixels of the art, in OKLab, each pixel opaque or not.
struct PixelGrid {
    int width = 0;
    int height = 0;
    std::vector<OkLab> colours;
    std::vector<std::uint8_t> opaque;

    std::size_t At(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }
};

// The picture scaled to width x height pixels by the average of what each covers, with the
// brightness, contrast and saturation of the options. A pixel less than half covered counts as
// transparent.
PixelGrid SamplePicture(const QImage& picture, int width, int height,
                        const PictureOptions& options);
