#pragma once
// A transfer object on a scripted command path for the tests of the paced
// sends: a raw-Ethernet device (one sending unit, one port), a processor
// whose delays sleep on the clock seam and are counted, cards that answer
// their queries from records the test shapes and whose memory keeps the
// chunks of the parameter packs (a pack may be lost on the way) and answers
// memory reads from them, every pack sent kept with the
// virtual time it went out, and a coefficient object of patterned values.
// The test's own decoding of the packs (laid out apart from the builders).
#include "calibration/CoefBufPair.h"
#include "calibration/transfer/CaliDataIO.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace coefsendtest {

using Bytes = std::vector<uint8_t>;

// Processor delays as sleeps on the clock seam, each one counted.
class CPacingProcessorOP : public IProcessorOP {
public:
    IProcessorSOP* GetProcessorSOP() override { return nullptr; }
    IProcessorZOP* GetProcessorZOP() override { return nullptr; }
    IProcessorVOP* GetProcessorVOP() override { return nullptr; }
    IProcessorSUpgrade* GetProcessorSUpgrade() override { return nullptr; }
    IProcessorZUpgrade* GetProcessorZUpgrade() override { return nullptr; }
    IProcessorVUpgrade* GetProcessorVUpgrade() override { return nullptr; }
    int32_t DetectAll(uint8_t) override { return 0; }
    int32_t DetectOne(int32_t) override { return 0; }
    void InsertDelay(int32_t ms) override
    {
        delays.push_back(ms);
        if (ms > 0)
            tq::SleepMs(ms);
    }
    int32_t LockScreen(uint8_t, const int32_t*, int32_t) override { return 0; }
    int32_t ShowScreen(uint8_t, const int32_t*, int32_t) override { return 0; }

    std::vector<int32_t> delays;
};

// One pack that went out with command word 0x8082, and when.
struct SSent {
    int64_t atUs = 0;
    int32_t port = 0;
    Bytes pack;

    uint8_t Kind() const { return pack.size() > 0 ? pack[0] : 0; }
    uint8_t Command() const { return pack.size() > 5 ? pack[5] : 0; }
    uint16_t Card() const { return pack.size() > 4 ? tq::LoadU16BE(pack.data() + 3) : 0; }
    bool IsFlash(uint8_t command) const { return Kind() == cardpack::kKindFlash && Command() == command; }
    bool IsParam(uint8_t command) const
    {
        return (Kind() == cardpack::kKindParamShort || Kind() == cardpack::kKindParam) && Command() == command;
    }
    // Flash packs: the 24-bit address of a data pack, the length field, the
    // area bytes 6 and 7 and byte 14 of an erase or save.
    uint32_t Address() const { return (uint32_t(pack[7]) << 16) | tq::LoadU16BE(pack.data() + 8); }
    uint32_t Length() const { return tq::LoadU32BE(pack.data() + 10); }
    Bytes Data() const { return Bytes(pack.begin() + 14, pack.begin() + 14 + Length()); }
    // Parameter packs: region id (byte 7), chunk number (byte 8), body.
    uint8_t Region() const { return pack[7]; }
    uint8_t Chunk() const { return pack[8]; }
    Bytes Body() const { return Bytes(pack.begin() + 10, pack.begin() + 10 + 256); }
};

struct SendFixture {
    tqtest::CReceiverOPFixture f{51, 16};
    CPacingProcessorOP pacer;
    std::unique_ptr<CaliDataIO> io;
    // The records the cards of port 0 answer with (card k: cards[k]).
    std::vector<SRcvDetectData> cards;
    // Results of the packs that go out, by their position among the 0x8082
    // sends (0 for the others).
    std::vector<int32_t> failAt;
    int32_t failure = E_FAIL;
    // Called after each 0x8082 send with its position (outside the lock).
    std::function<void(size_t)> onSend;
    // A pack for which it answers true is lost on the way: the card's memory
    // does not take it (under the lock).
    std::function<bool(const SSent&)> lose;
    // The result the memory reads answer with.
    int32_t memoryReadResult = 0;

    explicit SendFixture(int32_t cardCount = 1)
    {
        for (int32_t k = 0; k < cardCount; ++k)
            cards.push_back(tqtest::CardRecord(33, k));
        f.path.SetResponder([this](const tqtest::SPathCommand& c) { return Answer(c); });
        io = std::make_unique<CaliDataIO>(f.op.get(), &pacer, &f.deviceInfo, &f.path, &f.table);
    }

    // Card k's record byte at `offset` (of the 372-byte detection record).
    void SetCardByte(int32_t k, size_t offset, uint8_t value) { cards[size_t(k)].bytes[offset] = value; }
    // Card k covers width x height pixels at x of its port.
    void SetCardArea(int32_t k, uint16_t x, uint16_t width, uint16_t height)
    {
        uint8_t* r = cards[size_t(k)].bytes;
        tq::StoreU16BE(r + rcvdetect::kAreaLeftBE, x);
        tq::StoreU16BE(r + rcvdetect::kAreaTopBE, 0);
        tq::StoreU16BE(r + rcvdetect::kAreaRightBE, uint16_t(x + width));
        tq::StoreU16BE(r + rcvdetect::kAreaBottomBE, height);
    }
    // The cards are detected into the store and put in hand.
    void HandCards()
    {
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = RCV_DETECT_RESULT_ENTRIES;
        ASSERT_EQ(0, f.op->DetectAll(0, 0, block));
        ASSERT_EQ(0, io->SetSenderIndex(0));
        io->SelectCards(0, -1);
        ASSERT_EQ(cards.size(), io->CardRecords().size());
        ClearSent();
    }
    // A coefficient object whose every word differs from its neighbours'.
    void MakeCoef(bool chroma, bool isVirtual, int32_t width, int32_t height)
    {
        ASSERT_EQ(0, io->CaliInit(width, height, 0, chroma, isVirtual));
        std::vector<float> m(size_t(width) * size_t(height) * 9);
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = float((i * 7919 + 13) % 1000) / 1000.0f;
        if (!isVirtual) {
            ASSERT_EQ(0, io->SetCaliCoefRegion(m.data(), 0, 0, width, height));
            return;
        }
        std::vector<S12WordCoef> v(size_t(width) * size_t(height));
        for (size_t i = 0; i < v.size(); ++i)
            for (int w = 0; w < 12; ++w)
                v[i].w[w] = uint16_t(i * 131 + size_t(w) * 977);
        ASSERT_EQ(0, io->SetVirtualCaliCoefRegion(v.data(), 0, 0, width, height));
    }

