#pragma once

#include "ansi/Sauce.h"
#include "cells/Cell.h"
#include "model/TextEncoding.h"
#include "preview/PreviewRules.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The lines of an art document as the art scene's ANSI art: code page 437 characters (a
// character the code page lacks, or one of the glyphs that share their byte with a control, is
// "?"), each cell's colours in SGR (the sixteen as themselves, bright text as bold and a bright
// background as blink under the record's iCE flag, every other colour in 24 bits), a CR LF after
// every row shorter than the screen, and a SAUCE record. The default colours are the art's light
// grey on black. `keep` is the record the art came with: its texts and comments stay, and its
// width unless a row is wider.
std::string AnsiArtBytes(std::span<const std::vector<Cell>> rows,
                         const std::optional<SauceRecord>& keep = std::nullopt);

// The same for the lines of a document, read under its rules and in its encoding.
std::string AnsiArtBytesOfLines(std::span<const std::string> lines, PreviewRules rules,
                                TextEncoding encoding,
                                const std::optional<SauceRecord>& keep = std::nullopt);
