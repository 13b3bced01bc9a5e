#pragma once
// The card operations object on a scripted command path, for the tests of the
// receiving-card operations: a processor information of chosen shape, a
// device information of chosen class and family, a real card store, an
// operation table of its own and a log of every progress value the workers
// report. Replies of card queries and quick detections are made from card
// records.
//
//   tqtest::CReceiverOPFixture f(17);          // device class 17, S family
//   f.processorInfo.ports = {2};               // one sending card, two ports
//   f.path.Script({0, f.QuickReply(13, {tqtest::CardRecord(33, 0)})});
//   SQuickDetectRcvsParam block;
//   block.detectType = 13;
//   f.op->DetectAll(-1, -1, block);
#include "core/OperationTable.h"
#include "processor/base/ProcessorInfo.h"
#include "receiver/ReceiverInfo.h"
#include "receiver/ReceiverOP.h"
#include "support/ScriptedCommandPath.h"

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/RcvDetectData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace tqtest {

// Processor information: sending cards with a number of ports each, ports
// without a link, identifiers idBase + index.
class CFakeCardProcessorInfo : public CProcessorInfo {
public:
    CFakeCardProcessorInfo();

    std::vector<int32_t> ports{1};                 // ports of each sending card
    std::set<std::pair<int32_t, int32_t>> unlinked; // (index, port) without a link; any other port has one
    int32_t idBase = 0;
    int32_t detectPorts = 0;                        // a media player's port count
    std::map<std::pair<int32_t, int32_t>, SPortArea> areas; // (id, port) areas; others empty

    bool IsValidIndex(int32_t index) override;
    bool IsDeviceExist(int32_t id) override;
    uint8_t GetDeviceFlag(int32_t) override { return 0; }
    int32_t GetDeviceCount() override { return static_cast<int32_t>(ports.size()); }
    int32_t GetFamilyCapacity() override { return 8; }
    int32_t GetPortCount(int32_t index, int32_t flag) override;
    int32_t GetPortCountById(int32_t id) override { return GetPortCount(GetIndexById(id), 0); }
    bool IsPortOnline(int32_t index, int32_t port) override;
    double GetPortUsePercent(int32_t, int32_t, int32_t) override { return 0.0; }
    void GetTypeName(int32_t, char*, int32_t*) override {}
    void GetTypeNameAndVersion(int32_t, char*, int32_t*) override {}
    SPortArea GetPortArea(int32_t id, int32_t port) override
    {
        const auto it = areas.find({id, port});
        return it != areas.end() ? it->second : SPortArea{};
    }
    // The same areas as left, top, right, bottom.
    void GetPortRect(int32_t id, int32_t port, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) override
    {
        const SPortArea a = GetPortArea(id, port);
        if (left)
            *left = a.x;
        if (top)
            *top = a.y;
        if (right)
            *right = a.x + a.width;
        if (bottom)
            *bottom = a.y + a.height;
    }
    int32_t GetDetectPortCount() override { return detectPorts; }
    int32_t GetIndexById(int32_t id) override { return id - idBase; }
    int32_t GetIdByIndex(int32_t index) override { return idBase + index; }
    bool IsPortOnlineById(int32_t id, int32_t port) override { return IsPortOnline(GetIndexById(id), port); }
};

// Device information of one class and family over the fakes.
class CFakeCardDeviceInfo : public IDeviceInfo {
public:
    int32_t deviceClass = 17;
    int32_t processorType = 1;
    int32_t subType = 0;
    IProcessorInfo* processorInfo = nullptr;
    IReceiverInfo* receiverInfo = nullptr;

    int32_t GetDeviceClass() override { return deviceClass; }
    int32_t GetProcessorType() override { return processorType; }
    int32_t GetSubType() override { return subType; }
    int32_t GetTypeCode() override { return 0; }
    bool IsInfoOnly() override { return deviceClass == 68; }
    IProcessorInfo* GetProcessorInfo() override { return processorInfo; }
    IReceiverInfo* GetReceiverInfo() override { return receiverInfo; }
    IFuncCardInfo* GetFuncCardInfo() override { return nullptr; }
    IFiberSRInfo* GetFiberSRInfo() override { return nullptr; }
    const uint8_t* GetDetectData() override { return nullptr; }
};

// Every progress value reported, in order (thread-safe).
class CProgressLog {
public:
    void Add(int32_t kind, float fraction);
    std::vector<float> Of(int32_t kind);
    void Clear();

private:
    std::mutex m_mutex;
    std::vector<std::pair<int32_t, float>> m_values;
};

struct CReceiverOPFixture {
    explicit CReceiverOPFixture(int32_t deviceClass = 17, int32_t processorType = 1, int32_t subType = 0);
    ~CReceiverOPFixture();

    CFakeCardProcessorInfo processorInfo;
    CReceiverInfo store;
    CFakeCardDeviceInfo deviceInfo;
    CScriptedCommandPath path;
    COperationTable table;
    CProgressLog progress;
    std::unique_ptr<CReceiverOP> op;

    // Waits (in real time, at most `limitMs`) until the kind is idle.
    bool WaitIdle(int32_t kind, int limitMs = 5000);
    // The quick-detection reply of a port: one 64-byte record per card with
    // the fields that `detectType` asks for, heads of the device's family.
    std::vector<uint8_t> QuickReply(int32_t detectType, const std::vector<SRcvDetectData>& cards);
};

// A card record as a new card of `type` reports it: valid length 372,
// temperature, serial "SN" + index, the card's index.
SRcvDetectData CardRecord(uint8_t type, int32_t index);
// The same without the valid-length flag, as a quick detection that does not
// ask for the length field carries it.
SRcvDetectData QuickCardRecord(uint8_t type, int32_t index);
// The reply frame of a card query carrying `record` (its bytes from 13),
// cut or zero-padded to `length` bytes.
std::vector<uint8_t> CardQueryReply(const SRcvDetectData& record, size_t length = 13 + RCV_DETECT_DATA_SIZE);

} // namespace tqtest
