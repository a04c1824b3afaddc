/*
 * Maps a few Windows face names, compared without regard to case, to DejaVu families and builds
 * fonts of a given pixel height. Other names pass through unchanged.
 */
#include "platform/Fonts.h"

namespace fonts {

QString ResolveFamily(const QString& name) {
    const QString key = name.toLower();
    if (key == "fixedsys" || key == "courier" || key == "courier new")
        return QStringLiteral("DejaVu Sans Mono");
    if (key == "ms sans serif" || key == "system")
        return QStringLiteral("DejaVu Sans");
    return name;
}

QFont Named(const QString& name, int pixelHeight) {
    QFont font(ResolveFamily(name));
    font.setPixelSize(pixelHeight);
    // A result that differs from the name means a face was substituted; only then is a style hint
    // set.
    if (ResolveFamily(name) != name)
        font.setStyleHint(name.toLower() == "ms sans serif" ? QFont::SansSerif : QFont::TypeWriter);
    return font;
}

QFont Fixedsys() {
    return Named(QStringLiteral("Fixedsys"), 13);
}

QFont System() {
    return Named(QStringLiteral("System"), 11);
}

} // namespace fonts
