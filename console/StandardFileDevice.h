#pragma once

#include "console/ConsoleTypes.h"
#include "platform/TextFile.h"

#include <cstdint>

// Whoever the text device works for: it takes what the files write, gives the lines they read,
// and routes a standard file through its device.
class TextDeviceHost {
public:
    // Text that left a file's buffer.
    virtual void DeviceOutput(const char* buffer, std::uint32_t count) = 0;
    // Reads one edited line into the buffer; the number of characters stored.
    virtual int DeviceInputLine(char* buffer, int size) = 0;
    virtual void RouteStandardFile(TextRec& file) = 0;

protected:
    ~TextDeviceHost() = default;
};

// The text device behind the standard input and output files. Its hooks carry a file's
// transfers to and from the host, and it takes the standard files and closes them again as
// the host's options switch them on and off.
class StandardFileDevice {
public:
    explicit StandardFileDevice(TextDeviceHost& host)
        : host_(host) {}

    // Prepares the file to run through this device: no handle, closed, the device's open hook.
    void Attach(TextRec& file);
    // Takes or closes each standard file whose option differs between `current` and `wanted`,
    // input first. A file taken shows in `current` at once, so that standard input stays
    // recorded when taking standard output then fails.
    void SwitchStandardFiles(TConsoleOptions& current, TConsoleOptions wanted);

private:
    void Switch(TConsoleOptions& current, TConsoleOptions wanted, TConsoleOption option,
                TextRec& file, const char* alreadyOpen, void (*open)(TextRec&));
    static int Open(TextRec& file);
    static int Write(TextRec& file);
    static int Read(TextRec& file);
    static int Close(TextRec& file);

    TextDeviceHost& host_;
};
