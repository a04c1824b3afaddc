#pragma once

#include "model/LinesLeftOut.h"
#include "model/PopupArrays.h"
#include "model/PopupDocument.h"
#include "settings/Identity.h"

#include <QDateTime>
#include <QLocale>
#include <functional>
#include <string>

// Where the time placeholders take the time and the locale from; tests fix both.
struct PreviewClock {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QLocale locale = QLocale::system();
};

// A time in the locale's long time format, without the time zone, in the code page.
std::string FormatLongTime(const QLocale& locale, const QString& longTimeFormat, QTime time);
std::string TimeText(const PreviewClock& clock);
std::string DateText(const PreviewClock& clock);
std::string FullDateText(const PreviewClock& clock);

// Fills one line's placeholders from the identity, in the order that lets later steps see what
// earlier ones inserted.
std::string FillPlaceholders(std::string line, const Identity& identity, const PreviewClock& clock);

// One line of the editor as the preview shows it, every character of it: a trailing space after
// a placeholder dropped, placeholders filled in.
std::string PreparePopupLine(std::string line, const Identity& identity, const PreviewClock& clock);
// The same for a line of a document of the kind: art is played line by line as it is, and '$'
// and '%' are shading there, so its lines come back untouched.
std::string PrepareLine(std::string line, DocumentKind kind, const Identity& identity,
                        const PreviewClock& clock);

// Hears, after each line, how many are prepared of the most there may be; false stops the
// preparation there.
using PreparationProgress = std::function<bool(int prepared, int total)>;

// Copies the popup's lines (line 0, then up to the first empty line), or every line of art, into
// the working lines, a popup's with its placeholders filled in. Returns the lines of the document
// that the popup leaves out.
LinesLeftOut PreparePopupLines(const PopupDocument& editor, const Identity& identity,
                               const PreviewClock& clock, PopupLineArray& lines,
                               const PreparationProgress& progress = {});
// The same, the lines taken as the kind given rather than the document's own; the placeholders
// still follow the document's kind, so a popup's art alone shows them filled in.
LinesLeftOut PreparePopupLines(const PopupDocument& editor, DocumentKind kind,
                               const Identity& identity, const PreviewClock& clock,
                               PopupLineArray& lines, const PreparationProgress& progress = {});
