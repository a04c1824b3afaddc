#pragma once

#include <QString>
#include <functional>

class PictureDialog;
class TForm1;
class UserMessages;
struct Identity;

// File > Import picture...: a picture chosen and read, made into art by the choices of its
// dialog, and opened as a new art document in the Draw view. Reading and making the art show
// progress and stop at Cancel; a picture that cannot be read is named with the reason, and
// nothing is opened.
class PictureImport {
public:
    PictureImport(TForm1& window, UserMessages& messages, const Identity& identity);

    void Run();
    void Import(const QString& path);

    // The picture to import, or nothing; a file dialog unless a test answers.
    std::function<QString()> ChooseFile;
    // Shows the dialog and says whether the user chose Import; its own exec unless a test
    // answers.
    std::function<bool(PictureDialog&)> Decide;

private:
    TForm1& window_;
    UserMessages& messages_;
    int room_;
};
