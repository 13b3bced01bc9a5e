#pragma once
// LED modules behind the recording card operations that keep what their
// writes bring, so that a write is read back as a card's module would give
// it: each record page (a serial number, a gamut) as the module keeps it,
// the record, zeros and at byte 252 the CRC-32 of the bytes before it,
// least significant byte first; the current gains as the read-back decodes
// them. Built here from that layout, apart from the control's builders.
//
// A test can lose the next writes (the module keeps what it had, an
// erased page for a record) or damage the next ones (one byte of the page
// after its record, or a gain entry's check).
#include <array>
#include <cstring>
#include <map>
#include <tuple>

#include "TQHVNDevice/ModuleDataParams.h"
#include "support/FakeReceiverOP.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace tqtest {

class CFakeModuleMemory {
public:
    using Page = std::array<uint8_t, 256>;
    // card, jx, in, sector
    using Key = std::tuple<int32_t, uint8_t, uint8_t, uint8_t>;
    static constexpr uint8_t kUidSector = 0xF4;
    static constexpr uint8_t kOriginSector = 0xF1;
    static constexpr uint8_t kAfterSector = 0xF6;

    explicit CFakeModuleMemory(CFakeReceiverOP& cards)
    {
        using Uid = const uint8_t*;
        using Gamut = const SModuleGamutRecord*;
        using Gain = const SModuleCurrentGain*;
        cards.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, Uid>(
            "SendModuleUID", [this](int32_t&, int32_t&, int32_t& card, uint8_t& jx, uint8_t& in, Uid& uid) {
                Take({card, jx, in, kUidSector}, uid, 16);
            });
        cards.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, Gamut>(
            "SendOriginColorGamut", [this](int32_t&, int32_t&, int32_t& card, uint8_t& jx, uint8_t& in, Gamut& g) {
                Take({card, jx, in, kOriginSector}, g, sizeof *g);
            });
        cards.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, Gamut>(
            "SendAfterColorGamut", [this](int32_t&, int32_t&, int32_t& card, uint8_t& jx, uint8_t& in, Gamut& g) {
                Take({card, jx, in, kAfterSector}, g, sizeof *g);
            });
        cards.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, Gain>(
            "SendModuleCurrentGain", [this](int32_t&, int32_t&, int32_t& card, uint8_t& jx, uint8_t& in, Gain& g) {
                if (Struck(lose))
                    return;
                SModuleCurrentGain held = *g;
                for (SModuleGainEntry* e : {&held.red, &held.green, &held.blue, &held.global})
                    e->valid = 1;
                if (Struck(damage))
                    held.red.valid = 0;
                gains[{card, jx, in, 0}] = held;
            });
        cards.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t*, int32_t, uint8_t>(
            "ReadModuleMemory", [this](int32_t&, int32_t&, int32_t& card, uint8_t& jx, uint8_t& in, uint8_t& high,
                                       uint8_t&, uint8_t*& out, int32_t& length, uint8_t&) {
                ++reads;
                Page page;
                page.fill(0xFF);
                const auto held = pages.find({card, jx, in, high});
                if (held != pages.end())
                    page = held->second;
                std::memcpy(out, page.data(), std::min<size_t>(size_t(length), page.size()));
            });
        cards.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, SModuleCurrentGain*>(
            "ReadbackModuleCurrentGain",
            [this](int32_t&, int32_t&, int32_t& card, uint8_t& jx, uint8_t& in, SModuleCurrentGain*& out) {
                ++reads;
                const auto held = gains.find({card, jx, in, 0});
                *out = held != gains.end() ? held->second : SModuleCurrentGain{};
            });
    }

    // The page the module keeps of a record.
    static Page RecordPage(const void* record, size_t size)
    {
        Page page{};
        std::memcpy(page.data(), record, size);
        tq::StoreU32LE(page.data() + 252, Crc32(page.data(), 252));
        return page;
    }

    // The next writes lost on the way, the next ones taken damaged (counts,
    // used up in turn); the read-backs asked. A read-back left unanswered
    // is a result the test queues on the recording card operations.
    int lose = 0;
    int damage = 0;
    int reads = 0;
    std::map<Key, Page> pages;
    std::map<Key, SModuleCurrentGain> gains;

private:
    static bool Struck(int& count)
    {
        if (count <= 0)
            return false;
        --count;
        return true;
    }
    void Take(const Key& key, const void* record, size_t size)
    {
        if (Struck(lose)) {
            Page erased;
            erased.fill(0xFF);
            pages[key] = erased;   // the erase went, the page did not
            return;
        }
        Page page = RecordPage(record, size);
        if (Struck(damage))
            page[37] ^= 0x5A;
        pages[key] = page;
    }
};

} // namespace tqtest
