/*
 * Assembles a device from its feature objects and carries out the operations that involve more
 * than one of them. QueryInterface turns a text id into a pointer to the matching base of this
 * same object, and refuses project-bound interfaces while no project is current. Copying,
 * comparing and listing differences walk the same four features in the same order. Resetting and
 * creating a project call the feature objects directly, so they bypass the marking that wraps
 * interface setters. Construction order matters, because the cabinet layout and the card refresh
 * are handed other features of the same device.
 */
#include "device/DeviceBase.h"

#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PackedValue.h"
#include "cabinet/CabinetLayout.h"
#include "cabinet/CabinetLibraryData.h"
#include "features/3DLUT.h"
#include "features/Blackout.h"
#include "features/ColorCurves.h"
#include "features/ColorReplace.h"
#include "features/DynaGamut.h"
#include "features/Failover.h"
#include "features/Freeze.h"
#include "features/GlobalColor.h"
#include "features/HealthSetting.h"
#include "features/InputSignal.h"
#include "features/Network.h"
#include "features/OutputPort.h"
#include "features/PresetsParam.h"
#include "features/Prismora.h"
#include "features/Scaler.h"
#include "features/TestPattern.h"
#include "features/VRAX.h"
#include "features/ViewParam.h"
#include "processor/PrcBasicData.h"
#include "processor/PrcStatusData.h"
#include "status/RcvStatusData.h"
#include "status/RcvStatusRefresh.h"

CDeviceBase::CDeviceBase()
{
    // Created in the order of the interfaces; the output ports and the
    // cabinet layout get their neighbours of the same device.
    m_basicData = std::make_unique<CPrcBasicData>();
    m_statusData = std::make_unique<CPrcStatusData>();
    m_rcvStatus = std::make_unique<CRcvStatusData>();
    m_inputSignal = std::make_unique<CInputSignal>();
    m_outputPort = std::make_unique<COutputPort>();
    m_cabinetLibrary = std::make_unique<CCabinetLibraryData>();
    m_colorReplace = std::make_unique<CColorReplace>();
    m_prismora = std::make_unique<CPrismora>();
    m_colorCurves = std::make_unique<CColorCurves>();
    m_lut3D = std::make_unique<C3DLUT>();
    m_scaler = std::make_unique<CScaler>();
    m_testPattern = std::make_unique<CTestPattern>();
    m_freeze = std::make_unique<CFreeze>();
    m_blackout = std::make_unique<CBlackout>();
    m_globalColor = std::make_unique<CGlobalColor>();
    m_network = std::make_unique<CNetwork>();
    m_failover = std::make_unique<CFailover>();
    m_viewParam = std::make_unique<CViewParam>();
    // The layout is given plain pointers to four neighbours, so the library, the ports, the
    // fail-over and the card status must already exist here. Moving any of them below this line
    // would pass null.
    m_cabinetLayout =
        std::make_unique<CCabinetLayout>(m_cabinetLibrary.get(), m_outputPort.get(), m_failover.get(), m_rcvStatus.get());
    m_presets = std::make_unique<CPresetsParam>();
    m_healthSetting = std::make_unique<CHealthSetting>();
    m_vrax = std::make_unique<CVRAX>();
    m_dynaGamut = std::make_unique<CDynaGamut>();
    // Takes references obtained by dereferencing five members, so it has to come after all five
    // are created.
    m_rcvRefresh = std::make_unique<CRcvStatusRefresh>(*m_rcvStatus, *m_cabinetLayout, *m_cabinetLibrary, *m_dynaGamut,
                                                       *m_vrax);
}

