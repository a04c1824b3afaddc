/*
 * Turns the program's arguments into one CommandLine value, and supplies the help and version
 * texts. ParseCommandLine looks at the first argument and hands convert and play to their own
 * parsers. These walk the rest from index 1, sort them into options and file names, and check
 * combinations after the loop, when the order of the options no longer matters. A mistake ends
 * parsing at once with a UsageError value that carries the message. File names are kept as typed
 * and are not looked up on disk here.
 */
#include "cli/CommandLine.h"

#include "export/ExportChoice.h"
#include "model/DefaultColours.h"
#include "platform/FileRead.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes of UTF-8 text can be where char is signed. Working on a copy leaves the caller's text as
// typed, for use in error messages.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Builds a fresh line instead of marking the one being filled, so the options read before the
// mistake are dropped with it.
CommandLine Usage(std::string error) {
    CommandLine line;
    line.kind = CommandLine::Kind::UsageError;
    line.error = std::move(error);
    return line;
}

// Takes "--name value" and "--name=value"; advances past what it took.
std::optional<std::string> ValueOf(const std::vector<std::string>& arguments, std::size_t& i,
                                   const std::string& name, std::string& error) {
    const std::string& argument = arguments[i];
    // For the name "--to", the argument "--to=png" is longer than 4 characters, starts with the
    // name and has "=" at position 4, so the value is "png", from position 5 on. "--to=" gives an
    // empty value and no error here, which leaves it to the caller to accept or refuse one.
    if (argument.size() > name.size() && argument.compare(0, name.size(), name) == 0 &&
        argument[name.size()] == '=')
        return argument.substr(name.size() + 1);
    // The next argument is taken whatever it begins with: that is what lets "--brightness -20"
    // work, and it also means that "--to --force" reads "--force" as the extension. Moving i on to
    // the value keeps the caller's loop from meeting it again as an option or a file.
    if (i + 1 >= arguments.size()) {
        error = name + " needs a value";
        return std::nullopt;
    }
    return arguments[++i];
}

// Digits alone, as a number that fits.
std::optional<int> Number(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars skips no spaces and takes no plus sign, but it does take a minus, hence the
    // test for one. It stops quietly at the first character that is no digit, so "12x" is refused
    // because end falls short of the text's end. A number too large for int is refused through
    // error.
    if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The "=" belongs to the prefix so that a longer word is not mistaken for the option: "--to=png"
// matches "--to", while "--tone" does not and ends up as an unknown option.
bool Names(const std::string& argument, const std::string& name) {
    return argument == name || argument.starts_with(name + "=");
}

// "16", "99" or colour numbers separated by commas.
std::optional<std::vector<int>> PaletteOf(const std::string& text) {
    std::vector<int> colours;
    // These two texts are counts and give 0..15 or 0..98. Other texts are lists, so "1" is colour
    // 1 alone, while colour 16 has to be part of a list such as "1,16".
    if (text == "16" || text == "99") {
        for (int i = 0; i < (text == "16" ? 16 : 99); ++i)
            colours.push_back(i);
        return colours;
    }
    std::size_t from = 0;
    // Running while from is at most the size, not just below it, gives an empty text, or the
    // nothing after a last comma, a turn in which Number refuses it. With "4,12" the pieces end at
    // 1 and, for want of another comma, at the size 4; from goes 0, 2, 5 and the loop ends.
    // Repeated colours are kept, in the order given.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::optional<int> index = Number(text.substr(from, comma - from));
        if (!index || *index > 98)
            return std::nullopt;
        colours.push_back(*index);
        from = comma + 1;
    }
    return colours;
}

// A picture's adjustment, -100 to 100.
std::optional<int> Adjustment(const std::string& text) {
    // The sign is taken off here because Number refuses one. "-20" is read as 20 and turned back
    // into -20, "--5" still leaves a minus for Number to refuse, and "-" leaves an empty text,
    // refused too.
    const bool negative = text.starts_with('-');
    const std::optional<int> size = Number(negative ? text.substr(1) : text);
    if (!size || *size > 100)
        return std::nullopt;
    return negative ? -*size : *size;
}

