/*
 * Turns the simulator's project and screen into the bytes of a project archive by letting the
 * device model write it. Build creates a device, opens a project on it, has PutScreen add the
 * layers, groups and cabinets, saves to a scratch folder and reads the file back. Texts become ids
 * through IdOf, and items whose own id comes out null are left out. The device and the folder are
 * tied to local objects, so every way out of Build gives them up.
 */
#include "SimModelArchive.h"

#include "SimProcessor.h"
#include "SimScreenCommands.h"

#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IViewParam.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PackedValue.h"
#include "VelmoraTQModel/ProjectFileOptions.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace velmorasim {

namespace {

// Screen items are named by free texts on the wire; only identity texts
// have a place in the archive (the model leaves out items with a null id).
SUUID IdOf(const std::string& text)
{
    // A text that is not a GUID gives the null id instead of an error; callers compare with
    // SUUID() to notice it.
    GUID id;
    return tq::GuidFromText(text, id) ? id : SUUID();
}

// The wire carries gains in hundredths and the model takes factors: 85 becomes 0.85. Dividing by
// 100.0 and not 100 keeps the fraction.
SOverrideGain GainOf(const SScreenGain& g)
{
    SOverrideGain gain;
    gain.GainEnable = g.enable;
    gain.iIntensityGain = g.intensity / 100.0;
    gain.iRedGain = g.red / 100.0;
    gain.iGreenGain = g.green / 100.0;
    gain.iBlueGain = g.blue / 100.0;
    return gain;
}

// Null when the device does not offer the interface. T and iid must name the same interface,
// because the cast from void* cannot check it.
template <class T>
T* Feature(IDeviceBase* device, const char* iid)
{
    void* found = nullptr;
    return device->QueryInterface(iid, &found) ? static_cast<T*>(found) : nullptr;
}

// The canvas is set even when the device has no cabinet layout; only the items need the latter.
void PutScreen(IDeviceBase* device, const SScreenState& screen)
{
    if (auto* view = Feature<IViewParam>(device, tqiid::IViewParam)) {
        view->SetCanvasSelectItem(screen.canvas.selectItem);
        view->SetCanvasSize(tqmodel::PackPair(screen.canvas.width, screen.canvas.height));
    }
    auto* layout = Feature<ICabinetLayout>(device, tqiid::ICabinetLayout);
    if (!layout)
        return;
    for (const SScreenLayer& l : screen.layers) {
        SLayerInfo layer;
        layer.id = IdOf(l.id);
        layer.name = l.name;
        layer.zOrder = l.zorder;
        layer.bShow = l.show;
        // The null id is tested after the conversion, so an empty text and a malformed one are
        // left out alike.
        if (layer.id != SUUID())
            layout->AddLayer(layer);
    }
    for (const SScreenGroup& g : screen.groups) {
        SGroupInfo group;
        group.id = IdOf(g.id);
        group.name = g.name;
        group.color = SGroupColor{g.red, g.green, g.blue, g.alpha};
        group.LockOnOff = g.locked;
        group.PositonX = g.x;
        group.PositonY = g.y;
        group.overrideColor.ColorBEnable = g.colorEnable;
        group.overrideColor.iBrightness = g.brightness;
        group.overrideColor.bOverdriveEnable = g.overdrive;
        group.overrideColor.iColorTemperature = g.colorTemperature;
        // Gamma comes in hundredths as well: 280 becomes 2.8.
        group.overrideColor.dGamma = g.gamma / 100.0;
        group.overrideColor.bGRADIX = g.gradix;
        group.overrideColor.bGrayscaleRefinement = g.grayscaleRefinement;
        group.overrideGain = GainOf(g.gain);
        if (group.id != SUUID())
            layout->AddGroup(group);
    }
    for (const SScreenCabinet& c : screen.cabinets) {
        SCabinetInfo cabinet;
        cabinet.id = IdOf(c.id);
        cabinet.PortIndex = c.port;
        cabinet.ZOrder = c.zorder;
        // A layer or group text that is no GUID leaves a null reference, but the cabinet is still
        // added; only its own id decides that.
        cabinet.BelongLayer = IdOf(c.layer);
        cabinet.BelongGroup = IdOf(c.group);
        cabinet.ParamType = uint32_t(c.typeId);
        cabinet.PositonX = c.x;
        cabinet.PositonY = c.y;
        cabinet.Width = c.width;
        cabinet.Height = c.height;
        cabinet.LockOnOff = c.locked;
        cabinet.LayoutIndex = c.stringIndex;
        cabinet.overrideGain = GainOf(c.gain);
        if (cabinet.id != SUUID())
            layout->AddCabinet(cabinet);
    }
}

// Lets unique_ptr hand the device back through Release instead of delete.
struct SReleaseDevice {
    void operator()(IDeviceBase* device) const { device->Release(); }
};

// A folder of this call's own, removed with everything in it when it goes.
class CScratchFolder {
public:
    // mkdtemp replaces the six X in place, so pattern holds the real name afterwards. If either
    // step fails the path stays empty, which Build checks.
    CScratchFolder()
    {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "velmora-sim-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data()))
            m_path = pattern + "/";
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor. An empty
    // path means no folder was made.
    ~CScratchFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

// False means no archive, either because the model, device or project is missing or because saving
// or reading failed. A null screen is no failure: the project is then saved with an empty layout.
bool CSimModelArchiveBuilder::Build(const SSimArchiveSource& source, std::vector<uint8_t>& out)
{
    if (!g_pDevicesData || !source.project)
        return false;
    std::unique_ptr<IDeviceBase, SReleaseDevice> device(
        g_pDevicesData->CreateDevice(source.processorId, source.modelType, 0));
    if (!device)
        return false;
    auto* status = Feature<IPrcStatusData>(device.get(), tqiid::IPrcStatusData);
    if (!status)
        return false;

    const SSimProject& p = *source.project;
    SNewProjectParam project;
    project.projectId = IdOf(p.id);
    project.projectName = p.name;
    project.year = p.year;
    project.month = p.month;
    project.day = p.day;
    project.hour = p.hour;
    project.minute = p.minute;
    project.second = p.second;
    // The new project's record names its first layer: left empty, the
    // model would begin the layout with a layer of the null id and no name.
    const SScreenLayer* first = nullptr;
    if (source.screen) {
        project.canvasSelectItem = source.screen->canvas.selectItem;
        project.canvasWidth = source.screen->canvas.width;
        project.canvasHeight = source.screen->canvas.height;
        for (const SScreenLayer& l : source.screen->layers) {
            // Uses the same test as PutScreen, so a first layer with an unusable id is passed
            // over: for the ids "main" and then a valid GUID, the second layer is chosen.
            if (IdOf(l.id) != SUUID()) {
                first = &l;
                break;
            }
        }
    }
    if (first) {
        project.layerId = IdOf(first->id);
        project.layerName = first->name;
    }
    status->CreateProject(project);
    // Without a layer of its own the layout stays empty.
    if (!first) {
        // Must follow CreateProject, which is what puts the layer with the null id there.
        if (auto* layout = Feature<ICabinetLayout>(device.get(), tqiid::ICabinetLayout))
            layout->DeleteLayer(SUUID());
    }
    if (source.screen)
        PutScreen(device.get(), *source.screen);

    CScratchFolder scratch;
    if (scratch.Path().empty())
        return false;
    // SaveProject writes to a path, not to memory, hence the detour over a file.
    const std::string file = scratch.Path() + "project.capf";
    if (!device->SaveProject(file, false, 0, SProjectFileOptions()))
        return false;
    std::ifstream in(file, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened has set failbit without eofbit, so the result is false and
    // out is empty.
    return in.good() || in.eof();
}

} // namespace velmorasim
