#pragma once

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

// Reads a ".mcl" or ".mcp" file; a file that cannot be opened raises "Cannot open file".
int ReadPopupFile(const std::string& path, PopupArrays& arrays);

// Replaces the editor's text by the pieces, less trailing separators, and an empty last line.
void LoadPiecesIntoEditor(PopupDocument& editor, PopupArrays& arrays);

// The editor's whole text to and from a file, unchanged.
void RawSave(const std::string& path, const PopupDocument& editor);
void RawLoad(const std::string& path, PopupDocument& editor);
