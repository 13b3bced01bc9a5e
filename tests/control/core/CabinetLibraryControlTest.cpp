// Protects the cabinet library control: its queries (which record of a type
// several packages hold is listed, grouping and sorting, maps left alone
// where they should be), the library it acts on (the current processor's,
// else the application's), the order of processor command and local change
// (a refused command changes nothing here; an import sends last), the files
// of the library folder through imports, deletions, restores and exports,
// and bad package files, which import nothing and keep the old package.
#include <cstring>
#include <functional>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTranslator>

#include "TQHVNDevice/PelorinProjectArgs.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "cabinetlib/CabinetLibraryControl.h"
#include "preference/PreferenceControl.h"
#include "support/TempHome.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/SavedParameterPackage.h"
#include "tqcommon/Guid.h"
#include "tqxmlarchive/ArchiveHelper.h"

namespace {

using tqtest::SFixturePackage;

SUUID IdOf(uint32_t n)
{
    SUUID id;
    id.Data1 = n;
    id.Data4[7] = 0x5A;
    return id;
}

QString Text(const SUUID& id) { return QString::fromStdString(tq::GuidToText(id)); }

SCabinetParam Type(uint32_t key, const SUUID& pack, const char* maker, const char* shortName)
{
    SCabinetParam type;
    type.paramID = key;
    type.packID = pack;
    type.companyName = maker;
    type.paramName = shortName;
    return type;
}

QStringList Names(const QList<SCabinetParam>& types)
{
    QStringList names;
    for (const SCabinetParam& type : types)
        names << QString::fromStdString(type.paramName);
    return names;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a library holds: every package (id, order, built-in flag) and every
// cabinet record.
struct SLibraryState {
    std::vector<std::tuple<SUUID, int32_t, bool>> packs;
    CabinetTypeMap types;

    bool operator==(const SLibraryState& o) const { return packs == o.packs && types == o.types; }
};

SLibraryState StateOf(ICabinetLibrary* library)
{
    SLibraryState state;
    for (int32_t i = 0; i < library->GetPackageCount(); ++i) {
        const SCabinetPackInfo pack = library->GetPackageAt(i);
        state.packs.emplace_back(pack.PackId, pack.order, pack.BuiltIn);
    }
    library->GetPackageMap(state.types);
    // Emptied type maps of packages that left tell nothing.
    for (auto it = state.types.begin(); it != state.types.end();)
        it = it->second.empty() ? state.types.erase(it) : std::next(it);
    return state;
}

class CabinetLibraryControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = processor.Feature<ICabinetLibrary>(tqiid::ICabinetLibrary);
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(g_pDevicesData->GetCabinetLibrary(&appLibrary));
        ASSERT_NE(appLibrary, library);
        folder = QString::fromStdString(g_pConfigData->GetAppFolder("CabinetLibrary"));
        ASSERT_FALSE(folder.isEmpty());
        ASSERT_TRUE(folder.startsWith(QString::fromStdString(home.Path())));
        // Processor mode for this run (the stored preference defaults to the network-interface mode).
        preference.OverrideNetworkModeForRun(false);
        publishedPreference = g_pPreferenceControl;
        g_pPreferenceControl = &preference;
    }
    void TearDown() override
    {
        g_pPreferenceControl = publishedPreference;
        appLibrary->ClearPackages();
    }

    // A package in the library, with the given place and built-in flag.
    static SUUID Seed(ICabinetLibrary* into, uint32_t n, int32_t order, bool builtIn = false)
    {
        SCabinetPackInfo pack;
        pack.PackId = IdOf(n);
        pack.order = order;
        pack.BuiltIn = builtIn;
        pack.Name = "package " + std::to_string(n);
        into->AddPackage(pack);
        into->SetPackageZOrder(pack.PackId, order);
        return pack.PackId;
    }
    // The package's file in the library folder, and its unpacked copy.
    void WritePackageFiles(const SUUID& id, bool withFolder)
    {
        ASSERT_TRUE(WriteFile(folder + Text(id) + ".cbp", "package " + Text(id).toUtf8()));
        if (withFolder) {
            ASSERT_TRUE(WriteFile(folder + Text(id) + "/CabinetPackage/manifest.xml", "<CabinetPackage/>"));
        }
    }
    QStringList Entries() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
    }
    // A path for a source file of the test's own.
    QString Source(const char* name) const { return QString::fromStdString(sources.Path()) + "/" + name; }

    tqtest::TempHome home;
    tqtest::TempDir sources;
    tqtest::CControlDevice device;
    tqtest::CModelProcessor processor;
    CCabinetLibraryControl control;
    CPreferenceControl preference;
    IPreferenceControl* publishedPreference = nullptr;
    ICabinetLibrary* library = nullptr;
    ICabinetLibrary* appLibrary = nullptr;
    QString folder;
};

