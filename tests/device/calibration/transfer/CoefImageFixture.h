#pragma once
// A transfer object over an in-memory coefficient object, for the tests of
// the coefficient images: records put in by area, cards in hand of the word
// format or not, module-state records in the card store, and the test's own
// CRC-32 and hex helpers (computed apart from the code under test).
#include "calibration/CoefBufPair.h"
#include "calibration/transfer/CaliDataIO.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "tqcommon/ByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace coeftest {

// CRC-32 of zlib, bit by bit.
inline uint32_t Crc(const uint8_t* data, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ ((crc & 1u) ? 0xEDB88320u : 0u);
    }
    return ~crc;
}

inline std::string Hex(const uint8_t* p, size_t n)
{
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
        s += b;
    }
    return s;
}

// A module-state entry with a rectangle (left, top, right, bottom).
inline SRcvModuleStateEntry ModuleEntry(int32_t l, int32_t t, int32_t r, int32_t b)
{
    SRcvModuleStateEntry e{};
    e.bytes[rcvmodulestate::kPresent] = 1;
    tq::StoreU32LE(e.bytes + rcvmodulestate::kLeft, uint32_t(l));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kTop, uint32_t(t));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kRight, uint32_t(r));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kBottom, uint32_t(b));
    return e;
}

struct ImageFixture {
    tqtest::CReceiverOPFixture f;
    CaliDataIO* io = nullptr;
    SRcvCardRecord card{};

    // A coefficient object of the class the flags choose, width x height.
    ImageFixture(bool chroma, bool isVirtual, int32_t width, int32_t height)
    {
        io = f.op->GetCaliDataIO();
        EXPECT_EQ(0, io->CaliInit(width, height, 0, chroma, isVirtual));
    }
    CColorCorrectCoef& Coef() { return *io->GetCoef(); }

    // One card in hand, of the word format or not.
    void HandCard(bool wordFormat)
    {
        card = SRcvCardRecord{};
        rcvcard::SetI32(card, rcvcard::kTypeCode, 33);
        rcvcard::SetU8(card, rcvcard::kFeatureFlags, wordFormat ? 0x80 : 0x00);
        io->CardRecords().clear();
        io->CardRecords().push_back(&card);
    }
    // A module-state record of (0, 0, 0) in the card store with these modules.
    void AddModuleRecord(std::vector<SRcvModuleStateEntry> entries)
    {
        auto record = std::make_unique<SRcvModuleStateRecord>();
        record->right = 64;
        record->bottom = 64;
        record->entries = std::move(entries);
        f.store.AddModuleState(record.release());
    }
};

// Bits 7-6 of a byte.
inline uint32_t Marker(uint8_t b) { return uint32_t(b) >> 6; }

// Image buffers of `size` bytes each, filled with a sentinel byte.
struct Images {
    SCoefBufPair pair;
    size_t size;
    explicit Images(size_t n, uint8_t fill = 0xA5) : size(n)
    {
        EXPECT_TRUE(pair.Allocate(n));
        std::memset(pair.first, fill, n);
        std::memset(pair.second, fill, n);
    }
    bool Untouched(uint8_t fill = 0xA5) const
    {
        for (size_t i = 0; i < size; ++i)
            if (pair.first[i] != fill || pair.second[i] != fill)
                return false;
        return true;
    }
};

// The marker of one character of a pattern: '0' none, '1' 01, '2' 10,
// '3' 11, 'o' the low two bits of the transfer option.
inline uint32_t PatternMarker(char c, uint8_t option) { return c == 'o' ? uint32_t(option & 3) : uint32_t(c - '0'); }

} // namespace coeftest
