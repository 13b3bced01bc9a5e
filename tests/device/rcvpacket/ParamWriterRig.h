#pragma once
// What the parameter writer tests share: the real card operations object on a
// scripted command path (support/ReceiverOPFixture.h), a writer over it, the
// virtual clock, a time-stamped record of every command and card records
// with chosen capabilities in the card store.
#include "rcvpacket/BasicParamSendAndWriter.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/ReceiverRecords.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace paramrig {

using Bytes = std::vector<uint8_t>;
using tqtest::SPathCommand;

// A command as the path took it, with the virtual time (ms since the rig began).
struct SSent {
    int64_t ms = 0;
    SPathCommand command;
    const Bytes& Pack() const { return command.data; }
    uint8_t Kind() const { return command.data.size() > 0 ? command.data[0] : 0; }
    uint8_t Command() const { return command.data.size() > 5 ? command.data[5] : 0; }
    int Card() const { return command.data.size() > 4 ? (command.data[3] << 8) | command.data[4] : -1; }
};

// The customer id for the life of the object.
struct ScopedCustomer {
    explicit ScopedCustomer(int id) : previous(CHWParamRcvGeneral::m_customID) { CHWParamRcvGeneral::m_customID = id; }
    ~ScopedCustomer() { CHWParamRcvGeneral::m_customID = previous; }
    int previous;
};

// Capabilities of a card record (the stored record's capability bytes).
struct SCaps {
    bool backupOne = false;
    bool backupTwo = false;
    uint8_t remapping = 0;       // bit 7 remapping, bits 0-3 capacity code
    bool multiModuleRoute = false;
    bool shapeLayoutEx = false;
    bool currentInfo = false;
};

struct Rig {
    static constexpr int64_t kStartUs = 1000LL * 1000 * 1000; // the first report is never throttled

    Rig()
    {
        fixture.path.SetResponder([this](const SPathCommand& c) {
            std::lock_guard<std::mutex> lock(mutex);
            SSent s;
            s.ms = (tq::NowUs() - kStartUs) / 1000;
            s.command = c;
            sent.push_back(s);
            const int32_t result = fail ? fail(sent.back(), int(sent.size()) - 1) : 0;
            return tqtest::SPathAnswer{result, {}};
        });
        writer = std::make_unique<CBasicParamSendAndWriter>(fixture.op.get());
    }

    // A card of (sender, port, card) in the store with these capabilities.
    void AddCard(int32_t sender, int32_t port, int32_t card, const SCaps& caps = {})
    {
        auto* r = new SRcvCardRecord();
        std::memset(r, 0, sizeof *r);
        tq::StoreU32LE(r->bytes + rcvcard::kScIndex, uint32_t(sender));
        tq::StoreU32LE(r->bytes + rcvcard::kPortIndex, uint32_t(port));
        tq::StoreU32LE(r->bytes + rcvcard::kRcvIndex, uint32_t(card));
        r->bytes[rcvcard::kParamBackupEx] = caps.backupOne ? 1 : 0;
        r->bytes[rcvcard::kParamBackupExTwo] = caps.backupTwo ? 1 : 0;
        r->bytes[rcvcard::kRemapping] = caps.remapping;
        r->bytes[rcvcard::kCapBit0] = caps.multiModuleRoute ? 1 : 0;
        r->bytes[rcvcard::kShapeFlags] = caps.shapeLayoutEx ? 0x40 : 0;
        r->bytes[rcvcard::kModelFlags] = caps.currentInfo ? 0x04 : 0;
        fixture.store.AddReceiver(r);
    }

    std::vector<SSent> Sent()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sent;
    }
    // Card packs (command word 0x8082) that `keep` selects.
    std::vector<SSent> Packs(const std::function<bool(const SSent&)>& keep = {})
    {
        std::vector<SSent> out;
        for (const SSent& s : Sent())
            if (s.command.cmd == 0x8082 && (!keep || keep(s)))
                out.push_back(s);
        return out;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        sent.clear();
    }
    int64_t NowMs() const { return (tq::NowUs() - kStartUs) / 1000; }
    std::vector<float> Progress() { return fixture.progress.Of(CBasicParamSendAndWriter::kOperationKind); }

    tq::VirtualClock clock{kStartUs};
    tq::ScopedClock scoped{&clock};
    tqtest::CReceiverOPFixture fixture;
    std::mutex mutex;
    std::vector<SSent> sent;
    // Result of the command at `index` (0 for every command when unset).
    std::function<int32_t(const SSent&, int index)> fail;
    std::unique_ptr<CBasicParamSendAndWriter> writer;
};

// Packs of the flash-area pattern: erases (command 0x23) and page writes (0x85).
inline bool IsErase(const SSent& s) { return (s.Kind() == 6 || s.Kind() == 38) && s.Command() == 0x23; }
inline bool IsPage(const SSent& s) { return (s.Kind() == 6 || s.Kind() == 38) && s.Command() == 0x85; }
inline bool IsFlashPack(const SSent& s) { return s.Kind() == 26; }
inline uint8_t Block(const SSent& s) { return s.Pack()[7]; }
inline uint8_t Page(const SSent& s) { return s.Pack()[8]; }

// A writer's target of (sender 2, port 1).
constexpr int32_t kSender = 2;
constexpr uint8_t kPort = 1;

} // namespace paramrig
