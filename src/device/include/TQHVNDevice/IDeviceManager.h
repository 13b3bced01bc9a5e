#pragma once
// The device library's root interface. GetHwDeviceManager returns the one
// process-wide manager. Callers hold its lock (the IR7Lock slots) while they
// use it or any interface it hands out; the interfaces are borrowed and stay
// valid until the next search, DisconnectAllDevice, SetDetectMask or removal
// destroys their device set.
//
// The slot order is a contract between the libraries; do not reorder.
// Results are int32 result codes (0 success) unless another type is given.
#include <cstdint>
#include <string>
#include <vector>

#include "TQHVNDevice/DeviceInterfacesFwd.h"
#include "TQHVNDevice/IR7Lock.h"
#include "TQHVNDevice/NetAdapter.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/SearchModes.h"
#include "TQHVNDevice/TQHVNDeviceExport.h"
#include "tqcommon/Guid.h"

// One device set as GetAllDeviceIp reports it.
struct SDeviceBrief {
    GUID id;                   // the device set's identity
    int32_t deviceClass = 0;
    int32_t processorType = 0;
    int32_t reserved1 = 0;     // not written
    uint8_t typeCode = 0;
    uint32_t address = 0;      // IPv4 (network order) of the set's only connection; 0 with none or several
    int32_t reserved2 = 0;     // not written
};
static_assert(sizeof(SDeviceBrief) == 40, "SDeviceBrief layout");

