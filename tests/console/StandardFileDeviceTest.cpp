// The text device behind the standard files, with a host that only records, and no window.
#include "console/StandardFileDevice.h"
#include "tests/support/Raised.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Takes what the files write and answers every read with one line.
struct RecordingHost final : TextDeviceHost {
    StandardFileDevice device{*this};
    TConsoleOptions options;
    std::string written;
    int routed = 0;

    void DeviceOutput(const char* buffer, std::uint32_t count) override {
        written.append(buffer, count);
    }
    int DeviceInputLine(char* buffer, int) override {
        const std::string line = "typed\r\n";
        line.copy(buffer, line.size());
        return static_cast<int>(line.size());
    }
    // As a console sets its options.
    void SetOptions(TConsoleOptions wanted) {
        device.SwitchStandardFiles(options, wanted);
        options = wanted;
    }
    void RouteStandardFile(TextRec& file) override {
        ++routed;
        device.Attach(file);
    }
};

} // namespace

TEST(StandardFileDevice, FilesCarryTextBothWaysAndBelongToOneHost) {
    RecordingHost first;
    first.SetOptions({coStdOutput});
    EXPECT_EQ(first.routed, 1);
    textfile::WriteLine(textfile::Output(), "out");
    EXPECT_EQ(first.written, "out\r\n");

    // Standard input is taken before standard output is refused, and stays taken and recorded.
    RecordingHost second;
    EXPECT_EQ(ErrorText<std::runtime_error>([&] {
                  second.SetOptions({coStdInput, coStdOutput});
              }),
              "TConsole.SetOptions: Standard Output is already open");
    EXPECT_EQ(second.options, TConsoleOptions{coStdInput});
    EXPECT_EQ(textfile::ReadLine(textfile::Input()), "typed");

    EXPECT_EQ(ErrorText<std::runtime_error>([&] {
                  first.SetOptions({coStdInput, coStdOutput});
              }),
              "TConsole.SetOptions: Standard Input is already open");

    // Switching off closes; closing output hands on what waits in its buffer.
    textfile::Write(textfile::Output(), "tail");
    first.SetOptions({});
    EXPECT_EQ(first.written, "out\r\ntail");
    EXPECT_FALSE(textfile::Output().IsOpen());
    second.SetOptions({});
    EXPECT_FALSE(textfile::Input().IsOpen());
}
