// Cabinet packages: a package's manifest, manufacturers and cabinet
// descriptions read into the device's cabinet library, and the smaller
// sub-package of its card configurations, XML files and pictures.
#include <cstdio>
#include <filesystem>
#include <map>

#include "cabinet/CabinetLibraryData.h"
#include "device/DeviceBase.h"
#include "project/ProjectXml.h"
#include "project/WorkFolder.h"
#include "tqxmlarchive/ArchiveHelper.h"
#include "tqxmlarchive/FileHelpers.h"

using namespace tqxml;
using namespace tqproject;
using tinyxml2::XMLElement;
namespace fs = std::filesystem;

namespace {

using ManufacturerMap = std::map<uint32_t, std::string>;

// Reads one hexadecimal number with the caller's sscanf format. Null text or text that does not
// match gives 0, so a caller cannot tell a missing id from a real zero. With "0x%x" the prefix is
// required: "0x1A" gives 26, while "1A" gives 0.
uint32_t ScanHex(const char* text, const char* format)
{
    unsigned int value = 0;
    if (!text || std::sscanf(text, format, &value) != 1)
        return 0;
    return value;
}

// True when the name, taken relative to the package folder, stays inside
// it once "..", "." and links are resolved.
bool InsidePackage(const fs::path& folder, const std::string& name, fs::path* resolved = nullptr)
{
    if (name.empty())
        return false;
    std::error_code ec;
    // Both sides are resolved the same way, because the comparison below works on path text alone
    // and a link in the work folder's own path would otherwise make the two differ. The weak form
    // also accepts names that do not exist, so a true result does not mean there is a file.
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    // An absolute name replaces the folder when joined with it, and the check below then sees a
    // path that lies elsewhere.
    const fs::path path = fs::weakly_canonical(folder / fs::path(name), ec);
    if (ec)
        return false;
    // "a/../b.xml" becomes "b.xml" and passes; "a/../../b.xml" starts with ".." and is refused.
    // The whole first component is compared, so a file called "..b" still passes. An empty result
    // means the two paths have no relative form, such as different drives.
    const auto rel = path.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..")
        return false;
    if (resolved)
        *resolved = path;
    return true;
}

// Fills the id-to-name map that ReadCabinet searches. The map is emptied first, so an absent or
// unparsable file leaves no names, and the import carries on without them.
void ReadManufacturers(const std::string& folder, ManufacturerMap& out)
{
    out.clear();
    std::string bytes;
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!ReadWholeFile(folder + "manufacturers.xml", bytes) || !ParseDocument(bytes, doc))
        return;
    const XMLElement* root = doc.FirstChildElement("Manufacturers");
    if (!root)
        return;
    for (const XMLElement* e = root->FirstChildElement("Manufacturer"); e; e = e->NextSiblingElement("Manufacturer"))
        out[ScanHex(e->Attribute("Id"), "0x%x") & 0xFFFFu] = XmlGetChildText(e, "Name", std::string());
}

