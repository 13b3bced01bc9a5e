// The cabinet package reader: manifest, maker table and one description
// per cabinet type, each read element by element with the record's
// defaults kept where an optional element is missing.
#include "cabinetlib/CabinetPackReader.h"

#include "cabinetlib/CabinetTypeRanges.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <map>

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>

#include <tinyxml2.h>

#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQControl/GuidText.h"

namespace tqctl {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// A null parent, a missing element and an element without text all give an empty string, so
// readers can pass on a section that may be absent without testing it. The result is a copy and
// outlives the document.
std::string Text(const XMLElement* parent, const char* name)
{
    const XMLElement* e = parent ? parent->FirstChildElement(name) : nullptr;
    const char* t = e ? e->GetText() : nullptr;
    return t ? std::string(t) : std::string();
}

bool Has(const XMLElement* parent, const char* name) { return parent && parent->FirstChildElement(name); }

// Text without leading digits gives 0, and anything after the digits is ignored: "12abc" gives 12.
// Values beyond 32 bits are clamped and do not wrap, so "3000000000" becomes 2147483647 and still
// looks too large to a later range check.
int32_t Int(const std::string& text, int base = 10)
{
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, base);
    if (end == text.c_str())
        return 0;
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Hexadecimal with or without "0x".
uint32_t Hex(const char* text)
{
    if (!text)
        return 0;
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
}

// A decimal number whatever the process locale.
double Number(const std::string& text)
{
    bool ok = false;
    const double v = QString::fromStdString(text).trimmed().toDouble(&ok);
    // The whole text has to be a number: "1.5x" gives 0.0, where Int would keep the leading
    // digits.
    return ok ? v : 0.0;
}

// Only the exact lower-case word counts; "True", "1" and an empty text are all false.
bool Bool(const std::string& text) { return text == "true"; }

// A path that stays inside the folder it is relative to: not empty, not
// absolute, no drive or backslash, no ".." step.
bool InsideFolder(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        // Each step runs to the next "/" or to the end of the path. For "img/../x" the steps are
        // "img" and then "..", which refuses it, while a name such as "..x" passes because the
        // whole step has to match. A trailing "/" yields one empty last step, which is harmless.
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

// An element that is present but empty still overwrites the default, with 0; only a missing
// element keeps it. OptionalDouble and OptionalBool follow the same rule with 0.0 and false.
void OptionalInt(const XMLElement* parent, const char* name, int32_t& field)
{
    if (Has(parent, name))
        field = Int(Text(parent, name));
}

void OptionalDouble(const XMLElement* parent, const char* name, double& field)
{
    if (Has(parent, name))
        field = Number(Text(parent, name));
}

void OptionalBool(const XMLElement* parent, const char* name, bool& field)
{
    if (Has(parent, name))
        field = Bool(Text(parent, name));
}

std::map<uint32_t, std::string> ReadMakers(const std::string& path)
{
    std::map<uint32_t, std::string> makers;
    XMLDocument doc;
    // A maker table that is missing or unreadable is no reason to refuse the package: the map
    // stays empty and the types keep their default company name.
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement())
        return makers;
    const XMLElement* first = doc.RootElement()->FirstChildElement();
    for (const XMLElement* m = first; m; m = m->NextSiblingElement("Manufacturer")) {
        const char* id = m->Attribute("Id");
        if (!id)
            continue;
        // Base 0 takes the notation from the text: "0x1F" and "31" are the same id. The mask keeps
        // 16 bits, the same width ReadDescription uses for its lookup. A repeated id keeps the
        // last name.
        const uint32_t code = static_cast<uint32_t>(std::strtoul(id, nullptr, 0)) & 0xFFFFu;
        makers[code] = Text(m, "Name");
    }
    return makers;
}

// Whatever image format Qt can load is encoded again as JPEG in memory. An image that cannot be
// loaded or encoded gives an empty string, so a missing picture does not fail the import.
std::string JpegOf(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        return std::string();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG"))
        return std::string();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Fills `p` from one description file. It reports no failure: a file that does not load, or one
// with a FormatVersion other than 0, leaves `p` as it was passed in.
void ReadDescription(const std::string& folder, const std::string& path, const std::map<uint32_t, std::string>& makers,
                     SCabinetParam& p)
{
    const std::string full = folder + path;
    XMLDocument doc;
    if (doc.LoadFile(full.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement())
        return;
    const XMLElement* root = doc.RootElement();
    if (root->IntAttribute("FormatVersion", 0) != 0)
        return;
    const XMLElement* basic = root->FirstChildElement("BasicData");
    const XMLElement* identity = basic ? basic->FirstChildElement("Identity") : nullptr;
    const uint32_t maker = identity ? Hex(identity->Attribute("ManufacturerId")) & 0xFFFFu : 0;
    const uint32_t family = identity ? Hex(identity->Attribute("FamilyId")) & 0xFFu : 0;
    const uint32_t product = identity ? Hex(identity->Attribute("ProductId")) & 0xFFu : 0;
    // The type key packs maker, family and product into 32 bits. Maker 0x00AB, family 0x02 and
    // product 0x10 give 0x00AB0210. The masks above keep an oversized part from spilling into its
    // neighbour, and a missing Identity gives 0.
    p.paramID = (maker << 16) | (family << 8) | product;
    p.version = Text(basic, "Revision");
    p.paramName = Text(basic, "ShortName");
    p.maxFrequence = Number(Text(basic, "MaxFrameRate"));
    p.chipType = static_cast<int32_t>(Hex(Text(basic, "IcType").c_str()));
    p.calibrationSource = Int(Text(basic, "CalibrationSource"));
    // From here on, elements are optional and keep the record's default when missing, while those
    // read above become 0 or empty.
    if (Has(basic, "DecodeIC"))
        p.DecodeIC = Text(basic, "DecodeIC");
    OptionalInt(basic, "ScanMode", p.ScanMode);
    OptionalInt(basic, "SplitMode", p.SplitMode);
    OptionalInt(basic, "SplitStyle", p.SplitStyle);
    OptionalInt(basic, "RefreshRate", p.RefreshRate);
    OptionalInt(basic, "GrayLevel", p.GrayLevel);
    OptionalDouble(basic, "DCLK", p.DCLK);
    // The file's value is scaled by 100, so 0.5 is stored as 50.
    if (Has(basic, "BrighetnessEfficiency"))
        p.BrighetnessEfficiency = Number(Text(basic, "BrighetnessEfficiency")) * 100.0;

    const XMLElement* physical = root->FirstChildElement("PhysicalProperties");
    // Sizes and counts are read without a presence test: a missing element, or a missing section,
    // gives 0 and not the record's default. The caller passes the finished record to the range
    // check.
    p.maxLuminance = Int(Text(physical, "Luminance"));
    p.width = Int(Text(physical, "HorizontalPixels"));
    p.height = Int(Text(physical, "VerticalPixels"));
    p.moduleHorCount = Int(Text(physical, "HorizontalLDMs"));
    p.moduleVerCount = Int(Text(physical, "VerticalLDMs"));
    p.physicalWidth = Int(Text(physical, "Width"));
    p.physicalHeight = Int(Text(physical, "Height"));
    p.powerCount = Int(Text(physical, "PowerCount"));
    if (Has(physical, "ImageName"))
        p.ImageName = Text(physical, "ImageName");

    const XMLElement* caps = root->FirstChildElement("Capabilities");
    if (Has(caps, "Capability"))
        p.Capability = Text(caps, "Capability");
    OptionalBool(caps, "VirtualPixels", p.bSupportVirtualPixels);
    OptionalBool(caps, "TemperatureDrift", p.bSupportTempDrift);
    OptionalBool(caps, "ShutterLock", p.bSupportShutterLock);
    OptionalInt(caps, "GammaSupport", p.iSupportGamma);
    OptionalBool(caps, "GrayScaleOptimize", p.bSupportGrayScale);

    const XMLElement* firmware = root->FirstChildElement("Firmware");
    const XMLElement* fpga = firmware ? firmware->FirstChildElement("FPGA") : nullptr;
    for (const XMLElement* o = fpga ? fpga->FirstChildElement("Option") : nullptr; o;
         o = o->NextSiblingElement("Option")) {
        const char* file = o->Attribute("File");
        // An option without CardType is filed under 0, and a repeated CardType keeps the last
        // file. An option without File still creates its key, and that key alone makes
        // SupportsCardType answer true.
        p.fpgaFiles[o->IntAttribute("CardType", 0)] = file ? file : "";
    }

    // The picture's name comes from the package, so it is held to the same path rule as the
    // descriptions. A name that breaks it, or an empty one, only leaves the type without a
    // picture.
    if (InsideFolder(p.ImageName)) {
        // The picture is looked up beside the description file, not in the package's top folder.
        const QString picture = QFileInfo(QString::fromStdString(full)).absolutePath() + QLatin1Char('/') +
                                QString::fromStdString(p.ImageName);
        p.imageData = JpegOf(picture);
    }
    // The lookup uses the masked maker id, matching the table's keys. A maker not in the table
    // leaves companyName at its default, and the library's lists group the type under that.
    auto found = makers.find(maker);
    if (found != makers.end())
        p.companyName = found->second;
}

} // namespace

bool ReadCabinetPackage(const std::string& folder, ICabinetLibrary& library, SCabinetPackInfo& pack)
{
    return ReadCabinetPackageWhy(folder, library, pack) == EPackageRead::Read;
}

EPackageRead ReadCabinetPackageWhy(const std::string& folder, ICabinetLibrary& library, SCabinetPackInfo& pack,
                                   SPackageRangeFault* fault)
{
    // File names are appended to `folder` as it stands, so it has to end in "/". The table is read
    // once, up front, and shared by all descriptions.
    const std::map<uint32_t, std::string> makers = ReadMakers(folder + "manufacturers.xml");
    XMLDocument manifest;
    if (manifest.LoadFile((folder + "manifest.xml").c_str()) != tinyxml2::XML_SUCCESS)
        return EPackageRead::NoManifest;
    const XMLElement* root = manifest.RootElement();
    if (!root)
        return EPackageRead::NoManifest;
    if (root->IntAttribute("FormatVersion", 0) != 0)
        return EPackageRead::Format;

    SCabinetPackInfo info;
    const XMLElement* basic = root->FirstChildElement("BasicData");
    const XMLElement* packId = basic ? basic->FirstChildElement("PackId") : nullptr;
    const char* source = packId ? packId->Attribute("SourceUUID") : nullptr;
    std::string idText = source ? source : "";
    // The first and last characters, the braces around the id, are cut before parsing: "{1234}"
    // becomes "1234". Text shorter than two characters is passed on as it is.
    if (idText.size() >= 2)
        idText = idText.substr(1, idText.size() - 2);
    info.PackId = GuidFromText(idText);
    const char* firmware = packId ? packId->Attribute("FirmwareVersion") : nullptr;
    info.FirmwareVersion = firmware ? firmware : "";
    info.Name = Text(basic, "Name");
    info.Issue = Text(basic, "Issue");
    info.Type = Text(basic, "Type");
    info.BuiltIn = Bool(Text(basic, "BuiltIn"));
    const XMLElement* creation = basic ? basic->FirstChildElement("CreationSource") : nullptr;
    const char* organisation = creation ? creation->Attribute("Organisation") : nullptr;
    info.Organisation = organisation ? organisation : "";
    const QDateTime created =
        QDateTime::fromString(QString::fromStdString(Text(basic, "CreationDate")), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The date is stored in ISO form, with a "T" between day and time. Text that does not fit the
    // expected pattern gives an empty date and does not refuse the package.
    info.CreationDate = created.isValid() ? created.toString(Qt::ISODate).toStdString() : std::string();
    // Every description must lie inside the package folder; a package that
    // names one elsewhere is refused as a whole.
    std::vector<std::string> files;
    const XMLElement* list = root->FirstChildElement("FileList");
    for (const XMLElement* f = list ? list->FirstChildElement("File") : nullptr; f; f = f->NextSiblingElement("File")) {
        const char* kind = f->Attribute("FileType");
        // Files of other kinds in the list are passed over before the path check, so only cabinet
        // descriptions can cause OutsideFolder.
        if (!kind || std::string(kind) != "Cabinet Config")
            continue;
        const std::string path = f->GetText() ? f->GetText() : "";
        if (!InsideFolder(path))
            return EPackageRead::OutsideFolder;
        files.push_back(path);
    }
    // Every cabinet type is read and checked before the library hears of
    // the package: one the cards cannot take refuses it whole.
    std::vector<SCabinetParam> types;
    for (const std::string& path : files) {
        SCabinetParam param;
        ReadDescription(folder, path, makers, param);
        // Description files do not carry these two: packID ties the record to its package and
        // status repeats the package's Type from the manifest.
        param.packID = info.PackId;
        param.status = info.Type;
        SCabinetFieldFault outside;
        // Reading stops at the first type that fails, so `fault` names one type and one field even
        // if several are wrong. ReadCabinetPackage passes no `fault`, hence the null test.
        if (FindFieldOutOfRange(param, outside)) {
            if (fault) {
                fault->typeName = param.paramName;
                fault->field = outside;
            }
            return EPackageRead::OutOfRange;
        }
        SCardSizes sizes;
        // `sizes` receives the card sizes of the type and of its parameter package, which the
        // caller can show side by side.
        if (ParamPackageForOtherCards(folder, param, sizes)) {
            if (fault) {
                fault->typeName = param.paramName;
                fault->cardSizes = sizes;
            }
            return EPackageRead::CardSize;
        }
        types.push_back(param);
    }
    // The count is taken before the package is added, so in a library of three packages, at places
    // 0 to 2, the new one gets place 3.
    info.order = library.GetPackageCount();
    // The package goes in before its types, which refer to it by packID. Nothing above this line
    // changes the library, so each refusal leaves it as it was.
    library.AddPackage(info);
    for (const SCabinetParam& param : types)
        library.AddPackageParam(param);
    // `pack` is written only here; after a refusal the caller's record still has its old contents.
    pack = info;
    return EPackageRead::Read;
}

} // namespace tqctl
