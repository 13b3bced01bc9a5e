#pragma once
// Cards whose LED modules keep a flash of their own, on the scripted path of
// the send fixture: module packs (switch, sector erase, page write) change
// each module's flash, 1 KiB module reads (command 0x44) answer from it,
// flash requests for a module answer from a function the test gives; the
// cards' own memory answers as the send fixture's does. Every
// module pack and every read request is kept with its virtual time; the
// modules left switched on can be asked for. Module records go into the
// store as the cards would report them.
#include "CoefSendFixture.h"

#include "TQHVNDevice/ReceiverRecords.h"
#include "link/DeviceChainIO.h"

#include <array>
#include <map>
#include <set>
#include <tuple>

namespace moduleflashtest {

using coefsendtest::Bytes;

// The chain the flash requests go through.
class CQuietChain : public CDeviceChainIO {
public:
    uint32_t GetIp() override { return 0; }
    void SetProgressRange(SProgressRange* range) override { windows.push_back(range != nullptr); }
    std::vector<bool> windows;
};

struct SModulePackSent {
    int64_t atUs = 0;
    uint16_t card = 0;
    uint8_t command = 0;
    uint8_t index = 0;
    uint8_t group = 0;
    uint16_t page = 0;   // bytes 9-10
};

inline SRcvModuleStateEntry ModuleEntry(uint8_t index, uint8_t group, bool present, int32_t l, int32_t t, int32_t r,
                                        int32_t b)
{
    SRcvModuleStateEntry e{};
    e.bytes[rcvmodulestate::kModuleIndex] = index;
    e.bytes[rcvmodulestate::kModuleGroup] = group;
    e.bytes[rcvmodulestate::kPresent] = present ? 1 : 0;
    tq::StoreU32LE(e.bytes + rcvmodulestate::kLeft, uint32_t(l));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kTop, uint32_t(t));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kRight, uint32_t(r));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kBottom, uint32_t(b));
    return e;
}

struct ModuleFlashFixture {
    coefsendtest::SendFixture s;
    CQuietChain chain;
    // Pages by (card, module id, page address); absent pages read 0xFF.
    std::map<std::tuple<uint16_t, uint16_t, uint16_t>, std::array<uint8_t, 256>> flash;
    std::set<std::pair<uint16_t, uint16_t>> switchedOn;
    std::vector<SModulePackSent> packs;
    std::vector<coefsendtest::Bytes> reads;       // module read packs, in order
    std::vector<coefsendtest::Bytes> requests;    // flash request packs
    std::vector<coefsendtest::Bytes> regions;     // raw area region packs
    std::vector<int32_t> requestCapacity;
    // Results of the module reads by their position (0-based; positive: a
    // short answer), and reads that give the refusal.
    std::map<size_t, int32_t> readResults;
    bool refuse = false;
    // Module reads (by position) taken by the answer to another memory
    // read: the same kind, byte 14 and the data zero.
    std::set<size_t> foreignReads;
    // A module pack whose position (0-based among module packs) fails.
    int failPack = -1;
    std::function<void(size_t)> onPack;
    // Flash requests: the reply bytes for (card, pack), and their result.
    std::function<Bytes(uint16_t, const Bytes&)> flashReply;
    std::vector<int32_t> requestResults;   // by request position; 0 past the end

    explicit ModuleFlashFixture(int32_t cards = 1) : s(cards) {}
    ~ModuleFlashFixture() { s.f.path.ClearChains(); }

    // Detects the cards, then answers module traffic.
    void Start()
    {
        s.HandCards();
        s.f.path.AddChain(&chain);
        s.f.path.SetResponder([this](const tqtest::SPathCommand& c) { return Answer(c); });
    }
    // Card k's module record: its rectangle and modules.
    void AddModules(int32_t k, int32_t width, int32_t height, const std::vector<SRcvModuleStateEntry>& entries)
    {
        auto* record = new SRcvModuleStateRecord;
        record->portIndex = 0;
        record->rcvIndex = k;
        record->right = width;
        record->bottom = height;
        record->entries = entries;
        s.f.store.AddModuleState(record);
    }
    std::vector<SModulePackSent> Packs(uint8_t command) const
    {
        std::vector<SModulePackSent> out;
        for (const SModulePackSent& p : packs)
            if (p.command == command)
                out.push_back(p);
        return out;
    }
    // Bytes of a module's flash from a page address on.
    Bytes Read(uint16_t card, uint16_t id, uint16_t page, size_t length) const
    {
        Bytes out;
        for (size_t i = 0; i < length; ++i) {
            const auto it = flash.find({card, id, uint16_t(page + i / 256)});
            out.push_back(it == flash.end() ? 0xFF : it->second[i % 256]);
        }
        return out;
    }
    void Write(uint16_t card, uint16_t id, uint16_t page, const Bytes& bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i) {
            auto key = std::make_tuple(card, id, uint16_t(page + i / 256));
            if (!flash.count(key))
                flash[key].fill(0xFF);
            flash[key][i % 256] = bytes[i];
        }
    }

