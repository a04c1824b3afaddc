#include "cli/Converter.h"

#include "ansi/AnsiFiles.h"
#include "cells/Tidy.h"
#include "cli/BatchNames.h"
#include "cli/OpenedFile.h"
#include "export/ExportPreview.h"
#include "files/FileNames.h"
#include "files/PopupFormats.h"
#include "model/LineListDocument.h"
#include "model/LinesLeftOut.h"
#include "model/Utf8.h"
#include "picture/CellShape.h"
#include "picture/PictureArt.h"
#include "picture/PictureFile.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "settings/SettingsFile.h"
#include "tools/IrcLineRoom.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

enum class OutputFormat { Raw, Mcl, Pcl, Mcp, Png, Html, Ans };

std::string LastExtension(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

std::optional<OutputFormat> FormatOf(const std::string& extension) {
    static const std::pair<const char*, OutputFormat> known[] = {
        {".col", OutputFormat::Raw},   {".txt", OutputFormat::Raw},  {".mcl", OutputFormat::Mcl},
        {".pcl", OutputFormat::Pcl},   {".mcp", OutputFormat::Mcp},  {".png", OutputFormat::Png},
        {".html", OutputFormat::Html}, {".htm", OutputFormat::Html}, {".ans", OutputFormat::Ans},
    };
    for (const auto& [name, format] : known) {
        if (extension == name)
            return format;
    }
    return std::nullopt;
}

// What a path names when it is not a regular file that may be read, or nothing.
std::optional<std::string> NotAReadableFile(const struct stat& info) {
    if (S_ISDIR(info.st_mode))
        return "is a folder, not a file";
    if (S_ISFIFO(info.st_mode))
        return "is a pipe, not a file; only regular files are read";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return "is a device, not a file; only regular files are read";
    if (!S_ISREG(info.st_mode))
        return "is not a regular file; only regular files are read";
    if (static_cast<std::uint64_t>(info.st_size) > LargestFileRead)
        return "is larger than " + std::to_string(LargestFileRead >> 20) +
               " MiB, the most that is read";
    return std::nullopt;
}

// Why a file cannot be read, in the system's words where it has some.
std::string WhyUnreadable(const std::string& path, const std::exception& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    return NotAReadableFile(info).value_or(error.what());
}

// A file by its device and node, so that links and other spellings of a path are one file; a
// path that names no file yet, as an output waiting for its name does, by its absolute form with
// the links of its folders followed.
struct FileKey {
    dev_t device = 0;
    ino_t node = 0;
    std::string path;
    auto operator<=>(const FileKey&) const = default;
};

FileKey KeyOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return {info.st_dev, info.st_ino, {}};
    std::error_code error;
    return {0, 0, fs::weakly_canonical(fs::absolute(fs::path(path), error), error).string()};
}

class Conversion {
public:
    Conversion(const ConvertOptions& options, std::FILE* err)
        : options_(options)
        , err_(err) {
        ReadSettings(identity_,
                     options.identityPath.empty() ? SettingsFileName : options.identityPath);
        ApplyStartupDefaults(identity_);
        for (const std::string& input : options.inputs)
            inputs_.insert(KeyOf(input));
    }

    enum class Result { Converted, LinesLeftOut, Failed, Skipped };

    // A progress line stands on the terminal; a message clears it first.
    bool progressShown = false;

