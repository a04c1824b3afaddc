#pragma once

#include "model/Palette.h"
#include "model/TextEncoding.h"

#include <QString>
#include <string_view>

class Screen;

// Where a renderer puts its cells: the colours and style that text takes, the text and the line
// ends come in one ordered stream, as a terminal's parser drives its screen. A screen that no
// window shows takes them as they are; the window's console also keeps its view in step.
class RenderTarget {
public:
    // The text written next takes these, until they change.
    virtual void SetColors(ColorValue fore, ColorValue back) = 0;
    virtual void SetStyle(bool bold, bool underline, bool italic, bool strikeOut) = 0;
    // Bytes in the grid's encoding, at the cursor; control bytes act as they do on the screen.
    virtual void Write(std::string_view text) = 0;
    // The cursor goes to the start of the next row.
    virtual void EndLine() = 0;

    // The cells written so far: the grid's size and where the cursor stands.
    virtual const Screen& Grid() const = 0;
    // A grid blanked in the colours in force, with the cursor home, reading text in this
    // encoding, in the face named.
    virtual void Restart(const QString& face, TextEncoding encoding) = 0;

protected:
    ~RenderTarget() = default;
};
