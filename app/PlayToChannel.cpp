/*
 * Keeps to one play window per main window by looking it up under its object name before making
 * one. The window must carry that name, or each call would add another.
 */
#include "app/PlayToChannel.h"

#include "app/MainWindow.h"
#include "app/PreviewPane.h"
#include "play/PlayLines.h"
#include "play/PlayWindow.h"

void PlayToChannel::Open(TForm1& form, const Identity& identity) {
    auto* window = form.findChild<PlayWindow*>(QStringLiteral("PlayWindow"));
    if (window == nullptr) {
        // The callback reads the document and rules when it is called, not now. It holds
        // references, so identity must outlive the window.
        window = new PlayWindow(
            [&form, &identity](const std::string& nick, const std::string& channel) {
                const PopupDocument& document = form.Document();
                return PlayDocument{LinesToPlay(document, document.Kind(), identity, nick, channel,
                                                form.PreviewPane1->clock),
                                    document.Encoding(), form.Rules()};
            },
            &form);
    }
    window->show();
    window->raise();
    window->activateWindow();
}
