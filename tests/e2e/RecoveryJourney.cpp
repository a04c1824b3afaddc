#include "recovery/Recoveries.h"
#include "tests/e2e/Journey.h"
#include "tests/support/RecoveredText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <fstream>

namespace {

// The program started on a file of the work directory, killed and started again on its journals.
class RecoveryJourney : public Journey {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.Started()) << "Xvfb did not start";
        StartOn({File()});
    }
    QString File() const { return InWorkDir(QStringLiteral("art.txt")); }
    void Put(const std::string& bytes) const {
        std::ofstream(File().toStdString(), std::ios::binary) << bytes;
    }
    void StartOn(const QStringList& arguments, const QString& title = {}) {
        if (!QFile::exists(File()))
            Put(OnDisk);
        ASSERT_TRUE(harness.StartProgram(QStringLiteral(TINTROW_EXECUTABLE), arguments,
                                         title.isEmpty() ? Title(false) : title))
            << "the main window did not appear";
        window = harness.WaitForWindow(title.isEmpty() ? Title(false) : title);
        frame = harness.WindowGeometry(window);
        client = QRect(frame.left(), frame.bottom() + 1 - 397, 644, 397);
    }
    static QString Title(bool modified) {
        return QStringLiteral("%1art.txt - Tintrow v.1.02")
            .arg(modified ? QStringLiteral("*") : QString());
    }
    // The bar's light yellow shows in the window.
    bool BarShown() {
        const QImage shot = harness.Screenshot();
        for (int y = frame.top(); y < frame.bottom() && y < shot.height(); ++y) {
            for (int x = frame.left(); x < frame.right() && x < shot.width(); x += 4) {
                if (shot.pixelColor(x, y) == BarColour)
                    return true;
            }
        }
        return false;
    }
    QString Folder() const { return harness.StateDir() + QStringLiteral("/Tintrow"); }
    QStringList Journals() const {
        return QDir(Folder()).entryList({QStringLiteral("*.journal")}, QDir::Files);
    }

    std::string OnDisk = "line one\r\nline two";
    const QString Untitled = QStringLiteral("Tintrow v.1.02");
    const QColor BarColour = QColor(255, 255, 220);
};

// A session of typing, line breaks, and undo and redo at the top of a file of 100,000 lines or of
// one line of 10 MB, killed at a random moment: the journal gives back the file with exactly what
// had been typed up to some key (an undo takes back the words since the last line break, which
// leaves such a text too), and no key typed more than two seconds before the kill is missing.
// TINTROW_KILL_TRIALS sets how many trials (3).
TEST_F(RecoveryJourney, AKillAtAnyMomentLosesAtMostTheLastTwoSeconds) {
    std::string manyLines;
    for (int line = 0; line < 100'000; ++line)
        manyLines += (line > 0 ? "\r\nline " : "line ") + std::to_string(line);
    const std::string longLine(10u << 20, 'x');
    harness.KillProgram();
    const int trials = qEnvironmentVariableIntValue("TINTROW_KILL_TRIALS") > 0
                           ? qEnvironmentVariableIntValue("TINTROW_KILL_TRIALS")
                           : 3;
    QRandomGenerator random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    qint64 mostLost = 0;
    int killedWhileUnwritten = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        QDir(Folder()).removeRecursively();
        OnDisk = trial % 2 == 0 ? manyLines : longLine;
        Put(OnDisk);
        StartOn({File()});
        FocusEditor();
        harness.Key(QStringLiteral("ctrl+Home"));
        // Each chunk of keys with the moment xdotool had sent it.
        std::string typed;
        std::vector<std::pair<std::size_t, qint64>> sent;
        QElapsedTimer clock;
        clock.start();
        const int chunks = static_cast<int>(random.bounded(4, 40));
        for (int chunk = 0; chunk < chunks; ++chunk) {
            const QString word = QStringLiteral("w%1x").arg(chunk);
            harness.Type(word);
            typed += word.toStdString();
            if (chunk % 7 == 6) {
                harness.Key(QStringLiteral("Return"));
                typed += "\r\n";
            }
            if (chunk % 5 == 4) {
                harness.Key(QStringLiteral("ctrl+z"));
                harness.Key(QStringLiteral("ctrl+shift+z"));
            }
            sent.emplace_back(typed.size(), clock.elapsed());
        }
        QThread::msleep(random.bounded(0, 1500));
        const qint64 killedAt = clock.elapsed();
        harness.KillProgram();

        std::vector<LeftJournal> left = TakeLeftJournals(Folder());
        std::size_t recoveredKeys = 0;
        if (left.empty()) {
            // Killed before the first write: nothing may have been typed two seconds before.
            ++killedWhileUnwritten;
        } else {
            ASSERT_EQ(left.size(), 1u);
            std::string problem;
            const std::optional<Recovered> recovered =
                RebuildOn(journal::Read(left.front().file->ReadAll()), OnDisk, problem);
            ASSERT_TRUE(recovered) << problem;
            const std::string text = RecoveredText(*recovered, OnDisk);
            ASSERT_TRUE(text.ends_with(OnDisk)) << text;
            const std::string inserted = text.substr(0, text.size() - OnDisk.size());
            ASSERT_TRUE(typed.starts_with(inserted)) << "a text the document never had: " << text;
            recoveredKeys = inserted.size();
        }
        for (const auto& [keys, at] : sent) {
            if (keys > recoveredKeys) {
                mostLost = std::max(mostLost, killedAt - at);
                break;
            }
        }
    }
    std::printf("kill trials: %d, killed before the first write: %d, work lost at most: %lld ms\n",
                trials, killedWhileUnwritten, static_cast<long long>(mostLost));
    EXPECT_LE(mostLost, 2000);
}

