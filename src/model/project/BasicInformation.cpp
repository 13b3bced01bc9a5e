// The basic information of a project archive: project id, processor type,
// chip and software versions, project name. Renaming the project inside an
// archive and registering an archive in the project list.
#include <cstdio>

#include "device/DeviceBase.h"
#include "processor/PrcBasicData.h"
#include "processor/PrcStatusData.h"
#include "project/ProjectXml.h"
#include "project/WorkFolder.h"
#include "tqxmlarchive/ArchiveHelper.h"
#include "tqxmlarchive/FileHelpers.h"

using namespace tqxml;
using namespace tqproject;
using tinyxml2::XMLElement;

namespace {

constexpr int32_t kRKChipType = 2;
// Name of the part inside the unpacked archive. It is appended straight to the work folder's path,
// which therefore has to end with a separator.
const char kBasicInformation[] = "BasicInformation";

// The entries are children of the document itself with no common root, which is why
// LoadBasicInformation looks them up directly on the document. Element names must stay in step
// with that reader. Of the software version only the second number varies; the first is fixed at
// 1.
std::string FormatBasicDocument(const SUUID& projectId, int32_t processorType, int32_t rkMain, int32_t rkSub,
                                int32_t softwareSub, const std::string& name)
{
    XMLDocument doc;
    StartDocument(doc);
    XmlNewElementText(&doc, "ProjectID", tq::GuidToText(projectId));
    XmlNewElementText(&doc, "ProcessorType", std::to_string(processorType));
    XMLElement* rk = XmlNewChild(XmlNewElement(&doc, "ProcessorVersion"), "RKVersion");
    XmlNewChildInt(rk, "FirstVersion", rkMain);
    XmlNewChildInt(rk, "SecondVersion", rkSub);
    XMLElement* software = XmlNewElement(&doc, "SoftwareVersion");
    XmlNewChildInt(software, "FirstVersion", 1);
    XmlNewChildInt(software, "SecondVersion", softwareSub);
    XmlNewElementText(&doc, "ProjectName", name);
    return DocumentBytes(doc);
}

} // namespace

bool CDeviceBase::SaveBasicInformation(const std::string& path, SUUID projectId)
{
    std::vector<SPrcFirmwareInfo> firmware;
    m_basicData->GetFirmwareList(firmware);
    int32_t rkMain = 0;
    int32_t rkSub = 0;
    for (const SPrcFirmwareInfo& f : firmware) {
        // There is no break, so the last matching record wins; with none, the version is written
        // as 0 and 0.
        if (f.chip_type == kRKChipType) {
            rkMain = f.version_main;
            rkSub = f.version_sub;
        }
    }
    const std::string bytes = FormatBasicDocument(m_statusData->GetCurProjectId(), m_basicData->GetProcessorType(),
                                                  rkMain, rkSub, 2, m_statusData->GetProjectInfo(projectId).projectName);
    return tqfile::WriteFileReplace(path, bytes);
}

// Works from a given record, so the project need not be in the status list. The chip version still
// comes from the device's firmware list, not from the record, and the second software number is 0
// where SaveBasicInformation writes 2.
bool CDeviceBase::SaveBasicInformationFromRecord(const std::string& path, const SProjectInfo& record)
{
    std::vector<SPrcFirmwareInfo> firmware;
    m_basicData->GetFirmwareList(firmware);
    int32_t rkMain = 0;
    int32_t rkSub = 0;
    for (const SPrcFirmwareInfo& f : firmware) {
        if (f.chip_type == kRKChipType) {
            rkMain = f.version_main;
            rkSub = f.version_sub;
        }
    }
    const std::string bytes = FormatBasicDocument(record.projectId, m_basicData->GetProcessorType(), rkMain, rkSub, 0,
                                                  record.projectName);
    return tqfile::WriteFileReplace(path, bytes);
}

