// Protects the cabinet control against the real simulator program: three
// cabinets added in one command, two of them grouped, moved, retyped, given
// gains and string indexes, one port's cabinets deleted, and the processor
// ends up holding what the model holds: its saved screen has the model's
// cabinets and groups (gains in hundredths of a percent), and the archive of
// its current project, read into a separate model device, is the model's
// layout.
#include <map>
#include <sstream>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "SimulatorFixture.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "cabinetlib/CabinetLibraryControl.h"
#include "project/ProjectManageControl.h"
#include "support/control/RecordingObserver.h"

namespace {

using tqtest::WaitFor;

constexpr uint32_t kType = 31;  // a cabinet type of the application's library, 320 x 160

// The layout's cabinets and groups as text: every value the processor keeps
// and the project archive holds, so two layouts compare by their texts.
std::string Describe(ICabinetLayout* layout)
{
    std::ostringstream out;
    out.precision(17);
    if (!layout)
        return "no layout";
    CabinetInfoList cabinets;
    layout->GetCabinetList(cabinets);
    for (const SCabinetInfo& c : cabinets) {
        const SOverrideGain& g = c.overrideGain;
        out << "cabinet " << tq::GuidToText(c.id) << " port " << c.PortIndex << " string " << c.LayoutIndex << " z "
            << c.ZOrder << " layer " << tq::GuidToText(c.BelongLayer) << " group " << tq::GuidToText(c.BelongGroup)
            << " type " << c.ParamType << " at " << c.PositonX << ',' << c.PositonY << " size " << c.Width << 'x'
            << c.Height << " locked " << c.LockOnOff << " gain " << g.GainEnable << ' ' << g.iIntensityGain << ' '
            << g.iRedGain << ' ' << g.iGreenGain << ' ' << g.iBlueGain << '\n';
    }
    GroupInfoList groups;
    layout->GetGroupList(groups);
    for (const SGroupInfo& g : groups) {
        const SOverrideColor& o = g.overrideColor;
        const SOverrideGain& n = g.overrideGain;
        out << "group " << tq::GuidToText(g.id) << " '" << g.name << "' colour " << g.color.groupColorR << ' '
            << g.color.groupColorG << ' ' << g.color.groupColorB << ' ' << g.color.alpha << " locked "
            << g.LockOnOff << " at " << g.PositonX << ',' << g.PositonY << " override " << o.ColorBEnable << ' '
            << o.iBrightness << ' ' << o.bOverdriveEnable << ' ' << o.iColorTemperature << ' ' << o.dGamma << ' '
            << o.bGRADIX << ' ' << o.bGrayscaleRefinement << " gain " << n.GainEnable << ' ' << n.iIntensityGain
            << ' ' << n.iRedGain << ' ' << n.iGreenGain << ' ' << n.iBlueGain << '\n';
    }
    return out.str();
}

// The simulator's saved screen: cabinets and groups by id.
struct SSavedScreen {
    std::map<QString, QJsonObject> cabinets;
    std::map<QString, QJsonObject> groups;
};

bool ReadScreen(const std::string& file, SSavedScreen& screen)
{
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject saved = QJsonDocument::fromJson(f.readAll())["screen"].toObject();
    screen = SSavedScreen();
    for (const QJsonValue& c : saved["cabinets"].toArray())
        screen.cabinets[c["id"].toString()] = c.toObject();
    for (const QJsonValue& g : saved["groups"].toArray())
        screen.groups[g["id"].toString()] = g.toObject();
    return true;
}

QString Text(const GUID& id) { return QString::fromStdString(tq::GuidToText(id)); }
// What the simulator keeps for "none": an empty text.
QString MemberText(const GUID& id) { return tq::IsNullGuid(id) ? QString() : Text(id); }

class CabinetEndToEnd : public tqtest::CSimulatorFixture {
protected:
    void SetUp() override
    {
        tqtest::CSimulatorFixture::SetUp();
        if (HasFatalFailure())
            return;
        savedLibrary = g_pCabinetLibControl;
        g_pCabinetLibControl = &library;
        // The cabinet library of the current processor serves the types.
        ICabinetLibrary* held = tqctl::DeviceFeature<ICabinetLibrary>(id, tqiid::ICabinetLibrary);
        ASSERT_NE(held, nullptr);
        typePack = tq::NewGuid();
        SCabinetParam type;
        type.paramID = kType;
        type.packID = typePack;
        type.width = 320;
        type.height = 160;
        held->AddPackageParam(type);
    }
    void TearDown() override
    {
        if (auto* held = tqctl::DeviceFeature<ICabinetLibrary>(id, tqiid::ICabinetLibrary))
            held->DeletePackage(typePack);
        g_pCabinetLibControl = savedLibrary;
        tqtest::CSimulatorFixture::TearDown();
    }

