/*
 * Exercises the device registry from adding and finding processors to removing them along with
 * their data on disk. Most tests need only a bare registry, while those that depend on a current
 * processor or on network mode build the whole model fixture, where the registry is used beside
 * the runtime settings. Devices come back as base pointers, and two small helpers turn these into
 * the status and basic-data interfaces through the device's own interface query. The removal test
 * works on real folders under a temporary home.
 */
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "registry/ProcessorW7M.h"
#include "registry/ProcessorW7j.h"
#include "support/TempHome.h"
#include "tqcommon/UserDirs.h"

using tqtest::TestId;

namespace {

// The cast back from void* adjusts nothing, so the interface id and the cast type must name the
// same interface. A null device or a refused query gives null.
IPrcStatusData* Status(IDeviceBase* device)
{
    void* out = nullptr;
    return device && device->QueryInterface(tqiid::IPrcStatusData, &out) ? static_cast<IPrcStatusData*>(out) : nullptr;
}

IPrcBasicData* Basic(IDeviceBase* device)
{
    void* out = nullptr;
    return device && device->QueryInterface(tqiid::IPrcBasicData, &out) ? static_cast<IPrcBasicData*>(out) : nullptr;
}

// lstat looks at the entry itself and does not follow links, so a link counts as present even when
// its target is gone.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The temporary stream is destroyed at the end of the statement, so the text is written and the
// file closed before the next step. The folder must already exist, since the stream does not
// create it.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

} // namespace

// Only type codes 12 and 22 make devices; an unsupported code adds nothing
// yet reports true. A second add keeps the object with the new name and type.
TEST(DevicesData, AddDeviceByTypeCode)
{
    CDevicesData registry;
    EXPECT_TRUE(registry.AddDevice(TestId(1), 5, "Other", 0));
    EXPECT_EQ(registry.GetDeviceCount(), 0);
    // A null result pointer turns the lookup into a plain existence check. It is needed here
    // because the true from AddDevice does not tell whether a device was made.
    EXPECT_FALSE(registry.GetDevice(TestId(1), nullptr));

    EXPECT_TRUE(registry.AddDevice(TestId(2), 12, "First", 7));
    ASSERT_EQ(registry.GetDeviceCount(), 1);
    IDeviceBase* device = nullptr;
    ASSERT_TRUE(registry.GetDevice(TestId(2), &device));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetDeviceType(), 7);
    EXPECT_EQ(device->GetDeviceId(), TestId(2));
    EXPECT_EQ(Basic(device)->GetProcessorType(), 12);
    EXPECT_EQ(Status(device)->GetPrcName(), "First");
    EXPECT_NE(dynamic_cast<CProcessorW7M*>(device), nullptr);

    // The last argument counts only when the object is first made: 9 is passed here, yet the
    // device type stays 7. The processor type does change from 12 to 22 while the object keeps its
    // class, so that code does not tell which class a registered device has.
    EXPECT_TRUE(registry.AddDevice(TestId(2), 22, "Renamed", 9));
    EXPECT_EQ(registry.GetDeviceCount(), 1);
    IDeviceBase* again = nullptr;
    ASSERT_TRUE(registry.GetDevice(TestId(2), &again));
    EXPECT_EQ(again, device);
    EXPECT_EQ(Status(again)->GetPrcName(), "Renamed");
    EXPECT_EQ(Basic(again)->GetProcessorType(), 22);
    EXPECT_EQ(again->GetDeviceType(), 7);
    EXPECT_NE(dynamic_cast<CProcessorW7M*>(again), nullptr);

    EXPECT_FALSE(registry.Reserved9());
    EXPECT_FALSE(registry.Reserved10());

    // The registry's own cabinet library is not any device's.
    ICabinetLibrary* library = nullptr;
    ASSERT_TRUE(registry.GetCabinetLibrary(&library));
    ASSERT_NE(library, nullptr);
    void* own = nullptr;
    ASSERT_TRUE(device->QueryInterface(tqiid::ICabinetLibrary, &own));
    // Both pointers are ICabinetLibrary addresses by now, so comparing them as void* tells whether
    // they are the same library.
    EXPECT_NE(static_cast<void*>(library), own);
    EXPECT_TRUE(registry.GetCabinetLibrary(nullptr));
}

