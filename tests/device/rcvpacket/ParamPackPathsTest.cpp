// One parameter set leaves the program the same way on every path: the
// gamma-calibration packs and the 8-bit gamma packs of the command manager's
// packet list, of the complete set of a parameter write and of an immediate
// send, each compared byte for byte with packs written out here from the
// pack layouts (kind in byte 0, sequence number in byte 3, the table's
// blocks from byte 5 or 7) over tables whose bytes encode their place.
#include "ParamWriterRig.h"

#include "rcvpacket/RcvCommandManager.h"
#include "support/FakeDeviceManager.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "link/SendControl.h"
#include "tqcommon/OwnedPtrs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace paramrig;

namespace packpaths {

constexpr int32_t kSelectGamma = 1 << 3;
constexpr int32_t kSelectGammaCalibration = 1 << 14;
constexpr uint8_t kScl8080Chip = 26;

// Byte i of a table tagged `tag`: a different value for every place of the
// first 64 KiB of every table.
uint8_t TableByte(uint8_t tag, size_t i) { return uint8_t(tag + i * 7 + i / 256 * 3); }

Bytes Table(uint8_t tag, size_t n)
{
    Bytes t(n);
    for (size_t i = 0; i < n; ++i)
        t[i] = TableByte(tag, i);
    return t;
}

// A pack of `size` bytes: kind, sequence number, then `length` table bytes
// from `from` at `at`; every other byte zero.
Bytes Pack(size_t size, uint8_t kind, uint8_t sequence, const Bytes& table, size_t from, size_t length, size_t at)
{
    Bytes p(size, 0);
    p[0] = kind;
    p[3] = sequence;
    std::copy(table.begin() + long(from), table.begin() + long(from + length), p.begin() + long(at));
    return p;
}

struct STables {
    Bytes gamma8 = Table(0x11, 2304);
    Bytes calibration = Table(0x22, 6144);
    Bytes delta = Table(0x33, 6144);
    Bytes extended = Table(0x44, 18432);
    Bytes wide = Table(0x55, 36864);
};

// The packs, as the layouts give them: calibration blocks of 1024 bytes in
// 1029-byte packs (the extended blocks after them), then the 24-bit blocks
// of 768 bytes in 773-byte packs (extended calibration) or the delta blocks
// (1029 bytes); the 8-bit table in three 1159-byte packs of 1152, 576 and
// 576 bytes from byte 7, the second and third as the 8-bit tail but on an
// SCL8080.
std::vector<Bytes> ExpectedPacks(const STables& t, bool extended, bool scl8080)
{
    std::vector<Bytes> packs;
    for (uint8_t i = 0; i < 6; ++i)
        packs.push_back(Pack(1029, 0x7B, i, t.calibration, 1024 * size_t(i), 1024, 5));
    if (extended) {
        for (uint8_t i = 0; i < 18; ++i)
            packs.push_back(Pack(1029, 0x7B, uint8_t(6 + i), t.extended, 1024 * size_t(i), 1024, 5));
        for (uint8_t i = 0; i < 48; ++i)
            packs.push_back(Pack(773, 0x87, i, t.wide, 768 * size_t(i), 768, 5));
    } else {
        for (uint8_t i = 0; i < 6; ++i)
            packs.push_back(Pack(1029, 0x7F, i, t.delta, 1024 * size_t(i), 1024, 5));
    }
    const uint8_t tail = scl8080 ? 0x76 : 0x73;
    packs.push_back(Pack(1159, 0x76, 0, t.gamma8, 0, 1152, 7));
    packs.push_back(Pack(1159, tail, 1, t.gamma8, 1152, 576, 7));
    packs.push_back(Pack(1159, tail, 2, t.gamma8, 1728, 576, 7));
    return packs;
}

bool IsGammaKind(uint8_t kind)
{
    return kind == 0x7B || kind == 0x7F || kind == 0x87 || kind == 0x76 || kind == 0x73;
}

void Fill(CHWParamRcvGeneral& p, const STables& t, bool extended, bool scl8080)
{
    p.videoSourceBit = 0;   // 8-bit tables only
    if (scl8080)
        p.chipType = kScl8080Chip;
    p.gammaTable8 = t.gamma8;
    p.useEditedGamma8 = 0;
    p.gammaCaliFlags = 2;   // gamma calibration on
    p.gammaCaliEnable = extended ? 1 : 0;
    p.grayCaliTableA = t.calibration;
    p.grayCaliTableB = t.delta;
    p.grayCaliTableC = t.extended;
    p.grayCaliTableD = t.wide;
}

// The gamma and calibration packets of the command manager's list.
std::vector<Bytes> CommandListPacks(CHWParamRcvGeneral& p, bool separate)
{
    tqtest::CFakeDeviceManager devices;
    CRcvCommandManager manager(&devices, &p);
    manager.SetGammaSeperateFlag(separate);
    std::vector<Bytes> storage(800, Bytes(1200, 0));
    std::vector<uint8_t*> buffers;
    for (Bytes& b : storage)
        buffers.push_back(b.data());
    std::vector<int32_t> sizes(storage.size(), 1200);
    SRcvCommandPackList list{buffers.data(), sizes.data(), int32_t(storage.size())};
    EXPECT_EQ(0, manager.GetSendCMDData(&list));
    std::vector<Bytes> out;
    for (int32_t i = 0; i < list.count; ++i) {
        if (IsGammaKind(storage[size_t(i)][0]))
            out.emplace_back(storage[size_t(i)].begin(), storage[size_t(i)].begin() + sizes[size_t(i)]);
    }
    return out;
}

// The same packs of a parameter write's complete set (behind the frame's
// 12-byte header).
std::vector<Bytes> CompleteSetPacks(CHWParamRcvGeneral& p)
{
    Rig rig;
    std::vector<CSendControl*> frames;
    EXPECT_EQ(0, rig.writer->SendAllParam(&p, frames, kSender, kPort, false));
    std::vector<Bytes> out;
    for (const CSendControl* f : frames) {
        if (f->GetLength() > 12 && IsGammaKind(f->GetBuffer()[12]))
            out.emplace_back(f->GetBuffer() + 12, f->GetBuffer() + f->GetLength());
    }
    ClearOwnedPtrs(frames);
    return out;
}

// And of an immediate send of the gamma and calibration selection, as the
// cards get them.
std::vector<Bytes> ImmediateSendPacks(CHWParamRcvGeneral& p)
{
    Rig rig;
    EXPECT_EQ(0, rig.writer->SendBasicParam(&p, kSelectGamma | kSelectGammaCalibration, -1, 0, nullptr, 0));
    std::vector<Bytes> out;
    for (const SSent& s : rig.Packs())
        if (IsGammaKind(s.Kind()))
            out.push_back(s.Pack());
    return out;
}

void ExpectPacks(const std::vector<Bytes>& expected, const std::vector<Bytes>& got)
{
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(expected[i].size(), got[i].size()) << "pack " << i;
        for (size_t b = 0; b < expected[i].size(); ++b)
            ASSERT_EQ(int(expected[i][b]), int(got[i][b])) << "pack " << i << " byte " << b;
    }
}

} // namespace packpaths

