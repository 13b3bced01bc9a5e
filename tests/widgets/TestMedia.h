#pragma once
// Small media files for the video input worker's tests, fuzz corpus and
// benchmark: uncompressed 4:2:0 clips whose every frame is one flat grey,
// a silent WAV, and cut or oversized variants.
#include <QByteArray>
#include <QString>

namespace tqtest {

// A clip of `frames` pictures of w x h at rate num/den; frame i has the
// luma 20 + 10 * i (mod 200).
QByteArray GreyClip(int w, int h, int frames, int num, int den);
// A header that claims w x h but holds no picture.
QByteArray ClipHeaderOnly(int w, int h);
// One second of 8-kHz mono silence.
QByteArray SilentWav();

bool WriteFile(const QString& path, const QByteArray& bytes);

} // namespace tqtest
