#pragma once
// What the layout writer tests share: one device set of a chosen family and
// model with the real processor operations and card operations over a
// scripted command path (the V family over the scripted V chain), a writer
// over them, the virtual clock, and layouts made card by card.
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "core/OperationTable.h"
#include "processor/base/ProcessorNicOP.h"
#include "processor/s/ProcessorSInfo.h"
#include "processor/s/ProcessorSOP.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "processor/z/ProcessorZInfo.h"
#include "processor/z/ProcessorZOP.h"
#include "rcvpacket/RcvLayoutSendAndWriter.h"
#include "receiver/ReceiverInfo.h"
#include "receiver/ReceiverOP.h"
#include "support/ScriptedCommandPath.h"
#include "support/ScriptedVChain.h"

#include "TQHVNDevice/RcvLayout.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ZProcessorRecord.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <cstring>
#include <memory>
#include <vector>

namespace layoutrig {

using tqtest::SPathCommand;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kS = 1;
constexpr int32_t kZ = 2;
constexpr int32_t kV = 4;
constexpr int32_t kNic = 16;

inline SRcvRegionData Card(int index, int sender, int port, int x, int y, int w, int h)
{
    SRcvRegionData r;
    r.index = int16_t(index);
    r.flags = RCV_REGION_INITED;
    r.senderIndex = uint16_t(sender);
    r.portIndex = uint16_t(port);
    r.x = uint16_t(x);
    r.y = uint16_t(y);
    r.width = uint16_t(w);
    r.height = uint16_t(h);
    for (int k = 0; k < 64; ++k)
        r.outputOffset[k] = uint8_t(index * 3 + k);
    return r;
}

// A complex layout of the given regions, `senders` senders of `ports` ports.
inline void Fill(CRcvLayout& layout, const std::vector<SRcvRegionData>& regions, int senders = 1, int ports = 8)
{
    layout.SetSimpleStyle(false);
    layout.ChangeSenderInfoV2(uint16_t(senders));
    layout.ChangeSenderPort(uint16_t(ports));
    layout.ChangeTotalCount(uint16_t(regions.size()));
    for (size_t i = 0; i < regions.size(); ++i)
        layout.SetRcvRegion(uint16_t(i), regions[i]);
}

// n cards of one port in a row, 64 x 32 each, starting at (x0, y0).
inline std::vector<SRcvRegionData> Row(int n, int sender, int port, int x0 = 0, int y0 = 0, int w = 64, int h = 32)
{
    std::vector<SRcvRegionData> cards;
    for (int i = 0; i < n; ++i)
        cards.push_back(Card(i, sender, port, x0 + w * i, y0, w, h));
    return cards;
}

inline std::vector<SRcvRegionData> Join(std::vector<SRcvRegionData> a, const std::vector<SRcvRegionData>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Rig {
    Rig(int32_t family, int32_t model, int32_t deviceClass = 17, int32_t subType = 0)
    {
        if (family == kV)
            path = std::make_unique<tqtest::CScriptedVChain>();
        else
            path = std::make_unique<tqtest::CScriptedCommandPath>();
        SDeviceLink link;
        link.deviceClass = deviceClass;
        link.altClass = true;
        link.processorType = family;
        link.subType = subType;
        link.typeCode = model;
        info = std::make_unique<CDeviceInfo>(link);
        switch (family) {
        case kS:
            processorOP = std::make_unique<CProcessorSOP>(info.get(), path.get(), &table);
            break;
        case kZ:
            processorOP = std::make_unique<CProcessorZOP>(info.get(), path.get(), &table);
            break;
        case kV:
            processorOP = std::make_unique<CProcessorVOP>(info.get(), path.get(), &table);
            break;
        default:
            processorOP = std::make_unique<CProcessorNicOP>(info.get(), path.get());
            break;
        }
        receiverOP = std::make_unique<CReceiverOP>(processorOP.get(), info.get(), path.get(), &table);
        writer = std::make_unique<CRcvLayoutSendAndWriter>(processorOP.get(), receiverOP.get(), info.get(),
                                                           path.get(), &table);
    }

    // Puts `op` (a subclass of the family's operations made over this rig's
    // path and information) in place of the processor operations and makes
    // the card operations and the writer anew over it.
    void Rebuild(std::unique_ptr<IProcessorOP> op)
    {
        writer.reset();
        receiverOP.reset();
        processorOP = std::move(op);
        receiverOP = std::make_unique<CReceiverOP>(processorOP.get(), info.get(), path.get(), &table);
        writer = std::make_unique<CRcvLayoutSendAndWriter>(processorOP.get(), receiverOP.get(), info.get(),
                                                           path.get(), &table);
    }

    CProcessorSInfo& SInfo() { return *static_cast<CProcessorSInfo*>(info->GetProcessorInfo()->GetProcessorSInfo()); }
    CProcessorZInfo& ZInfo() { return *static_cast<CProcessorZInfo*>(info->GetProcessorInfo()->GetProcessorZInfo()); }
    CProcessorVInfo& VInfo() { return *static_cast<CProcessorVInfo*>(info->GetProcessorInfo()->GetProcessorVInfo()); }
    CReceiverInfo& Store() { return *static_cast<CReceiverInfo*>(info->GetReceiverInfo()); }

    // An S processor of id `id` with `ports` ports; `edit` may change its record.
    SRcvLayoutSenderRecord* AddS(int32_t id, int32_t ports = 4)
    {
        auto* r = new SRcvLayoutSenderRecord(DefaultRcvLayoutSenderRecord());
        r->id = id;
        r->portCount = ports;
        SInfo().AddRecord(r);
        return SInfo().FindById(id);
    }
    SZProcessorRecord* AddZ(int32_t number, int32_t ports = 4, uint32_t model = 0)
    {
        auto* r = new SZProcessorRecord();
        std::memset(r, 0, sizeof *r);
        r->processorNumber = uint32_t(number);
        r->typeCode = model;
        r->status.portCount = uint8_t(ports);
        ZInfo().AddRecord(r);
        return ZInfo().GetInfoById(number);
    }
    SVBasicInfo* AddV(uint32_t processor, int32_t ports = 4)
    {
        VInfo().AddDevice(processor);
        SVBasicInfo* b = VInfo().FindHwProcessor(processor)->GetProcessorBasicInfo();
        b->values[5] = uint32_t(ports);
        return b;
    }
    // A processor of the rig's family with `ports` ports (none for the
    // bare adapter, whose information is fixed).
    void AddSender(int32_t family, int32_t id, int32_t ports = 4, uint32_t model = 0)
    {
        if (family == kS)
            AddS(id, ports);
        else if (family == kZ)
            AddZ(id, ports, model);
        else if (family == kV)
            AddV(uint32_t(id), ports);
    }
    // `count` detected cards on (sender, port).
    void Detected(int32_t sender, int32_t port, int32_t count)
    {
        for (int32_t k = 0; k < count; ++k) {
            auto* r = new SRcvCardRecord();
            std::memset(r, 0, sizeof *r);
            tq::StoreU32LE(r->bytes + rcvcard::kScIndex, uint32_t(sender));
            tq::StoreU32LE(r->bytes + rcvcard::kPortIndex, uint32_t(port));
            tq::StoreU32LE(r->bytes + rcvcard::kRcvIndex, uint32_t(k));
            Store().AddReceiver(r);
        }
    }

    std::vector<SPathCommand> Sent(uint32_t cmd)
    {
        std::vector<SPathCommand> out;
        for (const SPathCommand& c : path->Commands())
            if (c.cmd == cmd)
                out.push_back(c);
        return out;
    }
    // Card frames (command word 0x8082) whose pack is of `kind` (byte 0).
    std::vector<SPathCommand> CardFrames(uint8_t kind)
    {
        std::vector<SPathCommand> out;
        for (const SPathCommand& c : Sent(0x8082))
            if (!c.data.empty() && c.data[0] == kind)
                out.push_back(c);
        return out;
    }

    tq::VirtualClock clock;
    tq::ScopedClock scoped{&clock};
    std::unique_ptr<tqtest::CScriptedCommandPath> path;
    COperationTable table;
    std::unique_ptr<CDeviceInfo> info;
    std::unique_ptr<IProcessorOP> processorOP;
    std::unique_ptr<CReceiverOP> receiverOP;
    std::unique_ptr<CRcvLayoutSendAndWriter> writer;
};

} // namespace layoutrig