// Two packages hold one type, one of them the preferred: the list shows the
// preferred record, the map the record of the package with the larger id.
TEST_F(CabinetLibraryControlTest, OneTypeInTwoPackages)
{
    const uint32_t key = 0x000a0345;
    const SUUID a = Seed(library, 1, 0), b = Seed(library, 2, 1);
    library->AddPackageParam(Type(key, a, "Maker", "from a"));
    library->AddPackageParam(Type(key, b, "Maker", "from b"));
    struct SCase {
        const char* name;
        SUUID preferred;
        const char* listed;
    };
    const SCase cases[] = {{"first preferred", a, "from a"}, {"second preferred", b, "from b"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        library->SelectParamPackage(key, c.preferred);
        CabinetTypesByMaker list;
        ASSERT_TRUE(control.GetCabinetTypeList(list));
        ASSERT_EQ(list.keys(), QStringList{"Maker"});
        EXPECT_EQ(Names(list["Maker"]), QStringList{c.listed});
        QMap<uint32_t, SCabinetParam> map;
        map.insert(7, SCabinetParam());
        ASSERT_TRUE(control.GetCabinetTypeMap(map));
        ASSERT_EQ(map.keys(), QList<uint32_t>{key});
        EXPECT_EQ(map[key].paramName, "from b");
        EXPECT_EQ(control.GetCabinetType(key).paramName, c.listed);
    }
    QList<SCabinetParam> all{SCabinetParam()};
    ASSERT_TRUE(control.GetCabinetParamList(all));
    EXPECT_EQ(Names(all), (QStringList{"from a", "from b"}));
    QList<SCabinetPackInfo> packs;
    ASSERT_TRUE(control.GetPackListOfType(key, packs));
    ASSERT_EQ(packs.size(), 2);
    EXPECT_EQ(packs[0].PackId, a);
    EXPECT_EQ(packs[1].PackId, b);
    EXPECT_EQ(control.GetTypePack(key, a).paramName, "from a");
    EXPECT_EQ(control.GetTypePack(key, IdOf(9)).paramID, 0u);
    packs.clear();
    ASSERT_TRUE(control.GetPackListOfType(0x1234, packs));
    EXPECT_TRUE(packs.empty());
}

// Lists are sorted by short name without regard to case; the whole-library
// list leaves other makers' entries as they were, the one-package list sorts
// every list but leaves the map alone for a package the library lacks.
TEST_F(CabinetLibraryControlTest, TypeListsAreSortedAndLeaveOtherEntries)
{
    const SUUID a = Seed(library, 1, 0);
    library->AddPackageParam(Type(1, a, "Maker", "b2"));
    library->AddPackageParam(Type(2, a, "Maker", "A1"));
    library->AddPackageParam(Type(3, a, "Maker", "a3"));
    library->AddPackageParam(Type(4, a, "Second", "x"));
    const QList<SCabinetParam> unsorted{Type(9, IdOf(9), "Other", "z"), Type(8, IdOf(9), "Other", "y")};

    CabinetTypesByMaker list;
    list.insert("Other", unsorted);
    ASSERT_TRUE(control.GetCabinetTypeList(list));
    EXPECT_EQ(list.keys(), (QStringList{"Maker", "Other", "Second"}));
    EXPECT_EQ(Names(list["Maker"]), (QStringList{"A1", "a3", "b2"}));
    EXPECT_EQ(Names(list["Other"]), (QStringList{"z", "y"}));

    CabinetTypesByMaker ofPack;
    ofPack.insert("Other", unsorted);
    ASSERT_TRUE(control.GetPackCabinetTypes(IdOf(5), ofPack));
    EXPECT_EQ(ofPack.keys(), QStringList{"Other"});
    EXPECT_EQ(Names(ofPack["Other"]), (QStringList{"z", "y"}));
    ASSERT_TRUE(control.GetPackCabinetTypes(a, ofPack));
    EXPECT_EQ(Names(ofPack["Maker"]), (QStringList{"A1", "a3", "b2"}));
    EXPECT_EQ(Names(ofPack["Other"]), (QStringList{"y", "z"}));
    EXPECT_EQ(Names(ofPack["Second"]), QStringList{"x"});
}

// The package list follows the ids, the map the display order; the card
// types a type supports are those its preferred record names firmware for.
TEST_F(CabinetLibraryControlTest, PackagesAndCardTypes)
{
    Seed(library, 3, 0);
    Seed(library, 1, 2);
    Seed(library, 2, 1);
    QList<SCabinetPackInfo> list;
    ASSERT_TRUE(control.GetPackList(list));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].PackId, IdOf(1));
    EXPECT_EQ(list[2].PackId, IdOf(3));
    QMap<int32_t, SCabinetPackInfo> map;
    ASSERT_TRUE(control.GetPackMap(map));
    ASSERT_EQ(map.keys(), (QList<int32_t>{0, 1, 2}));
    EXPECT_EQ(map[0].PackId, IdOf(3));
    EXPECT_EQ(map[2].PackId, IdOf(1));
    EXPECT_EQ(control.GetPack(IdOf(2)).Name, "package 2");
    EXPECT_EQ(control.GetPack(IdOf(7)).PackId, SUUID());

    SCabinetParam withFirmware = Type(0x10203, IdOf(1), "Maker", "t");
    withFirmware.fpgaFiles[3] = "fw/card.rbf";
    library->AddPackageParam(withFirmware);
    SCabinetParam unreadable = Type(0, IdOf(1), "Maker", "");
    unreadable.fpgaFiles[3] = "fw/card.rbf";
    library->AddPackageParam(unreadable);
    EXPECT_TRUE(control.SupportsCardType(0x10203, 3));
    EXPECT_FALSE(control.SupportsCardType(0x10203, 4));
    EXPECT_FALSE(control.SupportsCardType(0x10204, 3));
    EXPECT_FALSE(control.SupportsCardType(0, 3));
}

// Every change goes to the processor before it touches the library (an
// import after; of the two commands of a move, the first counts), and a
// refused command leaves library and folder as they were.
TEST_F(CabinetLibraryControlTest, CommandFirstAndRefusedCommandsChangeNothing)
{
    const uint32_t key = 0x000a0345;
    std::map<std::string, SLibraryState> atCommand;
    for (const char* name : {"SetCabinetParamFirstPack", "DeleteCabinetParamPack", "SetCabinetParamPackZOrder",
                             "RestoreDefaultParamPack", "ImportCabinetParamPack"})
        device.pelorin.OnCall(name, [&, name] { atCommand.emplace(name, StateOf(library)); });
    struct SCase {
        const char* command;
        std::function<bool()> run;
        bool result;
    };
    const QString source = Source("other.cbp");
    SFixturePackage other;
    other.id = IdOf(3);
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(source, other));
    const SCase cases[] = {
        {"SetCabinetParamFirstPack", [&] { return control.SetFirstPack(key, IdOf(2)); }, true},
        {"DeleteCabinetParamPack", [&] { return control.DeletePack(IdOf(1)); }, true},
        {"SetCabinetParamPackZOrder", [&] { return control.MovePack(IdOf(2), true); }, false},
        {"RestoreDefaultParamPack", [&] { return control.RestoreDefaultPack(); }, true},
        {"ImportCabinetParamPack", [&] { return control.ImportPackFile(source, true); }, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.command);
        for (const SUUID& id : {Seed(library, 1, 0), Seed(library, 2, 1)}) {
            SCabinetParam type = Type(key, id, "Maker", "t");
            type.bFirstUse = id == IdOf(1);
            library->AddPackageParam(type);
            WritePackageFiles(id, true);
        }
        const SLibraryState before = StateOf(library);
        const QStringList files = Entries();

        device.pelorin.SetResult(c.command, -1);
        EXPECT_FALSE(c.run());
        const bool import = std::string(c.command) == "ImportCabinetParamPack";
        if (!import) {
            EXPECT_TRUE(StateOf(library) == before);
            EXPECT_EQ(Entries(), files);
        }
        // Imported here, then refused by the processor: the package stays.
        EXPECT_EQ(library->GetPackage(IdOf(3)).PackId, import ? IdOf(3) : SUUID());
        if (import) {
            EXPECT_EQ(control.GetImportFault(), ICabinetLibraryControl::enImportProcessorRefused);
        }

        device.pelorin.SetResult(c.command, 0);
        atCommand.clear();
        EXPECT_EQ(c.run(), c.result);
        ASSERT_EQ(atCommand.count(c.command), 1u);
        EXPECT_EQ(atCommand[c.command] == before, !import);
        EXPECT_FALSE(StateOf(library) == before);
        library->ClearPackages();
        QDir(folder).removeRecursively();
        device.pelorin.ClearCalls();
    }
}