class IDeviceManager : public IR7Lock {
public:
    // 1: host-type code sent in the hello frames (the control layer sets 8).
    virtual int32_t SetHostType(int32_t code) = 0;
    // 2: registers local simulator UDP ports (retry flag set).
    virtual int32_t AddLocalPorts(const int32_t* ports, int32_t count) = 0;
    // 3: unregisters a local port (9099 stays, its flag cleared) and drops its link on 127.0.0.1.
    virtual int32_t RemoveLocalPort(int32_t port) = 0;
    // 4: UDP port of the first known link with that TCP port, else -1.
    virtual int32_t GetUdpPortByTcpPort(int32_t tcpPort) = 0;
    // 5: TCP port of the first known link with that UDP port, else -1.
    virtual int32_t GetTcpPortByUdpPort(int32_t udpPort) = 0;
    // 6: full detection run; 0xE083123B while a long operation runs. `options` is the
    // progress window handed to the discoveries (may be null).
    virtual int32_t SearchAllDevice(bool localFirst, SProgressRange* options) = 0;
    // 7
    virtual int32_t SearchDevicesByIp(const uint32_t* addresses, int32_t count) = 0;
    // 8
    virtual int32_t SearchDevicesByAddress(const uint32_t* addresses, const int32_t* ports, int32_t count) = 0;
    // 9
    virtual int32_t RemoveDeviceByAddress(uint32_t address) = 0;
    // 10: destroys every device set and closes every known link.
    virtual int32_t DisconnectAllDevice() = 0;
    // 11: the host sink (null clears it). Returns once no other thread still
    // calls the sink it replaced, so that sink may be destroyed then; a call
    // from inside one of the sink's own operations does not wait for that
    // operation. Needs no lock: call it holding none that a host operation
    // may take (the manager's lock included).
    virtual int32_t SetHostCallBack(IHostCallBack* sink) = 0;
    // 12: a mode of TQHVNDevice/SearchModes.h.
    virtual int32_t SetSearchMode(int32_t mode) = 0;
    // 13: 1 when the device at that address answers and its connection is up, else 0.
    virtual int32_t SearchOneDeviceByIp(uint32_t address) = 0;
    // 14
    virtual bool IsPcapInstalled() = 0;
    // 15: adapters, error and unconnected first, then fastest first.
    virtual int32_t GetNetAdapters(std::vector<SNetAdapter>& adapters) = 0;
    // 16: starts the raw-Ethernet sender; on success the name becomes the current sender name.
    virtual void StartSender(const std::string& adapterName) = 0;
    // 17
    virtual int32_t ClearSendCache() = 0;
    // 18
    virtual int32_t StopSender() = 0;
    // 19
    virtual int32_t DestroyAllScreen() = 0;
    // 20
    virtual std::string GetCurSenderName() = 0;
    // 21: a new mask (1..3; others store 1) destroys every device set.
    virtual int32_t SetDetectMask(int32_t mask) = 0;
    // 22: sorted ascending, duplicates removed.
    virtual int32_t SetSearchIpList(const uint32_t* addresses, int32_t count) = 0;
    // 23
    virtual int32_t SetSearchIpListEx(const std::vector<uint32_t>& addresses) = 0;
    // 24
    virtual int32_t GetSearchIpList(std::vector<uint32_t>& addresses) = 0;
    // 25
    virtual int32_t SetAltClassFlag(bool on) = 0;
    // 26: 0xE0830040 when no device set has that identity.
    virtual int32_t SetCurDevice(const GUID* id) = 0;
    // 27: the customer id of the receiving-card parameter model.
    virtual int32_t SetCustomID(int32_t id) = 0;
    // 28: 0xE0831033 for address 0, 0xE0831032 when no set has a connection with that address.
    virtual int32_t SetCurDeviceByIp(uint32_t address) = 0;
    // 29: count of processors (types 1, 2, 4) found by one network pass; addresses written.
    virtual int32_t SearchProcessors(uint32_t* addresses) = 0;
    // 30: number of device sets; with `out` one record per set.
    virtual int32_t GetAllDeviceIp(SDeviceBrief* out) = 0;
    // 31: 0xE0831032 when there is no current set or it has no connection.
    virtual int32_t GetCurDeviceIp(uint32_t* address) = 0;
    // 32: number of connection addresses of the set with that identity.
    virtual int32_t GetChainIdsById(const GUID* id, uint32_t* addresses) = 0;
    // 33
    virtual IDeviceSet* GetCurDeviceSet() = 0;
    // 34
    virtual IDeviceSet* GetDeviceSetById(const GUID* id) = 0;
    // 35: always 0 ids.
    virtual int32_t GetProcessorIdList(int32_t* ids, int32_t* count) = 0;
    // 36: `record`'s ninth byte is a type code.
    virtual int32_t SelectDeviceByNo(const uint8_t* record) = 0;
    // 37: does nothing.
    virtual int32_t ReservedOperation() = 0;
    // 38: always false.
    virtual bool HasProcessorIds() = 0;
    // 39: emulation template and test-bench export.
    virtual int32_t ExportEmulationData(CHWParamReceiver* receiver, int32_t flag) = 0;
    // 40..61: the current device's objects (null when there is none or it lacks one).
    virtual IDeviceInfo* GetCurDeviceInfo() = 0;
    virtual IProcessorInfo* GetProcessorInfo() = 0;
    virtual IProcessorSInfo* GetProcessorSInfo() = 0;
    virtual IProcessorZInfo* GetProcessorZInfo() = 0;
    virtual IProcessorVInfo* GetProcessorVInfo() = 0;
    virtual IReceiverInfo* GetReceiverInfo() = 0;
    virtual IFuncCardInfo* GetFuncCardInfo() = 0;
    virtual IFiberSRInfo* GetFiberSRInfo() = 0;
    virtual IProcessorOP* GetProcessorOP() = 0;
    virtual IProcessorSOP* GetProcessorSOP() = 0;
    virtual IProcessorSUpgrade* GetProcessorSUpgrade() = 0;
    virtual IProcessorZOP* GetProcessorZOP() = 0;
    virtual IProcessorZUpgrade* GetProcessorZUpgrade() = 0;
    virtual IProcessorVOP* GetProcessorVOP() = 0;
    virtual IProcessorVUpgrade* GetProcessorVUpgrade() = 0;
    virtual IPelorinOP* GetPelorinOP() = 0;
    virtual IReceiverOP* GetReceiverOP() = 0;
    virtual IReceiverUpgrade* GetReceiverUpgrade() = 0;
    virtual IFuncCardOP* GetFuncCardOP() = 0;
    virtual IFuncCardUpgrade* GetFuncCardUpgrade() = 0;
    virtual IFiberSROP* GetFiberSROP() = 0;
    virtual IFiberSRUpgrade* GetFiberSRUpgrade() = 0;
    // 62..64: auxiliary managers, built on first use.
    virtual IRcvParamKeeper* GetRcvParamKeeper() = 0;
    virtual IRcvLayoutManager* GetRcvLayoutManager() = 0;
    virtual IRcvUpgradeCmdManager* GetRcvUpgradeCmdManager() = 0;
    // 65..72: the table of long operations, kinds 0..27. A kind outside the
    // table is refused (0xE0830000, false, 0.0 or result 0xE0830000).
    // Record becomes: not cancelled, running, progress 0.0, result 1.
    virtual int32_t BeginOperation(int32_t kind) = 0;
    // idle = `idle`, cancel cleared; progress and result kept.
    virtual int32_t EndOperation(int32_t kind, bool idle) = 0;
    virtual float GetOperationProgress(int32_t kind) = 0;
    virtual bool IsOperationIdle(int32_t kind) = 0;
    virtual int32_t GetOperationResult(int32_t kind) = 0;
    // Only kind 13 can be cancelled; true when this call set the flag.
    virtual bool CancelOperation(int32_t kind) = 0;
    virtual bool IsOperationCancelled(int32_t kind) = 0;
    virtual bool IsAllIdle() = 0;

    virtual ~IDeviceManager() = default;
};

// The process-wide device manager, built on the first call; never null.
extern "C" TQHVNDEVICE_EXPORT IDeviceManager* GetHwDeviceManager();
