/*
 * Turns the document's lines into file bytes and back. For the converted formats the export lines
 * are encoded and joined before anything is written, while reading cuts a file into pieces that go
 * into the arrays and from there, without their separators, into the editor. Raw files bypass the
 * arrays: encoding and line breaks are settled before the editor changes, and saving applies the
 * breaks and byte-order mark it is given. The steps reported to WorkProgress are also the points
 * where the work can be stopped.
 */
#include "files/PopupFormats.h"

#include "files/PopupEncoder.h"
#include "files/PopupReader.h"
#include "model/LinesLeftOut.h"
#include "model/Utf8.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace {

// Art holds no placeholders: every space of it stays a no-break space, so that no client takes
// its '$' and '%' for one.
std::string EncodedLine(std::string_view line, TextEncoding encoding, DocumentKind kind) {
    // Must fit the encoding of the line: a lone A0 byte would be broken text in UTF-8, where the
    // character takes two bytes.
    const std::string_view noBreakSpace =
        encoding == TextEncoding::Utf8 ? utf8::NoBreakSpace : std::string_view("\xA0");
    // The text between two spaces goes in as one piece.
    std::string spaced;
    spaced.reserve(line.size());
    std::size_t from = 0;
    // "a b" becomes "a", the no-break space and "b"; of two spaces in a row each is replaced, with
    // an empty piece between them.
    for (std::size_t at = line.find(' '); at != std::string_view::npos; at = line.find(' ', from)) {
        spaced.append(line, from, at - from);
        spaced += noBreakSpace;
        from = at + 1;
    }
    // After a space at the very end, from equals the length and nothing more is added.
    spaced.append(line, from);
    if (kind == DocumentKind::Art)
        return spaced;
    // Runs last because it looks for the no-break spaces put in above, and turns back those that
    // touch a placeholder.
    return EncodePopupLine(spaced, noBreakSpace);
}

[[noreturn]] void RaiseCannot(const char* what, const std::string& path) {
    throw std::runtime_error(std::string(what) + " " + path);
}

// Reads the file through `read`, telling the user which step failed and for which file.
template <typename Read> void ReadNamedFile(const std::string& path, Read read) {
    // Only these two failures are reworded with the path; any other exception passes through
    // unchanged.
    try {
        read();
    } catch (const EOpenError&) {
        RaiseCannot("Cannot open file", path);
    } catch (const io::EInOutError&) {
        RaiseCannot("Cannot read file", path);
    }
}

} // namespace

// The lines "a" and "b" become "/say a | /say b" for Mcl, "a | b" for Pcl, and for Mcp "/say a"
// and "/say b", each closed by CR LF. The separator goes before every line but the first, so Mcl
// and Pcl end without one.
std::string ConvertedBytes(ConvertedFormat format, const PopupLineArray& exportLines,
                           TextEncoding encoding, WorkProgress* progress) {
    std::string bytes;
    const int last = LastPopupLine(exportLines);
    for (int i = 0; i <= last; ++i) {
        StepOf(progress, i, last + 1);
        if (i > 0 && format != ConvertedFormat::Mcp)
            bytes += " | ";
        if (format != ConvertedFormat::Pcl)
            bytes += "/say ";
        const std::string_view line = exportLines[static_cast<std::size_t>(i)];
        if (line.empty() && exportLines.kind == DocumentKind::Art)
            bytes += EmptyPlayLine;
        else
            bytes += EncodedLine(line, encoding, exportLines.kind);
        if (format == ConvertedFormat::Mcp)
            bytes += "\r\n";
    }
    return bytes;
}

void WriteConvertedFile(const std::string& path, ConvertedFormat format,
                        const PopupLineArray& exportLines, TextEncoding encoding,
                        WorkProgress* progress) {
    // Everything is built in memory first, so a stop or an error during the conversion leaves an
    // existing file as it was.
    const std::string bytes = ConvertedBytes(format, exportLines, encoding, progress);
    // The last chance to stop before the file is touched.
    StepOf(progress, 1, 1);
    WriteFileAtomically(path, bytes, progress);
}

// Measures each line as it would be encoded, without "/say " and the line break. With room for 400
// bytes, a line of 400 passes and one of 401 is listed, numbered from 1. In UTF-8 a no-break space
// counts as two bytes, so a line can be too long although its characters would fit. The room must
// not be negative: converted to an unsigned size it would be huge and no line would be listed.
std::vector<LongPlayLine> LongPlayLines(const PopupLineArray& exportLines, TextEncoding encoding,
                                        int room) {
    std::vector<LongPlayLine> lines;
    const int last = LastPopupLine(exportLines);
    for (int i = 0; i <= last; ++i) {
        const std::size_t bytes =
            EncodedLine(exportLines[static_cast<std::size_t>(i)], encoding, exportLines.kind)
                .size();
        if (bytes > static_cast<std::size_t>(room))
            lines.push_back({i + 1, bytes});
    }
    return lines;
}

