/*
 * Paints a grid of cells into an image and turns that image into the bytes of a PNG file.
 * CellsThatFit sets how many columns and rows the picture takes; ImageFromGrid sizes the image by
 * it, and CellsLeftOut puts the same result into words, so message and picture agree as long as
 * both use the same grid, face and scale. A stop is heard through the shared progress object: at
 * each row while drawing, and at each write of the encoder while compressing.
 */
#include "export/PngExport.h"

#include "console/BlockGlyphs.h"
#include "preview/PreviewRoom.h"

#include <QFontMetricsF>
#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <array>

namespace {

// The font's own underline and strikeout stay off because DrawLines paints both; left on, each
// line would appear twice and end with the glyph.
QFont StyledFont(const QFont& base, const ExportCell& look) {
    QFont font = base;
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// Underline and strikethrough span whole cells, spaces included, as in the console.
void DrawLines(QPainter& painter, const QFont& font, const ExportCell& look, const QRectF& cells,
               qreal baselineY) {
    if (!look.underline && !look.strike)
        return;
    const QFontMetricsF metrics(font);
    // Measured before the painter's scaling: the minimum of 1 becomes 3 pixels at scale 3, so a
    // line keeps its weight relative to the text.
    const qreal thickness = std::max<qreal>(1.0, metrics.lineWidth());
    const QColor color(look.fore);
    if (look.underline)
        painter.fillRect(QRectF(cells.left(),
                                baselineY + std::max<qreal>(1.0, metrics.underlinePos()),
                                cells.width(), thickness),
                         color);
    if (look.strike)
        painter.fillRect(
            QRectF(cells.left(), baselineY - metrics.strikeOutPos(), cells.width(), thickness),
            color);
}

// Takes what the picture's writer writes, and refuses it once a stop is asked, which ends the
// writing: compression has no steps of its own to hear the stop at.
class StoppableBytes final : public QIODevice {
public:
    explicit StoppableBytes(const WorkProgress* progress)
        : progress_(progress) {
        open(QIODevice::WriteOnly);
    }
    bool Stopped() const { return stopped_; }
    QByteArray bytes;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (progress_ != nullptr && progress_->StopAsked()) {
            stopped_ = true;
            // A negative count tells the encoder that the write failed; stopped_ lets PngBytes
            // tell this failure from others.
            return -1;
        }
        bytes.append(data, size);
        return size;
    }

private:
    const WorkProgress* progress_;
    bool stopped_ = false;
};

} // namespace

// Columns are settled first, since the pixels in a row depend on them; the rows are then the
// smallest of three bounds. With 80 columns of 8 by 16 cells at scale 1, a row takes 10240 pixels,
// so the total limit of 134217728 allows 13107 rows, well before the side limit's 62500.
PictureCells CellsThatFit(const ExportGrid& grid, const ExportFace& face, int scale) {
    // A face that measured no style has cells of size 0; the minimum of 1 keeps the divisions
    // below defined.
    const long long cellWidth = std::max(face.cellWidth * scale, 1);
    const long long cellHeight = std::max(face.cellHeight * scale, 1);
    PictureCells fit;
    fit.cols = static_cast<int>(std::min<long long>(grid.Columns(), PictureSideLimit / cellWidth));
    // An empty grid has no columns, yet ImageFromGrid still makes the image one column wide, so
    // one is counted here too, which also avoids dividing by zero.
    const long long rowPixels = std::max(fit.cols, 1) * cellWidth * cellHeight;
    fit.rows =
        static_cast<int>(std::min({static_cast<long long>(grid.rows.size()),
                                   PictureSideLimit / cellHeight, PicturePixelLimit / rowPixels}));
    return fit;
}

std::string CellsLeftOut(const ExportGrid& grid, PictureCells fit) {
    std::string parts;
    if (fit.cols < grid.Columns())
        parts = "the columns after " + Grouped(fit.cols) + " of " + Grouped(grid.Columns());
    const auto rows = static_cast<long long>(grid.rows.size());
    if (fit.rows < rows)
        parts += (parts.empty() ? "the rows after " : " and the rows after ") + Grouped(fit.rows) +
                 " of " + Grouped(rows);
    if (parts.empty())
        return {};
    return "a picture holds at most " + Grouped(PictureSideLimit) + " pixels a side and " +
           Grouped(PicturePixelLimit) + " in all, so it leaves out " + parts;
}

