// The gamut dialog's colour-gamut files. Neither operation takes the
// control's lock or touches the devices or the model.
//
// An export writes beside the file and renames over it only when the whole
// document is written: a failed export leaves the old file as it was. An
// import reads a working copy of its own, in a fresh folder that goes on
// return, so two calls never share a working file.
#include "rcvop/RcvOperationControl.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "cabinetlib/LibraryFolder.h"
#include "rcvop/GamutFile.h"
#include "tqxmlarchive/FileHelpers.h"

namespace {

constexpr qint64 kMaxBytes = qint64(tqctl::kMaxGamutFileBytes);

bool TooLarge(const QFileInfo& file) { return file.size() > kMaxBytes; }

bool ImportGamutFile(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after, tqctl::EGamutRead read)
{
    const QFileInfo source(path);
    if (path.isEmpty() || !source.isFile() || TooLarge(source))
        return false;
    const QString folder = tqctl::CabinetLibraryFolder();
    if (folder.isEmpty())
        return false;
    QTemporaryDir work(folder + QStringLiteral("gamut-XXXXXX"));
    if (!work.isValid())
        return false;
    const QString copy = work.filePath(QStringLiteral("import.tqcgf"));
    if (!QFile::copy(path, copy))
        return false;
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes)
        return false;
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return false;
    return tqctl::ParseGamutDocument(bytes.constData(), size_t(bytes.size()), origin, after, read);
}

} // namespace

bool CRcvOperationControl::ImportColorGamut(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after)
{
    return ImportGamutFile(path, origin, after, tqctl::EGamutRead::Lenient);
}

bool CRcvOperationControl::ImportWholeColorGamut(const QString& path, SPColorGamutInfo& origin,
                                                 SPColorGamutInfo& after)
{
    return ImportGamutFile(path, origin, after, tqctl::EGamutRead::Strict);
}

bool CRcvOperationControl::ExportColorGamut(const QString& path, const SPColorGamutInfo& origin,
                                            const SPColorGamutInfo& after)
{
    if (path.isEmpty())
        return false;
    const std::string target = QFile::encodeName(path).toStdString();
    return tqfile::WriteFileReplace(target, tqctl::GamutDocumentBytes(origin, after));
}
