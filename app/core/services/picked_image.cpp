#include "app/core/services/picked_image.h"

#include "app/core/services/translate.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <fcntl.h>
#include <qcoro/qcorofuture.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Refusal = PickedImage::Refusal;

struct Format {
    const char* name;  // as QImageReader names it
    const char* contentType;
};
constexpr Format kFormats[] = {{"png", "image/png"}, {"jpeg", "image/jpeg"}, {"webp", "image/webp"}};

// The bytes decoded (at preview size), with the type they tell.
PickedImage::Reading decoded(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const auto accepted = std::find_if(std::begin(kFormats), std::end(kFormats),
                                       [&](const Format& f) { return format == f.name; });
    const QSize size = reader.size();
    if (accepted == std::end(kFormats) || size.isEmpty()) return Refusal::notAnImage;
    if (size.width() > PickedImage::kPreviewSide || size.height() > PickedImage::kPreviewSide)
        reader.setScaledSize(size.scaled(PickedImage::kPreviewSide, PickedImage::kPreviewSide, Qt::KeepAspectRatio));
    // Decoding the whole picture is the check: a header alone says nothing of what follows.
    auto preview = std::make_shared<const QImage>(reader.read());
    if (preview->isNull()) return Refusal::notAnImage;
    buffer.close();
    return PickedImage{std::move(bytes), QString::fromLatin1(accepted->contentType), std::move(preview)};
}

}  // namespace

QString PickedImage::refusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::unreadable: return i18n::tr("picked_image_unreadable");
    case Refusal::notAFile: return i18n::tr("picked_image_not_a_file");
    case Refusal::foreignLink: return i18n::tr("picked_image_foreign_link");
    case Refusal::tooLarge:
        return i18n::tr("picked_image_too_large", {{"max", QString::number(kMaxBytes / (1024 * 1024))}});
    case Refusal::notAnImage: break;
    }
    return i18n::tr("picked_image_not_an_image");
}

std::variant<QByteArray, PickedImage::Refusal> PickedImage::readFile(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0) return Refusal::unreadable;
    // Opened without waiting: a FIFO or a device answers at once, and fstat then tells what the
    // open file is, which a look at the name before opening could not (it may change between).
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Refusal::unreadable;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refusal::unreadable;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return Refusal::unreadable;
    if (!S_ISREG(opened.st_mode)) return Refusal::notAFile;
    if (S_ISLNK(named.st_mode) && opened.st_uid != ::geteuid()) return Refusal::foreignLink;
    if (opened.st_size > maxBytes) return Refusal::tooLarge;
    // A file that grows meanwhile is cut off here, never read whole.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) return Refusal::unreadable;
    if (bytes.size() > maxBytes) return Refusal::tooLarge;
    return bytes;
}

PickedImage::Reading PickedImage::read(const QString& path) {
    std::variant<QByteArray, Refusal> bytes = readFile(path, kMaxBytes);
    if (const auto* refusal = std::get_if<Refusal>(&bytes)) return *refusal;
    return decoded(std::move(std::get<QByteArray>(bytes)));
}

QCoro::Task<PickedImage::Reading> PickedImage::load(QString path) {
    QFuture<Reading> reading = QtConcurrent::run([path] { return read(path); });
    co_return co_await reading;
}