// Fills the entry from one cabinet description; false (entry untouched)
// when the file is unreadable or lacks a required element.
bool ReadCabinet(const fs::path& folder, const std::string& name, const ManufacturerMap& makers, SCabinetParam& p)
{
    fs::path file;
    if (!InsidePackage(folder, name, &file))
        return false;  // a description outside the package is not opened
    std::string bytes;
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!ReadWholeFile(file.string(), bytes) || !ParseDocument(bytes, doc))
        return false;
    const XMLElement* cabinet = doc.FirstChildElement("Cabinet");
    const XMLElement* basic = XmlFindChild(cabinet, "BasicData");
    const XMLElement* physical = XmlFindChild(cabinet, "PhysicalProperties");
    const XMLElement* caps = XmlFindChild(cabinet, "Capabilities");
    const XMLElement* identity = XmlFindChild(basic, "Identity");
    // Every required element is checked before the first write to p, which is what keeps the entry
    // untouched on failure. Keep new assignments below this point.
    if (!cabinet || !basic || !physical || !caps || !identity)
        return false;

    const uint32_t maker = ScanHex(identity->Attribute("ManufacturerId"), "0x%x");
    const uint32_t family = ScanHex(identity->Attribute("FamilyId"), "%x");
    const uint32_t product = ScanHex(identity->Attribute("ProductId"), "%x");
    // Packs the maker into the upper 16 bits, then family and product in one byte each; higher
    // bits are dropped. Maker 0x12, family 0x3 and product 0x104 give 0x00120304.
    p.paramID = (maker << 16) | ((family & 0xFFu) << 8) | (product & 0xFFu);
    const auto found = makers.find(maker & 0xFFFFu);
    if (found != makers.end())
        p.companyName = found->second;
    p.version = XmlGetChildText(basic, "Revision", std::string());
    p.paramName = XmlGetChildText(basic, "ShortName", std::string());
    p.maxFrequence = XmlGetChildDouble(basic, "MaxFrameRate", 0.0);
    p.chipType = XmlGetChildInt(basic, "IcType", 0);
    // The default is -1 here, not 0, so an absent value stays distinct from a stored 0.
    p.calibrationSource = XmlGetChildInt(basic, "CalibrationSource", -1);
    p.DecodeIC = XmlGetChildText(basic, "DecodeIC", std::string());
    p.ScanMode = XmlGetChildInt(basic, "ScanMode", 0);
    p.SplitMode = XmlGetChildInt(basic, "SplitMode", 0);
    p.SplitStyle = XmlGetChildInt(basic, "SplitStyle", 0);
    p.RefreshRate = XmlGetChildInt(basic, "RefreshRate", 0);
    p.GrayLevel = XmlGetChildInt(basic, "GrayLevel", 0);
    p.DCLK = XmlGetChildDouble(basic, "DCLK", 0.0);
    // The file holds a fraction and the entry a percentage: 0.85 is stored as 85.
    p.BrighetnessEfficiency = XmlGetChildDouble(basic, "BrighetnessEfficiency", 0.0) * 100.0;
    p.maxLuminance = XmlGetChildInt(physical, "Luminance", 0);
    p.width = XmlGetChildInt(physical, "HorizontalPixels", 0);
    p.height = XmlGetChildInt(physical, "VerticalPixels", 0);
    p.moduleHorCount = XmlGetChildInt(physical, "HorizontalLDMs", 0);
    p.moduleVerCount = XmlGetChildInt(physical, "VerticalLDMs", 0);
    p.physicalWidth = XmlGetChildInt(physical, "Width", 0);
    p.physicalHeight = XmlGetChildInt(physical, "Height", 0);
    p.powerCount = XmlGetChildInt(physical, "PowerCount", 0);
    const std::string image = XmlGetChildText(physical, "ImageName", std::string());
    // The name is kept as written, relative to the package, and not as the resolved path. A name
    // that leads outside becomes empty, but the cabinet is still accepted.
    p.ImageName = InsidePackage(folder, image) ? image : std::string();
    p.Capability = XmlGetChildText(caps, "Capability", std::string());
    p.bSupportVirtualPixels = XmlGetChildBool(caps, "VirtualPixels", false);
    p.bSupportTempDrift = XmlGetChildBool(caps, "TemperatureDrift", false);
    // Shutter lock and the grayscale option below count as supported when the description does not
    // mention them, unlike the other flags.
    p.bSupportShutterLock = XmlGetChildBool(caps, "ShutterLock", true);
    p.iSupportGamma = XmlGetChildInt(caps, "GammaSupport", 0);
    p.bSupportGrayScale = XmlGetChildBool(caps, "GrayScaleOptimize", true);
    const XMLElement* fpga = XmlFindChild(XmlFindChild(cabinet, "Firmware"), "FPGA");
    for (const XMLElement* o = fpga ? fpga->FirstChildElement("Option") : nullptr; o; o = o->NextSiblingElement("Option")) {
        const char* fileText = o->Attribute("File");
        const std::string fpgaFile = fileText ? fileText : "";
        // A refused file name still creates the card type's entry, with an empty string. When a
        // card type is repeated, the last option wins.
        p.fpgaFiles[ParseLeadingInt32(o->Attribute("CardType"))] = InsidePackage(folder, fpgaFile) ? fpgaFile : std::string();
    }
    return true;
}

// Cuts the path at its last dot: "a/b.scbp" gives "a/b". A path without a dot comes back whole.
std::string BaseOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

} // namespace