// The explicit resets fix the order. Left to the compiler, the members would go in reverse order
// of declaration.
CDeviceBase::~CDeviceBase()
{
    // Deleted in the order of creation, after the refresh that refers to them.
    m_rcvRefresh.reset();
    m_basicData.reset();
    m_statusData.reset();
    m_rcvStatus.reset();
    m_inputSignal.reset();
    m_outputPort.reset();
    m_cabinetLibrary.reset();
    m_colorReplace.reset();
    m_prismora.reset();
    m_colorCurves.reset();
    m_lut3D.reset();
    m_scaler.reset();
    m_testPattern.reset();
    m_freeze.reset();
    m_blackout.reset();
    m_globalColor.reset();
    m_network.reset();
    m_failover.reset();
    m_viewParam.reset();
    m_cabinetLayout.reset();
    m_presets.reset();
    m_healthSetting.reset();
    m_vrax.reset();
    m_dynaGamut.reset();
}

// The cast gives null both for a null argument and for an IDeviceBase implemented by another
// class, which is why CopyTo, IsEqual and GetDifferences test the result before using it.
CDeviceBase* CDeviceBase::FromInterface(IDeviceBase* device) { return dynamic_cast<CDeviceBase*>(device); }

// Asks the status data on each call and caches nothing, so a change of the current project id
// takes effect at the next QueryInterface.
bool CDeviceBase::HasCurrentProject() { return !tq::IsNullGuid(m_statusData->GetCurProjectId()); }

namespace {

// One row of the lookup: the id text, whether a current project is required, and the function that
// picks the right base of the device.
struct SInterfaceEntry {
    const char* iid;
    bool needsProject;
    void* (*get)(CDeviceBase*);
};

// The cast to I* has to happen before the pointer becomes void*. With multiple inheritance each
// interface base may sit at its own address, and the caller will turn the void* straight back into
// I*; handing out the device's own address would lead to the wrong virtual table.
template <class I>
void* As(CDeviceBase* device)
{
    return static_cast<I*>(device);
}

// In the order the texts are compared.
const SInterfaceEntry kInterfaces[] = {
    {tqiid::IPrcBasicData, false, As<IPrcBasicData>},
    {tqiid::IPrcStatusData, false, As<IPrcStatusData>},
    {tqiid::IRcvStatusData, false, As<IRcvStatusData>},
    {tqiid::ICabinetLibrary, false, As<ICabinetLibrary>},
    {tqiid::IInputSignal, false, As<IInputSignal>},
    {tqiid::IOutputPort, false, As<IOutputPort>},
    {tqiid::IColorReplace, true, As<IColorReplace>},
    {tqiid::IPrismora, true, As<IPrismora>},
    {tqiid::IColorCurves, true, As<IColorCurves>},
    {tqiid::I3DLUT, true, As<I3DLUT>},
    {tqiid::IScaler, true, As<IScaler>},
    {tqiid::ITestPattern, false, As<ITestPattern>},
    {tqiid::IFreeze, false, As<IFreeze>},
    {tqiid::IBlackout, false, As<IBlackout>},
    {tqiid::IGlobalColor, true, As<IGlobalColor>},
    {tqiid::INetwork, false, As<INetwork>},
    {tqiid::IFailover, true, As<IFailover>},
    {tqiid::IViewParam, true, As<IViewParam>},
    {tqiid::IPresetsParam, true, As<IPresetsParam>},
    {tqiid::ICabinetLayout, true, As<ICabinetLayout>},
    {tqiid::IHealthSetting, true, As<IHealthSetting>},
    {tqiid::IVRAX, true, As<IVRAX>},
    {tqiid::IDynaGamut, false, As<IDynaGamut>},
};

// Compares characters, not addresses, so an id held in a different copy of the same text still
// matches. Both arguments must be non-null and zero-terminated.
bool SameText(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }

} // namespace

// On false, *out is left as it was, so callers must go by the result. With no current project, a
// query for IScaler returns false while one for IFreeze succeeds. The project is tested only here:
// a pointer handed out earlier keeps working after the current project id becomes null.
bool CDeviceBase::QueryInterface(const char* iid, void** out)
{
    if (!iid || !out)
        return false;
    // Both ids yield the same base pointer, and neither needs a project, so a fresh device can
    // always be reached through them.
    if (SameText(iid, tqiid::IDUnknown) || SameText(iid, tqiid::IDeviceBase)) {
        *out = static_cast<IDeviceBase*>(this);
        return true;
    }
    for (const SInterfaceEntry& entry : kInterfaces) {
        if (!SameText(iid, entry.iid))
            continue;
        if (entry.needsProject && !HasCurrentProject())
            return false;
        *out = entry.get(this);
        return true;
    }
    return false;
}