CommandLine ParseConvert(const std::vector<std::string>& arguments) {
    CommandLine line;
    line.kind = CommandLine::Kind::Convert;
    ConvertOptions& options = line.convert;
    std::vector<std::string> files;
    bool optionsEnded = false;
    // These three record that an option was typed, which its value cannot show: a width given may
    // equal the one cols already held. The checks after the loop need to tell a choice from a
    // default.
    bool widthGiven = false;
    bool defaultsGiven = false;
    bool rulesGiven = false;
    // Without --half-blocks or --quarter-blocks, a pixel a cell.
    options.picture.form = CellForm::Whole;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" an argument is a file even with a leading dash. Before it, an empty argument
        // and a lone "-" count as files as well.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            files.push_back(argument);
            continue;
        }
        std::string error;
        // Flags are compared whole and options with a value through Names, so "--force=yes"
        // matches nothing and is reported as unknown. An option given twice overwrites its earlier
        // value.
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--bare") {
            options.render.bare = true;
        } else if (argument == "--force") {
            options.force = true;
        } else if (argument == "--tidy") {
            options.tidy = true;
        } else if (argument == "--fit") {
            options.fit = true;
        } else if (argument == "--cp437") {
            options.cp437 = true;
        } else if (Names(argument, "--to")) {
            const auto value = ValueOf(arguments, i, "--to", error);
            if (!value)
                return Usage(error);
            std::string extension = Lower(*value);
            // Both "png" and ".PNG" end up as ".png". An empty value or a dot alone comes out as
            // "." and fails the length test below.
            if (!extension.starts_with('.'))
                extension.insert(0, 1, '.');
            if (extension.size() < 2)
                return Usage("--to needs an extension, such as html");
            options.toExtension = extension;
        } else if (Names(argument, "--rules")) {
            const auto value = ValueOf(arguments, i, "--rules", error);
            if (!value)
                return Usage(error);
            rulesGiven = true;
            if (*value == "classic")
                options.render.rules = PreviewRules::Classic;
            else if (*value == "modern")
                options.render.rules = PreviewRules::Modern;
            else
                return Usage("--rules takes classic or modern, not \"" + *value + "\"");
        } else if (Names(argument, "--default")) {
            const auto value = ValueOf(arguments, i, "--default", error);
            if (!value)
                return Usage(error);
            const std::optional<DefaultColours> colours = ParseDefaultColours(*value);
            if (!colours)
                return Usage("--default takes two colours FG,BG, each a number from 0 to 98 or "
                             "#RRGGBB, such as 15,1 or #c0c0c0,#000000, not \"" +
                             *value + "\"");
            options.render.defaults = *colours;
            defaultsGiven = true;
        } else if (Names(argument, "--kind")) {
            const auto value = ValueOf(arguments, i, "--kind", error);
            if (!value)
                return Usage(error);
            if (*value == "popup")
                options.kind = DocumentKind::Popup;
            else if (*value == "art")
                options.kind = DocumentKind::Art;
            else
                return Usage("--kind takes art or popup, not \"" + *value + "\"");
        } else if (Names(argument, "--encoding")) {
            const auto value = ValueOf(arguments, i, "--encoding", error);
            if (!value)
                return Usage(error);
            const std::string name = Lower(*value);
            // "auto" clears the choice instead of setting one, so it also undoes an --encoding
            // given earlier on the line.
            if (name == "auto")
                options.encoding.reset();
            else if (name == "utf-8" || name == "utf8")
                options.encoding = TextEncoding::Utf8;
            else if (name == "windows-1252" || name == "cp1252")
                options.encoding = TextEncoding::Windows1252;
            else
                return Usage("--encoding takes auto, utf-8 or windows-1252, not \"" + *value +
                             "\"");
        } else if (Names(argument, "--width")) {
            const auto value = ValueOf(arguments, i, "--width", error);
            if (!value)
                return Usage(error);
            const std::optional<int> cols = Number(*value);
            // cols is tested before it is read, as Number gives nothing for a text such as "80x".
            // Both limits are themselves accepted, and the message prints the same constants, so
            // it follows when they change.
            if (!cols || *cols < NarrowestChannel || *cols > WidestChannel)
                return Usage("--width takes a number of columns from " +
                             std::to_string(NarrowestChannel) + " to " +
                             std::to_string(WidestChannel) + ", not \"" + *value + "\"");
            options.render.cols = *cols;
            widthGiven = true;
        } else if (Names(argument, "--identity")) {
            const auto value = ValueOf(arguments, i, "--identity", error);
            if (!value)
                return Usage(error);
            if (value->empty())
                return Usage("--identity needs a file name");
            options.identityPath = *value;
        } else if (Names(argument, "--scale")) {
            const auto value = ValueOf(arguments, i, "--scale", error);
            if (!value)
                return Usage(error);
            // Compared as text, so "01" and "2.0" are refused and the choice below has two cases
            // left.
            if (*value != "1" && *value != "2")
                return Usage("--scale takes 1 or 2, not \"" + *value + "\"");
            options.scale = *value == "1" ? 1 : 2;
        } else if (argument == "--half-blocks") {
            options.picture.form = CellForm::HalfBlocks;
        } else if (argument == "--quarter-blocks") {
            options.picture.form = CellForm::QuarterBlocks;
        } else if (Names(argument, "--palette")) {
            const auto value = ValueOf(arguments, i, "--palette", error);
            if (!value)
                return Usage(error);
            // The list replaces the colours set before instead of adding to them. Whether it needs
            // the Modern rules is settled after the loop, since --rules may still follow.
            const auto colours = PaletteOf(*value);
            if (!colours)
                return Usage("--palette takes 16, 99 or colour numbers 0-98 separated by "
                             "commas, not \"" +
                             *value + "\"");
            options.picture.colours = *colours;
        } else if (Names(argument, "--dither")) {
            const auto value = ValueOf(arguments, i, "--dither", error);
            if (!value)
                return Usage(error);
            if (*value == "none")
                options.picture.dithering = Dithering::None;
            else if (*value == "ordered")
                options.picture.dithering = Dithering::Ordered;
            else if (*value == "diffusion")
                options.picture.dithering = Dithering::Diffusion;
            else
                return Usage("--dither takes none, ordered or diffusion, not \"" + *value + "\"");
        } else if (Names(argument, "--brightness") || Names(argument, "--contrast") ||
                   Names(argument, "--saturation")) {
            // The three adjustments share this branch, so the name is cut from the argument: up to
            // the "=" in "--contrast=10", and the whole of "--contrast", where find returns npos.
            // It then serves to read the value, to word the error and to choose the field.
            const std::string name = argument.substr(0, argument.find('='));
            const auto value = ValueOf(arguments, i, name, error);
            if (!value)
                return Usage(error);
            const std::optional<int> amount = Adjustment(*value);
            if (!amount)
                return Usage(name + " takes a number from -100 to 100, not \"" + *value + "\"");
            (name == "--brightness" ? options.picture.brightness
             : name == "--contrast" ? options.picture.contrast
                                    : options.picture.saturation) = *amount;
        } else {
            return Usage("unknown option " + argument);
        }
    }
    // Colours past the sixteen are named by today's rules alone.
    const bool extended = std::any_of(options.picture.colours.begin(),
                                      options.picture.colours.end(), [](int c) { return c > 15; });
    // Such a palette switches to the Modern rules by itself unless classic was asked for by name:
    // "--palette 99" passes, while "--palette 99 --rules classic" is a contradiction. Testing the
    // rules without rulesGiven would refuse the first as well whenever classic is the default.
    if (extended && rulesGiven && options.render.rules == PreviewRules::Classic)
        return Usage("--palette with colours past 15 needs the Modern rules, not --rules classic");
    if (extended)
        options.render.rules = PreviewRules::Modern;
    // Copied once the palette has had its say on the rules. Done earlier, the picture could be
    // left with Classic rules while the render options say Modern.
    options.picture.rules = options.render.rules;
    options.picture.columns = options.render.cols;
    if (widthGiven && options.render.bare)
        return Usage("--width and --bare do not go together: the art alone is never wrapped");
    // Has to come after the palette's switch to Modern: "--palette 99 --default 15,1" is accepted
    // without --rules because the rules have changed by now.
    if (defaultsGiven && options.render.rules != PreviewRules::Modern)
        return Usage("--default sets the colours of the Modern rules: add --rules modern");
    if (files.size() < 2)
        return Usage("convert needs an input and an output");
    // The last file is the output and leaves the list before the rest become inputs, so "a.txt
    // b.txt out" gives two inputs and the output "out". The count tested above guarantees that at
    // least one input remains.
    options.output = files.back();
    files.pop_back();
    options.inputs = std::move(files);
    // What is tested is --to; whether the output is a folder is not looked into here.
    if (options.inputs.size() > 1 && options.toExtension.empty())
        return Usage("several inputs need a folder as the output and --to EXT");
    return line;
}