// Positions follow the identity order (Data1, Data2, Data3, then the bytes).
TEST(DevicesData, DevicesByPositionInIdentityOrder)
{
    CDevicesData registry;
    // Added out of order: the sorted sequence is (0x10, 2), (0x10, 9), 0x30, 0xF0000000. The last
    // value also shows that Data1 compares as unsigned, because as a signed number it would be
    // negative and come first.
    const SUUID ids[] = {TestId(0x30), TestId(0x10, 9), TestId(0x10, 2), TestId(0xF0000000u)};
    for (const SUUID& id : ids)
        registry.AddDevice(id, 22, "P", 0);
    // A marker value that is not in the registry, to show that a refused position leaves the
    // output untouched. With four devices the valid positions are 0 to 3.
    SUUID out = TestId(0xEE);
    EXPECT_FALSE(registry.GetDeviceIdAt(-1, out));
    EXPECT_FALSE(registry.GetDeviceIdAt(4, out));
    EXPECT_EQ(out, TestId(0xEE));
    ASSERT_TRUE(registry.GetDeviceIdAt(0, out));
    EXPECT_EQ(out, TestId(0x10, 2));
    ASSERT_TRUE(registry.GetDeviceIdAt(3, out));
    EXPECT_EQ(out, TestId(0xF0000000u));
    EXPECT_TRUE(registry.RemoveAllDevices());
    EXPECT_EQ(registry.GetDeviceCount(), 0);
}

// A device made by CreateDevice belongs to its caller until it is added.
TEST(DevicesData, CreatedDevicesAreNotRegistered)
{
    CDevicesData registry;
    // An unsupported type code is visible here as null, unlike in AddDevice, which reports true
    // for the same code.
    EXPECT_EQ(registry.CreateDevice(TestId(1), 5, 0), nullptr);
    IDeviceBase* made = registry.CreateDevice(TestId(3), 22, 4);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CProcessorW7j*>(made), nullptr);
    EXPECT_EQ(Basic(made)->GetProcessorType(), 22);
    EXPECT_EQ(made->GetDeviceType(), 4);
    EXPECT_FALSE(registry.GetDevice(TestId(3), nullptr));
    // The pointer must not be used after this. The AddDevice call that follows takes an identity,
    // not this object, so the registry makes a device of its own under the same id.
    made->Release();
    registry.AddDevice(TestId(3), 22, "P", 4);
    EXPECT_TRUE(registry.GetDevice(TestId(3), nullptr));
}

// Devices are found by the IPv4 address of their network parameters.
TEST(DevicesData, FindByAddress)
{
    CDevicesData registry;
    registry.AddDevice(TestId(1), 12, "A", 0);
    registry.AddDevice(TestId(2), 12, "B", 0);
    IDeviceBase* device = nullptr;
    registry.GetDevice(TestId(2), &device);
    SPrcNetworkParam network;
    // The address is matched and handed back as the same 32-bit value, with no change of byte
    // order on the way.
    network.ipAddress = 0x0100007F;
    Status(device)->SetNetworkParam(network);

    SUUID id;
    ASSERT_TRUE(registry.FindDeviceIdByIp(0x0100007F, id));
    EXPECT_EQ(id, TestId(2));
    EXPECT_FALSE(registry.FindDeviceIdByIp(0x0200007F, id));
    uint32_t ip = 5;
    EXPECT_TRUE(registry.GetDeviceIp(TestId(2), ip));
    EXPECT_EQ(ip, 0x0100007Fu);
    // Reset so that the failing lookup can be seen to leave the caller's value alone.
    ip = 5;
    EXPECT_FALSE(registry.GetDeviceIp(TestId(9), ip));
    EXPECT_EQ(ip, 5u);
}

