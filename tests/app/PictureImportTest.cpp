/*
 * Runs picture files from a temporary directory through PictureImport and reads the outcome from
 * the form's document or from the recorded errors. Callbacks answer the picture dialog and the
 * question about unsaved work, so no test waits for a user.
 */
#include "app/PictureImport.h"
#include "app/FileLifeCycle.h"

#include "picture/PictureDialog.h"
#include "tests/support/FreshProgram.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QSpinBox>

namespace {

struct PictureImportTest : ::testing::Test, FreshProgram {
    // Returns the full path; the file is closed when the function ends, so the bytes are on disk
    // before an importer opens it. EXPECT is used because ASSERT cannot return from a function
    // with a result.
    QString Put(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

} // namespace

TEST_F(PictureImportTest, APictureOpensAsNewArtInTheDrawView) {
    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 127));
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("blue.png"))));
    form.Files1->AskUnsaved = [](const QString&) { return UserMessages::SaveAnswer::Discard; };
    PictureImport importer(form, messages, Identity{});
    // Returning true accepts the dialog with a width of ten columns.
    importer.Decide = [](PictureDialog& dialog) {
        dialog.Width->setValue(10);
        return true;
    };
    importer.Import(dir.filePath(QStringLiteral("blue.png")));
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(' ').toStdString();
    EXPECT_EQ(form.Document().Kind(), DocumentKind::Art);
    EXPECT_EQ(form.Document().Encoding(), TextEncoding::Utf8);
    // Navy is colour 2 of the palette: each line sets it as the background of ten blanks.
    const std::string text = form.Document().GetText();
    const std::string first = text.substr(0, text.find("\r\n"));
    // At most 15 bytes: the colour code, one or two digits of text colour, ",2" and ten blanks.
    EXPECT_TRUE(first.starts_with('\x03') && first.ends_with(",2          ") && first.size() <= 15)
        << first;
    EXPECT_TRUE(form.DrawView1->isChecked());
    EXPECT_TRUE(form.Files1->Modified());
}

TEST_F(PictureImportTest, APictureThatCannotBeReadIsNamedAndNothingOpens) {
    form.Document().SetText("kept");
    PictureImport importer(form, messages, Identity{});
    bool asked = false;
    importer.Decide = [&](PictureDialog&) { return asked = true; };
    // The name promises a PNG but the content is plain text, so the refusal has to come from
    // reading the bytes.
    importer.Import(Put("notes.png", "These are notes, not a picture."));
    // ASSERT, because the next check reads the first error.
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.errors[0].startsWith(QStringLiteral("Cannot import notes.png: it is not")))
        << messages.errors[0].toStdString();
    EXPECT_FALSE(asked);
    EXPECT_EQ(form.Document().GetText(), "kept");
}
