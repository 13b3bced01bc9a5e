#include "prcother/JpegBytes.h"

#include <QBuffer>
#include <QImageReader>

namespace tqctl {

bool EncodeJpeg(const QImage& image, QByteArray& bytes)
{
    bytes.clear();
    if (image.isNull())
        return true;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    if (image.save(&buffer, "JPG", -1))
        return true;
    bytes.clear();
    return false;
}

QImage DecodeJpeg(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPG");
    return reader.read();
}

QByteArray CopyOf(const SharedBytes& bytes)
{
    if (!bytes || bytes->empty())
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(bytes->data()), int(bytes->size()));
}

} // namespace tqctl
