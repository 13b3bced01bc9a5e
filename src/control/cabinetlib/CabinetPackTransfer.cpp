// Package files in and out of the library. Every import works in a folder
// of its own inside the library folder (the dialog and the processors'
// package reports may run at once): the file is copied and unpacked there
// and read into a library of its own first; the package's stored file and
// unpacked copy are replaced by renames only once the new ones are complete,
// and the library the import is for takes the package last, so a failed
// import leaves the old package as it was. Exports are written beside their
// target and put in place when complete.
#include "cabinetlib/CabinetLibraryControl.h"

#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/FileBytes.h"
#include "base/ModelAccess.h"
#include "cabinetlib/CabinetPackReader.h"
#include "cabinetlib/KeptPacks.h"
#include "cabinetlib/LibraryFolder.h"
#include "project/ExportAnswer.h"
#include "tqxmlarchive/ArchiveHelper.h"
#include "tqxmlarchive/FileHelpers.h"

namespace {

constexpr int32_t kScratchDeviceType = 12;

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

const QString kPackSuffix = QStringLiteral(".cbp");

// The cabinet library of a device made for one import and freed with it.
class CScratchLibrary {
public:
    CScratchLibrary()
    {
        if (g_pDevicesData)
            m_device = g_pDevicesData->CreateDevice(tq::NewGuid(), kScratchDeviceType, 0);
        void* found = nullptr;
        if (m_device && m_device->QueryInterface(tqiid::ICabinetLibrary, &found))
            m_library = static_cast<ICabinetLibrary*>(found);
    }
    ~CScratchLibrary()
    {
        if (m_device)
            m_device->Release();
    }
    CScratchLibrary(const CScratchLibrary&) = delete;
    CScratchLibrary& operator=(const CScratchLibrary&) = delete;