// Walks the arguments as ParseConvert does, but tries its value options one after another through
// a local helper and ends with one file instead of a list.
CommandLine ParsePlay(const std::vector<std::string>& arguments) {
    CommandLine line;
    line.kind = CommandLine::Kind::Play;
    PlayOptions& options = line.play;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            files.push_back(argument);
            continue;
        }
        std::string error;
        // Holds i and error by reference: a match moves i on to the value, and a match with no
        // value left sets error and gives nothing. A name that does not match gives nothing too
        // but leaves error empty, which is how the end of the chain tells the two apart.
        const auto value = [&](const char* name) {
            return Names(argument, name) ? ValueOf(arguments, i, name, error) : std::nullopt;
        };
        // Assigned inside the conditions below, hence their doubled parentheses. The chain stops
        // at the first name that yields a value, so one value is taken a turn. An empty value
        // still counts as given, since the optional is tested and not its text.
        std::optional<std::string> given;
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--plain") {
            options.plain = true;
        } else if (argument == "--tidy") {
            options.tidy = true;
        } else if (argument == "--stay") {
            options.stay = true;
        } else if ((given = value("--server"))) {
            options.server = *given;
        } else if ((given = value("--channel"))) {
            options.channel = *given;
        } else if ((given = value("--nick"))) {
            options.nick = *given;
        } else if ((given = value("--password-file"))) {
            options.passwordFile = *given;
        } else if ((given = value("--sasl"))) {
            options.saslAccount = *given;
        } else if ((given = value("--accept-certificate"))) {
            options.acceptCertificate = *given;
        } else if ((given = value("--rate"))) {
            double rate = 0;
            const auto [end, failed] =
                std::from_chars(given->data(), given->data() + given->size(), rate);
            // Fractions are allowed: "0.5" is a line every two seconds. from_chars also reads
            // "nan", for which rate > 0 is false, so !(rate > 0) refuses it where rate <= 0 would
            // let it through. "inf" is stopped by the upper limit.
            if (failed != std::errc() || end != given->data() + given->size() || !(rate > 0) ||
                rate > 100)
                return Usage("--rate takes lines a second, more than 0 and at most 100, not \"" +
                             *given + "\"");
            options.rate = rate;
        } else if ((given = value("--burst"))) {
            const std::optional<int> burst = Number(*given);
            if (!burst || *burst < 1 || *burst > 100)
                return Usage("--burst takes a number of lines from 1 to 100, not \"" + *given +
                             "\"");
            options.burst = *burst;
        } else if ((given = value("--from"))) {
            // Lines count from 1. There is no upper limit but that of int, as the file has not
            // been read and its length is unknown at this point.
            const std::optional<int> from = Number(*given);
            if (!from || *from < 1)
                return Usage("--from takes a line number from 1, not \"" + *given + "\"");
            options.from = *from;
        } else if ((given = value("--kind"))) {
            if (*given == "popup")
                options.kind = DocumentKind::Popup;
            else if (*given == "art")
                options.kind = DocumentKind::Art;
            else
                return Usage("--kind takes art or popup, not \"" + *given + "\"");
        } else if (!error.empty()) {
            // Reached when an option was recognised but stood last, with no value after it: no
            // branch above took it, and without this test it would be called unknown.
            return Usage(error);
        } else {
            return Usage("unknown option " + argument);
        }
        if (!error.empty())
            return Usage(error);
    }
    if (files.size() != 1)
        return Usage("play needs one FILE");
    options.file = files.front();
    // The texts are tested, not whether the options were typed, so "--nick=" or an empty argument
    // after "--nick" is refused like a missing option.
    if (options.server.empty() || options.channel.empty() || options.nick.empty())
        return Usage("play needs --server, --channel and --nick");
    // The test is on the value, so "--burst 1" passes without --rate.
    if (options.burst > 1 && !options.rate)
        return Usage("--burst goes with --rate: the automatic pace finds its own");
    // The reverse is allowed: a password file without an account holds the server's password, as
    // the help says.
    if (!options.saslAccount.empty() && options.passwordFile.empty())
        return Usage("--sasl needs the account's password in --password-file");
    return line;
}

} // namespace