    // A batch makes the output's folder when it is missing.
    Result Convert(const std::string& input, const std::string& output, OutputFormat format,
                   bool makeFolder) {
        const FileKey target = KeyOf(output);
        if (inputs_.contains(target))
            return Fail(output, "is one of the inputs; it is never replaced");
        if (written_.contains(target))
            return Fail(output, "was already written from another input in this run");
        struct stat existing {};
        if (::lstat(output.c_str(), &existing) == 0 && !options_.force) {
            Message(output, "exists; not replaced without --force");
            return Result::Skipped;
        }
        linesLeftOut_ = false;
        staged_ = false;
        LineListDocument document;
        RawFileForm form;
        picture_ = IsPictureName(input);
        if (picture_) {
            if (const std::string problem = ReadPicture(input, document); !problem.empty())
                return Fail(input, problem);
        } else {
            try {
                form = Read(input, document, format);
            } catch (const std::exception& error) {
                return Fail(input, WhyUnreadable(input, error));
            }
        }
        if (options_.tidy)
            TidyLines(document, 0, document.LineCount() - 1, options_.render.rules, Room());
        try {
            if (makeFolder)
                MakeFolderOf(output);
            Write(input, output, format, document, form);
        } catch (const std::exception& error) {
            return Fail(output, error.what());
        }
        written_.insert(KeyOf(output));
        const Result result = linesLeftOut_ ? Result::LinesLeftOut : Result::Converted;
        if (staged_)
            waiting_.push_back({output, result});
        return result;
    }

    // Outputs wait in their temporary files until this many, or this many bytes, so that a
    // batch is flushed to the disk once and a stopped one leaves few temporary files behind.
    bool ShouldCommit() const {
        return batch_.Count() >= 1000 || batch_.Bytes() >= (std::uint64_t{256} << 20);
    }

    // The waiting outputs take their names; returns what each that failed had counted as.
    std::vector<Result> Commit() {
        std::vector<Result> failed;
        std::size_t next = 0;
        for (const AtomicBatch::Failure& failure : batch_.Commit()) {
            while (waiting_[next].first != failure.path)
                ++next;
            failed.push_back(waiting_[next++].second);
            try {
                std::rethrow_exception(failure.error);
            } catch (const std::exception& error) {
                Message(failure.path, error.what());
            }
        }
        waiting_.clear();
        return failed;
    }

private:
    // A picture made into art, which its lines hold; why not, in words.
    std::string ReadPicture(const std::string& input, LineListDocument& document) {
        struct stat info {};
        if (::stat(input.c_str(), &info) != 0)
            return std::strerror(errno);
        if (const std::optional<std::string> why = NotAReadableFile(info))
            return *why;
        // Four pixels of the picture to each pixel of the art, the most a cell has across
        // being two, are plenty to average: a large JPEG is decoded an eighth of its size.
        const ReadPictureResult read =
            ::ReadPicture(QString::fromStdString(input), LargestDecodedSide,
                          std::max(options_.picture.columns * 8, 256));
        if (!read.problem.empty())
            return read.problem;
        PictureOptions options = options_.picture;
        options.encoding = options_.encoding.value_or(TextEncoding::Utf8);
        options.room = Room();
        options.fitToRoom = options_.fit;
        if (!cellAspect_)
            cellAspect_ = ConsoleFontCellAspect();
        options.cellAspect = *cellAspect_;
        const PictureArt art = ArtOfPicture(read.image, options);
        if (!art.problem.empty())
            return art.problem;
        document.SetText(art.Text());
        document.SetEncoding(options.encoding);
        document.SetKind(DocumentKind::Art);
        return {};
    }

    // The bytes are read in the encoding asked for, or in the one they call for.
    RawFileForm Read(const std::string& input, LineListDocument& document, OutputFormat format) {
        sauce_.reset();
        if (IsAnsiArtName(input)) {
            ReadAnsiArt(input, document);
            return {};
        }
        const RawFileForm form = ReadAsOpenWould(input, document);
        // UTF-16 names its own encoding, and its text is UTF-8 by now.
        if (form.fromUtf16)
            Message(input, std::string("is UTF-16 text: it is converted to UTF-8") +
                               (options_.encoding == TextEncoding::Windows1252
                                    ? ", and --encoding windows-1252 does not apply to it"
                                    : ""));
        else if (options_.encoding)
            document.SetEncoding(*options_.encoding);
        document.SetKind(options_.kind);
        if (document.Encoding() == TextEncoding::Utf8)
            ReportBytesNotUtf8(input, document, format);
        return form;
    }

