#pragma once

#include "model/LineBreaks.h"
#include "model/PopupArrays.h"
#include "model/PopupDocument.h"

#include <string>
#include <string_view>

enum class ConvertedFormat { Mcl, Pcl, Mcp };

// The bytes of a converted popup file, from the popup's lines in ExportLines: each line's spaces
// become no-break spaces, then the encoder frees the ones beside placeholders.
std::string ConvertedBytes(ConvertedFormat format, const PopupLineArray& exportLines);

// Write the popup in ExportLines; the file is replaced only when completely written.
void WriteMclFile(const std::string& path, const PopupLineArray& exportLines);
void WritePclFile(const std::string& path, const PopupLineArray& exportLines);
void WriteMcpFile(const std::string& path, const PopupLineArray& exportLines);

// Splits the bytes of a ".mcl" or ".mcp" file at its "/say" commands into PopupLines 0..n and
// sets ExportLineCount to n. Returns how many pieces did not fit into the 101 lines.
int SplitPopupPieces(std::string_view bytes, PopupArrays& arrays);

// Reads a ".mcl" or ".mcp" file; a file that cannot be opened raises "Cannot open file", one
// that fails while it is read "Cannot read file".
int ReadPopupFile(const std::string& path, PopupArrays& arrays);

// Replaces the editor's text by the pieces, less trailing separators, and an empty last line.
void LoadPiecesIntoEditor(PopupDocument& editor, PopupArrays& arrays);

// The editor's whole text to a file, unchanged but for the line breaks, which are the file's.
void RawSave(const std::string& path, const PopupDocument& editor, const LineBreaks& breaks);
// Replaces the editor's text by the file's and returns the file's line breaks; errors as
// ReadPopupFile's, and the editor keeps its text.
LineBreaks RawLoad(const std::string& path, PopupDocument& editor);
