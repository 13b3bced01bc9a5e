/*
 * Builds raw video clips and a WAV byte by byte in memory, each header first and its samples
 * after, and writes such bytes to disk.
 */
#include "TestMedia.h"

#include <QFile>

namespace tqtest {

// The size goes only into the header text, so even a huge w x h allocates no picture.
QByteArray ClipHeaderOnly(int w, int h)
{
    return QStringLiteral("YUV4MPEG2 W%1 H%2 F30:1 Ip A1:1 C420jpeg\n").arg(w).arg(h).toLatin1();
}

QByteArray GreyClip(int w, int h, int frames, int num, int den)
{
    QByteArray out = QStringLiteral("YUV4MPEG2 W%1 H%2 F%3:%4 Ip A1:1 C420jpeg\n")
                         .arg(w)
                         .arg(h)
                         .arg(num)
                         .arg(den)
                         .toLatin1();
    const int luma = w * h;
    // Halves round up so odd sizes keep their last column and row: 3 x 3 gives 2 x 2 samples per
    // plane.
    const int chroma = ((w + 1) / 2) * ((h + 1) / 2);
    for (int i = 0; i < frames; ++i) {
        out += "FRAME\n";
        // The modulo applies before 20 is added: frame 19 has 210, frame 20 is back at 20.
        out += QByteArray(luma, static_cast<char>(20 + (10 * i) % 200));
        out += QByteArray(2 * chroma, static_cast<char>(128));
    }
    return out;
}

QByteArray SilentWav()
{
    const quint32 rate = 8000;
    const quint32 dataBytes = rate * 2;
    QByteArray out;
    // RIFF numbers are little-endian, so the low byte goes first on any host.
    auto u32 = [&out](quint32 v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&out](quint16 v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    // Counts all bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);        // PCM
    u16(1);        // mono
    u32(rate);
    u32(rate * 2); // bytes per second
    u16(2);        // block align
    u16(16);       // bits
    out += "data";
    u32(dataBytes);
    out += QByteArray(static_cast<int>(dataBytes), '\0');
    return out;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open skips the write; a short write also returns false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace tqtest
