#pragma once

#include "cells/Tidy.h"

class PopupEditor;

// Rewrites the lines of the selection, or every line, in the shortest codes that show the same
// cells, as one undo step. A selection covers whole lines: codes count from the start of a line.
// Lines that are already shortest keep their bytes.
TidyReport TidyEditorLines(PopupEditor& editor, PreviewRules rules, int room);
