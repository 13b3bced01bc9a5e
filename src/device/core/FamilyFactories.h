#pragma once
// Where the device families plug into the device sets, and where the other
// subsystems plug into the device manager: one factory per family. A factory
// returns an empty object where the device has no such object (a Pelorin
// link has no V views and no card operations, say); the device set's
// accessors then return null, which is what a device lacking that object
// reports.
//
// The types are declared here, below every area; the bodies live in one
// small file per family in the assembly (assembly/<Family>Factory.cpp), the
// only place that includes every family. Objects made there are handed what
// they need of the device manager (core/ManagerServices.h).
//
// Every object is owned through `owner` (a shared_ptr<void> that deletes the
// object with its real type), so the family interfaces need no virtual
// destructor in their slot order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TQHVNDevice/DeviceInterfacesFwd.h"
#include "TQHVNDevice/NetAdapter.h"
#include "TQHVNDevice/ProgressRange.h"

class CCmdAnalysis;
class CDeviceChainIO;
class CDeviceInfo;
class CDeviceManager;
class CDeviceSetIO;
struct SDeviceLink;

// One owned family object and the interface handed out for it.
template <class I>
struct SFamilyObject {
    I* iface = nullptr;
    std::shared_ptr<void> owner;
};

// Wraps a new object of type T (which implements I) as an owned family object.
template <class I, class T>
SFamilyObject<I> MakeFamilyObject(T* object)
{
    SFamilyObject<I> out;
    out.iface = object;
    out.owner = std::shared_ptr<void>(object, [](void* p) { delete static_cast<T*>(p); });
    return out;
}

// An operation object that also offers an upgrade interface.
template <class IOp, class IUpgrade>
struct SFamilyOpObject {
    IOp* op = nullptr;
    IUpgrade* upgrade = nullptr;
    std::shared_ptr<void> owner;
};

template <class IOp, class IUpgrade, class T>
SFamilyOpObject<IOp, IUpgrade> MakeFamilyOpObject(T* object)
{
    SFamilyOpObject<IOp, IUpgrade> out;
    out.op = object;
    out.upgrade = object;
    out.owner = std::shared_ptr<void>(object, [](void* p) { delete static_cast<T*>(p); });
    return out;
}

// Receiving-card information with the clean-ups the processor detections call.
struct SReceiverInfoObject : SFamilyObject<IReceiverInfo> {
    std::function<void()> clearRcvDetectData;
    std::function<void()> clearModuleStateData;
    std::function<void()> clearModuleMonitorData;
    // Drops the card records of (processor, port, card); -1 matches any.
    std::function<void(int32_t, int32_t, int32_t)> removeReceivers;
};

// Function-card information with its clean-up (drops the card records).
struct SFuncCardInfoObject : SFamilyObject<IFuncCardInfo> {
    std::function<void()> clearInfos;
};

// --- protocol analysers (AnalysisFactory.cpp) ---------------------------------
// Type 1 sub-type 1 media player, other type 1 S, 2 Z, 4 sub-type 2 Pelorin,
// other 4 V, 16 raw Ethernet; null for any other type.
std::unique_ptr<CCmdAnalysis> CreateCmdAnalysis(const SDeviceLink& link);

// --- information objects --------------------------------------------------------
// By processor type: 1 S, 2 Z, 4 V, 16 raw Ethernet (ProcessorFactory.cpp);
// another type is reported as a consistency failure. `detectData` is the
// device's detect-data block, owned by the device information.
SFamilyObject<IProcessorInfo> CreateProcessorInfo(const SDeviceLink& link, const uint8_t* detectData);
SReceiverInfoObject CreateReceiverInfo();                 // ReceiverFactory.cpp
SFuncCardInfoObject CreateFuncCardInfo();                 // FuncCardFactory.cpp
SFamilyObject<IFiberSRInfo> CreateFiberSRInfo();          // FiberFactory.cpp

// --- operation objects ----------------------------------------------------------
// By the information's processor type (ProcessorFactory.cpp).
SFamilyObject<IProcessorOP> CreateProcessorOP(CDeviceInfo* info, CDeviceSetIO* path);
// Each built from (processor operation object (may be null), information, command path).
SFamilyOpObject<IReceiverOP, IReceiverUpgrade> CreateReceiverOP(IProcessorOP* processorOP, CDeviceInfo* info,
                                                                 CDeviceSetIO* path);  // ReceiverFactory.cpp