    // ANSI art becomes UTF-8 art here, whatever --encoding and --kind say of other inputs.
    void ReadAnsiArt(const std::string& input, LineListDocument& document) {
        AnsiImportOptions ansi;
        ansi.rules = options_.render.rules;
        if (options_.fit)
            ansi.fitRoom = Room();
        const AnsiArt art = ReadAnsiArtFile(input, ansi);
        PutAnsiArt(art, document);
        sauce_ = art.sauce;
        if (art.firstRowCut >= 0) {
            linesLeftOut_ = true;
            Message(input, "holds more than " + Grouped(static_cast<long long>(MostAnsiCells)) +
                               " cells: the rows from " + std::to_string(art.firstRowCut + 1) +
                               " on are incomplete");
        }
        if (!art.linesCut.empty()) {
            linesLeftOut_ = true;
            // A message here goes on after the file's name, in lower case and without a stop.
            std::string cut = LinesCutText(art.linesCut);
            cut[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cut[0])));
            cut.pop_back();
            Message(input, cut);
        }
    }

    void ReportBytesNotUtf8(const std::string& input, const LineListDocument& document,
                            OutputFormat format) {
        int first = -1;
        int count = 0;
        for (int i = 0; i < document.LineCount(); ++i) {
            if (!utf8::IsValid(document.GetLine(i))) {
                first = first < 0 ? i : first;
                ++count;
            }
        }
        if (count == 0)
            return;
        const bool textKept = format == OutputFormat::Raw || format == OutputFormat::Mcl ||
                              format == OutputFormat::Pcl || format == OutputFormat::Mcp;
        Message(input, "line " + std::to_string(first + 1) + " holds bytes that are not UTF-8" +
                           (count > 1 ? " (" + Grouped(count) + " lines in all)" : "") +
                           (textKept ? "; they are kept as they are" : "; they show as U+FFFD"));
    }

    RawFileForm ReadAsOpenWould(const std::string& input, LineListDocument& document) {
        const OpenedFile opened = ReadLikeOpen(input, document, options_.kind);
        if (opened.popupLinesLeftOut > 0) {
            linesLeftOut_ = true;
            Message(input, "holds more popup lines than fit: the first " +
                               std::to_string(PopupLineCapacity) + " were read, and " +
                               Grouped(opened.popupLinesLeftOut) + " more were left out");
        }
        return opened.form;
    }

    void Write(const std::string& input, const std::string& output, OutputFormat format,
               const LineListDocument& document, const RawFileForm& form) {
        if (format == OutputFormat::Raw) {
            // The bytes as they are, the mark included, however they were read.
            RawSave(output, document, form.breaks, form.byteOrderMark,
                    [this](const std::string& path, std::string_view bytes) { Put(path, bytes); });
            return;
        }
        // The one-line popups hold a popup whatever the kind; the art alone is every line.
        const bool popupFile = format == OutputFormat::Mcl || format == OutputFormat::Pcl;
        const bool everyLine = (!popupFile && document.Kind() == DocumentKind::Art) ||
                               (options_.render.bare && !popupFile && format != OutputFormat::Mcp);
        if (const LinesLeftOut leftOut = LinesAfterPopup(document);
            !everyLine && leftOut.count > 0) {
            linesLeftOut_ = true;
            Message(input, LinesText(leftOut.count) + " left out: " + WhyLeftOut(leftOut) +
                               (popupFile ? "" : "; --kind art keeps every line"));
        }
        switch (format) {
        case OutputFormat::Mcl:
        case OutputFormat::Pcl:
        case OutputFormat::Mcp: {
            const ConvertedFormat converted = format == OutputFormat::Mcl   ? ConvertedFormat::Mcl
                                              : format == OutputFormat::Pcl ? ConvertedFormat::Pcl
                                                                            : ConvertedFormat::Mcp;
            PopupArrays arrays;
            SnapshotEditorLines(document, arrays,
                                popupFile ? DocumentKind::Popup : document.Kind());
            Put(output, ConvertedBytes(converted, arrays.ExportLines, document.Encoding()));
            if (converted == ConvertedFormat::Mcp) {
                for (const LongPlayLine& line :
                     LongPlayLines(arrays.ExportLines, document.Encoding(), Room()))
                    Message(output, LongPlayLineText(line, Room()));
            }
            return;
        }
        default:
            break;
        }
        if (format == OutputFormat::Ans && options_.cp437) {
            Put(output, AnsiArtBytesOf(document, options_.render.rules, sauce_));
            return;
        }
        if (!renderer_)
            renderer_ = std::make_unique<PreviewRenderer>();
        ExportChoice choice;
        choice.format = format == OutputFormat::Html  ? ExportChoice::Format::Html
                        : format == OutputFormat::Ans ? ExportChoice::Format::Ansi
                                                      : ExportChoice::Format::Png;
        choice.scale = options_.scale;
        // A picture's art has its own width: no nick before it, nothing wrapped.
        choice.bare = options_.render.bare || picture_;
        const ExportedPreview exported =
            ExportPreview(*renderer_, document, identity_, choice, options_.render,
                          QFileInfo(QString::fromStdString(input)).fileName().toStdString());
        Put(output, exported.bytes);
        if (!exported.leftOut.empty()) {
            linesLeftOut_ = true;
            Message(output, "not the whole preview: " + exported.leftOut);
        }
    }

    void Put(const std::string& output, std::string_view bytes) {
        staged_ = batch_.Add(output, bytes);
    }

    // How many bytes of a line reach the channel, for the identity in use.
    int Room() const { return IrcLineRoom(identity_.BareNick(), identity_.Channel); }

    static void MakeFolderOf(const std::string& output) {
        std::error_code error;
        fs::create_directories(fs::path(output).parent_path(), error);
        if (error)
            throw std::runtime_error(error.message());
    }

    Result Fail(const std::string& file, const std::string& reason) {
        Message(file, reason);
        return Result::Failed;
    }

    void Message(const std::string& file, const std::string& text) {
        std::fprintf(err_, "%stintrow: %s: %s\n", progressShown ? "\r\x1b[K" : "", file.c_str(),
                     text.c_str());
        progressShown = false;
    }

    const ConvertOptions& options_;
    std::FILE* err_;
    Identity identity_;
    std::unique_ptr<PreviewRenderer> renderer_;
    std::set<FileKey> inputs_;
    std::set<FileKey> written_;
    // The record of the ANSI art being converted, kept for an .ans output.
    std::optional<SauceRecord> sauce_;
    // The file being converted lost lines on the way.
    bool linesLeftOut_ = false;
    // It is a picture, made into art.
    bool picture_ = false;
    // Measured when the first picture is made into art, which has an application object.
    std::optional<double> cellAspect_;
    // Its output waits in the batch for its name.
    bool staged_ = false;
    AtomicBatch batch_;
    // The outputs in the batch, in its order, and what each counts as once it has its name.
    std::vector<std::pair<std::string, Result>> waiting_;
};