// Expects the arguments without the program's name, as the first is already the command or the
// file. Returning {} leaves CommandLine at its defaults, which is the answer both for no arguments
// and for a single file name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return {};
    const std::string& first = arguments.front();
    if (first == "--help" || first == "-h") {
        CommandLine line;
        line.kind = CommandLine::Kind::Help;
        return line;
    }
    if (first == "--version") {
        CommandLine line;
        line.kind = CommandLine::Kind::Version;
        return line;
    }
    // The command words win over files of the same name: a file called play has to be given by a
    // path such as ./play, which matches no command.
    if (first == "convert")
        return ParseConvert(arguments);
    if (first == "play")
        return ParsePlay(arguments);
    // A lone "-" passes as a file name, as it does in the two parsers. This test comes before the
    // count, so that "--foo x" is reported as an unknown option and not as too many files.
    if (first.starts_with('-') && first != "-")
        return Usage("unknown option " + first);
    if (arguments.size() > 1)
        return Usage("the window opens one file at a time");
    return {};
}

// The text is a raw string literal, so its line breaks, spaces and quotes are printed as they
// stand, and indenting it like code would show. It is split once to put in the largest file size
// in MiB, where shifting by 20 divides by 1,048,576. The defaults and ranges in it are plain words
// that do not follow the parsers, so a change to an option has to be made here as well.
std::string HelpText() {
    return R"(Usage: tintrow [FILE]
       tintrow convert INPUT OUTPUT [options]
       tintrow convert INPUT... FOLDER --to EXT [options]
       tintrow play FILE --server HOST[:PORT] --channel CHAN --nick NICK [options]
       tintrow --help | --version

Without a command Tintrow opens its window, with FILE in it when one is given.

convert reads each INPUT as Open does (".mcl", ".mcp" and ".pcl" converted,
".ans", ".asc", ".nfo" and ".diz" read as ANSI art, any other name raw) and
writes OUTPUT by its extension:
  .col .txt        the popup's text as it is
  .mcl .pcl .mcp   a one-line mIRC popup, a one-line pIRCh popup, /play -cp lines
                   (a /play line longer than one IRC message is named on stderr)
  .png             the preview as a picture, of at most 1,000,000 pixels a side
                   and 134,217,728 in all
  .html            the preview as a self-contained web page
  .ans             the preview as terminal text (UTF-8, 24-bit colour); with
                   --cp437, the lines as ANSI art in code page 437
Every character of every line is shown, within 8,388,608 character cells;
what a limit leaves out is named on stderr and counts as lines left out.
With several inputs, or a folder as OUTPUT, each INPUT goes into the folder
under its own name with the extension of --to. Inputs from several folders
keep those folders under it, from the folder they share on: a/x.txt and
b/y.txt go to FOLDER/a/x.EXT and FOLDER/b/y.EXT.
A picture (.png .jpg .gif .bmp .webp and the other formats Qt reads) becomes
art in UTF-8: --width N columns, its height in the picture's proportions.
Inputs are regular files of at most )" +
           std::to_string(LargestFileRead >> 20) + R"( MiB; pipes, devices and larger files
