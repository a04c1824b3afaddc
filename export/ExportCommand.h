#pragma once

#include "export/ExportChoice.h"
#include "export/ExportPreview.h"
#include "model/WorkProgress.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class FilePrompt;
class PopupDocument;
class QWidget;
struct Identity;

// File > Export preview: asks how and where, renders the document as the preview shows it, and
// writes the file, replacing it only once it is complete.
class ExportCommand {
public:
    ExportCommand(const PopupDocument& document, const Identity& identity, FilePrompt& prompt,
                  QWidget& parent);
    ~ExportCommand();

    // What came of an export.
    struct Outcome {
        // What the file left out at a limit, in words, or nothing.
        std::string leftOut;
        // The file, unless the user stopped the export before it was written.
        QString file;
        bool stopped = false;
    };
    // The preview's width, offered until the user picks another, whether it shows every colour
    // as black on white, its rules and the Modern rules' default colours. Errors are raised.
    Outcome Run(int cols, bool monochrome, PreviewRules rules, const DefaultColours& defaults = {});

    // The dialog in the program; tests answer it.
    std::function<std::optional<ExportChoice>(const ExportChoice& last)> AskChoice;
    // The document's file, whose name and folder the export starts from; empty while it has none.
    std::function<QString()> DocumentFile = [] { return QString(); };
    // Renders and writes, with progress and a way to stop where there is a window to show them;
    // false when the user stopped the work.
    std::function<bool(const LongWorkBody& work)> RunLong = [](const LongWorkBody& work) {
        WorkProgress progress;
        work(progress);
        return true;
    };

private:
    const PopupDocument& document_;
    const Identity& identity_;
    FilePrompt& prompt_;
    ExportChoice last_;
    std::unique_ptr<PreviewRenderer> renderer_;
};
