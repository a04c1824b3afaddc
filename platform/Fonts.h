#pragma once

#include <QFont>
#include <QString>

// The program names its faces as a Windows desktop does ("Fixedsys", "Courier", "MS Sans
// Serif"). Here they resolve to faces that Debian ships, so that fixed-pitch faces really are
// fixed-pitch and every cp1252 glyph is there.
namespace fonts {

QString ResolveFamily(const QString& name);
QFont Named(const QString& name, int pixelHeight);

QFont Fixedsys();
QFont System();

} // namespace fonts
