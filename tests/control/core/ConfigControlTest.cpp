// Protects the configuration control: the family folders under Documents
// (created, the list file never), the licence path, and the local address
// list with its three sources, including gateways read from a route table.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>

#include "config/ConfigControl.h"
#include "config/LocalAddresses.h"
#include "support/TempHome.h"
#include "support/VethPairNamespace.h"

namespace {

// The tests build expected paths from this text, with Documents directly below the temporary home.
// A control that resolved its folder anywhere else would fail the comparisons.
std::string Documents(const tqtest::TempHome& home) { return home.Path() + "/Documents"; }

TEST(ConfigControl, FoldersAreMadeBelowDocumentsAndTheListFileNeverIs)
{
    tqtest::TempHome home;
    CConfigControl control;
    const QString docs = QString::fromStdString(Documents(home));

    // Asking for the path is what creates the folder, so the directory check has to come after the
    // getter. The returned text ends in a slash; the checked directory name does not.
    EXPECT_EQ(control.GetSimulatorFolder(), docs + "/Halvane/Velmora/Simulators/Processor/");
    EXPECT_TRUE(QFileInfo(docs + "/Halvane/Velmora/Simulators/Processor").isDir());

    const QString listPath = control.GetPrcListFilePath();
    EXPECT_EQ(listPath, docs + "/Halvane/Velmora/Config/prcList.dplf");
    EXPECT_TRUE(QFileInfo(docs + "/Halvane/Velmora/Config").isDir());
    // Only the parent folder is made. A caller that gets this path must still expect the file to
    // be missing.
    EXPECT_FALSE(QFileInfo::exists(listPath));
    EXPECT_EQ(control.GetConfigFolder(), docs + "/Halvane/Velmora/Config/");
}

TEST(ConfigControl, LicencePathOnlyWhenTheFileExists)
{
    tqtest::TempHome home;
    CConfigControl control;
    EXPECT_TRUE(control.GetThirdPartyLicensePath().isEmpty());
    // The licence query must leave the disk alone: it answers empty without creating the Config
    // folder, unlike the folder getters.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Documents(home)) + "/Halvane/Velmora/Config"));

    // Called for its side effect. An ofstream does not create directories, so without this folder
    // the write below would fail silently and the licence would never appear.
    control.GetConfigFolder();
    const std::string licence = Documents(home) + "/Halvane/Velmora/Config/ThirdPartyLicense.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the control looks for the file.
    std::ofstream(licence) << "text";
    EXPECT_EQ(control.GetThirdPartyLicensePath(), QString::fromStdString(licence));
}

TEST(ConfigControl, AddressListStartsEmptyAndEveryRefreshAppendsAllSourcesAgain)
{
    tqctl::SLocalAddressSources sources;
    // The three sources are replaced by fixed lists, which makes the result independent of the
    // machine. Addresses are numbers with the first octet on top: 0x7F000101 is 127.0.1.1.
    sources.hostAddresses = [] { return QList<uint32_t>{0x7F000101u}; };
    sources.interfaceAddresses = [] { return QList<uint32_t>{0x7F000001u, 0xC0A8010Au, 0xC0A801FFu}; };
    sources.gatewayAddresses = [] { return QList<uint32_t>{0u}; };
    CConfigControl control(sources);

    // Filled beforehand to show that the getter replaces the caller's content instead of adding to
    // it.
    QList<uint32_t> list{1, 2};
    control.GetLocalIPList(list);
    EXPECT_TRUE(list.isEmpty());

    // Host addresses come first, then interface addresses, then gateways. The 0 of a missing
    // gateway stays in the list as an entry.
    const QList<uint32_t> once{0x7F000101u, 0x7F000001u, 0xC0A8010Au, 0xC0A801FFu, 0u};
    control.RefreshLocalIPList();
    control.GetLocalIPList(list);
    EXPECT_EQ(list, once);
    control.RefreshLocalIPList();
    control.GetLocalIPList(list);
    // A second refresh does not clear the first, so the five entries become ten, duplicates
    // included.
    EXPECT_EQ(list, once + once);
}

TEST(LocalAddresses, FirstGatewayOfEachAdapterFromTheRouteTable)
{
    // Gateways stand in the table as hex with the last octet first: 0101A8C0 reads as C0 A8 01 01,
    // which is 192.168.1.1. The first eth1 row has gateway 0 and must be passed over, and the
    // second eth0 gateway must lose to the first. The nine-digit value is refused, not cut to
    // eight.
    const std::string table =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth1\t0010A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        "eth1\t00000000\t0110A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "eth0\t00000000\t0201A8C0\t0003\t0\t0\t200\t00000000\t0\t0\t0\n"
        "broken line\n"
        "eth2\t00000000\tZZZZZZZZ\t0003\n"
        "eth2\t00000000\t123456789\t0003\n";
    struct Case {
        QStringList adapters;
        QList<uint32_t> gateways;
    };
    const Case cases[] = {
        {{"eth0", "eth1"}, {0xC0A80101u, 0xC0A81001u}},  // two adapters, in the order asked
        {{"eth1", "eth0"}, {0xC0A81001u, 0xC0A80101u}},
        {{"wlan0"}, {0u}},                               // no gateway gives 0
        {{"eth2"}, {0u}},                                // only unreadable lines
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tqctl::FirstGatewaysOf(c.adapters, table), c.gateways) << c.adapters.join(",").toStdString();
    // Without any rows each requested adapter still gets its entry, so the result keeps the length
    // of the request.
    EXPECT_EQ(tqctl::FirstGatewaysOf({"eth0"}, ""), (QList<uint32_t>{0u}));
}

TEST(LocalAddresses, InAnOwnNamespaceTheAdapterAddressAndBroadcastAreListed)
{
    tqtest::CVethPairNamespace ns;
    if (!ns.SkipReason().empty())
        GTEST_SKIP() << ns.SkipReason();
    const std::string add = "ip -n " + ns.Name() + " addr add 192.168.1.10/24 broadcast 192.168.1.255 dev " +
                            ns.EndA() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(add.c_str()), 0);

    // The control must refresh while this object lives, or it would list the host's adapters. It
    // is declared after the namespace and is therefore destroyed before it.
    tqtest::CVethPairNamespace::ScopedEnter inside(ns);
    ASSERT_TRUE(inside.Entered());
    CConfigControl control;
    control.RefreshLocalIPList();
    QList<uint32_t> list;
    control.GetLocalIPList(list);
    const int at = list.indexOf(3232235786u);  // 192.168.1.10
    ASSERT_GE(at, 0);
    // Guards the index below: the broadcast is expected directly behind its address, so one more
    // entry must exist.
    ASSERT_LT(at + 1, list.size());
    EXPECT_EQ(list[at + 1], 3232236031u);      // 192.168.1.255
    EXPECT_EQ(list.last(), 0u);                // the adapter has no gateway
}

} // namespace
