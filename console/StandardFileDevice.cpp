/*
 * Carries the reads and writes of the standard input and output files to a host, through function
 * hooks set in each file's record. Attach leaves a file closed with only its open hook, Open then
 * chooses the transfer hooks by direction, and those find the host again through the record's
 * userData.
 */
#include "console/StandardFileDevice.h"

#include <stdexcept>

void StandardFileDevice::Attach(TextRec& file) {
    file.handle = -1;
    file.mode = TextRec::Mode::Closed;
    file.bufPos = file.bufEnd = 0;
    file.openFunc = &StandardFileDevice::Open;
    file.inOutFunc = file.flushFunc = file.closeFunc = nullptr;
    file.userData = &host_;
    file.name.clear();
}

void StandardFileDevice::SwitchStandardFiles(TConsoleOptions& current, TConsoleOptions wanted) {
    Switch(current, wanted, coStdInput, textfile::Input(), consolemsg::StdInputOpen,
           &textfile::OpenForInput);
    Switch(current, wanted, coStdOutput, textfile::Output(), consolemsg::StdOutputOpen,
           &textfile::OpenForOutput);
}

void StandardFileDevice::Switch(TConsoleOptions& current, TConsoleOptions wanted,
                                TConsoleOption option, TextRec& file, const char* alreadyOpen,
                                void (*open)(TextRec&)) {
    const bool on = wanted.Has(option);
    if (on == current.Has(option))
        return;
    if (!on) {
        textfile::Close(file);
        return;
    }
    // The check comes before the routing, so a file already open elsewhere is neither rerouted nor
    // recorded in `current`.
    if (file.IsOpen())
        throw std::runtime_error(alreadyOpen);
    host_.RouteStandardFile(file);
    open(file);
    current = current.With(option);
}

int StandardFileDevice::Open(TextRec& file) {
    if (file.openingForInput) {
        file.inOutFunc = &StandardFileDevice::Read;
        file.flushFunc = nullptr;
    } else {
        file.mode = TextRec::Mode::Output;
        file.inOutFunc = file.flushFunc = &StandardFileDevice::Write;
    }
    file.closeFunc = &StandardFileDevice::Close;
    return 0;
}

int StandardFileDevice::Write(TextRec& file) {
    if (file.bufPos > 0) {
        const auto n = static_cast<std::uint32_t>(file.bufPos);
        // The count is taken and the buffer marked empty before the host is called, so the same
        // text is not sent twice should that call throw.
        file.bufPos = 0;
        static_cast<TextDeviceHost*>(file.userData)->DeviceOutput(file.buffer.data(), n);
    }
    return 0;
}

int StandardFileDevice::Read(TextRec& file) {
    file.bufEnd = static_cast<std::size_t>(
        static_cast<TextDeviceHost*>(file.userData)
            ->DeviceInputLine(file.buffer.data(), static_cast<int>(TextRec::BufferSize)));
    // Reading restarts at the front; a line of no characters leaves bufEnd equal to bufPos, an
    // empty buffer.
    file.bufPos = 0;
    return 0;
}

int StandardFileDevice::Close(TextRec&) {
    return 0;
}