// Interface queries go to the current processor or to one named by
// identity; nothing current, an unknown id or a refused text give false.
TEST(DevicesData, QueriesThroughTheRegistry)
{
    tqtest::ModelFixture model;
    void* out = nullptr;
    EXPECT_FALSE(model.devices.QueryCurInterface(tqiid::IPrcStatusData, &out));
    IDeviceBase* current = nullptr;
    EXPECT_FALSE(model.devices.GetCurDevice(&current));

    const SUUID id = model.AddCurrent(1);
    ASSERT_TRUE(model.devices.GetCurDevice(&current));
    EXPECT_EQ(current->GetDeviceId(), id);
    EXPECT_TRUE(model.devices.QueryCurInterface(tqiid::IPrcStatusData, &out));
    // The same address as from asking the device directly: the registry hands on the device's own
    // interface, not a wrapper.
    EXPECT_EQ(out, static_cast<void*>(Status(current)));
    EXPECT_FALSE(model.devices.QueryCurInterface(tqiid::IGlobalColor, &out));  // no project yet
    EXPECT_TRUE(model.devices.QueryDeviceInterface(id, tqiid::IPrcBasicData, &out));
    EXPECT_FALSE(model.devices.QueryDeviceInterface(TestId(99), tqiid::IPrcBasicData, &out));

    // The record starts with the identity's 16 raw bytes as they lie in memory, not with its text
    // form.
    uint8_t record[16];
    std::memcpy(record, &id, sizeof record);
    IDeviceBase* byRecord = nullptr;
    EXPECT_TRUE(model.devices.GetDeviceByRecord(record, &byRecord));
    EXPECT_EQ(byRecord, current);
    EXPECT_FALSE(model.devices.GetDeviceByRecord(nullptr, &byRecord));
}

// Removing a processor in network mode deletes its simulator data folder
// (a link inside goes without its target); in local mode no folder is
// touched, and the simulator folder itself always stays.
TEST(DevicesData, RemoveDeviceDeletesTheSimulatorFolderOnlyInNetworkMode)
{
    // Declared before the model, so it is destroyed after it, and the paths below are worked out
    // while it is in place.
    tqtest::TempHome home;
    tqtest::ModelFixture model;
    const std::string base = tq::DocumentsDirectory() + "/Halvane/Velmora/Simulators/Processor";
    const SUUID local = TestId(0x11111111, 1);
    const SUUID networked = TestId(0x22222222, 2);
    const std::string localFolder = base + "/" + tq::GuidToText(local);
    const std::string networkFolder = base + "/" + tq::GuidToText(networked);
    // Ties the paths built here to the one the registry uses. If they differed, the checks that a
    // folder is still there would pass without proving anything.
    ASSERT_EQ(CDevicesData::SimulatorFolder(networked), networkFolder);
    ASSERT_TRUE(tq::MakeDirectories(localFolder));
    ASSERT_TRUE(tq::MakeDirectories(networkFolder + "/projects"));
    WriteFile(networkFolder + "/projects/p1.txt", "x");
    const std::string outside = home.Path() + "/keep";
    ASSERT_TRUE(tq::MakeDirectories(outside));
    WriteFile(outside + "/precious.txt", "keep me");
    // The link points to a folder, so a recursive delete that followed it would reach
    // precious.txt. The link itself has to be removed as an entry.
    ASSERT_EQ(::symlink(outside.c_str(), (networkFolder + "/link").c_str()), 0);

    model.devices.AddDevice(local, 12, "L", 0);
    model.devices.AddDevice(networked, 12, "N", 0);
    model.devices.RemoveDevice(local);
    EXPECT_FALSE(model.devices.GetDevice(local, nullptr));
    EXPECT_TRUE(Exists(localFolder));

    model.runtime.SetNetworkMode(true);
    model.devices.RemoveDevice(networked);
    EXPECT_FALSE(model.devices.GetDevice(networked, nullptr));
    EXPECT_FALSE(Exists(networkFolder));
    EXPECT_TRUE(Exists(outside + "/precious.txt"));
    EXPECT_TRUE(Exists(base));
    EXPECT_TRUE(Exists(localFolder));

    // An identity that is not registered touches nothing.
    model.devices.RemoveDevice(local);
    // Network mode is still on and the folder exists, so it is the missing registration, after the
    // first removal above, that keeps the folder in place.
    EXPECT_TRUE(Exists(localFolder));
}