TEST_F(CabinetLibraryControlTest, ChangesReachTheProcessorAndTheLibrary)
{
    const uint32_t key = 0x000a0345;
    const SUUID a = Seed(library, 1, 0), b = Seed(library, 2, 1);
    library->AddPackageParam(Type(key, a, "Maker", "from a"));
    library->AddPackageParam(Type(key, b, "Maker", "from b"));

    ASSERT_TRUE(control.SetFirstPack(key, b));
    auto calls = device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ((*calls[0].Args<GUID, int32_t, std::string>()),
              std::make_tuple(processor.Id(), int32_t(key), tq::GuidToText(b)));
    EXPECT_FALSE(library->GetPackageRecordById(a, key).bFirstUse);
    EXPECT_TRUE(library->GetPackageRecordById(b, key).bFirstUse);

    ASSERT_TRUE(control.RestoreDefaultPack());
    calls = device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(*calls[1].Args<GUID>(), std::make_tuple(processor.Id()));
    EXPECT_EQ(library->GetPackageCount(), 0);
}

// Deleting: the null id touches nothing; a held package loses its file,
// its unpacked copy (when it has one) and its entry, and the packages
// behind it move up, also when the processor's report of the deletion comes
// first; an id the library lacks is sent but removes nothing.
TEST_F(CabinetLibraryControlTest, DeletePack)
{
    const SUUID a = Seed(library, 1, 0), b = Seed(library, 2, 1), c = Seed(library, 3, 2);
    WritePackageFiles(a, true);
    WritePackageFiles(b, false);
    WritePackageFiles(c, true);
    WritePackageFiles(IdOf(4), false);

    EXPECT_FALSE(control.DeletePack(SUUID()));
    EXPECT_TRUE(device.pelorin.Calls().empty());
    EXPECT_EQ(library->GetPackageCount(), 3);

    ASSERT_TRUE(control.DeletePack(a));
    EXPECT_EQ((*device.pelorin.Calls().at(0).Args<GUID, std::string>()),
              std::make_tuple(processor.Id(), tq::GuidToText(a)));
    ASSERT_TRUE(control.DeletePack(b));
    EXPECT_EQ(Entries(), (QStringList{Text(c), Text(c) + ".cbp", Text(IdOf(4)) + ".cbp"}));
    EXPECT_EQ(library->GetPackageCount(), 1);
    EXPECT_EQ(library->GetPackage(c).order, 0);

    ASSERT_TRUE(control.DeletePack(IdOf(4)));
    EXPECT_EQ(device.pelorin.CountOf("DeleteCabinetParamPack"), 3u);
    EXPECT_TRUE(QFile::exists(folder + Text(IdOf(4)) + ".cbp"));

    // The processor reports the deletion (and the entry goes) before its
    // command returns: the files go all the same.
    device.pelorin.OnCall("DeleteCabinetParamPack", [&] { library->DeletePackage(c); });
    ASSERT_TRUE(control.DeletePack(c));
    EXPECT_EQ(Entries(), QStringList{Text(IdOf(4)) + ".cbp"});
}

// Restoring over orders 0, 1, 2 of which only 1 is built in leaves that one
// at 0; the files of the others stay.
TEST_F(CabinetLibraryControlTest, RestoreKeepsBuiltInPackagesAndAllFiles)
{
    const SUUID kept = Seed(library, 1, 1, true);
    for (const SUUID& id : {kept, Seed(library, 2, 0), Seed(library, 3, 2)})
        WritePackageFiles(id, true);
    const QStringList files = Entries();
    ASSERT_TRUE(control.RestoreDefaultPack());
    EXPECT_EQ(device.pelorin.CountOf("RestoreDefaultParamPack"), 1u);
    ASSERT_EQ(library->GetPackageCount(), 1);
    EXPECT_EQ(library->GetPackageAt(0).PackId, kept);
    EXPECT_EQ(library->GetPackageAt(0).order, 0);
    EXPECT_EQ(Entries(), files);
}

