/*
 * Moves coefficient files between a user's path and a working file of the transfer's own, and
 * reads facts from a file's fixed header. The constructor settles the working path, TakeFrom fills
 * the file before a load, PutInPlace delivers it after a save, and the destructor deletes it. The
 * two probes share ReadHeader and need no working file.
 */
#include "rcvop/CoefHandOver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include "tqcommon/UserDirs.h"

namespace tqctl {

namespace {

constexpr qint64 kHeaderSize = 168;
constexpr int kSerialOffset = 69;
constexpr int kSerialSize = 16;
constexpr int kModuleFlagOffset = 85;
constexpr unsigned char kNoSerial = 0xFF;
constexpr qint64 kCopyChunk = 1 << 20;

QString HandOverFolder()
{
    return QString::fromStdString(tq::DocumentsDirectory()) + QStringLiteral("/Halvane/VelmoraTQ/Temp/");
}

// The first 168 bytes of the file; false when it has fewer.
bool ReadHeader(const QString& path, QByteArray& header)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    header = file.read(kHeaderSize);
    return header.size() == kHeaderSize;
}

} // namespace

QString CoefFileType(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

CCoefHandOverFile::CCoefHandOverFile(const QString& type)
{
    const QString folder = HandOverFolder();
    if (!QDir().mkpath(folder))
        return;
    m_path = folder + QStringLiteral("temp-") + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('.') + type;
    const QByteArray local = QFile::encodeName(m_path);
    m_local = local.toStdString();
    // Characters the local encoding cannot hold do not survive encoding and decoding, so the
    // comparison exposes them. m_path stays set in that case, which lets callers tell it from a
    // failed mkpath, where m_path is empty.
    m_bUsable = !local.isEmpty() && QFile::decodeName(local) == m_path;
}

CCoefHandOverFile::~CCoefHandOverFile()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

bool CCoefHandOverFile::TakeFrom(const QString& source) const
{
    if (m_path.isEmpty())
        return false;
    // QFile::copy does not overwrite an existing file, so an earlier copy has to go first.
    QFile::remove(m_path);
    return QFile::copy(source, m_path);
}

bool CCoefHandOverFile::PutInPlace(const QString& target) const
{
    QFile in(m_path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        // An empty chunk before the end means the read failed; cancelling keeps a partial file
        // from replacing the target.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

int32_t CoefFileKind(const QString& path)
{
    QByteArray header;
    if (!ReadHeader(path, header))
        return 255;
    return header.at(kModuleFlagOffset) != 0 ? 1 : 0;
}

QString CoefFileSerial(const QString& path)
{
    QByteArray header;
    if (!ReadHeader(path, header))
        return QString();
    const QByteArray serial = header.mid(kSerialOffset, kSerialSize);
    if (serial.count(char(kNoSerial)) == kSerialSize)
        return QString();
    // The text ends at the first zero byte: "AB12" and twelve zeros give "AB12", while a
    // 16-character serial has no terminator and is taken whole.
    const int end = serial.indexOf('\0');
    // One character a byte: the text as the card stores it.
    return QString::fromLatin1(end < 0 ? serial : serial.left(end));
}

} // namespace tqctl
