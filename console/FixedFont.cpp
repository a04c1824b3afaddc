#include "console/FixedFont.h"

#include "platform/FontRegistry.h"
#include "platform/Fonts.h"

#include <QFontMetrics>
#include <mutex>
#include <unordered_map>

TFixedFont::TFixedFont()
    : name_(QStringLiteral("Courier New")) {
    // Every font starts in the same face, and a screen makes attributes by the thousand: the
    // face is looked up once.
    static const int startHandle =
        fonts::HandleFor({name_, height_, bold_, underline_, italic_, strikeOut_});
    handle_ = styleHandles_[StyleIndex()] = startHandle;
}

void TFixedFont::SetName(const QString& name) {
    name_ = name;
    styleHandles_.fill(0);
    DescriptionChanged();
    Changed();
}

void TFixedFont::SetHeight(int pixels) {
    height_ = pixels;
    styleHandles_.fill(0);
    DescriptionChanged();
    Changed();
}

void TFixedFont::SetStyle(bool bold, bool underline, bool italic, bool strikeOut) {
    bold_ = bold;
    underline_ = underline;
    italic_ = italic;
    strikeOut_ = strikeOut;
    DescriptionChanged();
    Changed();
}

void TFixedFont::SetColor(ColorValue color) {
    color_ = color;
    Changed();
}

void TFixedFont::SetBkColor(ColorValue color) {
    bkColor_ = color;
    Changed();
}

void TFixedFont::Assign(const TFixedFont& source) {
    name_ = source.name_;
    height_ = source.height_;
    bold_ = source.bold_;
    underline_ = source.underline_;
    italic_ = source.italic_;
    strikeOut_ = source.strikeOut_;
    color_ = source.color_;
    bkColor_ = source.bkColor_;
    handle_ = source.handle_;
    styleHandles_ = source.styleHandles_;
    Changed();
}

void TFixedFont::DescriptionChanged() {
    int& handle = styleHandles_[StyleIndex()];
    if (handle == 0)
        handle = fonts::HandleFor({name_, height_, bold_, underline_, italic_, strikeOut_});
    handle_ = handle;
}

void TFixedFont::Changed() {
    if (OnChange)
        OnChange();
}

QFont TFixedFont::ToQFont() const {
    QFont font = fonts::Named(name_, std::max(height_, 1));
    font.setBold(bold_);
    font.setUnderline(underline_);
    font.setItalic(italic_);
    font.setStrikeOut(strikeOut_);
    return font;
}

// A handle names one description for the whole run, so its metrics are measured once: styles
// switched every few characters would otherwise measure the face at every switch.
TextMetrics TFixedFont::Metrics() const {
    static std::unordered_map<int, TextMetrics> measured;
    // Exports measure on a thread of their own while the window paints.
    static std::mutex guard;
    const std::lock_guard lock(guard);
    const auto known = measured.find(handle_);
    if (known != measured.end())
        return known->second;
    return measured[handle_] = Measure();
}

TextMetrics TFixedFont::Measure() const {
    const QFont font = ToQFont();
    const QFontMetrics fm(font);
    TextMetrics m;
    m.averageWidth = fm.averageCharWidth();
    m.maxWidth = fm.maxWidth();
    m.height = fm.height();
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.externalLeading = std::max(fm.leading(), 0);
    m.overhang = 0;
    // Faces do not always report their pitch right, so narrow and wide glyphs are compared.
    const int narrow = fm.horizontalAdvance(QLatin1Char('i'));
    m.fixedPitch = narrow == fm.horizontalAdvance(QLatin1Char('W')) &&
                   narrow == fm.horizontalAdvance(QLatin1Char('.'));
    return m;
}