std::string LongPlayLineText(const LongPlayLine& line, int room) {
    return "line " + std::to_string(line.line) + " is " + std::to_string(line.bytes) +
           " bytes, more than the " + std::to_string(room) + " that one IRC message carries";
}

// No long lines give an empty text, so the result can be tested for whether there is anything to
// tell. A single line changes both the verb and the "line" before the number.
std::string LongPlayLinesSummary(const std::vector<LongPlayLine>& lines, int room) {
    if (lines.empty())
        return {};
    std::vector<int> numbered;
    for (const LongPlayLine& line : lines)
        numbered.push_back(line.line);
    const std::string numbers = LineNumbersText(numbered);
    const bool one = lines.size() == 1;
    return std::to_string(lines.size()) + (one ? " /play line is" : " /play lines are") +
           " longer than one IRC message carries (" + std::to_string(room) +
           " bytes): " + (one ? "line " : "lines ") + numbers + ".";
}

// The same splitter as for a file, fed the whole text as one chunk; Finish has to come after the
// last Feed.
int SplitPopupPieces(std::string_view bytes, PopupArrays& arrays) {
    PieceSplitter splitter(arrays);
    splitter.Feed(bytes);
    return splitter.Finish();
}

int ReadPopupFile(const std::string& path, PopupArrays& arrays, bool playLines) {
    // In chunks: a popup file of any size takes the same memory.
    PieceSplitter splitter(arrays, playLines);
    // Each chunk is at most 1 MiB, so the splitter has to carry a piece over from one chunk to the
    // next. A failed read leaves by exception before Finish is reached.
    ReadNamedFile(path, [&] {
        ReadFileInChunks(path, std::size_t{1} << 20,
                         [&](std::string_view chunk) { return splitter.Feed(chunk); });
    });
    return splitter.Finish();
}

// Cuts at " | " and at line breaks: "a | b" with a closing CR LF gives "a" and "b", and
// ExportLineCount becomes 1, the index of the last piece and not their number. Empty input still
// stores one empty piece. Returns how many pieces did not fit.
int SplitPclPieces(std::string_view bytes, PopupArrays& arrays) {
    // Byte 1A is the old DOS end-of-file mark; neither it nor what follows belongs to the text.
    if (const std::size_t end = bytes.find('\x1a'); end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    // Just one closing line break goes, so that it does not make an empty last piece; an empty
    // line before it is kept.
    if (bytes.ends_with("\r\n"))
        bytes.remove_suffix(2);
    else if (bytes.ends_with('\r') || bytes.ends_with('\n'))
        bytes.remove_suffix(1);
    int count = 0;
    int leftOut = 0;
    const auto store = [&](std::string_view piece) {
        if (count < PopupLineCapacity)
            arrays.PopupLines.Set(static_cast<std::size_t>(count++), piece);
        else
            ++leftOut;
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        std::size_t separator = 0;
        // CR LF counts as one break; taken as two it would put an empty piece between the lines.
        if (c == '\r')
            separator = i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
        else if (c == '\n')
            separator = 1;
        else if (bytes.substr(i, 3) == " | ")
            separator = 3;
        // A separator is skipped whole, so none of its characters serves the next one: "a | | b"
        // gives "a" and "| b".
        if (separator == 0) {
            ++i;
            continue;
        }
        store(bytes.substr(start, i - start));
        i += separator;
        start = i;
    }
    // What follows the last separator is a piece too, even when empty.
    store(bytes.substr(start));
    arrays.ExportLineCount = count - 1;
    return leftOut;
}

// Pcl is read whole because its end is trimmed before splitting; the other formats are split as
// they are read.
int ReadConvertedFile(const std::string& path, ConvertedFormat format, PopupArrays& arrays) {
    if (format != ConvertedFormat::Pcl)
        return ReadPopupFile(path, arrays, format == ConvertedFormat::Mcp);
    std::string bytes;
    ReadNamedFile(path, [&] { bytes = ReadWholeFile(path); });
    return SplitPclPieces(bytes, arrays);
}

// Puts the pieces into the editor, one to a line, and stores them back without their separators so
// that the arrays agree with the text. The loop includes ExportLineCount, since that is the last
// index.
void LoadPiecesIntoEditor(PopupDocument& editor, PopupArrays& arrays, bool playLines) {
    std::string text;
    for (int j = 0; j <= arrays.ExportLineCount; ++j) {
        const auto index = static_cast<std::size_t>(j);
        std::string piece(arrays.PopupLines[index]);
        // The two tests follow each other on purpose or not at all: "x | | " loses " | " and then
        // " |", which leaves "x".
        if (piece.ends_with(" | "))
            piece.resize(piece.size() - 3);
        if (piece.ends_with(" |"))
            piece.resize(piece.size() - 2);
        text += piece;
        text += "\r\n";
        arrays.PopupLines.Set(index, piece);
    }
    if (!playLines)
        text += "\r\n";
    editor.SetText(text);
}

// Plain ASCII is the same bytes in both encodings, so the caller decides; otherwise the bytes
// themselves do.
TextEncoding EncodingOf(std::string_view bytes, TextEncoding forPlainText) {
    const utf8::Census census = utf8::CountSequences(bytes);
    if (census.PlainAscii())
        return forPlainText;
    return census.LooksLikeUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

// The lines are joined with CR LF, none after the last, and only then given the document's own
// breaks. A writer passed in replaces the atomic write and gets no progress. Only a failure to
// create the file is reworded, with its reason.
void RawSave(const std::string& path, const PopupDocument& editor, const LineBreaks& breaks,
             bool byteOrderMark, const FileWriter& write, WorkProgress* progress) {
    try {
        std::string text;
        const int lines = editor.LineCount();
        for (int i = 0; i < lines; ++i) {
            StepOf(progress, i, lines);
            if (i > 0)
                text += "\r\n";
            text += editor.GetLine(i);
        }
        std::string bytes = breaks.Apply(text);
        text = {};
        // Added after the breaks are applied, so that the mark stands first and the line-break
        // step sees only text.
        if (byteOrderMark)
            bytes.insert(0, utf8::ByteOrderMark);
        // The last chance to stop before the file is touched.
        StepOf(progress, lines, lines);
        if (write)
            write(path, bytes);
        else
            WriteFileAtomically(path, bytes, progress);
    } catch (const ECreateError& error) {
        throw std::runtime_error("Cannot create file " + path + ": " +
                                 io::CreateFailureReason(error.systemError()));
    }
}

namespace {

// UTF-16 text after its byte-order mark, as UTF-8; a last odd byte is dropped.
std::string Utf16AsUtf8(std::string_view bytes, bool bigEndian) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Without the unsigned step a byte such as E9 could be negative, and its sign bits would
        // spoil the other half of the unit.
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // The bytes 41 00 in little-endian order, or 00 41 in big-endian, both give 0041, the
        // letter A.
        units[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return textcodec::FromQString(
        QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())), TextEncoding::Utf8);
}

} // namespace

