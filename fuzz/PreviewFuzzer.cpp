// Arbitrary editor bytes through line preparation and rendering into the program's console,
// under either rules, in a Windows-1252 or a UTF-8 document: the console keeps its invariants,
// and under the Modern rules no code byte of the newer set ever reaches the text the scanner
// hands on.
#include "console/ColorConsole.h"
#include "fuzz/ConsoleInvariants.h"
#include "model/ModernCodes.h"
#include "preview/ModernScanner.h"
#include "preview/PopupPreview.h"
#include "tests/support/OffscreenApplication.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/StringDocument.h"

#include <cstdlib>

namespace {

void CheckModernScanner(const std::string& bytes) {
    std::size_t shown = 0;
    ScanModernLine(bytes, [&](std::string_view text, const ModernStyle&) {
        for (const char c : text) {
            if (moderncodes::IsCode(c))
                std::abort();
        }
        shown += text.size();
    });
    if (shown > bytes.size())
        std::abort();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t length = ModernCodeLength(std::string_view(bytes).substr(i));
        if ((length == 0) == moderncodes::IsCode(bytes[i]) || length > 14)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureOffscreenApplication();
    static TColorConsole* console = [] {
        auto* c = new TColorConsole;
        c->SetOptions(PreviewConsoleOptions);
        c->SetRows(50);
        c->Reset();
        return c;
    }();
    static PopupPreview preview(*console);
    static const Identity identity = SampleIdentity();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool modern = size % 8 >= 4;
    preview.SetRules(modern ? PreviewRules::Modern : PreviewRules::Classic);
    PopupLineArray lines;
    StringDocument editor(bytes);
    editor.SetEncoding(size % 4 >= 2 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
    preview.Show(editor, identity, lines, size % 2 == 1);
    CheckConsoleInvariants(console->Cells());
    if (modern)
        CheckModernScanner(bytes);
    return 0;
}