// Each part copies a snapshot of its source under the source's lock, then
// writes it under the target's lock: two feature locks are never held
// together, so two devices copied in opposite directions cannot deadlock.
void CDeviceBase::CopyTo(IDeviceBase* target)
{
    // Copying a device onto itself is dropped here, as is a null or foreign target; the caller
    // gets no sign of it.
    CDeviceBase* other = FromInterface(target);
    if (!other || other == this)
        return;
    m_inputSignal->CopyTo(other->m_inputSignal.get());
    m_cabinetLayout->CopyTo(other->m_cabinetLayout.get());
    m_viewParam->CopyTo(other->m_viewParam.get());
    m_dynaGamut->CopyTo(other->m_dynaGamut.get());
}

// Only the parts that CopyTo transfers count, so devices that differ solely in global color or
// presets compare equal. Evaluation stops at the first part that differs.
bool CDeviceBase::IsEqual(IDeviceBase* device)
{
    CDeviceBase* other = FromInterface(device);
    if (!other)
        return false;
    return m_inputSignal->IsEqual(other->m_inputSignal.get()) &&
           m_cabinetLayout->IsEqual(other->m_cabinetLayout.get()) && m_viewParam->IsEqual(other->m_viewParam.get()) &&
           m_dynaGamut->IsEqual(other->m_dynaGamut.get());
}

// An empty list has two meanings: no differences, or an argument that is not a CDeviceBase.
SDeviceCommandList CDeviceBase::GetDifferences(IDeviceBase* device)
{
    SDeviceCommandList out;
    CDeviceBase* other = FromInterface(device);
    if (!other)
        return out;
    m_inputSignal->GetDifferences(other->m_inputSignal.get(), out);
    // The layout returns a list of its own while the other parts append to out. Moving its
    // commands over at this point keeps the order input, layout, view, gamut.
    SDeviceCommandList layout = m_cabinetLayout->GetDifferences(other->m_cabinetLayout.get());
    for (SDeviceCommand& command : layout)
        out.push_back(std::move(command));
    m_viewParam->GetDifferences(other->m_viewParam.get(), out);
    m_dynaGamut->GetDifferences(other->m_dynaGamut.get(), out);
    return out;
}

// With clear, reading and clearing are one atomic step, so a change marked by another thread
// meanwhile is either reported now or kept for the next call.
bool CDeviceBase::TakeModified(bool clear) { return clear ? m_modified.exchange(false) : m_modified.load(); }

// Reports whether the flag flipped: from false, SetModified(true) returns true, and a second
// SetModified(true) returns false.
bool CDeviceBase::SetModified(bool value) { return m_modified.exchange(value) != value; }


// Unlike CreateProject, this leaves the dynamic gamut object and the project entry alone, and the
// layout restarts with a default id and an empty layer name.
bool CDeviceBase::ResetFeatures()
{
    m_inputSignal->Reset();
    m_outputPort->ResetPortColors();
    m_colorReplace->Reset();
    m_prismora->Reset();
    m_colorCurves->Reset();
    m_lut3D->Reset();
    m_scaler->Reset();
    m_testPattern->Reset(false);
    m_globalColor->Reset();
    m_network->Reset();
    m_failover->Reset();
    m_viewParam->Reset();
    m_cabinetLayout->Reset(SUUID(), std::string());
    m_presets->ClearAllPresets();
    m_healthSetting->Reset();
    return true;
}

