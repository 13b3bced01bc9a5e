// Fuzz target of the cabinet package reader: the input is the manifest and
// the one cabinet description it may name, in a package folder, read into a
// library that only counts what it is given.
#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "VelmoraTQModel/ICabinetLibrary.h"
#include "FuzzInputFile.h"
#include "cabinetlib/CabinetPackReader.h"

// The reader alone: a type's receiving-card parameter package is not
// loaded here (that takes the device library and the model), so none is
// for cards of another size.
bool tqctl::ParamPackageForOtherCards(const std::string&, const SCabinetParam&, SCardSizes&) { return false; }

namespace {

class CCountingLibrary final : public ICabinetLibrary {
public:
    bool Touch() override { return true; }
    int32_t GetPackageCount() override { return packages; }
    SCabinetPackInfo GetPackageAt(int32_t) override { return SCabinetPackInfo(); }
    SCabinetPackInfo GetPackage(SUUID) override { return SCabinetPackInfo(); }
    bool AddPackage(SCabinetPackInfo&) override { return ++packages > 0; }
    bool DeletePackage(SUUID) override { return false; }
    bool ClearPackages() override { return false; }
    bool SetPackageZOrder(SUUID, int32_t) override { return false; }
    int32_t GetPackageZOrder(SUUID) override { return 0; }
    int32_t GetCabinetTypeCount() override { return types; }
    int32_t GetPackageTypeCount(SUUID) override { return types; }
    bool AddPackageParam(SCabinetParam) override { return ++types > 0; }
    SCabinetParam GetPackageRecordAt(uint32_t) override { return SCabinetParam(); }
    SCabinetParam GetPackageRecordById(SUUID, uint32_t) override { return SCabinetParam(); }
    bool GetPackageMap(CabinetTypeMap&) override { return false; }
    bool SelectParamPackage(uint32_t, SUUID) override { return false; }
    bool SetCabinetTypeGamut(uint32_t, SPColorGamutInfo) override { return false; }
    uint64_t GetCabinetTypeSize(uint32_t) override { return 0; }
    int32_t Reserved() override { return 0; }
    bool RestoreDefaultPackages() override { return false; }

    int32_t packages = 0;
    int32_t types = 0;
};

// The package folder, made once. The maker table and the description are
// further names of the manifest (hard links), so one write per input
// gives all three; where links cannot be made each is written.
struct SPackageFolder {
    SPackageFolder()
    {
        if (!dir.isValid())
            return;
        folder = dir.path().toStdString() + "/CabinetPackage/";
        if (!QDir().mkpath(QString::fromStdString(folder + "types")))
            return;
        manifest = folder + "manifest.xml";
        others = {folder + "types/p26.xml", folder + "manufacturers.xml"};
        ok = tqfuzz::WriteInputFile(manifest.c_str(), nullptr, 0);
        linked = true;
        for (const std::string& other : others)
            linked = linked && ::link(manifest.c_str(), other.c_str()) == 0;
    }

    void Put(const uint8_t* data, size_t size) const
    {
        tqfuzz::WriteInputFile(manifest.c_str(), data, size);
        if (!linked) {
            for (const std::string& other : others)
                tqfuzz::WriteInputFile(other.c_str(), data, size);
        }
    }

    QTemporaryDir dir;
    std::string folder;
    std::string manifest;
    std::vector<std::string> others;
    bool linked = false;
    bool ok = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SPackageFolder package;
    if (!package.ok)
        return 0;
    package.Put(data, size);
    CCountingLibrary library;
    SCabinetPackInfo pack;
    tqctl::ReadCabinetPackage(package.folder, library, pack);
    return 0;
}
