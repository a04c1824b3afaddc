#pragma once

#include "model/Palette.h"

#include <QFont>
#include <QString>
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
    bool bold_ = false;
    bool underline_ = false;
    bool italic_ = false;
    bool strikeOut_ = false;
    ColorValue color_ = Black;
    ColorValue bkColor_ = White;
    int handle_ = 0;
};
