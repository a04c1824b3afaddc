// Arbitrary editor bytes through line preparation and rendering into the program's console, in a
// Windows-1252 or a UTF-8 document.
#include "console/ColorConsole.h"
#include "fuzz/ConsoleInvariants.h"
#include "platform/TextFile.h"
#include "preview/PopupPreview.h"
#include "tests/support/OffscreenApplication.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/StringDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureOffscreenApplication();
    static TColorConsole* console = [] {
        auto* c = new TColorConsole;
        c->SetOptions(PreviewConsoleOptions);
        c->SetRows(50);
        c->Reset();
        return c;
    }();
    static PopupPreview preview(*console, textfile::Output());
    static const Identity identity = SampleIdentity();
    PopupLineArray lines;
    StringDocument editor(std::string(reinterpret_cast<const char*>(data), size));
    editor.SetEncoding(size % 4 >= 2 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
    preview.Show(editor, identity, lines, size % 2 == 1);
    CheckConsoleInvariants(console->Screen());
    return 0;
}