// The package is unpacked into a folder of this call's own, which goes
// with everything in it when the import ends.
bool CDeviceBase::ImportCabinetPackage(const std::string& path)
{
    CWorkFolder work;
    if (!work.IsValid())
        return false;
    CArchiveHelper zip;
    if (!zip.UnzipToFolder(path, work.Path()))
        return false;
    const std::string folder = work.Path() + "CabinetPackage/";
    ManufacturerMap makers;
    ReadManufacturers(folder, makers);

    std::string bytes;
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!ReadWholeFile(folder + "manifest.xml", bytes) || !ParseDocument(bytes, doc))
        return false;
    const XMLElement* root = doc.FirstChildElement("CabinetPackage");
    // Only manifests whose format version reads as 0 are accepted.
    if (!root || ParseLeadingInt32(root->Attribute("FormatVersion")) != 0)
        return false;
    const XMLElement* basic = XmlFindChild(root, "BasicData");
    const XMLElement* packId = XmlFindChild(basic, "PackId");
    const char* source = packId ? packId->Attribute("SourceUUID") : nullptr;
    // The text must not be empty, because the id is read from its second character on.
    if (!source || !*source)
        return false;
    SCabinetPackInfo pack;
    tq::GuidFromText(std::string(source + 1), pack.PackId);
    const char* firmware = packId->Attribute("FirmwareVersion");
    pack.FirmwareVersion = firmware ? firmware : "";
    pack.Name = XmlGetChildText(basic, "Name", std::string());
    pack.Issue = XmlGetChildText(basic, "Issue", std::string());
    pack.Type = XmlGetChildText(basic, "Type", std::string());
    // Only the exact text "true" counts; "True" or "1" reads as false.
    pack.BuiltIn = XmlGetChildText(basic, "BuiltIn", std::string()) == "true";
    pack.Organisation = XmlGetChildText(basic, "Organisation", std::string());
    pack.CreationDate = XmlGetChildText(basic, "CreationDate", std::string());
    // Taken before AddPackage, so the new package is not included in its own position.
    pack.order = m_cabinetLibrary->GetPackageCount();
    m_cabinetLibrary->AddPackage(pack);

    const XMLElement* files = XmlFindChild(root, "FileList");
    if (!files)
        return false;
    for (const XMLElement* e = files->FirstChildElement("File"); e; e = e->NextSiblingElement("File")) {
        const char* type = e->Attribute("FileType");
        if (!type || std::string(type) != "Cabinet Config")
            continue;
        // A new entry for each file, so that nothing carries over from the cabinet before it.
        SCabinetParam param;
        ReadCabinet(fs::path(folder), XmlElementText(e), makers, param);
        param.packID = pack.PackId;
        param.status = pack.Type;
        m_cabinetLibrary->AddPackageParam(param);
    }
    return true;
}

// The sub-package beside the package: its card configurations, XML files
// and pictures at the top level. Unpacked and collected in folders of this
// call's own; a link leading out of the package is not followed.
void CDeviceBase::BuildSubPackage(const std::string& path)
{
    if (!tqfile::FileExists(path))
        return;
    CWorkFolder unpack;
    // Separate from the unpack folder, so that the new archive holds only what was picked.
    CWorkFolder collect;
    if (!unpack.IsValid() || !collect.IsValid())
        return;
    CArchiveHelper zip;
    if (!zip.UnzipToFolder(path, unpack.Path()))
        return;
    const fs::path folder = unpack.Path() + "CabinetPackage";
    static const char* const kSelected[] = {".rcvcfg", ".xml", ".png", ".jpg", ".svg", ".bmp"};
    std::error_code ec;
    bool listed = false;
    // If the folder cannot be opened, the error code form yields an empty range instead of
    // throwing; listed then stays false and no archive is written.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        // Set before any filtering: it records that the folder had entries, not that one was
        // selected.
        listed = true;
        const std::string name = entry.path().filename().string();
        fs::path target;
        // The test is made on the resolved target, so a link to a regular file within the package
        // is accepted, while subfolders are skipped.
        if (!InsidePackage(folder, name, &target) || !fs::is_regular_file(target, ec))
            continue;
        std::string full = BaseOf(path) + "/CabinetPackage/" + name;
        for (char& c : full) {
            if (c == '\\')
                c = '/';
        }
        bool selected = false;
        for (const char* text : kSelected)
            selected = selected || full.find(text) != std::string::npos;
        if (selected)
            tqfile::CopyFileReplace(target.string(), collect.Path() + name);
    }
    if (listed)
        zip.ZipFolder(collect.Path(), BaseOf(path) + "_sub.scbp");
}