RawFile ReadRawFile(const std::string& path, TextEncoding forPlainText, WorkProgress* progress,
                    DocumentKind kind) {
    constexpr int Passes = 4;
    RawFile file;
    std::string& bytes = file.text;
    ReadNamedFile(path, [&] { bytes = ReadWholeFile(path); });
    StepOf(progress, 1, Passes);
    // Holds for both kinds of byte-order mark below, as UTF-16 is turned into UTF-8; only a file
    // without a mark is judged by its bytes.
    file.encoding = TextEncoding::Utf8;
    if (bytes.starts_with(utf8::ByteOrderMark)) {
        file.form.byteOrderMark = true;
        // The mark is not part of the text; the form remembers it so that a save can write it
        // again.
        bytes.erase(0, utf8::ByteOrderMark.size());
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        file.form.fromUtf16 = true;
        bytes = Utf16AsUtf8(std::string_view(bytes).substr(2), bytes[0] == '\xFE');
    } else {
        file.encoding = EncodingOf(bytes, forPlainText);
    }
    StepOf(progress, 2, Passes);
    // Has to be read before the next step, which evens out the breaks and so loses what the file
    // used.
    file.form.breaks = LineBreaks::Of(bytes, kind);
    StepOf(progress, 3, Passes);
    bytes = NormalizeLineBreaks(bytes, kind);
    StepOf(progress, Passes, Passes);
    return file;
}

// Kept apart from the reading, so that a read that fails or is stopped leaves the editor as it
// was.
void PutRawFile(const RawFile& file, PopupDocument& editor) {
    editor.SetText(file.text);
    editor.SetEncoding(file.encoding);
}

// Reads without progress, so it cannot be stopped on the way. The form returned holds what RawSave
// needs to write the file in the same manner: its breaks and its byte-order mark.
RawFileForm RawLoad(const std::string& path, PopupDocument& editor, TextEncoding forPlainText,
                    DocumentKind kind) {
    const RawFile file = ReadRawFile(path, forPlainText, nullptr, kind);
    PutRawFile(file, editor);
    return file.form;
}
