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

using EFault = IRcvOperationControl::EGamutImportFault;

constexpr qint64 kMaxBytes = qint64(tqctl::kMaxGamutFileBytes);

thread_local EFault t_gamutImportFault = IRcvOperationControl::enGamutImportDone;

bool TooLarge(const QFileInfo& file) { return file.size() > kMaxBytes; }

EFault FaultOf(tqctl::EGamutFault fault)
{
    switch (fault) {
    case tqctl::EGamutFault::None:
        return IRcvOperationControl::enGamutImportDone;
    case tqctl::EGamutFault::CutShort:
        return IRcvOperationControl::enGamutImportCutShort;
    case tqctl::EGamutFault::Missing:
        return IRcvOperationControl::enGamutImportMissing;
    case tqctl::EGamutFault::NotNumber:
        return IRcvOperationControl::enGamutImportNotNumber;
    case tqctl::EGamutFault::NoGamut:
        break;
    }
    return IRcvOperationControl::enGamutImportNoGamut;
}

EFault ImportGamutFile(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after, tqctl::EGamutRead read)
{
    const QFileInfo source(path);
    if (path.isEmpty() || !source.isFile())
        return IRcvOperationControl::enGamutImportUnreadable;
    if (TooLarge(source))
        return IRcvOperationControl::enGamutImportNoGamut;
    const QString folder = tqctl::CabinetLibraryFolder();
    if (folder.isEmpty())
        return IRcvOperationControl::enGamutImportUnreadable;
    QTemporaryDir work(folder + QStringLiteral("gamut-XXXXXX"));
    if (!work.isValid())
        return IRcvOperationControl::enGamutImportUnreadable;
    const QString copy = work.filePath(QStringLiteral("import.tqcgf"));
    if (!QFile::copy(path, copy))
        return IRcvOperationControl::enGamutImportUnreadable;
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        return IRcvOperationControl::enGamutImportUnreadable;
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return IRcvOperationControl::enGamutImportNoGamut;
    tqctl::EGamutFault fault = tqctl::EGamutFault::None;
    tqctl::ParseGamutDocument(bytes.constData(), size_t(bytes.size()), origin, after, read, &fault);
    return FaultOf(fault);
}

} // namespace

bool CRcvOperationControl::ImportColorGamut(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after)
{
    t_gamutImportFault = ImportGamutFile(path, origin, after, tqctl::EGamutRead::Lenient);
    return t_gamutImportFault == enGamutImportDone;
}

bool CRcvOperationControl::ImportWholeColorGamut(const QString& path, SPColorGamutInfo& origin,
                                                 SPColorGamutInfo& after)
{
    t_gamutImportFault = ImportGamutFile(path, origin, after, tqctl::EGamutRead::Strict);
    return t_gamutImportFault == enGamutImportDone;
}

int32_t CRcvOperationControl::GetGamutImportFault() { return t_gamutImportFault; }

bool CRcvOperationControl::ExportColorGamut(const QString& path, const SPColorGamutInfo& origin,
                                            const SPColorGamutInfo& after)
{
    if (path.isEmpty())
        return false;
    const std::string target = QFile::encodeName(path).toStdString();
    return tqfile::WriteFileReplace(target, tqctl::GamutDocumentBytes(origin, after));
}
