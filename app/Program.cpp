/*
 * Builds the program's windows and commands around one state and one document, wires them
 * together, and takes them down in reverse. The main window comes first because the others are
 * given references to it, its editor or its document. File commands need the type chooser and the
 * widgets around it, so those exist before them, and the chooser's answers are routed back once
 * both are there.
 */
#include "app/Program.h"

#include "app/AboutBox.h"
#include "app/CrashRecovery.h"
#include "app/FileCommandWidgets.h"
#include "app/MainWindow.h"
#include "app/PopupEditor.h"
#include "export/ExportCommand.h"
#include "files/FileCommands.h"
#include "files/FileTypeChooser.h"
#include "settings/SetupDialog.h"
#include "tools/CharacterMap.h"

// Members are initialised in the order the class declares them, whatever the order written here,
// so moving a declaration can hand a constructor an object that does not exist yet.
Program::Program(UserMessages& messages, FilePrompt& prompt, std::string settingsPath)
    : state_(AppState::WithSettingsAt(std::move(settingsPath)))
    , form1_(std::make_unique<TForm1>(state_, document_, messages))
    , setup_(std::make_unique<TSetup>(state_.identity, messages, *form1_, *form1_->Memo1,
                                      state_.settingsPath))
    , form4_(std::make_unique<TForm4>(form1_->Document()))
    , about_(std::make_unique<TAboutBox>(*form1_))
    , filtype_(std::make_unique<Tfiltype>())
    , fileCommandWindows_(std::make_unique<FileCommandWidgets>(*filtype_, *form1_, *form1_->Memo1))
    , fileCommands_(std::make_unique<FileCommands>(form1_->Document(), state_.arrays,
                                                   state_.lineBreaks, state_.FileDialogMode,
                                                   messages, prompt, *fileCommandWindows_))
    , exportCommand_(
          std::make_unique<ExportCommand>(form1_->Document(), state_.identity, prompt, *form1_)) {
    form4_->setEnabled(false);
    filtype_->OnOk = [this, &messages](PopupFileType type) {
        RunCommand(messages, [this, type] { fileCommands_->ChooserOk(type); });
    };
    filtype_->OnCancel = [this] { fileCommands_->ChooserCancel(); };
    characterMapListening_ = document_.Listen([this](Document::Changes changes) {
        if ((changes & Document::EncodingChanged) != 0)
            form4_->EncodingChanged();
    });
    // The main window gets plain pointers; ownership stays with the members here.
    form1_->AttachWindows({setup_.get(), form4_.get(), about_.get(), filtype_.get()},
                          *fileCommands_);
    form1_->AttachExport(*exportCommand_);
    recovery_ = std::make_unique<CrashRecovery>(*form1_, document_, *fileCommands_, messages);
}

// The secondary windows go first: none of them may outlive the main window's state they use.
Program::~Program() {
    recovery_.reset();
    // The callback uses form4_, so listening ends before that window is destroyed.
    characterMapListening_ = {};
    exportCommand_.reset();
    fileCommands_.reset();
    fileCommandWindows_.reset();
    filtype_.reset();
    about_.reset();
    form4_.reset();
    setup_.reset();
    form1_.reset();
}