// Moving swaps display orders with the neighbour and always answers false;
// the ends and an unknown package change nothing; the processor hears of a
// move only outside network-interface mode.
TEST_F(CabinetLibraryControlTest, MovePack)
{
    // Ids in another order than the places, so the places are looked up.
    const SUUID first = Seed(library, 3, 0), middle = Seed(library, 1, 1), last = Seed(library, 2, 2);
    auto orders = [&] {
        return std::vector<int32_t>{library->GetPackage(first).order, library->GetPackage(middle).order,
                                    library->GetPackage(last).order};
    };
    EXPECT_FALSE(control.MovePack(first, true));
    EXPECT_FALSE(control.MovePack(last, false));
    EXPECT_FALSE(control.MovePack(IdOf(9), false));
    EXPECT_FALSE(control.MovePack(SUUID(), false));
    EXPECT_EQ(orders(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(device.pelorin.Calls().empty());

    EXPECT_FALSE(control.MovePack(middle, true));
    EXPECT_EQ(orders(), (std::vector<int32_t>{1, 0, 2}));
    const auto calls = device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ((*calls[0].Args<GUID, std::string, int32_t>()),
              std::make_tuple(processor.Id(), tq::GuidToText(middle), int32_t(0)));
    EXPECT_EQ((*calls[1].Args<GUID, std::string, int32_t>()),
              std::make_tuple(processor.Id(), tq::GuidToText(first), int32_t(1)));

    device.pelorin.SetResult("SetCabinetParamPackZOrder", -1);
    EXPECT_FALSE(control.MovePack(middle, false));
    EXPECT_EQ(orders(), (std::vector<int32_t>{1, 0, 2}));

    preference.OverrideNetworkModeForRun(true);
    device.pelorin.ClearCalls();
    EXPECT_FALSE(control.MovePack(last, true));
    EXPECT_EQ(orders(), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_TRUE(device.pelorin.Calls().empty());
}

// An import keeps the package file (the source's bytes), with keep also the
// unpacked package, leaves no working file and sends the file last.
TEST_F(CabinetLibraryControlTest, ImportStoresThePackageAndSendsIt)
{
    const QString source = Source("stage.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(source));
    const SUUID id = SFixturePackage().id;
    QByteArray sent;
    std::string sentId;
    GUID sentTo;
    device.pelorin.OnFill<const GUID, SPrcParamPack>("ImportCabinetParamPack",
                                                      [&](const GUID& prc, SPrcParamPack& pack) {
                                                          sentTo = prc;
                                                          sentId = pack.packageId;
                                                          sent = QByteArray(reinterpret_cast<const char*>(pack.data),
                                                                            pack.length);
                                                      });
    ASSERT_TRUE(control.ImportPackFile(source, true));
    EXPECT_EQ(device.pelorin.CallNames(), std::vector<std::string>{"ImportCabinetParamPack"});
    EXPECT_EQ(sentTo, processor.Id());
    EXPECT_EQ(sentId, tq::GuidToText(id));
    EXPECT_EQ(sent, ReadFile(source));
    EXPECT_EQ(Entries(), (QStringList{Text(id), Text(id) + ".cbp"}));
    EXPECT_EQ(ReadFile(folder + Text(id) + ".cbp"), ReadFile(source));
    const QString unpacked = folder + Text(id) + "/CabinetPackage/";
    EXPECT_TRUE(QFile::exists(unpacked + "manifest.xml"));
    EXPECT_TRUE(QFile::exists(unpacked + tqtest::kFixtureFirmware));
    EXPECT_TRUE(QFile::exists(unpacked + "000a0345.rcvbp"));

    ASSERT_EQ(library->GetPackageCount(), 1);
    EXPECT_EQ(library->GetPackage(id).Name, "Stage line");
    CabinetTypesByMaker types;
    ASSERT_TRUE(control.GetCabinetTypeList(types));
    EXPECT_EQ(Names(types["Maker Ten"]), (QStringList{"p1.9", "P2.6"}));
    EXPECT_TRUE(control.SupportsCardType(0x000a0345, 3));
    EXPECT_FALSE(control.GetCabinetType(0x000a0345).imageData.empty());

    // Without keep the unpacked copy goes.
    ASSERT_TRUE(control.ImportPackFile(source, false));
    EXPECT_EQ(Entries(), QStringList{Text(id) + ".cbp"});
    EXPECT_EQ(library->GetPackageCount(), 1);
}

// A held id keeps its place and gets the new types; the library's own
// package file imported again stays where it is.
TEST_F(CabinetLibraryControlTest, ImportOverAHeldPackage)
{
    const SUUID id = SFixturePackage().id;
    Seed(library, 1, 0);
    Seed(library, 2, 1);
    SCabinetPackInfo held;
    held.PackId = id;
    library->AddPackage(held);
    library->SetPackageZOrder(id, 1);
    library->SetPackageZOrder(IdOf(2), 2);
    library->AddPackageParam(Type(0x99, id, "Maker", "old"));
    const QString source = Source("stage.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(source));

    ASSERT_TRUE(control.ImportPackFile(source, false));
    EXPECT_EQ(library->GetPackageCount(), 3);
    EXPECT_EQ(library->GetPackage(id).order, 1);
    CabinetTypeMap types;
    library->GetPackageMap(types);
    std::vector<uint32_t> keys;
    for (const auto& type : types[id])
        keys.push_back(type.first);
    EXPECT_EQ(keys, (std::vector<uint32_t>{0x000a0319, 0x000a0345}));

    const QString own = folder + Text(id) + ".cbp";
    const QByteArray bytes = ReadFile(own);
    ASSERT_TRUE(control.ImportPackFile(own, false));
    EXPECT_EQ(ReadFile(own), bytes);
    EXPECT_EQ(Entries(), QStringList{Text(id) + ".cbp"});
    EXPECT_EQ(library->GetPackage(id).order, 1);
}

// The archive with the checksum of its manifest changed in both the
// entry's own header and the archive's directory, so the entry opens and
// only its bytes disagree with the recorded checksum; empty when the
// manifest is not found in both.
QByteArray WithWrongChecksum(QByteArray archive)
{
    const QByteArray name = "CabinetPackage/manifest.xml";
    const auto u16 = [&](int at) { return int(uint8_t(archive[at])) | int(uint8_t(archive[at + 1])) << 8; };
    int patched = 0;
    // Local headers: name length at 26, name at 30, checksum at 14.
    // Directory entries: name length at 28, name at 46, checksum at 16.
    const struct {
        const char* signature;
        int nameLength, nameAt, checksumAt;
    } kinds[] = {{"PK\x03\x04", 26, 30, 14}, {"PK\x01\x02", 28, 46, 16}};
    for (const auto& kind : kinds) {
        for (int at = archive.indexOf(QByteArray(kind.signature, 4)); at >= 0 && at + kind.nameAt < archive.size();
             at = archive.indexOf(QByteArray(kind.signature, 4), at + 4)) {
            if (archive.mid(at + kind.nameAt, u16(at + kind.nameLength)) != name)
                continue;
            archive[at + kind.checksumAt] = char(archive[at + kind.checksumAt] ^ 0x01);
            ++patched;
            break;
        }
    }
    return patched == 2 ? archive : QByteArray();
}

// Package files that cannot be unpacked or read import nothing: library and
// folder stay as they were (an earlier package of the same id too), and the
// processor hears nothing. Each says why.
TEST_F(CabinetLibraryControlTest, BadPackageFilesImportNothing)
{
    using C = ICabinetLibraryControl;
    const QString good = Source("good.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(good));
    ASSERT_TRUE(control.ImportPackFile(good, true));
    EXPECT_EQ(control.GetImportFault(), C::enImportDone);
    device.pelorin.ClearCalls();
    const QByteArray bytes = ReadFile(good);
    const QByteArray wrongChecksum = WithWrongChecksum(bytes);
    ASSERT_FALSE(wrongChecksum.isEmpty());

    SFixturePackage notXml, outside, escaping, version1, nullId;
    notXml.manifestOverride = "<CabinetPackage><BasicData>";
    outside.firstListedAs = "../outside.xml";
    escaping.extraEntries = {{"../escaped.txt", "out"}, {"CabinetPackage/../../escaped2.txt", "out"}};
    version1.formatVersion = "1";
    nullId.id = SUUID();
    struct SCase {
        const char* name;
        SFixturePackage package;
        QByteArray bytes;  // written instead of the package when set
        int32_t fault;
    };
    const SCase cases[] = {
        {"truncated archive", SFixturePackage(), bytes.left(bytes.size() / 2), C::enImportDamaged},
        {"not an archive", SFixturePackage(), "just some text", C::enImportNoPack},
        {"checksum that does not match", SFixturePackage(), wrongChecksum, C::enImportChecksum},
        {"manifest that is not XML", notXml, {}, C::enImportNoManifest},
        {"description outside the package", outside, {}, C::enImportOutside},
        {"entries outside the folder", escaping, {}, C::enImportOutside},
        {"format version 1", version1, {}, C::enImportFormat},
        {"null package id", nullId, {}, C::enImportNoPackId},
    };
    const SLibraryState before = StateOf(library);
    const QStringList files = Entries();
    const QByteArray unpackedManifest = ReadFile(folder + Text(SFixturePackage().id) + "/CabinetPackage/manifest.xml");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Source("bad.cbp");
        QFile::remove(path);
        if (c.bytes.isEmpty())
            ASSERT_TRUE(tqtest::WriteFixturePackageFile(path, c.package));
        else
            ASSERT_TRUE(WriteFile(path, c.bytes));
        EXPECT_FALSE(control.ImportPackFile(path, true));
        EXPECT_EQ(control.GetImportFault(), c.fault);
        EXPECT_TRUE(StateOf(library) == before);
        EXPECT_EQ(Entries(), files);
        EXPECT_EQ(ReadFile(folder + Text(SFixturePackage().id) + ".cbp"), bytes);
        EXPECT_EQ(ReadFile(folder + Text(SFixturePackage().id) + "/CabinetPackage/manifest.xml"), unpackedManifest);
    }
    for (const QString& path : {Source("missing.cbp"), QString::fromStdString(sources.Path()), QString()}) {
        EXPECT_FALSE(control.ImportPackFile(path, true)) << path.toStdString();
        EXPECT_EQ(control.GetImportFault(), C::enImportUnreadable) << path.toStdString();
    }
    EXPECT_TRUE(device.pelorin.Calls().empty());
    // A good one clears the fault again.
    ASSERT_TRUE(control.ImportPackFile(good, true));
    EXPECT_EQ(control.GetImportFault(), C::enImportDone);
}

// A cabinet type holding a value outside what a receiving card can take
// (pixels, modules, luminance) refuses the whole package: library and
// folder stay as they were, the processor hears nothing, and the fault
// names the type, the field and its range. Values at the ends of each
// range are taken. A processor's report of such a package is refused too.
TEST_F(CabinetLibraryControlTest, ACabinetTypeOutOfRangeRefusesThePackage)
{
    using C = ICabinetLibraryControl;
    const QString good = Source("good.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(good));
    ASSERT_TRUE(control.ImportPackFile(good, true));
    C::SPackFieldFault fault;
    EXPECT_FALSE(control.GetImportFieldFault(fault));
    device.pelorin.ClearCalls();
    const QByteArray bytes = ReadFile(good);
    const SLibraryState before = StateOf(library);
    const QStringList files = Entries();

    struct SCase {
        std::vector<std::pair<QString, QString>> physical;  // of the package's second type, "p1.9"
        const char* field;  // empty: taken
        qint64 value;
        int32_t low;
        int32_t high;
    };
    const SCase cases[] = {
        {{{"HorizontalPixels", "99999"}}, "HorizontalPixels", 99999, 1, 4096},
        {{{"HorizontalPixels", "0"}}, "HorizontalPixels", 0, 1, 4096},
        {{{"VerticalPixels", "4097"}}, "VerticalPixels", 4097, 1, 4096},
        {{{"VerticalPixels", "-96"}}, "VerticalPixels", -96, 1, 4096},
        {{{"HorizontalLDMs", "0"}}, "HorizontalLDMs", 0, 1, 192},
        {{{"VerticalLDMs", "193"}}, "VerticalLDMs", 193, 1, 192},
        {{{"HorizontalLDMs", "16"}, {"VerticalLDMs", "17"}}, "HorizontalLDMs x VerticalLDMs", 272, 1, 256},
        {{{"Luminance", "65536"}}, "Luminance", 65536, 0, 65535},
        {{{"Luminance", "-1"}}, "Luminance", -1, 0, 65535},
        {{{"HorizontalPixels", "4096"}, {"VerticalPixels", "1"}, {"VerticalLDMs", "1"}}, "", 0, 0, 0},
        {{{"HorizontalLDMs", "16"}, {"VerticalLDMs", "16"}, {"Luminance", "65535"}}, "", 0, 0, 0},
        {{{"HorizontalPixels", "160"}, {"VerticalPixels", "96"}, {"Luminance", "0"}}, "", 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SFixturePackage package;
        package.cabinets[1].physical = c.physical;
        QString trace;
        for (const auto& element : c.physical)
            trace += element.first + "=" + element.second + " ";
        SCOPED_TRACE(trace.toStdString());
        const QString path = Source("ranged.cbp");
        QFile::remove(path);
        ASSERT_TRUE(tqtest::WriteFixturePackageFile(path, package));
        const size_t calls = device.pelorin.Calls().size();
        const bool taken = control.ImportPackFile(path, true);
        if (*c.field == '\0') {
            EXPECT_TRUE(taken);
            EXPECT_EQ(control.GetImportFault(), C::enImportDone);
            EXPECT_FALSE(control.GetImportFieldFault(fault));
            ASSERT_TRUE(control.ImportPackFile(good, true));
            continue;
        }
        EXPECT_FALSE(taken);
        EXPECT_EQ(control.GetImportFault(), C::enImportOutOfRange);
        ASSERT_TRUE(control.GetImportFieldFault(fault));
        EXPECT_EQ(fault.typeName.toStdString(), "p1.9");
        EXPECT_EQ(fault.field.toStdString(), c.field);
        EXPECT_EQ(fault.value, c.value);
        EXPECT_EQ(fault.low, c.low);
        EXPECT_EQ(fault.high, c.high);
        EXPECT_TRUE(StateOf(library) == before);
        EXPECT_EQ(Entries(), files);
        EXPECT_EQ(ReadFile(folder + Text(SFixturePackage().id) + ".cbp"), bytes);
        EXPECT_EQ(device.pelorin.Calls().size(), calls);
    }

    // The same package reported by a processor, unpacked: not read either.
    SFixturePackage wide;
    wide.id = IdOf(77);
    wide.cabinets[0].physical = {{"HorizontalPixels", "99999"}};
    const QString unpacked = tqtest::WriteFixturePackage(QString::fromStdString(sources.Path()) + "/reported", wide);
    const SLibraryState held = StateOf(library);
    SCabinetPackInfo read;
    EXPECT_FALSE(control.ReadPackManifest(processor.Id(), unpacked, read));
    EXPECT_TRUE(StateOf(library) == held);
}

// A cabinet type whose receiving-card parameter package is for cards of
// another size than the type's pixels refuses the whole package, named by
// the type and both sizes: plain or archived, across or down. A package
// whose parameters fit, or are no parameter file at all (a configuration
// tells that), is taken. A processor's report of such a package is refused
// too.
TEST_F(CabinetLibraryControlTest, ParametersForCardsOfAnotherSizeRefuseThePackage)
{
    using C = ICabinetLibraryControl;
    const QString good = Source("good.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(good));
    ASSERT_TRUE(control.ImportPackFile(good, true));
    C::SPackCardSizeFault fault;
    EXPECT_FALSE(control.GetImportCardSizeFault(fault));
    device.pelorin.ClearCalls();
    const SLibraryState before = StateOf(library);
    const QStringList files = Entries();

    // The parameter file of cards width x height inside an archive, as a
    // cabinet package tool writes it.
    const auto archived = [this](unsigned short width, unsigned short height) {
        const QString root = Source("archived");
        QDir(root).removeRecursively();
        QDir().mkpath(root + "/ShutterSyncPack");
        QFile file(root + "/ShutterSyncPack/Original.rcvbp");
        if (!file.open(QIODevice::WriteOnly) || file.write(tqtest::SavedParameterPackage(width, height)) <= 0)
            return QByteArray();
        file.close();
        const QString zip = Source("archived.rcvbp");
        QFile::remove(zip);
        CArchiveHelper archive;
        return archive.ZipFolder(root.toStdString(), zip.toStdString()) ? ReadFile(zip) : QByteArray();
    };
    struct SCase {
        const char* what;
        const char* across;
        const char* down;
        QByteArray parameters;
        bool taken;
        int32_t fileWidth, fileHeight;  // when refused
    };
    const SCase cases[] = {
        {"wider type", "4096", "96", tqtest::SavedParameterPackage(160, 96), false, 160, 96},
        {"taller file", "160", "96", tqtest::SavedParameterPackage(160, 128), false, 160, 128},
        {"archived, narrower file", "160", "96", archived(128, 96), false, 128, 96},
        {"fitting", "160", "96", tqtest::SavedParameterPackage(160, 96), true, 0, 0},
        {"fitting, archived", "160", "96", archived(160, 96), true, 0, 0},
        {"no parameter file", "160", "96", QByteArray("not a parameter file"), true, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.parameters.isEmpty());
        SFixturePackage package;
        package.cabinets[1].physical = {{"HorizontalPixels", c.across}, {"VerticalPixels", c.down}};
        package.cabinets[1].parameters = c.parameters;
        const QString path = Source("sized.cbp");
        QFile::remove(path);
        ASSERT_TRUE(tqtest::WriteFixturePackageFile(path, package));
        const size_t calls = device.pelorin.Calls().size();
        const bool taken = control.ImportPackFile(path, true);
        EXPECT_EQ(taken, c.taken);
        if (c.taken) {
            EXPECT_EQ(control.GetImportFault(), C::enImportDone);
            EXPECT_FALSE(control.GetImportCardSizeFault(fault));
            ASSERT_TRUE(control.ImportPackFile(good, true));
            continue;
        }
        EXPECT_EQ(control.GetImportFault(), C::enImportCardSize);
        C::SPackFieldFault field;
        EXPECT_FALSE(control.GetImportFieldFault(field));
        ASSERT_TRUE(control.GetImportCardSizeFault(fault));
        EXPECT_EQ(fault.typeName.toStdString(), "p1.9");
        EXPECT_EQ(fault.typeWidth, QByteArray(c.across).toInt());
        EXPECT_EQ(fault.typeHeight, QByteArray(c.down).toInt());
        EXPECT_EQ(fault.fileWidth, c.fileWidth);
        EXPECT_EQ(fault.fileHeight, c.fileHeight);
        EXPECT_TRUE(StateOf(library) == before);
        EXPECT_EQ(Entries(), files);
        EXPECT_EQ(device.pelorin.Calls().size(), calls);
    }
    // Nothing of the archived parameter packages is left behind.
    const QDir unpack(QString::fromStdString(g_pConfigData->GetAppFolder("UnPack")));
    EXPECT_TRUE(unpack.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    SFixturePackage reported;
    reported.id = IdOf(78);
    reported.cabinets[0].physical = {{"HorizontalPixels", "4096"}, {"VerticalPixels", "96"}};
    reported.cabinets[0].parameters = tqtest::SavedParameterPackage(160, 96);
    const QString unpacked = tqtest::WriteFixturePackage(QString::fromStdString(sources.Path()) + "/reported", reported);
    const SLibraryState held = StateOf(library);
    SCabinetPackInfo read;
    EXPECT_FALSE(control.ReadPackManifest(processor.Id(), unpacked, read));
    EXPECT_TRUE(StateOf(library) == held);
}

// The field of an out-of-range type reaches the operator in the interface
// language: the control asks the translator for it under its own context
// with the element's name as the source (the English catalogue keeps the
// name), so no element name is left in a box of another language.
TEST_F(CabinetLibraryControlTest, TheFieldOutOfRangeIsNamedInTheInterfaceLanguage)
{
    class CFieldNames : public QTranslator {
    public:
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            if (std::strcmp(context, "CCabinetLibraryControl") != 0)
                return QString();
            static const std::pair<const char*, const char*> names[] = {
                {"HorizontalPixels", "水平像素数"},
                {"HorizontalLDMs x VerticalLDMs", "模组总数"},
            };
            for (const auto& name : names) {
                if (std::strcmp(source, name.first) == 0)
                    return QString::fromUtf8(name.second);
            }
            return QString();
        }
    };
    int argc = 1;
    char program[] = "test";
    char* argv[] = {program, nullptr};
    QCoreApplication app(argc, argv);
    CFieldNames chinese;
    ASSERT_TRUE(QCoreApplication::installTranslator(&chinese));
    struct SCase {
        std::vector<std::pair<QString, QString>> physical;
        const char* shown;
    };
    const SCase cases[] = {
        {{{"HorizontalPixels", "99999"}}, "水平像素数"},
        {{{"HorizontalLDMs", "16"}, {"VerticalLDMs", "17"}}, "模组总数"},
    };
    for (const SCase& c : cases) {
        SFixturePackage package;
        package.cabinets[1].physical = c.physical;
        const QString path = Source("named.cbp");
        QFile::remove(path);
        ASSERT_TRUE(tqtest::WriteFixturePackageFile(path, package));
        EXPECT_FALSE(control.ImportPackFile(path, true));
        ICabinetLibraryControl::SPackFieldFault fault;
        ASSERT_TRUE(control.GetImportFieldFault(fault));
        EXPECT_EQ(fault.field, QString::fromUtf8(c.shown));
    }
    QCoreApplication::removeTranslator(&chinese);
    ICabinetLibraryControl::SPackFieldFault fault;
    ASSERT_TRUE(control.GetImportFieldFault(fault));
    EXPECT_EQ(fault.field, QStringLiteral("HorizontalLDMs x VerticalLDMs")) << "English keeps the element's name";
}

// Names in a description that lead out of the package stay as the reader
// takes them: a picture there is not read (even where the archive put one),
// a firmware path is kept as text.
TEST_F(CabinetLibraryControlTest, NamesLeadingOutOfThePackage)
{
    SFixturePackage package;
    package.cabinets[0].imageName = "../../outside.png";
    package.cabinets[0].firmware = "../outside.rbf";
    QByteArray png;
    {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    package.extraEntries = {{"outside.png", png}};
    const QString source = Source("outside.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(source, package));
    ASSERT_TRUE(control.ImportPackFile(source, true));
    const SCabinetParam type = control.GetCabinetType(0x000a0345);
    EXPECT_EQ(type.ImageName, "../../outside.png");
    EXPECT_TRUE(type.imageData.empty());
    EXPECT_EQ(type.fpgaFiles.at(3), "../outside.rbf");
    EXPECT_TRUE(control.SupportsCardType(0x000a0345, 3));
}

// A new version of a held package whose file cannot be put in place leaves
// the old file, the old unpacked copy and the old entry.
TEST_F(CabinetLibraryControlTest, FailedPlacementKeepsTheOldPackage)
{
    const SUUID id = SFixturePackage().id;
    const QString first = Source("first.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(first));
    ASSERT_TRUE(control.ImportPackFile(first, true));
    const SLibraryState before = StateOf(library);

    SFixturePackage changed;
    changed.cabinets.resize(1);
    changed.cabinets[0].file = "types/new.xml";
    changed.cabinets[0].product = 0x77;
    const QString second = Source("second.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(second, changed));
    // Something that is no file stands where the package file goes.
    const QString packFile = folder + Text(id) + ".cbp";
    ASSERT_TRUE(QFile::remove(packFile));
    ASSERT_TRUE(WriteFile(packFile + "/blocker", "x"));
    device.pelorin.ClearCalls();

    EXPECT_FALSE(control.ImportPackFile(second, true));
    EXPECT_EQ(control.GetImportFault(), ICabinetLibraryControl::enImportNotStored);
    EXPECT_TRUE(StateOf(library) == before);
    EXPECT_EQ(Entries(), (QStringList{Text(id), Text(id) + ".cbp"}));
    EXPECT_TRUE(QFile::exists(folder + Text(id) + "/CabinetPackage/types/p26.xml"));
    EXPECT_FALSE(QFile::exists(folder + Text(id) + "/CabinetPackage/types/new.xml"));
    EXPECT_TRUE(device.pelorin.Calls().empty());
}

// Exports: the file the processor's answer carries replaces the
// destination, written beside it first (an answer that cannot be read
// writes nothing); without an answer the stored file is copied (a file named after the
// package first, where the name is a plain file name), never over an
// existing file.
TEST_F(CabinetLibraryControlTest, ExportPack)
{
    const SUUID id = Seed(library, 1, 0);
    WritePackageFiles(id, false);
    const QString out = QString::fromStdString(sources.Path()) + "/out";
    QDir().mkpath(out);
    ASSERT_TRUE(WriteFile(out + "/fromProcessor.cbp", "old export"));

    // The answer is the export-data message: field 1 carries the file.
    std::string asked;
    std::vector<uint8_t> answer = {0x0A, 3, 'c', 'b', 'p'};
    device.pelorin.OnFill<const GUID, SPrcExport>("ExportCabinetParamPack", [&](const GUID&, SPrcExport& e) {
        asked = e.id;
        e.data = answer;
    });
    ASSERT_TRUE(control.ExportPack(id, out + "/fromProcessor"));
    EXPECT_EQ(asked, tq::GuidToText(id));
    EXPECT_EQ(ReadFile(out + "/fromProcessor.cbp"), "cbp");
    answer = {0x0A, 9, 'c', 'b', 'p'};  // shorter than it says
    EXPECT_FALSE(control.ExportPack(id, out + "/fromProcessor"));
    EXPECT_EQ(ReadFile(out + "/fromProcessor.cbp"), "cbp");

    device.pelorin.SetResult("ExportCabinetParamPack", -1);
    EXPECT_FALSE(control.ExportPack(id, out + "/refused"));
    EXPECT_FALSE(control.ExportPack(id, out + "/fromProcessor"));
    EXPECT_EQ(ReadFile(out + "/fromProcessor.cbp"), "cbp");

    // The processor answers without a file: the library folder serves.
    device.pelorin.SetResult("ExportCabinetParamPack", 0);
    device.pelorin.OnFill<const GUID, SPrcExport>("ExportCabinetParamPack", [](const GUID&, SPrcExport&) {});
    ASSERT_TRUE(control.ExportPack(id, out + "/stored"));
    EXPECT_EQ(ReadFile(out + "/stored.cbp"), ReadFile(folder + Text(id) + ".cbp"));
    EXPECT_FALSE(control.ExportPack(id, out + "/stored"));
    EXPECT_FALSE(control.ExportPack(IdOf(8), out + "/unknown"));

    ASSERT_TRUE(WriteFile(folder + "package 1.cbp", "named after the package"));
    ASSERT_TRUE(control.ExportPack(id, out + "/named"));
    EXPECT_EQ(ReadFile(out + "/named.cbp"), "named after the package");
    SCabinetPackInfo renamed = library->GetPackage(id);
    renamed.Name = "../" + tq::GuidToText(id);
    library->AddPackage(renamed);
    ASSERT_TRUE(WriteFile(folder + "../" + Text(id) + ".cbp", "outside the folder"));
    ASSERT_TRUE(control.ExportPack(id, out + "/plain"));
    EXPECT_EQ(ReadFile(out + "/plain.cbp"), ReadFile(folder + Text(id) + ".cbp"));

    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"fromProcessor.cbp", "named.cbp", "plain.cbp", "stored.cbp"}));
}

// Without a current processor every operation works on the application's
// library and the folder alone and nothing is sent.
TEST_F(CabinetLibraryControlTest, WithoutAProcessorTheApplicationsLibraryServes)
{
    device.manager.SetCurrentSet(nullptr);
    tqtest::SelectProcessors({});
    const QString source = Source("stage.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(source));
    const SUUID id = SFixturePackage().id;

    ASSERT_TRUE(control.ImportPackFile(source, true));
    EXPECT_EQ(appLibrary->GetPackageCount(), 1);
    EXPECT_EQ(library->GetPackageCount(), 0);
    EXPECT_EQ(control.GetCabinetType(0x000a0345).paramName, "P2.6");
    const SUUID other = Seed(appLibrary, 1, 1);
    EXPECT_FALSE(control.MovePack(other, true));
    EXPECT_EQ(appLibrary->GetPackage(other).order, 0);
    ASSERT_TRUE(control.SetFirstPack(0x000a0345, id));
    ASSERT_TRUE(control.ExportPack(id, QString::fromStdString(sources.Path()) + "/exported"));
    EXPECT_EQ(ReadFile(QString::fromStdString(sources.Path()) + "/exported.cbp"), ReadFile(source));
    ASSERT_TRUE(control.DeletePack(id));
    EXPECT_TRUE(Entries().isEmpty());
    ASSERT_TRUE(control.RestoreDefaultPack());
    EXPECT_EQ(appLibrary->GetPackageCount(), 0);
    EXPECT_TRUE(device.pelorin.Calls().empty());
}

// Network-interface mode: the processor selected stands in for the
// adapter's cards and takes no commands (its commands would all fail, as
// the Pelorin link knows no such processor). Every operation works on the
// library and its folder alone, reports success and sends nothing.
TEST_F(CabinetLibraryControlTest, NetworkInterfaceModeSendsNothingToTheStandInProcessor)
{
    preference.OverrideNetworkModeForRun(true);
    for (const char* name : {"SetCabinetParamFirstPack", "DeleteCabinetParamPack", "SetCabinetParamPackZOrder",
                             "RestoreDefaultParamPack", "ImportCabinetParamPack", "ExportCabinetParamPack"})
        device.pelorin.SetResult(name, -1);
    const QString source = Source("stage.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(source));
    const SUUID id = SFixturePackage().id;

    ASSERT_TRUE(control.ImportPackFile(source, true));
    EXPECT_EQ(library->GetPackage(id).Name, "Stage line");
    EXPECT_EQ(Entries(), (QStringList{Text(id), Text(id) + ".cbp"}));
    const SUUID other = Seed(library, 1, 1);
    EXPECT_FALSE(control.MovePack(other, true));
    EXPECT_EQ(library->GetPackage(other).order, 0);
    EXPECT_EQ(library->GetPackage(id).order, 1);
    ASSERT_TRUE(control.SetFirstPack(0x000a0345, id));
    const QString exported = QString::fromStdString(sources.Path()) + "/exported";
    ASSERT_TRUE(control.ExportPack(id, exported));
    EXPECT_EQ(ReadFile(exported + ".cbp"), ReadFile(source));
    ASSERT_TRUE(control.DeletePack(id));
    EXPECT_EQ(library->GetPackage(id).PackId, SUUID());
    EXPECT_TRUE(Entries().isEmpty());
    ASSERT_TRUE(control.RestoreDefaultPack());
    EXPECT_EQ(library->GetPackageCount(), 0);
    EXPECT_TRUE(device.pelorin.Calls().empty());
}

} // namespace
