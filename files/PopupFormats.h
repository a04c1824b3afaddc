#pragma once

#include "model/LineBreaks.h"
#include "model/PopupArrays.h"
#include "model/PopupDocument.h"
#include "model/TextEncoding.h"
#include "model/WorkProgress.h"

#include "platform/AtomicFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class ConvertedFormat { Mcl, Pcl, Mcp };

// The bytes of a converted popup file, from the popup's lines in ExportLines: each line's spaces
// become no-break spaces of the document's encoding, then the encoder frees the ones beside
// placeholders; lines of art have none, and keep every no-break space.
// The progress steps at each line.
std::string ConvertedBytes(ConvertedFormat format, const PopupLineArray& exportLines,
                           TextEncoding encoding = TextEncoding::Windows1252,
                           WorkProgress* progress = nullptr);

// Writes the popup in ExportLines in the format; the file is replaced only when completely written.
void WriteConvertedFile(const std::string& path, ConvertedFormat format,
                        const PopupLineArray& exportLines,
                        TextEncoding encoding = TextEncoding::Windows1252,
                        WorkProgress* progress = nullptr);

// A "/play" line that one IRC message cannot carry: its text, as written, is longer than the
// `room` of a message. Lines count from 1, as the user sees them.
struct LongPlayLine {
    int line;
    std::size_t bytes;
};
std::vector<LongPlayLine> LongPlayLines(const PopupLineArray& exportLines, TextEncoding encoding,
                                        int room);
// "line 3 is 523 bytes, more than the 413 that one IRC message carries".
std::string LongPlayLineText(const LongPlayLine& line, int room);
// All of them in a sentence, the first ten by number: "2 /play lines are longer than one IRC
// message carries (413 bytes): lines 3 and 7."; empty when there are none.
std::string LongPlayLinesSummary(const std::vector<LongPlayLine>& lines, int room);

// Splits the bytes of a ".mcl" or ".mcp" file at its "/say" commands into PopupLines 0..n and
// sets ExportLineCount to n. Returns how many pieces did not fit into the 101 lines.
int SplitPopupPieces(std::string_view bytes, PopupArrays& arrays);

// Splits the bytes of a ".pcl" file into PopupLines 0..n at each " | " and at each line break
// (one at the very end makes no piece), and sets ExportLineCount to n; a byte 26 ends the file.
// Returns how many pieces did not fit into the 101 lines.
int SplitPclPieces(std::string_view bytes, PopupArrays& arrays);
// Reads a converted file of the format, each by its own rules; errors as ReadPopupFile's.
int ReadConvertedFile(const std::string& path, ConvertedFormat format, PopupArrays& arrays);
// Reads a ".mcl" or ".mcp" file, the latter's play lines as PieceSplitter reads them; a file
// that cannot be opened raises "Cannot open file", one that fails while it is read "Cannot read
// file".
int ReadPopupFile(const std::string& path, PopupArrays& arrays, bool playLines = false);

// Replaces the editor's text by the pieces, less trailing separators, and an empty last line that
// ends the popup; play lines end with the last line's break, as an empty line there is a row.
void LoadPiecesIntoEditor(PopupDocument& editor, PopupArrays& arrays, bool playLines = false);

// The encoding a file's bytes call for: UTF-8 when they look like UTF-8 (characters of several
// bytes, far more of them than broken pieces; the bytes that are not UTF-8 stay as they are), the
// given one when they are plain ASCII, which reads the same either way, and Windows-1252
// otherwise.
TextEncoding EncodingOf(std::string_view bytes, TextEncoding forPlainText);

// What a raw file holds besides its text.
struct RawFileForm {
    LineBreaks breaks;
    // A UTF-8 byte-order mark opened the file; a raw save writes it back.
    bool byteOrderMark = false;
    // The file was UTF-16 and now is UTF-8 text.
    bool fromUtf16 = false;
};

// Where a file's bytes go: written at once, or added to a batch of files.
using FileWriter = std::function<void(const std::string& path, std::string_view bytes)>;

// The editor's whole text to a file, unchanged but for the line breaks, which are the file's.
// The progress steps at each line; nothing is written once it stops. Without a writer of its own
// the file is written atomically, and may still be stopped while it is.
// A file that cannot be created raises "Cannot create file", its path and why.
void RawSave(const std::string& path, const PopupDocument& editor, const LineBreaks& breaks,
             bool byteOrderMark = false, const FileWriter& write = {},
             WorkProgress* progress = nullptr);
// A raw file read whole, not yet in an editor: its text with CR LF line breaks, and how it reads.
struct RawFile {
    std::string text;
    TextEncoding encoding = TextEncoding::Windows1252;
    RawFileForm form;
};
// Reads a raw file as RawLoad does, without an editor; the progress steps between the passes over
// its bytes.
RawFile ReadRawFile(const std::string& path, TextEncoding forPlainText,
                    WorkProgress* progress = nullptr, DocumentKind kind = DocumentKind::Popup);
// Replaces the editor's text by the file's and gives it the file's encoding.
void PutRawFile(const RawFile& file, PopupDocument& editor);
// Replaces the editor's text by the file's and gives the editor the encoding of the file's bytes;
// errors as ReadPopupFile's, and the editor keeps its text. A byte-order mark is not text: it is
// kept aside, and a UTF-16 file becomes the text of a UTF-8 document. Its lines end as the kind
// reads line ends.
RawFileForm RawLoad(const std::string& path, PopupDocument& editor, TextEncoding forPlainText,
                    DocumentKind kind = DocumentKind::Popup);