    std::vector<SSent> Sent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sent;
    }
    void ClearSent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent.clear();
        m_sends = 0;
        pacer.delays.clear();
    }
    std::vector<SSent> SentFlash(uint8_t command)
    {
        std::vector<SSent> out;
        for (const SSent& s : Sent())
            if (s.IsFlash(command))
                out.push_back(s);
        return out;
    }
    std::vector<SSent> SentParam(uint8_t command)
    {
        std::vector<SSent> out;
        for (const SSent& s : Sent())
            if (s.IsParam(command))
                out.push_back(s);
        return out;
    }

    // A memory read of the cards' memory answered from it (the four pages
    // from its block and page); false for other traffic. For fixtures that
    // answer the path themselves.
    bool CardMemory(const tqtest::SPathCommand& c, tqtest::SPathAnswer& answer) const
    {
        const SSent query{0, c.param1, c.data};
        if (c.op != "QueryCmd" || c.cmd != kMemoryRead || c.data.size() < 9 || !query.IsParam(cardpack::kParamRead))
            return false;
        answer.reply = MemoryReply(query);
        answer.result = memoryReadResult;
        return true;
    }
    // The chunk card `card` holds at (block, page): 0xFF when none was kept.
    Bytes Held(uint16_t card, uint8_t block, uint8_t page) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_memory.find(uint32_t(card) << 16 | uint32_t(block) << 8 | page);
        return it != m_memory.end() ? it->second : Bytes(256, 0xFF);
    }
    // A parameter pack kept in the cards' memory as the card takes it.
    void KeepInMemory(const tqtest::SPathCommand& c)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (c.op == "SendCmd" && c.cmd == 0x8082 && c.data.size() > 9)
            Keep({0, c.param1, c.data});
    }

private:
    tqtest::SPathAnswer Answer(const tqtest::SPathCommand& c)
    {
        tqtest::SPathAnswer answer;
        if (c.op == "QueryCmd") {
            const int32_t card = c.data.size() > 4 ? (c.data[3] << 8 | c.data[4]) : 0;
            if (c.param1 != 0 || card >= int32_t(cards.size())) {
                answer.result = hvn::E_REPLY_MISMATCH;
                return answer;
            }
            if (!CardMemory(c, answer))
                answer.reply = tqtest::CardQueryReply(cards[size_t(card)]);
            return answer;
        }
        if (c.op == "SendCmd" && c.cmd == 0x8082) {
            size_t n = 0;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_sent.push_back({tq::NowUs(), c.param1, c.data});
                n = m_sends++;
                for (int32_t at : failAt)
                    if (size_t(at) == n)
                        answer.result = failure;
                if (!lose || !lose(m_sent.back()))
                    Keep(m_sent.back());
            }
            if (onSend)
                onSend(n);
        }
        return answer;
    }

    // Card memory as the parameter packs leave it: a written chunk is kept,
    // an erased block reads 0xFF again.
    void Keep(const SSent& s)
    {
        const uint32_t block = uint32_t(s.Card()) << 16 | uint32_t(s.Region()) << 8;
        if (s.IsParam(cardpack::kParamWrite) && s.pack.size() >= 10 + 256) {
            m_memory[block | s.Chunk()] = s.Body();
        } else if (s.IsParam(cardpack::kParamEraseBlock)) {
            m_memory.erase(m_memory.lower_bound(block), m_memory.lower_bound(block + 256));
        }
    }
    // A memory read's reply: its head, then the four pages from (block, page).
    Bytes MemoryReply(const SSent& query) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Bytes reply(cardpack::kReplyReadData, 0);
        const uint32_t first = uint32_t(query.Card()) << 16 | uint32_t(query.Region()) << 8 | query.Chunk();
        for (uint32_t p = 0; p < 4; ++p) {
            const auto it = m_memory.find(first + p);
            const Bytes page = it != m_memory.end() ? it->second : Bytes(256, 0xFF);
            reply.insert(reply.end(), page.begin(), page.end());
        }
        return reply;
    }

    static constexpr uint32_t kMemoryRead = 0xFF09;
    mutable std::mutex m_mutex;
    std::vector<SSent> m_sent;
    size_t m_sends = 0;
    std::map<uint32_t, Bytes> m_memory;   // card << 16 | block << 8 | page
};

// The packs to one card, in order.
inline std::vector<SSent> OfCard(const std::vector<SSent>& packs, uint16_t card)
{
    std::vector<SSent> out;
    for (const SSent& s : packs)
        if (s.Card() == card)
            out.push_back(s);
    return out;
}

// The bytes a builder makes of an area, as the sends must carry them.
struct SImagePair {
    Bytes first;
    Bytes second;
};

} // namespace coefsendtest
