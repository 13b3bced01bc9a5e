// Fuzz target of the cabinet package reader: the input is the manifest and
// the one cabinet description it may name, in a fresh package folder, read
// into a library that only counts what it is given.
#include <cstdint>
#include <cstdio>
#include <string>

#include <QDir>
#include <QTemporaryDir>

#include "VelmoraTQModel/ICabinetLibrary.h"
#include "cabinetlib/CabinetPackReader.h"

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

void Write(const QString& path, const uint8_t* data, size_t size)
{
    if (FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QString folder = dir.path() + QStringLiteral("/CabinetPackage/");
    QDir().mkpath(folder + QStringLiteral("types"));
    Write(folder + QStringLiteral("manifest.xml"), data, size);
    Write(folder + QStringLiteral("types/p26.xml"), data, size);
    Write(folder + QStringLiteral("manufacturers.xml"), data, size);
    CCountingLibrary library;
    SCabinetPackInfo pack;
    tqctl::ReadCabinetPackage(folder.toStdString(), library, pack);
    return 0;
}
