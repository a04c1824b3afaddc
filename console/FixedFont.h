#pragma once

#include "model/Palette.h"

#include <QFont>
#include <QString>
#include <array>
#include <functional>

// What the console needs to know of a typeface to lay out its cells.
struct TextMetrics {
    int averageWidth = 0;
    int maxWidth = 0;
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
    int overhang = 0;
    bool fixedPitch = false;
};

// A font with a background colour. Every change of name, size, style or either colour raises
// the change notification; name, size and style together name one shared typeface handle.
class TFixedFont {
public:
    TFixedFont();
    virtual ~TFixedFont() = default;
    TFixedFont(const TFixedFont&) = delete;
    TFixedFont& operator=(const TFixedFont&) = delete;

    const QString& Name() const { return name_; }
    void SetName(const QString& name);
    // In pixels; 0 matches no real typeface.
    int Height() const { return height_; }
    void SetHeight(int pixels);
    bool Bold() const { return bold_; }
    bool Underline() const { return underline_; }
    bool Italic() const { return italic_; }
    bool StrikeOut() const { return strikeOut_; }
    // Italic and struck-through text come only from today's formatting codes.
    void SetStyle(bool bold, bool underline, bool italic = false, bool strikeOut = false);
    // The style in four bits: bold 1, underline 2, italic 4, struck out 8.
    unsigned StyleIndex() const {
        return (bold_ ? 1u : 0u) | (underline_ ? 2u : 0u) | (italic_ ? 4u : 0u) |
               (strikeOut_ ? 8u : 0u);
    }
    ColorValue Color() const { return color_; }
    void SetColor(ColorValue color);
    ColorValue BkColor() const { return bkColor_; }
    void SetBkColor(ColorValue color);

    int Handle() const { return handle_; }
    QFont ToQFont() const;
    TextMetrics Metrics() const;

    // Takes every property of the source and notifies once.
    void Assign(const TFixedFont& source);

    std::function<void()> OnChange;

private:
    void DescriptionChanged();
    void Changed();
    TextMetrics Measure() const;

    QString name_;
    int height_ = 13;
    // The handle of each style of this name and height once looked up, 0 before, so that text
    // switching style every few characters does not look the typeface up at every switch.
    std::array<int, 16> styleHandles_{};
    bool bold_ = false;
    bool underline_ = false;
    bool italic_ = false;
    bool strikeOut_ = false;
    ColorValue color_ = Black;
    ColorValue bkColor_ = White;
    int handle_ = 0;
};
