#pragma once

#include "app/AppState.h"
#include "model/Document.h"

#include <memory>
#include <string>

class UserMessages;
class FilePrompt;
class ExportCommand;
class FileCommands;
class FileCommandWindows;
class TForm1;
class TSetup;
class TForm4;
class TAboutBox;
class Tfiltype;
class CrashRecovery;

// Every window of the program, created in start-up order and living until the end of the run.
class Program {
public:
    // The settings file is looked up in the working directory unless a path is given.
    Program(UserMessages& messages, FilePrompt& prompt, std::string settingsPath = "Tintrow.set");
    ~Program();

    TForm1& Form1() { return *form1_; }
    TSetup& Setup() { return *setup_; }
    TForm4& Form4() { return *form4_; }
    TAboutBox& AboutBox() { return *about_; }
    Tfiltype& filtype() { return *filtype_; }
    AppState& State() { return state_; }
    Document& TheDocument() { return document_; }
    ExportCommand& Export() { return *exportCommand_; }

private:
    AppState state_;
    // Before the windows, which show it, and after them, since they listen to it to the end.
    Document document_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TSetup> setup_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TAboutBox> about_;
    std::unique_ptr<Tfiltype> filtype_;
    std::unique_ptr<FileCommandWindows> fileCommandWindows_;
    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<ExportCommand> exportCommand_;
    Document::Listening characterMapListening_;
    std::unique_ptr<CrashRecovery> recovery_;
};