// Type and draw, kill the program, start it again and Recover: the bar names the file, the work
// comes back unsaved, Undo shows the file as it is on disk, and once saved, the next start offers
// nothing.
TEST_F(RecoveryJourney, KilledWorkComesBackAndASavedDocumentOffersNothing) {
    FocusEditor();
    harness.Key(QStringLiteral("ctrl+End"));
    harness.Key(QStringLiteral("Return"));
    harness.Type(QStringLiteral("kept"));
    harness.Key(QStringLiteral("F7"));
    harness.Key(QStringLiteral("Right"));
    harness.Key(QStringLiteral("space"));
    ASSERT_FALSE(harness.WaitForWindow(Title(true)).isEmpty());
    ASSERT_TRUE(
        XvfbHarness::WaitFor([&] { return !Journals().isEmpty(); }, std::chrono::seconds(5)));
    // The last change, the drawn cell, is written within the delay.
    QThread::msleep(2000);
    harness.KillProgram();

    StartOn({}, Untitled);
    ASSERT_TRUE(XvfbHarness::WaitFor([&] { return BarShown(); }, std::chrono::seconds(5)));
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("recovery-bar.png"));
    FocusEditor();
    harness.Key(QStringLiteral("alt+r"));
    ASSERT_FALSE(harness.WaitForWindow(Title(true)).isEmpty()) << "Recover did not open the file";
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("recovery-recovered.png"));

    FocusEditor();
    harness.Key(QStringLiteral("ctrl+z"));
    ASSERT_FALSE(harness.WaitForWindow(Title(false)).isEmpty())
        << "Undo did not come back to the file on disk";
    harness.Key(QStringLiteral("ctrl+shift+z"));
    ASSERT_FALSE(harness.WaitForWindow(Title(true)).isEmpty());
    harness.Key(QStringLiteral("ctrl+s"));
    ASSERT_FALSE(harness.WaitForWindow(Title(false)).isEmpty()) << "Save did not finish";
    const std::string saved = WaitForFile(File());
    // The pencil's cell right of the top left corner, and the typed line.
    EXPECT_EQ(saved, "l#ne one\r\nline two\r\nkept");
    harness.Key(QStringLiteral("ctrl+q"));
    int exitCode = -1;
    ASSERT_TRUE(harness.ProgramExited(std::chrono::seconds(10), &exitCode));
    EXPECT_TRUE(Journals().isEmpty());

    StartOn({}, Untitled);
    EXPECT_TRUE(Journals().isEmpty());
    EXPECT_FALSE(BarShown());
}

} // namespace
