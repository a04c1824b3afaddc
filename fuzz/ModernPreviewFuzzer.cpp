// Arbitrary editor bytes through the preview under the Modern rules: the console keeps its
// invariants, and no code byte of the newer set ever reaches the text the scanner hands on.
#include "console/ColorConsole.h"
#include "fuzz/ConsoleInvariants.h"
#include "model/ModernCodes.h"
#include "platform/TextFile.h"
#include "preview/ModernScanner.h"
#include "preview/PopupPreview.h"
#include "tests/support/OffscreenApplication.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/StringDocument.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureOffscreenApplication();
    // Console and preview are built once and serve every input, so Show starts from whatever the
    // previous input left in them.
    static TColorConsole* console = [] {
        auto* c = new TColorConsole;
        c->SetOptions(PreviewConsoleOptions);
        c->SetRows(50);
        c->Reset();
        return c;
    }();
    static PopupPreview preview(*console, textfile::Output());
    preview.SetRules(PreviewRules::Modern);
    static const Identity identity = SampleIdentity();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    PopupLineArray lines;
    // The input's length also picks the last argument: 5 bytes pass true, 4 pass false.
    preview.Show(StringDocument(bytes), identity, lines, size % 2 == 1);
    CheckConsoleInvariants(console->Screen());

    std::size_t shown = 0;
    // The scanner is run directly on the whole input as one line, line breaks included, so its
    // text can be checked byte by byte.
    ScanModernLine(bytes, [&](std::string_view text, const ModernStyle&) {
        for (const char c : text) {
            if (moderncodes::IsCode(c))
                std::abort();
        }
        shown += text.size();
    });
    // Codes are dropped and nothing is added, so the text can never outgrow the input.
    if (shown > bytes.size())
        std::abort();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t length = ModernCodeLength(std::string_view(bytes).substr(i));
        // Tried at every offset, even inside a longer code: a byte that is no code must give
        // length 0, a code byte 1 to 14.
        if ((length == 0) == moderncodes::IsCode(bytes[i]) || length > 14)
            std::abort();
    }
    return 0;
}