    CCabinetLibraryControl library;
    ICabinetLibraryControl* savedLibrary = nullptr;
    SUUID typePack;
};

TEST_F(CabinetEndToEnd, EditsReachTheSimulatorAndItsProjectArchive)
{
    CProjectManageControl projects;
    SNewProjectInfo info;
    info.projectName = "Cabinets";
    info.canvasWidth = 3840;
    info.canvasHeight = 2160;
    ASSERT_TRUE(projects.NewProject(info));
    ASSERT_NE(Layout(), nullptr);
    ASSERT_EQ(Layout()->GetLayerCount(), 1);
    const SUUID layer = Layout()->GetLayerAt(0);
    tqtest::CRecordingObserver observer;
    cabinets.Attach(&observer);

    // Three cabinets in one command: two on port 1, one on port 2.
    QList<SCabinetInfo> added;
    for (int32_t i = 0; i < 3; ++i) {
        SCabinetInfo c;
        c.id = tq::NewGuid();
        c.PortIndex = i < 2 ? 1 : 2;
        c.BelongLayer = layer;
        c.ZOrder = i;
        c.PositonX = 128 * i;
        added.append(c);
    }
    const QUuid x = ToQUuid(added[0].id), y = ToQUuid(added[1].id), z = ToQUuid(added[2].id);
    cabinets.AddCabinets(added);

    // Two of them in a new group, then moved, retyped, corrected and wired.
    SGroupInfo group;
    group.id = tq::NewGuid();
    group.name = "Left wing";
    group.color = SGroupColor{10, 20, 30, 255};
    cabinets.AddGroup(group);
    const QUuid g = ToQUuid(group.id);
    cabinets.SetCabinetBelongGroup({x, y}, g);
    cabinets.SetCabinetPosition(x, QPoint(640, 160));
    cabinets.SetCabinetPositions({{tq::GuidToText(added[1].id), 960, 160}});
    cabinets.SetCabinetParamType({x, y, z}, kType);
    SOverrideGain gain;
    gain.GainEnable = true;
    gain.iIntensityGain = 55.5;
    gain.iRedGain = 55.5;
    gain.iGreenGain = 55.5;
    gain.iBlueGain = 55.5;
    cabinets.SetCabinetsOverrideGain({x, y, z}, gain);
    cabinets.SetCabinetStringIndexes({{x, 0}, {y, 1}, {z, 0}});
    // Port 2's cabinet goes.
    cabinets.DeletePortCabinets(2, true);
    cabinets.Detach(&observer);
    EXPECT_EQ(observer.Codes(), (std::vector<int>{4, 6, 4, 4, 4, 4, 5, 4, 4}));

    ICabinetLayout* layout = Layout();
    ASSERT_EQ(layout->GetCabinetCount(), 2);
    ASSERT_EQ(layout->GetGroupCount(), 1);
    EXPECT_EQ(layout->GetCabinet(ToGuid(x)).Width, 320);
    EXPECT_EQ(layout->GetCabinet(ToGuid(y)).PositonX, 960);

    // The simulator's saved screen holds the same cabinets and group; the
    // commands were not waited for, so wait for the last one's effect.
    const std::string stateFile = folder + tq::GuidToText(id) + "/state.json";
    SSavedScreen screen;
    ASSERT_TRUE(WaitFor(
        [&] {
            return ReadScreen(stateFile, screen) && screen.cabinets.size() == 2 &&
                   !screen.cabinets.count(Text(ToGuid(z)));
        },
        5000));
    ASSERT_EQ(screen.groups.size(), 1u);
    const QJsonObject saved = screen.groups.at(Text(group.id));
    EXPECT_EQ(saved["name"].toString(), QStringLiteral("Left wing"));
    EXPECT_EQ(saved["red"].toInt(), 10);
    EXPECT_EQ(saved["blue"].toInt(), 30);
    for (const QUuid& cabinet : {x, y}) {
        const SCabinetInfo model = layout->GetCabinet(ToGuid(cabinet));
        ASSERT_TRUE(screen.cabinets.count(Text(model.id)));
        const QJsonObject c = screen.cabinets.at(Text(model.id));
        EXPECT_EQ(c["port"].toInt(), model.PortIndex);
        EXPECT_EQ(c["stringIndex"].toInt(), model.LayoutIndex);
        EXPECT_EQ(c["zorder"].toInt(), model.ZOrder);
        EXPECT_EQ(c["layer"].toString(), MemberText(model.BelongLayer));
        EXPECT_EQ(c["group"].toString(), Text(group.id));
        EXPECT_EQ(c["typeId"].toInt(), int(kType));
        EXPECT_EQ(c["x"].toInt(), model.PositonX);
        EXPECT_EQ(c["y"].toInt(), model.PositonY);
        EXPECT_EQ(c["width"].toInt(), 320);
        EXPECT_EQ(c["height"].toInt(), 160);
        const QJsonObject g = c["gain"].toObject();
        EXPECT_TRUE(g["enable"].toBool());
        for (const char* channel : {"intensity", "red", "green", "blue"})
            EXPECT_EQ(g[channel].toInt(), 5550) << channel;
    }

    // The current project's archive, read into a device of its own, is the
    // model's layout.
    IDeviceBase* reader = LoadExport(status->GetCurProjectId());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(Describe(LayoutOf(reader)), Describe(layout));
}

} // namespace
