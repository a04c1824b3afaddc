#pragma once

#include "export/PreviewRenderer.h"
#include "model/DocumentKind.h"
#include "picture/PictureOptions.h"

#include <optional>
#include <string>
#include <vector>

// What "tintrow convert" was asked to do.
struct ConvertOptions {
    std::vector<std::string> inputs;
    // A file, or a folder for a batch.
    std::string output;
    // A batch's output extension with its dot, in lower case; empty without --to.
    std::string toExtension;
    RenderOptions render;
    // How the inputs' bytes are read; none: as Open reads them, UTF-8 when they look like UTF-8.
    std::optional<TextEncoding> encoding;
    // What the inputs are played as; a popup, as Open reads a file.
    DocumentKind kind = DocumentKind::Popup;
    // Where the identity comes from; empty: Tintrow.set in the working folder, as the program
    // reads it.
    std::string identityPath;
    int scale = 1;
    bool force = false;
    // Codes rewritten in their shortest form, for the outputs that carry codes.
    bool tidy = false;
    // Every line of the art made from a picture or ANSI art within one IRC message: a picture as
    // wide as that allows, ANSI art's closest colours merged first.
    bool fit = false;
    // ".ans" outputs are the art scene's code page 437 art instead of terminal text.
    bool cp437 = false;
    // How a picture among the inputs becomes art; its columns are those of --width.
    PictureOptions picture;
};

// What "tintrow play" was asked to do.
struct PlayOptions {
    std::string file;
    // "HOST[:PORT]" as given; the port is 6697, or 6667 with --plain.
    std::string server;
    std::string channel;
    std::string nick;
    bool plain = false;
    // Lines a second; none: the automatic pace.
    std::optional<double> rate;
    int burst = 1;
    std::string passwordFile;
    std::string saslAccount;
    // The SHA-256 fingerprint of a certificate that nothing vouches for, accepted for the server.
    std::string acceptCertificate;
    DocumentKind kind = DocumentKind::Popup;
    bool tidy = false;
    bool stay = false;
    // The first line to send, counted from 1, to go on after a stop.
    int from = 1;
};

struct CommandLine {
    enum class Kind { Gui, Help, Version, Convert, Play, UsageError };
    Kind kind = Kind::Gui;
    ConvertOptions convert;
    PlayOptions play;
    // For a usage error: what was wrong.
    std::string error;
};

// The arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionText();