SFamilyOpObject<IFuncCardOP, IFuncCardUpgrade> CreateFuncCardOP(IProcessorOP* processorOP, CDeviceInfo* info,
                                                                CDeviceSetIO* path);   // FuncCardFactory.cpp
SFamilyOpObject<IFiberSROP, IFiberSRUpgrade> CreateFiberSROP(IProcessorOP* processorOP, CDeviceInfo* info,
                                                             CDeviceSetIO* path);      // FiberFactory.cpp
// Built for every device, whatever its family (PelorinFactory.cpp). The device
// set detaches the command path's notify sink (SetNotifySink(nullptr) on every
// connection) before it releases the object. Connections may outlive the set;
// when the object must stay valid for a call a connection already started,
// the factory keeps a copy of `owner` wherever that lifetime is decided.
SFamilyObject<IPelorinOP> CreatePelorinOP(CDeviceSetIO* path);

// --- the device manager's auxiliary managers (AuxManagerFactory.cpp) -------------
SFamilyObject<IRcvParamKeeper> CreateRcvParamKeeper(CDeviceManager* manager);
SFamilyObject<IRcvLayoutManager> CreateRcvLayoutManager(CDeviceManager* manager);
SFamilyObject<IRcvUpgradeCmdManager> CreateRcvUpgradeCmdManager(CDeviceManager* manager);
// Sets the customer id of the receiving-card parameter model (g_SetCustomID).
bool ForwardCustomID(int32_t id);
// The emulation export: the template from the program folder, the result
// to the per-user configuration folder; -1 for a null receiver.
int32_t RunEmulationExport(CDeviceManager* manager, CHWParamReceiver* receiver, int32_t flag);

// --- raw-Ethernet adapters and sender (RawSenderFactory.cpp) ---------------------
// What the device manager's adapter and sender operations call. Null while the
// raw-Ethernet library is not part of the library: no adapters, the capture
// library counts as not installed and the sender never starts.
class IRawSenderControl {
public:
    virtual ~IRawSenderControl() = default;
    virtual bool IsPcapInstalled() = 0;
    // Fills the (emptied) list in the order the manager hands out.
    virtual void GetNetAdapters(std::vector<SNetAdapter>& adapters) = 0;
    // True when the sender runs on that adapter.
    virtual bool StartSender(const std::string& adapterName) = 0;
    virtual void ClearSendCache() = 0;
    virtual void StopSender() = 0;
    virtual void DestroyAllScreen() = 0;
};
std::unique_ptr<IRawSenderControl> CreateRawSenderControl();

// --- detection runs (DetectionFactory.cpp) ---------------------------------------
// The discovery side of the device manager: it keeps the known and scan link
// records (each owning its connection) and rebuilds the manager's device sets
// (CDeviceManager::DeviceSetList) from them. Every call is made with the
// manager's lock held and with the manager's own checks done: SearchAll is
// called after kind 0 was begun; the manager then fixes the current device,
// clears its search-needed flag and ends kind 0. Null while the discovery is
// not part of the library: searches find nothing and change nothing.
class IDetectionRuns {
public:
    virtual ~IDetectionRuns() = default;
    virtual void SearchAll(bool localFirst, SProgressRange* options) = 0;
    virtual void SearchByIp(const uint32_t* addresses, int32_t count) = 0;
    virtual void SearchByAddress(const uint32_t* addresses, const int32_t* ports, int32_t count) = 0;
    // One network pass; writes the addresses of processors of type 1, 2 or 4 and returns their count.
    virtual int32_t SearchProcessors(uint32_t* addresses) = 0;
    // Closes and drops the first known link with that address (and, when
    // udpPort >= 0, that UDP port), then prunes and sorts the device sets.
    virtual bool RemoveLink(uint32_t address, int32_t udpPort) = 0;
    // Closes every known link and frees the known and scan records (the manager has destroyed the sets).
    virtual void CloseAllLinks() = 0;
    virtual int32_t GetUdpPortByTcpPort(int32_t tcpPort) = 0;
    virtual int32_t GetTcpPortByUdpPort(int32_t udpPort) = 0;
    virtual CDeviceChainIO* FindLinkChain(int32_t deviceClass, uint32_t address, int32_t typeMask, int32_t port) = 0;
};
std::unique_ptr<IDetectionRuns> CreateDetectionRuns(CDeviceManager* manager);