are refused.

Options:
  --to EXT                  the format of a batch's outputs: html, png, mcp, ...
                            OUTPUT is then a folder (for a single INPUT,
                            one that exists or a name ending in /)
  --width N                 the channel's width in columns, the nick prefix
                            included (80); longer lines wrap
  --bare                    the art alone: every line of the file, empty ones
                            included, with no nick prefix and no wrapping
  --kind popup|art          what the inputs are played as (popup): a popup ends
                            at its first empty line and holds at most 101
                            lines; art keeps every line
  --scale 1|2               the picture's scale (1)
  --identity FILE           the identity settings to use (Tintrow.set in the
                            working folder)
  --rules classic|modern    the preview's rules (classic)
  --default FG,BG           the default text and background colours of the
                            Modern rules, which lines start in and a reset
                            and colour 99 give back: each a colour number
                            0-98 or #RRGGBB (1,0: black on white; 15,1:
                            light grey on black, as most clients show it)
  --encoding auto|utf-8|windows-1252
                            how the inputs' bytes are read (auto)
  --tidy                    write the codes in their shortest form (.col .txt .mcl
                            .pcl .mcp); the text and its look stay the same
  --force                   replace outputs that exist; an input is never replaced
  --fit                     every line within one IRC message of the identity's
                            nick and channel: a picture is made as wide as
                            that allows, up to --width; in ANSI art the
                            closest colours of a line merge first, and cells
                            are cut from its end only last (named on stderr,
                            as lines left out)
  --cp437                   write .ans outputs as the art scene's ANSI art: code
                            page 437, SGR colours and a SAUCE record (an ANSI
                            art input's record kept)

Pictures:
  --half-blocks             two pixels a cell, one over the other (▀ ▄ █)
  --quarter-blocks          four pixels a cell in two colours (▖ ▚ ▜ ...)
                            (without either: a pixel a cell, its background)
  --palette 16|99|N,N,...   the colours to use (16); past 15, the Modern rules
  --dither none|ordered|diffusion
                            how shades between colours show (ordered)
  --brightness N, --contrast N, --saturation N
                            adjust the picture first, -100 to 100 (0)
  -h, --help                show this help and exit
  --version                 show the version and exit

play connects to the server (TLS on port 6697 unless --plain, which uses plain
text on 6667), signs in, joins the channel and sends each line of FILE as the
preview shows it: a popup filled in for NICK and CHAN, art as it is, an empty
line of art as bold on and off, which shows an empty row. Every line is
measured first against what one message carries for this connection; lines
too long are named and nothing is sent. Progress goes to stderr on a terminal.
  --plain                   plain text, without TLS (port 6667)
  --rate N [--burst N]      N lines a second after a burst; without --rate the
                            pace follows the server's answers to PINGs
  --password-file FILE      the server password, or with --sasl the account's,
                            from the first line of FILE
  --sasl ACCOUNT            sign in with SASL PLAIN as ACCOUNT
  --accept-certificate SHA256
                            take this certificate, which nothing vouches for,
                            for this server from now on (its fingerprint)
  --kind popup|art          what FILE is played as (popup)
  --tidy                    write codes in their shortest form before measuring
  --stay                    stay in the channel at the end (it is left)
  --from N                  begin at line N, to go on after a stop

A batch ends with a summary on standard output: how many files were converted
whole, how many with lines left out, how many failed and how many were skipped.

Exit status:
  0  every file was converted whole; every line was played
  1  a file was not converted whole: it failed, was skipped, or lines of it
     were left out (the other files are still converted); the play stopped,
     or was refused or disconnected, and names the line to go on from
  2  a usage error: nothing was converted or sent
)";
}

std::string VersionText() {
    // Beginning with a std::string makes both plus signs join text; two bare literals could not be
    // added.
    return std::string("tintrow ") + TINTROW_VERSION + "\n";
}
