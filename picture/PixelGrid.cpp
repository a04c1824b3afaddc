#include "picture/PixelGrid.h"

#include <algorithm>

PixelGrid SamplePicture(const QImage& picture, int width, int height,
                        const PictureOptions& options) {
    // Premultiplied, so that the colour of a transparent pixel does not bleed into its
    // neighbours when they are averaged.
    const QImage scaled =
        picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    PixelGrid grid;
    grid.width = width;
    grid.height = height;
    grid.colours.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    grid.opaque.resize(grid.colours.size());
    const float contrast = 1.0f + static_cast<float>(options.contrast) / 100.0f;
    const float brightness = static_cast<float>(options.brightness) / 200.0f;
    const float saturation = 1.0f + static_cast<float>(options.saturation) / 100.0f;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            OkLab lab = ToOkLab(MakeColor(qRed(pixel), qGreen(pixel), qBlue(pixel)));
            lab.L = std::clamp((lab.L - 0.5f) * contrast + 0.5f + brightness, 0.0f, 1.0f);
            lab.a *= saturation;
            lab.b *= saturation;
            grid.colours[grid.At(x, y)] = lab;
            grid.opaque[grid.At(x, y)] = qAlpha(pixel) >= 128 ? 1 : 0;
        }
    }
    return grid;
}
