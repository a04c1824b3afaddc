#pragma once

#include <QString>

// Equal font descriptions share one typeface handle, as the desktop's font cache gives them;
// comparing handles is how the console tells whether a typeface really changed.
namespace fonts {

struct Description {
    QString name;
    int height = 0;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool strikeOut = false;
};

int HandleFor(const Description& description);

} // namespace fonts
