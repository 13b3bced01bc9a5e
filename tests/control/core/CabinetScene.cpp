/*
 * Builds the fixed scene the cabinet tests start from and puts the shared globals back afterwards.
 * The constructor exchanges the global library control, fills the processor's and the
 * application's cabinet libraries, and then writes a layer, two groups and five cabinets straight
 * into the layout. The tests can therefore count commands from the first one they cause. Dump
 * turns the resulting state into text that can be compared before and after an operation. The
 * library pointer, the application's library and the group counter outlive a scene, which is why
 * the destructor has to undo each of them.
 */
#include "CabinetScene.h"

#include <sstream>

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "tqcommon/Guid.h"

namespace tqtest {

namespace {

SCabinetParam Type(uint32_t id, const SUUID& pack, int32_t width, int32_t height)
{
    SCabinetParam type;
    type.paramID = id;
    type.packID = pack;
    type.paramName = "type " + std::to_string(id);
    type.width = width;
    type.height = height;
    return type;
}

// Derives the position from port and string index, so the cabinets stand apart: port 1, index 0
// gives (100, 50), and the unwired cabinet on port 1 with index -1 gives (100, 0). Size and layer
// stay at the record's defaults.
SCabinetInfo Cabinet(int32_t port, int32_t index, const QUuid& group, uint32_t type)
{
    SCabinetInfo cabinet;
    cabinet.id = tq::NewGuid();
    cabinet.PortIndex = port;
    cabinet.LayoutIndex = index;
    cabinet.BelongGroup = ToGuid(group);
    cabinet.ParamType = type;
    cabinet.PositonX = 100 * port;
    cabinet.PositonY = 50 * (index + 1);
    return cabinet;
}

// Gives null when the lookup fails; the destructor relies on this to skip its clean-up.
ICabinetLibrary* GlobalLibrary()
{
    ICabinetLibrary* library = nullptr;
    return g_pDevicesData->GetCabinetLibrary(&library) ? library : nullptr;
}

// The package goes in before its type, and pack has to equal type.packID, or the type would name a
// package other than the one added here.
void Put(ICabinetLibrary* library, const SUUID& pack, const SCabinetParam& type)
{
    SCabinetPackInfo package;
    package.PackId = pack;
    package.Name = "test package";
    library->AddPackage(package);
    library->AddPackageParam(type);
}

void Gain(std::ostringstream& out, const SOverrideGain& g)
{
    out << " gain " << g.GainEnable << ' ' << g.iIntensityGain << ' ' << g.iRedGain << ' ' << g.iGreenGain << ' '
        << g.iBlueGain;
}

} // namespace

CCabinetScene::CCabinetScene() : m_libraryPack(tq::NewGuid())
{
    // Saved before it is replaced, so that the destructor can put it back.
    m_savedLibrary = g_pCabinetLibControl;
    g_pCabinetLibControl = &library;
    layout = processor.Feature<ICabinetLayout>(tqiid::ICabinetLayout);
    auto* own = processor.Feature<ICabinetLibrary>(tqiid::ICabinetLibrary);

    // Type 7 in both libraries (the processor's, which the layout counts
    // types from, and the application's); type 9 in the processor's only
    // while its cabinet is added, so the layout keeps an entry the library
    // no longer has.
    SCabinetParam known = Type(kLibraryType, m_libraryPack, 320, 160);
    known.maxLuminance = 1500;
    known.iSupportGamma = 2;
    Put(own, m_libraryPack, known);
    Put(GlobalLibrary(), m_libraryPack, known);
    const SUUID layoutPack = tq::NewGuid();
    Put(own, layoutPack, Type(kLayoutType, layoutPack, 250, 125));

    upper = QUuid::createUuid();
    SLayerInfo layer;
    layer.id = ToGuid(upper);
    layer.name = "Tier 2";
    layer.zOrder = 1;
    layout->AddLayer(layer);

    g1 = QUuid::createUuid();
    g2 = QUuid::createUuid();
    for (const QUuid& id : {g1, g2}) {
        SGroupInfo group;
        group.id = ToGuid(id);
        group.name = id == g1 ? "Group 1" : "Group 2";
        layout->AddGroup(group);
    }
    // The order has to match the ids array below: entry i supplies the id stored in the i-th of a
    // to e.
    const SCabinetInfo cabinets[] = {Cabinet(0, 0, g1, kLibraryType), Cabinet(0, 1, g1, kLibraryType),
                                     Cabinet(1, 0, g2, kLayoutType), Cabinet(1, -1, QUuid(), 0),
                                     Cabinet(2, 0, g2, 0)};
    QUuid* ids[] = {&a, &b, &c, &d, &e};
    for (size_t i = 0; i < 5; ++i) {
        SCabinetInfo cabinet = cabinets[i];
        // Cabinet a alone goes on the upper layer; the others keep the default layer id.
        if (i == 0)
            cabinet.BelongLayer = layer.id;
        layout->AddCabinet(cabinet);
        *ids[i] = ToQUuid(cabinet.id);
    }
    own->DeletePackage(layoutPack);
    // One past the two groups named above.
    SetGroupCounter(3);
    // Attached last, so nothing raised while the scene is built reaches the observer.
    control.Attach(&observer);
}

// The observer is declared after the control and so destroyed before it; detaching here keeps the
// control from holding a pointer to a dead observer. The global library pointer likewise has to
// leave this scene's member before the members go.
CCabinetScene::~CCabinetScene()
{
    control.Detach(&observer);
    if (ICabinetLibrary* global = GlobalLibrary())
        global->DeletePackage(m_libraryPack);
    SetGroupCounter(1);
    g_pCabinetLibControl = m_savedLibrary;
}

std::string CCabinetScene::Text(const QUuid& id) { return tq::GuidToText(ToGuid(id)); }

int32_t CCabinetScene::GroupCounter() const { return g_pRuntimeData->GetGroupCounter(); }

void CCabinetScene::SetGroupCounter(int32_t counter) const { g_pRuntimeData->SetGroupCounter(counter); }

std::string CCabinetScene::Dump() const
{
    std::ostringstream out;
    // Seventeen significant digits tell any two different doubles apart, so even the smallest
    // change of a gain or gamma alters the text.
    out.precision(17);
    CabinetInfoList cabinets;
    layout->GetCabinetList(cabinets);
    for (const SCabinetInfo& c : cabinets) {
        out << "cabinet " << tq::GuidToText(c.id) << ' ' << c.PortIndex << ' ' << c.ZOrder << ' '
            << tq::GuidToText(c.BelongLayer) << ' ' << tq::GuidToText(c.BelongGroup) << ' ' << c.ParamType << ' '
            << c.PositonX << ' ' << c.PositonY << ' ' << c.Width << ' ' << c.Height << ' ' << c.LockOnOff << ' '
            << c.LayoutIndex << ' ' << c.bMarked;
        Gain(out, c.overrideGain);
        out << '\n';
    }
    GroupInfoList groups;
    layout->GetGroupList(groups);
    for (const SGroupInfo& g : groups) {
        const SOverrideColor& o = g.overrideColor;
        out << "group " << tq::GuidToText(g.id) << ' ' << g.name << ' ' << g.color.groupColorR << ' '
            << g.color.groupColorG << ' ' << g.color.groupColorB << ' ' << g.color.alpha << ' ' << g.LockOnOff << ' '
            << g.PositonX << ' ' << g.PositonY << ' ' << g.bMarked << " colour " << o.ColorBEnable << ' '
            << o.iMaxBrightness << ' ' << o.iBrightness << ' ' << o.bOverdriveEnable << ' ' << o.iColorTemperature
            << ' ' << o.dGamma << ' ' << o.bGRADIX << ' ' << o.bGrayscaleRefinement;
        Gain(out, g.overrideGain);
        out << '\n';
    }
    CabinetParamList types;
    layout->GetCabinetParamList(types);
    for (const SCabinetParam& t : types) {
        // The count is asked of the layout by type id, so a type that the library has dropped
        // still appears with its use.
        out << "type " << t.paramID << " used " << layout->GetCabinetCountOfParam(int32_t(t.paramID)) << " white "
            << t.colorSpace.achievaleWhiteX << ' ' << t.colorSpace.eColorSpaceSelected << '\n';
    }
    // The counter lives in the global runtime data, not in the layout; it is included so that an
    // operation that uses up a group number counts as a change.
    out << "counter " << GroupCounter() << '\n';
    return out.str();
}

} // namespace tqtest
