#include "picture/PictureFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QtGlobal>
#include <cstdio>
#include <mutex>

namespace {

// The image decoders tell of damage they decode past (a JPEG whose data ends early comes out
// grey below the cut) only as log messages of their category. While a picture is read on a
// thread, that thread's messages of the category are kept for it; every other message goes on
// to the handler that was there before.
thread_local QString* decoderMessages = nullptr;
QtMessageHandler previousHandler = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;

bool IsDecoderCategory(const char* name) {
    return name != nullptr && qstrncmp(name, "qt.gui.imageio", 14) == 0;
}

// The decoders' warnings are off unless asked for; they are turned on so that the handler below
// hears them, and it drops those no reading asked for, as they were dropped before.
void HearDecoderWarnings(QLoggingCategory* category) {
    if (previousFilter != nullptr)
        previousFilter(category);
    if (IsDecoderCategory(category->categoryName()))
        category->setEnabled(QtWarningMsg, true);
}

void KeepDecoderMessages(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (IsDecoderCategory(context.category)) {
        if (decoderMessages != nullptr)
            decoderMessages->append(message).append(QLatin1Char('\n'));
        return;
    }
    if (previousHandler != nullptr)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

class DecoderMessages {
public:
    DecoderMessages() {
        static std::once_flag installed;
        std::call_once(installed, [] {
            previousHandler = qInstallMessageHandler(KeepDecoderMessages);
            previousFilter = QLoggingCategory::installFilter(HearDecoderWarnings);
        });
        decoderMessages = &text_;
    }
    ~DecoderMessages() { decoderMessages = nullptr; }
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    // libjpeg's words for data that ends before the picture does, in either of its wordings.
    bool CutShort() const {
        return text_.contains(QLatin1String("premature end"), Qt::CaseInsensitive);
    }

private:
    QString text_;
};

std::string Text(const QString& text) {
    return text.toStdString();
}

QString ReadableFormats() {
    QStringList names;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        names << QString::fromLatin1(format).toUpper();
    names.removeDuplicates();
    return names.join(QStringLiteral(", "));
}

ReadPictureResult Problem(const QString& text) {
    return {QImage(), Text(text)};
}

ReadPictureResult Read(QImageReader& reader, int largestSide, int widthWanted) {
    // The reader's own limit stops what ours below cannot see coming: a JPEG decoded smaller
    // still takes an eighth of its sides at least.
    reader.setAllocationLimit(static_cast<int>((LargestPicturePixels * 4) >> 20));
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        return Problem(QStringLiteral("is not a picture in a format Tintrow reads (%1)")
                           .arg(ReadableFormats()));
    }
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return Problem(QStringLiteral("is damaged: its header gives no size for the picture"));
    const long long pixels = 1LL * size.width() * size.height();
    const bool decodesSmaller = reader.supportsOption(QImageIOHandler::ScaledSize);
    if (!decodesSmaller && pixels > LargestPicturePixels) {
        return Problem(QStringLiteral("is %1 × %2 pixels: a %3 picture may have at most %4 "
                                      "million pixels")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(QString::fromLatin1(reader.format().toUpper()))
                           .arg(LargestPicturePixels >> 20));
    }
    const int longest = std::max(size.width(), size.height());
    double scale = std::min(1.0, static_cast<double>(largestSide) / longest);
    if (widthWanted > 0)
        scale = std::min(scale, static_cast<double>(widthWanted) / size.width());
    if (scale < 1) {
        reader.setScaledSize(QSize(std::max(1, qRound(size.width() * scale)),
                                   std::max(1, qRound(size.height() * scale))));
    }
    const DecoderMessages messages;
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        if (pixels > LargestPicturePixels)
            return Problem(QStringLiteral("is %1 × %2 pixels: too large to decode")
                               .arg(size.width())
                               .arg(size.height()));
        return Problem(
            QStringLiteral("is damaged or cut short: %1").arg(reader.errorString().toLower()));
    }
    if (messages.CutShort())
        return Problem(QStringLiteral("is cut short: its data ends before the picture does"));
    return {image.convertToFormat(QImage::Format_ARGB32), {}};
}

} // namespace

bool IsPictureName(const std::string& path) {
    const QByteArray suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

ReadPictureResult ReadPicture(const QString& path, int largestSide, int widthWanted) {
    const QFileInfo file(path);
    if (!file.exists())
        return Problem(QStringLiteral("does not exist"));
    if (file.isDir())
        return Problem(QStringLiteral("is a folder, not a picture"));
    if (!file.isReadable())
        return Problem(QStringLiteral("cannot be read: permission denied"));
    QImageReader reader(path);
    // The format comes from the bytes, so that a picture under another extension is read as what
    // it is, and a file that merely ends in ".png" is told apart.
    reader.setDecideFormatFromContent(true);
    return Read(reader, largestSide, widthWanted);
}

ReadPictureResult ReadPictureBytes(const QByteArray& bytes, int largestSide) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Read(reader, largestSide, 0);
}
