#pragma once
// Pictures of the test pattern and the frame images travel and are stored
// as JPEG files.
#include <QByteArray>
#include <QImage>

#include "VelmoraTQModel/SharedBytes.h"

namespace tqctl {

// The image as JPEG at the default quality: empty for a null image; false
// when a non-null image could not be encoded.
bool EncodeJpeg(const QImage& image, QByteArray& bytes);

// The bytes read as JPEG; a null image for empty bytes or bytes that do
// not decode.
QImage DecodeJpeg(const QByteArray& bytes);

// A copy of stored bytes; empty for none.
QByteArray CopyOf(const SharedBytes& bytes);

} // namespace tqctl