// Protects: with gamma calibration on, the calibration packs and then the
// 24-bit packs (extended calibration) or the delta packs, then the three
// 8-bit packs in table order, the same bytes from the command list (with
// the separate-gamma flag on or off), the parameter write and the
// immediate send.
TEST(ParamPackPaths, GammaPacksAlikeOnEveryPath)
{
    using namespace packpaths;
    const STables tables;
    for (const bool extended : {false, true}) {
        for (const bool scl8080 : {false, true}) {
            SCOPED_TRACE(std::string(extended ? "extended calibration" : "delta packs") +
                         (scl8080 ? ", SCL8080" : ", other chip"));
            const std::vector<Bytes> expected = ExpectedPacks(tables, extended, scl8080);
            for (const bool separate : {true, false}) {
                SCOPED_TRACE(separate ? "command list, separate gamma" : "command list, joint gamma");
                CHWParamRcvGeneral p;
                Fill(p, tables, extended, scl8080);
                ASSERT_EQ(scl8080, p.IsSCL8080Series());
                ExpectPacks(expected, CommandListPacks(p, separate));
            }
            {
                SCOPED_TRACE("parameter write");
                CHWParamRcvGeneral p;
                Fill(p, tables, extended, scl8080);
                ExpectPacks(expected, CompleteSetPacks(p));
            }
            {
                SCOPED_TRACE("immediate send");
                CHWParamRcvGeneral p;
                Fill(p, tables, extended, scl8080);
                ExpectPacks(expected, ImmediateSendPacks(p));
            }
        }
    }
}