// Accepted when it parses, holds a project id and, when it names a
// processor type, names this device's. The file is deleted when accepted.
bool CDeviceBase::LoadBasicInformation(const std::string& path, SProjectInfo& record)
{
    std::string bytes;
    // Whitespace is preserved so that spaces in a project name survive the reading.
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!ReadWholeFile(path, bytes) || !ParseDocument(bytes, doc))
        return false;
    const XMLElement* id = doc.FirstChildElement("ProjectID");
    if (!id)
        return false;
    tq::GuidFromText(XmlElementText(id), record.projectId);
    // The record already holds the id at this point, so after a false result its content must not
    // be used.
    if (const XMLElement* type = doc.FirstChildElement("ProcessorType")) {
        if (ParseLeadingInt32(XmlElementText(type).c_str()) != m_basicData->GetProcessorType())
            return false;
    }
    // Version and name are optional; where the element is missing, the record keeps what the
    // caller put there.
    if (const XMLElement* version = doc.FirstChildElement("ProcessorVersion")) {
        const XMLElement* rk = XmlFindChild(version, "RKVersion");
        record.versionMain = XmlGetChildInt(rk, "FirstVersion", 0);
        record.versionSub = XmlGetChildInt(rk, "SecondVersion", 0);
    }
    if (const XMLElement* name = doc.FirstChildElement("ProjectName"))
        record.projectName = XmlElementText(name);
    std::remove(path.c_str());
    return true;
}

// The archive is unpacked into a folder of this call's own and packed back
// through a new file that replaces the old one only when complete.
bool CDeviceBase::RenameProjectArchive(const std::string& archive, const std::string& newName)
{
    CWorkFolder work;
    if (!work.IsValid())
        return false;
    CArchiveHelper zip;
    if (!zip.UnzipToFolder(archive, work.Path()))
        return false;
    const std::string part = work.Path() + kBasicInformation;
    SProjectInfo record;
    record.projectId = SUUID();
    record.projectName.clear();
    // This also refuses an archive that names another processor type, before anything has been
    // written back to it.
    if (!LoadBasicInformation(part, record))
        return false;
    record.projectName = newName;
    // Loading deleted the part from the work folder, so it has to be written again before packing
    // or the archive would lose it.
    if (!SaveBasicInformationFromRecord(part, record))
        return false;
    return zip.ZipFolder(work.Path(), archive);
}

// Unpacks the archive to read its identity, gives it a new id if one is passed, and enters it in
// the project list. Without an id text the archive file itself is not modified.
bool CDeviceBase::RegisterProjectArchive(const std::string& archive, const std::string& idText)
{
    if (!tqfile::FileExists(archive))
        return false;
    CWorkFolder work;
    if (!work.IsValid())
        return false;
    CArchiveHelper zip;
    if (!zip.UnzipToFolder(archive, work.Path()))
        return false;
    const std::string part = work.Path() + kBasicInformation;
    SProjectInfo record;
    record.projectId = SUUID();
    if (!LoadBasicInformation(part, record))
        return false;
    SProjectInfo entry;
    entry.projectId = record.projectId;
    if (!idText.empty()) {
        SUUID id;
        tq::GuidFromText(idText, id);
        // The new id goes into the record, which is written to the archive, and into the list
        // entry, so that both name the same project.
        record.projectId = id;
        entry.projectId = id;
        if (SaveBasicInformationFromRecord(part, record))
            zip.ZipFolder(work.Path(), archive);
    }
    entry.projectName = record.projectName;
    entry.versionMain = record.versionMain;
    entry.versionSub = record.versionSub;
    // Time and size are taken after the possible repacking, so the entry describes the file as it
    // now lies on disk.
    const tqfile::SFileDateTime time = tqfile::GetFileModifyTime(archive);
    entry.year = time.year;
    entry.month = time.month;
    entry.day = time.day;
    entry.hour = time.hour;
    entry.minute = time.minute;
    entry.second = time.second;
    entry.fileSize = tqfile::GetFileSizeOf(archive);
    // Adds the project or replaces its entry. The result is not passed on, since false is also the
    // answer when an equal entry is already there, as on registering the same archive twice.
    m_statusData->SetProjectInfo(entry.projectId, entry);
    return true;
}