QImage ImageFromGrid(const ExportGrid& grid, const ExportFace& face, int scale,
                     bool transparentUnwritten, const WorkProgress* progress) {
    const PictureCells fit = CellsThatFit(grid, face, scale);
    const int rows = fit.rows;
    QImage image(std::max(fit.cols, 1) * face.cellWidth * scale,
                 std::max(rows, 1) * face.cellHeight * scale, QImage::Format_ARGB32);
    // Rows may be shorter than the picture is wide, and the drawing below never touches the space
    // after their last cell, so this fill is what shows there.
    image.fill(transparentUnwritten ? QColor(Qt::transparent) : QColor(grid.blankBack));
    QPainter painter(&image);
    // From here on coordinates are in unscaled cell units; only the image's size has the scale
    // multiplied in.
    painter.scale(scale, scale);
    // Each of bold and italic, on and off.
    std::array<QFont, 4> fonts;
    // Bit 0 of the index is bold and bit 1 italic, so bold italic is 3. The lookup in the second
    // pass builds its index the same way, and the two must change together.
    for (int style = 0; style < 4; ++style) {
        ExportCell look;
        look.bold = (style & 1) != 0;
        look.italic = (style & 2) != 0;
        fonts[static_cast<std::size_t>(style)] = StyledFont(face.font, look);
    }
    // Both passes walk the grid through this, so they skip the same cells. A cell of width 0 draws
    // nothing, and a cell of width 2 at column 5 gets a box from column 5 through column 6.
    const auto eachCell = [&](auto&& draw) {
        for (int r = 0; r < rows; ++r) {
            if (progress != nullptr)
                progress->StopIfAsked();
            const auto& row = grid.rows[static_cast<std::size_t>(r)];
            const qreal top = r * face.cellHeight;
            const std::size_t cols = std::min(row.size(), static_cast<std::size_t>(fit.cols));
            for (std::size_t c = 0; c < cols; ++c) {
                const ExportCell& cell = row[c];
                if (cell.width == 0 || (!cell.written && transparentUnwritten))
                    continue;
                draw(cell, QRectF(static_cast<qreal>(c) * face.cellWidth, top,
                                  cell.width * face.cellWidth, face.cellHeight));
            }
        }
    };
    // Every background first, so that a glyph reaching into a neighbour is not covered by it.
    eachCell([&](const ExportCell& cell, const QRectF& cells) {
        painter.fillRect(cells, QColor(cell.back));
    });
    eachCell([&](const ExportCell& cell, const QRectF& cells) {
        const QFont& font = fonts[(cell.bold ? 1u : 0u) | (cell.italic ? 2u : 0u)];
        const qreal baselineY = cells.top() + face.baseline;
        // Blocks fill their cells edge to edge, as in the preview, so that art has no seams.
        if (DrawBlockElement(painter, cells, cell.character, QColor(cell.fore))) {
        } else if (cell.character != U' ') {
            painter.setFont(font);
            painter.setPen(QColor(cell.fore));
            // Base character and marks go into one string so that the marks are placed on their
            // base, not drawn as separate glyphs.
            std::u32string shown(1, cell.character);
            shown += cell.marks.View();
            painter.drawText(QPointF(cells.left(), baselineY),
                             QString::fromUcs4(shown.data(), static_cast<qsizetype>(shown.size())));
        }
        DrawLines(painter, font, cell, cells, baselineY);
    });
    painter.end();
    return image;
}

std::string PngBytes(const QImage& image, const WorkProgress* progress) {
    StoppableBytes device(progress);
    image.save(&device, "PNG");
    // Thrown only after save has returned, so the exception does not pass through the encoder's
    // own code.
    if (device.Stopped())
        throw WorkStopped{};
    return device.bytes.toStdString();
}