    ICabinetLibrary* Get() const { return m_library; }

private:
    IDeviceBase* m_device = nullptr;
    ICabinetLibrary* m_library = nullptr;
};

bool Rename(const QString& from, const QString& to) { return std::rename(Utf8(from).c_str(), Utf8(to).c_str()) == 0; }

bool SameFile(const QString& a, const QString& b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

// Puts the new package file, and the new unpacked copy when there is one,
// in place of the package's old ones (`base` is the package folder, its file
// is `base` + ".cbp"). The old folder goes aside into the working folder
// first when it is replaced or dropped, and comes back when a later step
// fails, so a failed placement leaves the old package's files as they were.
bool PlacePackageFiles(const QString& work, const QString& archive, const QString& unpacked, const QString& base,
                       bool dropOldFolder)
{
    const QString aside = work + QStringLiteral("/previous");
    const bool newFolder = !unpacked.isEmpty();
    const bool moveOld = (newFolder || dropOldFolder) && QFileInfo::exists(base);
    if (moveOld && !Rename(base, aside))
        return false;
    if (newFolder && !Rename(unpacked, base)) {
        if (moveOld)
            Rename(aside, base);
        return false;
    }
    if (!Rename(archive, base + kPackSuffix)) {
        if (newFolder)
            Rename(base, unpacked);
        if (moveOld)
            Rename(aside, base);
        return false;
    }
    return true;
}

// Hands the package read into the scratch library, with its cabinet types,
// to the library. A package the library holds already keeps its place.
void TakeInto(ICabinetLibrary& library, ICabinetLibrary& scratch, SCabinetPackInfo& pack)
{
    CabinetTypeMap types;
    scratch.GetPackageMap(types);
    pack.order = library.GetPackageCount();
    library.AddPackage(pack);
    for (const auto& type : types[pack.PackId])
        library.AddPackageParam(type.second);
}

// The last import's fault on each thread (the dialog's imports and the
// start's run on the GUI thread, a returning processor's kept packages on
// the detection's).
thread_local ICabinetLibraryControl::EImportFault t_importFault = ICabinetLibraryControl::enImportDone;
thread_local tqctl::SPackageRangeFault t_rangeFault;

ICabinetLibraryControl::EImportFault UnpackFault(CArchiveHelper::EUnzipFault fault)
{
    switch (fault) {
    case CArchiveHelper::EUnzipFault::NoArchive:
        return ICabinetLibraryControl::enImportNoPack;
    case CArchiveHelper::EUnzipFault::Checksum:
        return ICabinetLibraryControl::enImportChecksum;
    case CArchiveHelper::EUnzipFault::Limit:
        return ICabinetLibraryControl::enImportTooLarge;
    case CArchiveHelper::EUnzipFault::Write:
        return ICabinetLibraryControl::enImportNotStored;
    default:
        return ICabinetLibraryControl::enImportDamaged;
    }
}

ICabinetLibraryControl::EImportFault ReadFault(tqctl::EPackageRead read)
{
    switch (read) {
    case tqctl::EPackageRead::Format:
        return ICabinetLibraryControl::enImportFormat;
    case tqctl::EPackageRead::OutsideFolder:
        return ICabinetLibraryControl::enImportOutside;
    case tqctl::EPackageRead::OutOfRange:
        return ICabinetLibraryControl::enImportOutOfRange;
    case tqctl::EPackageRead::CardSize:
        return ICabinetLibraryControl::enImportCardSize;
    default:
        return ICabinetLibraryControl::enImportNoManifest;
    }
}

// A name that can stand for a file of the library folder: not empty, no
// folder separator, not "." or "..".
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

bool CCabinetLibraryControl::ImportPackFile(const QString& path, bool keepUnpacked)
{
    return ImportPack(tqctl::CurPrcId(), path, keepUnpacked);
}

bool CCabinetLibraryControl::ImportPack(const SUUID& processorId, const QString& path, bool keepUnpacked)
{
    t_importFault = Import(processorId, path, keepUnpacked);
    return t_importFault == enImportDone;
}

int32_t CCabinetLibraryControl::GetImportFault() { return t_importFault; }

bool CCabinetLibraryControl::GetImportFieldFault(SPackFieldFault& fault)
{
    if (t_importFault != enImportOutOfRange)
        return false;
    fault.typeName = QString::fromStdString(t_rangeFault.typeName);
    // The field as the operator reads it: the element's name in English,
    // its meaning in the other languages.
    fault.field = QCoreApplication::translate("CCabinetLibraryControl", t_rangeFault.field.field.c_str());
    fault.value = t_rangeFault.field.value;
    fault.low = t_rangeFault.field.low;
    fault.high = t_rangeFault.field.high;
    return true;
}

bool CCabinetLibraryControl::GetImportCardSizeFault(SPackCardSizeFault& fault)
{
    if (t_importFault != enImportCardSize)
        return false;
    fault.typeName = QString::fromStdString(t_rangeFault.typeName);
    fault.typeWidth = t_rangeFault.cardSizes.typeWidth;
    fault.typeHeight = t_rangeFault.cardSizes.typeHeight;
    fault.fileWidth = t_rangeFault.cardSizes.fileWidth;
    fault.fileHeight = t_rangeFault.cardSizes.fileHeight;
    return true;
}

ICabinetLibraryControl::EImportFault tqctl::ImportIntoLibrary(ICabinetLibrary& library, const QString& path,
                                                              bool keepUnpacked, SCabinetPackInfo& pack)
{
    using Fault = ICabinetLibraryControl;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return Fault::enImportUnreadable;
    const QString folder = tqctl::CabinetLibraryFolder();
    if (folder.isEmpty())
        return Fault::enImportNotStored;

    QTemporaryDir work(folder + QStringLiteral("import-XXXXXX"));
    if (!work.isValid())
        return Fault::enImportNotStored;
    const QString archive = work.filePath(QStringLiteral("package") + kPackSuffix);
    const QString unpacked = work.filePath(QStringLiteral("unpacked"));
    if (!QFile::copy(path, archive))
        return QFileInfo(path).isReadable() ? Fault::enImportNotStored : Fault::enImportUnreadable;
    // A package with an entry the unpacking skipped (a name outside the
    // folder) is refused as a whole.
    CArchiveHelper zip;
    if (!zip.UnzipToFolder(Utf8(archive), Utf8(unpacked)))
        return UnpackFault(zip.UnzipFault());
    if (zip.SkippedEntries() != 0)
        return Fault::enImportOutside;
    CScratchLibrary scratch;
    if (!scratch.Get())
        return Fault::enImportNotStored;
    t_rangeFault = tqctl::SPackageRangeFault();
    const tqctl::EPackageRead read =
        tqctl::ReadCabinetPackageWhy(Utf8(unpacked) + "/CabinetPackage/", *scratch.Get(), pack, &t_rangeFault);
    if (read != tqctl::EPackageRead::Read)
        return ReadFault(read);
    // The null id names no package (and could never be deleted).
    if (pack.PackId == SUUID())
        return Fault::enImportNoPackId;

    const QString base = folder + tqctl::PackageBaseName(pack.PackId);
    const bool ownFile = SameFile(path, base + kPackSuffix);
    if (!PlacePackageFiles(work.path(), archive, keepUnpacked ? unpacked : QString(), base, !ownFile))
        return Fault::enImportNotStored;
    TakeInto(library, *scratch.Get(), pack);
    return Fault::enImportDone;
}

ICabinetLibraryControl::EImportFault CCabinetLibraryControl::Import(const SUUID& processorId, const QString& path,
                                                                    bool keepUnpacked)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return enImportUnreadable;
    ICabinetLibrary* library = LibraryOf(processorId);
    if (!library || tqctl::CabinetLibraryFolder().isEmpty())
        return enImportNotStored;
    Refresh();
    SCabinetPackInfo pack;
    const EImportFault fault = tqctl::ImportIntoLibrary(*library, path, keepUnpacked, pack);
    if (fault != enImportDone)
        return fault;

    // Without a processor to take it the package is imported once it is here.
    IPelorinOP* op = ProcessorOP(processorId);
    if (!op)
        return enImportDone;
    const QString file = tqctl::CabinetLibraryFolder() + tqctl::PackageBaseName(pack.PackId) + kPackSuffix;
    QByteArray bytes;
    bool taken = false;
    if (tqctl::ReadWholeFile(file, bytes)) {
        SPrcParamPack data;
        data.packageId = tq::GuidToText(pack.PackId);
        data.length = static_cast<int32_t>(bytes.size());
        data.data = reinterpret_cast<const uint8_t*>(bytes.constData());
        taken = op->ImportCabinetParamPack(processorId, data) >= 0;
    }
    // Kept here for the run whatever the processor answered: a processor
    // that drops out and comes back finds it again (KeptPacks.h), one that
    // took it as well as one that refused it.
    tqctl::KeepPackHere(processorId, pack.PackId, taken);
    return taken ? enImportDone : enImportProcessorRefused;
}

bool CCabinetLibraryControl::ExportPack(const SUUID& packId, const QString& destination)
{
    Refresh();
    SPrcExport exported;
    exported.id = tq::GuidToText(packId);
    const SUUID processor = tqctl::CurPrcId();
    IPelorinOP* op = ProcessorOP(processor);
    if (op && op->ExportCabinetParamPack(processor, exported) < 0)
        return false;
    ICabinetLibrary* library = CurLibrary();
    if (!library || destination.isEmpty())
        return false;
    const QString target = destination + kPackSuffix;
    // The processor's answer is the export-data message that carries the file.
    if (!exported.data.empty()) {
        std::vector<uint8_t> file;
        if (!tqctl::ProjectFileOfExportAnswer(exported.data.data(), exported.data.size(), file))
            return false;
        return tqfile::WriteFileReplace(Utf8(target), std::string(file.begin(), file.end()));
    }

    const SCabinetPackInfo pack = library->GetPackage(packId);
    const QString folder = tqctl::CabinetLibraryFolder();
    if (packId == SUUID() || pack.PackId != packId || folder.isEmpty())
        return false;
    // A file named after the package comes first; the package file otherwise.
    QString source = folder + tqctl::PackageBaseName(packId) + kPackSuffix;
    const QString name = QString::fromStdString(pack.Name);
    if (IsPlainFileName(name) && QFileInfo(folder + name + kPackSuffix).isFile())
        source = folder + name + kPackSuffix;
    // The copy goes beside the target first and never replaces an existing file.
    return QFileInfo(source).isFile() && QFile::copy(source, target);
}