// A picture is drawn with fonts, and a picture made into art takes the proportions of the
// font's cells: both take an application object, here on the offscreen platform; a page and
// terminal text take none.
std::unique_ptr<QGuiApplication> ApplicationForPictures(OutputFormat format,
                                                        const std::vector<std::string>& inputs) {
    const bool pictureIn = std::any_of(inputs.begin(), inputs.end(), IsPictureName);
    if ((format != OutputFormat::Png && !pictureIn) || QCoreApplication::instance() != nullptr)
        return nullptr;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tintrow";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

void UsageMessage(std::FILE* err, const std::string& text) {
    std::fprintf(err, "tintrow: %s\nTry 'tintrow --help' for more.\n", text.c_str());
}

} // namespace

int RunConvert(const ConvertOptions& options, std::FILE* out, std::FILE* err, bool progress) {
    std::error_code error;
    const bool batch = options.inputs.size() > 1 || fs::is_directory(options.output, error) ||
                       options.output.ends_with('/');
    if (!batch && !options.toExtension.empty()) {
        UsageMessage(err, "--to EXT is for a folder as the output, and " + options.output +
                              " is not one (end a new folder's name with /)");
        return ExitUsage;
    }
    const std::string extension = batch ? options.toExtension : LastExtension(options.output);
    const auto format = FormatOf(extension);
    if (batch && extension.empty()) {
        UsageMessage(err, options.output + " is a folder: --to EXT tells the outputs' format");
        return ExitUsage;
    }
    if (!format) {
        UsageMessage(err, extension.empty()
                              ? options.output + ": the output's extension tells its format"
                              : "no format writes \"" + extension + "\" files");
        return ExitUsage;
    }
    if (options.tidy && *format != OutputFormat::Raw && *format != OutputFormat::Mcl &&
        *format != OutputFormat::Pcl && *format != OutputFormat::Mcp) {
        UsageMessage(err,
                     "--tidy rewrites codes: it writes .col, .txt, .mcl, .pcl and .mcp, not \"" +
                         extension + "\"");
        return ExitUsage;
    }
    if (!options.identityPath.empty()) {
        struct stat info {};
        const int found = ::stat(options.identityPath.c_str(), &info);
        const std::optional<std::string> why =
            found != 0 ? std::strerror(errno) : NotAReadableFile(info);
        if (why) {
            UsageMessage(err, options.identityPath + ": " + *why);
            return ExitUsage;
        }
    }
    if (batch && !fs::create_directories(options.output, error) && error) {
        std::fprintf(err, "tintrow: %s: the folder cannot be made: %s\n", options.output.c_str(),
                     error.message().c_str());
        return ExitNotAllWhole;
    }
    const std::vector<std::string> outputs =
        batch ? BatchOutputNames(options.inputs, options.output, extension)
              : std::vector<std::string>{options.output};

    const std::unique_ptr<QGuiApplication> application =
        ApplicationForPictures(*format, options.inputs);
    Conversion conversion(options, err);
    std::size_t converted = 0, leftOut = 0, failed = 0, skipped = 0;
    const auto countOf = [&](Conversion::Result result) -> std::size_t& {
        switch (result) {
        case Conversion::Result::Converted:
            return converted;
        case Conversion::Result::LinesLeftOut:
            return leftOut;
        case Conversion::Result::Failed:
            return failed;
        case Conversion::Result::Skipped:
            break;
        }
        return skipped;
    };
    // An output that does not reach its name after all counts as failed.
    const auto commit = [&] {
        for (const Conversion::Result result : conversion.Commit()) {
            --countOf(result);
            ++failed;
        }
    };
    const std::size_t total = options.inputs.size();
    for (std::size_t i = 0; i < total; ++i) {
        const std::string& input = options.inputs[i];
        if (progress && batch) {
            std::fprintf(err, "\r\x1b[Kconverting %zu of %zu: %s", i + 1, total, input.c_str());
            std::fflush(err);
            conversion.progressShown = true;
        }
        ++countOf(conversion.Convert(input, outputs[i], *format, batch));
        if (conversion.ShouldCommit())
            commit();
    }
    commit();
    if (conversion.progressShown)
        std::fputs("\r\x1b[K", err);
    if (batch)
        std::fprintf(out,
                     "%zu of %zu converted, %zu with lines left out, %zu failed, %zu skipped\n",
                     converted, total, leftOut, failed, skipped);
    return converted == total ? ExitConverted : ExitNotAllWhole;
}