bool CDeviceBase::CreateProject(const SNewProjectParam& param)
{
    // The project entry, made current.
    m_statusData->CreateProjectEntry(param);
    // The project's features start afresh; freeze, blackout, VRAX, the card
    // status, the cabinet library and the basic data stay.
    m_inputSignal->Reset();
    m_outputPort->ResetPortColors();
    m_colorReplace->Reset();
    m_prismora->Reset();
    m_colorCurves->Reset();
    m_lut3D->Reset();
    m_scaler->Reset();
    m_testPattern->Reset(false);
    m_globalColor->Reset();
    m_network->Reset();
    m_failover->Reset();
    m_viewParam->Reset();
    m_cabinetLayout->Reset(param.layerId, param.layerName);
    m_presets->ClearAllPresets();
    m_healthSetting->Reset();
    m_dynaGamut->Reset();
    // The new project's canvas and fail-over role.
    m_viewParam->SetCanvasSelectItem(param.canvasSelectItem);
    // The values of the new project must follow the resets above, which would otherwise wipe them.
    // Width and height travel as one packed 64-bit value.
    m_viewParam->SetCanvasSize(tqmodel::PackPair(param.canvasWidth, param.canvasHeight));
    m_viewParam->SetHDREnable(param.bHDREnable);
    m_failover->SetFailOverRole(param.failoverRole);
    ApplyBackupPairs(param);
    return true;
}

// Clears every backup of the chosen kind first, then applies the pairs, so nothing from before
// survives. With one port pair {index 3, backup, primaryIndex 1}, port 3 ends up backing port 1
// and no other port is a backup. Fiber mode leaves the port backups untouched, and port mode the
// fiber ones.
void CDeviceBase::ApplyBackupPairs(const SNewProjectParam& param)
{
    const SOutputMask none;
    if (param.bBackupByFiber) {
        FiberPortMap fibers;
        m_outputPort->GetFiberPortMap(fibers);
        for (const auto& fiber : fibers)
            m_outputPort->SetFiberBackup(fiber.first, false, none, true);
        for (const SBackupPair& pair : param.fiberBackupPairs) {
            const SOutputMask fiber = m_outputPort->GetFiberMaskByIndex(pair.index);
            // For a pair that is not a backup the primary index is ignored and an empty mask is
            // passed.
            const SOutputMask primary = pair.bIsBackup ? m_outputPort->GetFiberMaskByIndex(pair.primaryIndex) : none;
            m_outputPort->SetFiberBackup(fiber, pair.bIsBackup, primary, true);
        }
        return;
    }
    const int32_t count = m_outputPort->GetPortMaskCount();
    // Here i is a position in the port list, whereas the pairs below name ports by global index;
    // the two lookups are not interchangeable.
    for (int32_t i = 0; i < count; ++i)
        m_outputPort->SetPortBackup(m_outputPort->GetPortMaskAt(i), false, none);
    for (const SBackupPair& pair : param.portBackupPairs) {
        const SOutputMask port = m_outputPort->GetPortMaskByGlobalIndex(pair.index);
        const SOutputMask primary = pair.bIsBackup ? m_outputPort->GetPortMaskByGlobalIndex(pair.primaryIndex) : none;
        m_outputPort->SetPortBackup(port, pair.bIsBackup, primary);
    }
}

// The card status follows the new port list whatever the ports answer.
bool CDeviceBase::SetOutputPortList(const OutputPortList& ports)
{
    const bool changed = m_outputPort->SetOutputPortList(ports);
    m_rcvStatus->SyncOutputPorts(ports);
    return changed;
}

// Operation 19 of the cabinet library never reaches the library.
int32_t CDeviceBase::Reserved() { return 0; }

// Returns nothing and does not touch the modified flag: a signal status is a reading, not a
// setting of the project.
void CDeviceBase::SetSignalStatus(const SSignalMask& mask, const SInputSourceStatus& status)
{
    m_inputSignal->SetSignalStatus(mask, status);
}

void CDeviceBase::GetPortMaskList(std::vector<SOutputMask>& out) { m_outputPort->GetPortMaskList(out); }
