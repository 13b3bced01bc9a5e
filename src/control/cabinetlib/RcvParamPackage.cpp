/*
 * Loads a cabinet type's parameter package into a receiver object and compares the card size it is
 * for with the type's own. The first two bytes decide the way in: a plain file goes straight to
 * the loader, an archive is unpacked first and its parameter member is loaded.
 * ParamPackageForOtherCards joins the steps: it builds the file name from the type's key, loads
 * that file into a receiver of its own and compares the sizes.
 */
#include "cabinetlib/RcvParamPackage.h"

#include <cstdio>
#include <memory>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TQHVNDevice/HWParamReceiver.h"
#include "VelmoraTQModel/CabinetRecords.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "tqxmlarchive/ArchiveHelper.h"

namespace tqctl {
namespace {

const char* const kArchiveMember = "ShutterSyncPack/Original.rcvbp";
const char* const kUnpackFolder = "UnPack";

SPackageLoad Load(const std::string& file, CHWParamReceiver& receiver)
{
    // A negative result is a failure and is handed on as the code, so the caller can tell why the
    // file was refused.
    const int result = receiver.rcvGeneral.LoadFromFile(file.c_str());
    if (result < 0)
        return SPackageLoad{EPackageLoad::Refused, result};
    return SPackageLoad{EPackageLoad::Loaded, 0};
}

} // namespace

bool CardSizesDiffer(const SCabinetParam& type, const CHWParamReceiver& loaded, SCardSizes& sizes)
{
    // The sizes are filled in before the comparison, so they can be read whatever the result.
    sizes.typeWidth = type.width;
    sizes.typeHeight = type.height;
    sizes.fileWidth = loaded.rcvGeneral.GetMaxWidth();
    sizes.fileHeight = loaded.rcvGeneral.GetMaxHeight();
    return sizes.typeWidth != sizes.fileWidth || sizes.typeHeight != sizes.fileHeight;
}

bool ParamPackageForOtherCards(const std::string& folder, const SCabinetParam& type, SCardSizes& sizes)
{
    auto receiver = std::make_unique<CHWParamReceiver>();
    // False here means only that nothing could be compared, not that the sizes agree.
    if (LoadParamPackage(folder + ParamPackageFileName(type.paramID), *receiver).state != EPackageLoad::Loaded)
        return false;
    return CardSizesDiffer(type, *receiver, sizes);
}

// The key is padded with zeros: 0x1a2b gives "00001a2b.rcvbp". Eight digits and the terminator fit
// the 16-byte buffer for any 32-bit key.
std::string ParamPackageFileName(uint32_t typeKey)
{
    char name[16];
    std::snprintf(name, sizeof name, "%08x", typeKey);
    return std::string(name) + ".rcvbp";
}

SPackageLoad LoadParamPackage(const std::string& path, CHWParamReceiver& receiver)
{
    const QString file = QString::fromStdString(path);
    if (path.empty() || !QFileInfo::exists(file))
        return SPackageLoad{EPackageLoad::Missing, 0};
    QFile in(file);
    if (!QFileInfo(file).isFile() || !in.open(QIODevice::ReadOnly))
        return SPackageLoad{EPackageLoad::Unreadable, 0};
    // ZIP archives start with the letters "PK". A file shorter than two bytes does not match and
    // goes to the loader like any other plain file.
    const QByteArray head = in.read(2);
    in.close();
    if (head != QByteArrayLiteral("PK"))
        return Load(path, receiver);

    // The archive goes into a folder of this call's own.
    const std::string parent = g_pConfigData ? g_pConfigData->GetAppFolder(kUnpackFolder) : std::string();
    if (parent.empty())
        return SPackageLoad{EPackageLoad::Missing, 0};
    // The folder is deleted when this object goes out of scope, so the member has to be loaded
    // before the function returns.
    QTemporaryDir work(QString::fromStdString(parent) + QStringLiteral("package-XXXXXX"));
    if (!work.isValid())
        return SPackageLoad{EPackageLoad::Missing, 0};
    const std::string folder = work.path().toStdString() + "/";
    CArchiveHelper archive;
    if (!archive.UnzipToFolder(path, folder))
        return SPackageLoad{EPackageLoad::Missing, 0};
    const std::string member = folder + kArchiveMember;
    if (!QFileInfo(QString::fromStdString(member)).isFile())
        return SPackageLoad{EPackageLoad::Missing, 0};
    return Load(member, receiver);
}

} // namespace tqctl