private:
    tqtest::SPathAnswer Answer(const tqtest::SPathCommand& c)
    {
        tqtest::SPathAnswer answer;
        // The cards' own memory, written by parameter packs, read back.
        if (c.data.size() > 9 && c.data[0] != cardpack::kKindCommand) {
            s.KeepInMemory(c);
            if (s.CardMemory(c, answer))
                return answer;
        }
        if (c.data.size() < 12)
            return answer;
        const uint16_t card = uint16_t(c.data[3] << 8 | c.data[4]);
        const uint16_t id = uint16_t(c.data[7] << 8 | c.data[8]);
        const uint16_t page = uint16_t(c.data[9] << 8 | c.data[10]);
        if (c.op == "SendCmd" && c.cmd == 0x8082 && c.data[0] == 15) {
            const size_t n = packs.size();
            packs.push_back({tq::NowUs(), card, c.data[5], c.data[7], c.data[8], page});
            if (int(n) == failPack) {
                answer.result = hvn::E_SENDER_NOT_RUNNING;
            } else if (c.data[5] == 52) {
                switchedOn.insert({card, id});
            } else if (c.data[5] == 51) {
                // 255, 255 is every module of the card.
                if (id == 0xFFFF) {
                    for (auto it = switchedOn.begin(); it != switchedOn.end();)
                        it = it->first == card || card == 0xFFFF ? switchedOn.erase(it) : std::next(it);
                } else {
                    switchedOn.erase({card, id});
                }
            } else if (c.data[5] == 0x23) {
                for (auto it = flash.begin(); it != flash.end();)
                    it = std::get<0>(it->first) == card && std::get<1>(it->first) == id
                                 && std::get<2>(it->first) >> 8 == c.data[9]
                             ? flash.erase(it)
                             : std::next(it);
            } else if (c.data[5] == 0x85 && c.data.size() >= 12 + 256) {
                Write(card, id, page, Bytes(c.data.begin() + 12, c.data.begin() + 12 + 256));
            }
            if (onPack)
                onPack(n);
            return answer;
        }
        if (c.op == "QueryCmd" && c.cmd == 0xFF09 && c.data[0] == 15) {
            const size_t n = reads.size();
            reads.push_back(c.data);
            answer.reply.assign(15 + 1024, 0);
            answer.reply[12] = 9;
            answer.reply[14] = refuse ? 0 : 1;
            const Bytes bytes = Read(card, id, page, 1024);
            if (foreignReads.count(n))
                answer.reply[14] = 0;
            else
                std::copy(bytes.begin(), bytes.end(), answer.reply.begin() + 15);
            const auto r = readResults.find(n);
            if (r != readResults.end())
                answer.result = r->second;
            return answer;
        }
        if (c.op == "QueryCmd" && c.cmd == 0xFF59) {
            // Raw area rows: bytes 255, 0, 1, 255, ... of the rows asked for.
            regions.push_back(c.data);
            const size_t n = size_t(tq::LoadU16BE(c.data.data() + 10)) * tq::LoadU16BE(c.data.data() + 12);
            answer.reply.assign(15 + std::max<size_t>(n, 1024), 0);
            answer.reply[13] = 1;
            answer.reply[14] = 1;
            const uint8_t pattern[3] = {255, 0, 1};
            for (size_t i = 0; i < n; ++i)
                answer.reply[15 + i] = pattern[i % 3];
            return answer;
        }
        if (c.op == "QueryCmd" && c.cmd == 0x8083) {
            const size_t n = requests.size();
            requests.push_back(c.data);
            requestCapacity.push_back(c.capacity);
            answer.reply.assign(size_t(c.capacity), 0);
            if (flashReply) {
                const Bytes bytes = flashReply(card, c.data);
                std::copy(bytes.begin(), bytes.begin() + std::min(bytes.size(), answer.reply.size()),
                          answer.reply.begin());
            }
            if (n < requestResults.size())
                answer.result = requestResults[n];
            return answer;
        }
        return answer;
    }
};

} // namespace moduleflashtest
