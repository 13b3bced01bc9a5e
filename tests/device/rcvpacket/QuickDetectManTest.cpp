// Quick detection of receiving cards: the requests of the four detections
// byte for byte, the reply heads of both processor families, the failure
// codes of each class, the placing of fields into the records and the
// adjustment of the 372-byte record by card type.
#include "rcvpacket/QuickDetectMan.h"
#include "rcvpacket/QuickDetectManForModuleInfo.h"
#include "rcvpacket/QuickDetectManForModuleState.h"
#include "rcvpacket/QuickDetectManForUpdate.h"

#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The device information of a device set of one processor family.
class Device {
public:
    explicit Device(int32_t processorType)
    {
        link.processorType = processorType;
        info = std::make_unique<CDeviceInfo>(link);
    }
    CDeviceInfo* Info() { return info.get(); }

private:
    SDeviceLink link;
    std::unique_ptr<CDeviceInfo> info;
};

constexpr int32_t kS = 1;
constexpr int32_t kZ = 2;
constexpr int32_t kV = 4;

// One 64-byte reply record with a valid head for the family and `payload`
// from byte 9 (its length in byte 8).
Bytes QuickRecord(bool vFamily, const Bytes& payload)
{
    Bytes r(64, 0);
    r[0] = 0xEE;
    if (vFamily) {
        r[3] = 0x40;
        r[4] = 0x00;
    } else {
        r[4] = 0x38;
    }
    r[7] = 0x01;
    r[8] = uint8_t(payload.size());
    std::copy(payload.begin(), payload.end(), r.begin() + 9);
    return r;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Counting(size_t n, uint8_t first)
{
    Bytes b(n);
    std::iota(b.begin(), b.end(), first);
    return b;
}

std::vector<uint16_t> Addresses(const uint8_t* pack, int n)
{
    std::vector<uint16_t> a;
    for (int i = 0; i < n; ++i)
        a.push_back(tq::LoadU16LE(pack + 8 + 2 * i));
    return a;
}

std::vector<uint16_t> AddressRange(uint16_t first, uint16_t count)
{
    std::vector<uint16_t> r(count);
    std::iota(r.begin(), r.end(), first);
    return r;
}

// The four parsers behind one call shape: records as bytes.
struct Parser {
    const char* name;
    size_t recordSize;
    std::function<int32_t(CDeviceInfo*, const uint8_t*, int32_t, uint8_t*, int32_t*)> parse;
};

template <class Man>
int32_t ParseAll(CDeviceInfo* info, const uint8_t* reply, int32_t length, uint8_t* out, int32_t* count)
{
    Man man(info);
    std::vector<uint8_t> pack(520);
    int32_t packLength = 0;
    EXPECT_TRUE(man.BuildDetectPack(pack.data(), &packLength, true, nullptr, 0, nullptr, 0));
    return man.ParseReply(reply, length, out, count);
}

int32_t ParseDetect(CDeviceInfo* info, const uint8_t* reply, int32_t length, uint8_t* out, int32_t* count)
{
    CQuickDetectMan man(info);
    const int32_t ids[2] = {0, 1};
    uint8_t pack[520];
    int32_t packLength = 0;
    EXPECT_TRUE(man.BuildDetectPack(pack, &packLength, ids, 2));
    std::vector<SRcvDetectData> records(size_t(std::max(0, length)) / 64 + 1);
    const int32_t rc = man.ParseReply(reply, length, out ? records.data() : nullptr, count);
    if (rc == 0 && out)
        std::memcpy(out, records.data(), size_t(*count) * sizeof(SRcvDetectData));
    return rc;
}

const std::vector<Parser>& Parsers()
{
    static const std::vector<Parser> parsers = {
        {"detect", RCV_DETECT_DATA_SIZE, ParseDetect},
        {"module information", CQuickDetectManForModuleInfo::kRecordSize, ParseAll<CQuickDetectManForModuleInfo>},
        {"module state", CQuickDetectManForModuleState::kRecordSize, ParseAll<CQuickDetectManForModuleState>},
        {"update", CQuickDetectManForUpdate::kRecordSize, ParseAll<CQuickDetectManForUpdate>},
    };
    return parsers;
}

} // namespace

// The detect request lists one address per requested byte in id order; the
// rest of the 520-byte buffer is cleared.
TEST(QuickDetectRequest, DetectAddressesInIdOrder)
{
    Device s(kS);
    CQuickDetectMan man(s.Info());
    Bytes pack(520, 0xAA);
    int32_t length = 0;
    const int32_t ids[2] = {13, 0};
    ASSERT_TRUE(man.BuildDetectPack(pack.data(), &length, ids, 2));
    ASSERT_EQ(14, length);
    EXPECT_EQ(Bytes({0x07, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x01, 0x03, 0x00, 0x00, 0x3E, 0x00, 0x3F, 0x00}),
              Bytes(pack.begin(), pack.begin() + 14));
    EXPECT_EQ(Bytes(520 - 14, 0), Bytes(pack.begin() + 14, pack.end()));
    ASSERT_EQ(2u, man.Selection().size());
    EXPECT_EQ(0, man.Selection()[0].id);
    EXPECT_EQ(13, man.Selection()[1].id);

    // Field 22 asks for both its bytes; field 68 is read at 185.
    const int32_t more[2] = {68, 22};
    ASSERT_TRUE(man.BuildDetectPack(pack.data(), &length, more, 2));
    EXPECT_EQ(8 + 2 * 6, length);
    EXPECT_EQ(std::vector<uint16_t>({82, 83, 185, 186, 187, 188}), Addresses(pack.data(), 6));
}

// The three sub-coded requests: addresses, signature 43 57 83 97, sub-code,
// extra bytes and a closing zero.
TEST(QuickDetectRequest, SubCodedRequests)
{
    Device v(kV);
    Bytes pack(520, 0xAA);
    int32_t length = 0;
    const uint8_t extra[5] = {0x11, 0x22, 0x33, 0x44, 0x55};

    CQuickDetectManForModuleInfo info(v.Info());
    ASSERT_TRUE(info.BuildDetectPack(pack.data(), &length, true, nullptr, 0, extra, 2));
    ASSERT_EQ(102, length);
    EXPECT_EQ(43, pack[7]);
    std::vector<uint16_t> expected;
    for (uint16_t a = 0; a <= 42; ++a)
        expected.push_back(a);
    EXPECT_EQ(expected, Addresses(pack.data(), 43));
    EXPECT_EQ(Bytes({0x43, 0x57, 0x83, 0x97, 0x08, 0x11, 0x22, 0x00}), Bytes(pack.begin() + 94, pack.begin() + 102));
    EXPECT_EQ(Bytes(520 - 102, 0), Bytes(pack.begin() + 102, pack.end()));

    CQuickDetectManForModuleState state(v.Info());
    ASSERT_TRUE(state.BuildDetectPack(pack.data(), &length, true, nullptr, 0, extra, 5));
    ASSERT_EQ(14 + 80 + 5, length);
    EXPECT_EQ(40, pack[7]);
    EXPECT_EQ(AddressRange(0, 40), Addresses(pack.data(), 40));
    EXPECT_EQ(Bytes({0x43, 0x57, 0x83, 0x97, 0x0A, 0x11, 0x22, 0x33, 0x44, 0x55, 0x00}),
              Bytes(pack.begin() + 88, pack.begin() + 99));

    CQuickDetectManForUpdate update(v.Info());
    ASSERT_TRUE(update.BuildDetectPack(pack.data(), &length, true, nullptr, 0, nullptr, 0));
    ASSERT_EQ(14 + 54, length);
    EXPECT_EQ(27, pack[7]);
    EXPECT_EQ(AddressRange(0, 27), Addresses(pack.data(), 27));
    EXPECT_EQ(Bytes({0x43, 0x57, 0x83, 0x97, 0x09, 0x00}), Bytes(pack.begin() + 62, pack.begin() + 68));

    // Without the all flag only the listed fields go out, in id order.
    const int32_t ids[2] = {3, 1};
    ASSERT_TRUE(state.BuildDetectPack(pack.data(), &length, false, ids, 2, nullptr, 0));
    EXPECT_EQ(14 + 2 * 34, length);
    std::vector<uint16_t> listed = {1, 2};
    for (uint16_t a = 8; a < 40; ++a)
        listed.push_back(a);
    EXPECT_EQ(listed, Addresses(pack.data(), 34));
    EXPECT_EQ(0x0A, pack[8 + 68 + 4]);
}

// Requests that cannot be built are refused with nothing written: null
// outputs or list, unknown ids, more than one reply record of bytes, extra
// bytes beyond the buffer.
TEST(QuickDetectRequest, Refusals)
{
    Device s(kS);
    CQuickDetectMan man(s.Info());
    Bytes pack(520, 0xAA);
    int32_t length = -1;
    const int32_t ok[1] = {0};
    const int32_t unknown[2] = {0, 87};
    const int32_t negative[1] = {-1};
    const int32_t fits[5] = {53, 84, 12, 0, 7};       // 20 + 20 + 12 + 1 + 2 = 55 bytes
    const int32_t tooMany[6] = {53, 84, 12, 0, 7, 8}; // 56 bytes
    EXPECT_FALSE(man.BuildDetectPack(nullptr, &length, ok, 1));
    EXPECT_FALSE(man.BuildDetectPack(pack.data(), nullptr, ok, 1));
    EXPECT_FALSE(man.BuildDetectPack(pack.data(), &length, nullptr, 1));
    EXPECT_FALSE(man.BuildDetectPack(pack.data(), &length, ok, -1));
    EXPECT_FALSE(man.BuildDetectPack(pack.data(), &length, unknown, 2));
    EXPECT_FALSE(man.BuildDetectPack(pack.data(), &length, negative, 1));
    EXPECT_FALSE(man.BuildDetectPack(pack.data(), &length, tooMany, 6));
    EXPECT_EQ(-1, length);
    EXPECT_EQ(Bytes(520, 0xAA), pack);
    EXPECT_TRUE(man.Selection().empty());
    ASSERT_TRUE(man.BuildDetectPack(pack.data(), &length, fits, 5));
    EXPECT_EQ(8 + 110, length);

    CQuickDetectManForModuleInfo info(s.Info());
    const Bytes extra(500, 1);
    EXPECT_FALSE(info.BuildDetectPack(pack.data(), &length, false, nullptr, 0, nullptr, 0));
    EXPECT_FALSE(info.BuildDetectPack(pack.data(), &length, true, nullptr, 0, nullptr, 3));
    EXPECT_FALSE(info.BuildDetectPack(pack.data(), &length, false, unknown + 1, 1, nullptr, 0));
    // 14 + 86 + 420 = 520 bytes fit the buffer; one more does not.
    EXPECT_TRUE(info.BuildDetectPack(pack.data(), &length, true, nullptr, 0, extra.data(), 420));
    EXPECT_EQ(520, length);
    EXPECT_FALSE(info.BuildDetectPack(pack.data(), &length, true, nullptr, 0, extra.data(), 421));
}

// V processors answer with EE 00 ?? 40 00, the other families with EE and
// 0x38 at byte 4; bit 0 of byte 7 is needed in both, and a payload length
// above 55 spoils a head.
TEST(QuickDetectReply, HeadsByFamily)
{
    const Bytes vHead = QuickRecord(true, {0x33});
    const Bytes sHead = QuickRecord(false, {0x33});
    Bytes vNoMark = vHead;
    vNoMark[7] = 0x02;
    Bytes vSecondByte = vHead;
    vSecondByte[1] = 0x01;
    Bytes sLong = sHead;
    sLong[8] = 56;
    Bytes sAny = sHead;   // bytes 1 to 3 do not matter to the S and Z families
    sAny[1] = 0x12;
    sAny[3] = 0x40;
    struct Case {
        const char* name;
        int32_t type;
        Bytes record;
        bool accepted;
    } cases[] = {
        {"V head on V", kV, vHead, true},       {"S head on V", kV, sHead, false},
        {"V head on S", kS, vHead, false},      {"S head on S", kS, sHead, true},
        {"S head on Z", kZ, sHead, true},       {"S head, raw link", 16, sHead, true},
        {"no mark bit", kV, vNoMark, false},    {"V byte 1 set", kV, vSecondByte, false},
        {"payload 56", kS, sLong, false},       {"S head, other bytes", kS, sAny, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device d(c.type);
        // The record second, after a valid one: refused records are dropped.
        const Bytes reply = Join({c.type == kV ? vHead : sHead, c.record});
        for (const Parser& p : Parsers()) {
            SCOPED_TRACE(p.name);
            std::vector<uint8_t> out(2 * p.recordSize);
            int32_t count = -1;
            ASSERT_EQ(0, p.parse(d.Info(), reply.data(), int32_t(reply.size()), out.data(), &count));
            EXPECT_EQ(c.accepted ? 2 : 1, count);
        }
    }
}

// Each class's result for each failure of the arguments and the first record;
// records and count stay untouched.
TEST(QuickDetectReply, FailureCodes)
{
    const int32_t bad = hvn::E_QUICK_DETECT_BAD;
    const int32_t head = hvn::E_QUICK_DETECT_HEAD;
    Bytes badHead = QuickRecord(false, {1});
    badHead[4] = 0x39;
    Bytes longPayload = QuickRecord(false, {1});
    longPayload[8] = 56;
    const Bytes good = QuickRecord(false, {1});
    struct Case {
        const char* name;
        bool device;
        Bytes reply;
        int32_t length;
        bool nullOut;
        int32_t codes[4];   // detect, module information, module state, update
    } cases[] = {
        {"no device information", false, good, 64, false,
            {hvn::E_NULL_ARG, hvn::E_NULL_ARG, hvn::E_NULL_ARG, hvn::E_NULL_ARG}},
        {"null output", true, good, 64, true, {bad, E_FAIL, E_FAIL, bad}},
        {"9 bytes", true, good, 9, false, {bad, E_FAIL, E_FAIL, bad}},
        {"negative length", true, good, -64, false, {bad, E_FAIL, E_FAIL, bad}},
        {"first head", true, badHead, 64, false, {bad, head, head, bad}},
        {"first payload above 55", true, longPayload, 64, false, {bad, head, E_FAIL, bad}},
        {"10 bytes of a good head", true, good, 10, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device d(kS);
        for (size_t k = 0; k < Parsers().size(); ++k) {
            const Parser& p = Parsers()[k];
            SCOPED_TRACE(p.name);
            std::vector<uint8_t> out(p.recordSize, 0x5A);
            int32_t count = -7;
            const int32_t rc = p.parse(
                c.device ? d.Info() : nullptr, c.reply.data(), c.length, c.nullOut ? nullptr : out.data(), &count);
            EXPECT_EQ(c.codes[k], rc);
            EXPECT_EQ(rc == 0 ? 0 : -7, count);
            EXPECT_EQ(std::vector<uint8_t>(p.recordSize, 0x5A), out);
        }
    }
    // A null reply or count is refused as a null output is.
    Device d(kS);
    CQuickDetectManForModuleState state(d.Info());
    uint8_t records[40];
    int32_t count = 0;
    EXPECT_EQ(E_FAIL, state.ParseReply(nullptr, 64, records, &count));
    EXPECT_EQ(E_FAIL, state.ParseReply(good.data(), 64, records, nullptr));
    CQuickDetectMan detect(d.Info());
    SRcvDetectData detected[1];
    EXPECT_EQ(bad, detect.ParseReply(nullptr, 64, detected, &count));
}

// Only complete 64-byte records count: 130 bytes give at most two records,
// 60 bytes with a valid head none; a later bad head drops that record only.
TEST(QuickDetectReply, WholeRecordsOnly)
{
    Device v(kV);
    CQuickDetectManForModuleState man(v.Info());
    uint8_t pack[520];
    int32_t length = 0;
    const int32_t ids[1] = {0};
    ASSERT_TRUE(man.BuildDetectPack(pack, &length, false, ids, 1, nullptr, 0));

    const Bytes a = QuickRecord(true, {0xA1});
    const Bytes b = QuickRecord(true, {0xB2});
    Bytes broken = QuickRecord(true, {0xC3});
    broken[0] = 0xEF;
    Bytes reply = Join({a, b, Bytes{0xEE, 0x00}});
    std::vector<uint8_t> out(3 * 40, 0x5A);
    int32_t count = -1;
    ASSERT_EQ(0, man.ParseReply(reply.data(), 130, out.data(), &count));
    EXPECT_EQ(2, count);
    EXPECT_EQ(0xA1, out[0]);
    EXPECT_EQ(0xB2, out[40]);
    EXPECT_EQ(Bytes(39, 0), Bytes(out.begin() + 41, out.begin() + 80));
    EXPECT_EQ(0x5A, out[80]);   // no third record written

    ASSERT_EQ(0, man.ParseReply(a.data(), 60, out.data(), &count));
    EXPECT_EQ(0, count);

    reply = Join({a, broken, b});
    ASSERT_EQ(0, man.ParseReply(reply.data(), int32_t(reply.size()), out.data(), &count));
    ASSERT_EQ(2, count);
    EXPECT_EQ(0xA1, out[0]);
    EXPECT_EQ(0xB2, out[40]);
}

// Fields land at their places: field 22 keeps one byte yet takes two from
// the reply, field 68 lands at 74; unrequested bytes are 0; the record is
// adjusted by its type.
TEST(QuickDetectReply, DetectFieldPlaces)
{
    Device s(kS);
    CQuickDetectMan man(s.Info());
    uint8_t pack[520];
    int32_t length = 0;
    const int32_t ids[5] = {68, 23, 22, 1, 33};
    ASSERT_TRUE(man.BuildDetectPack(pack, &length, ids, 5));
    // In id order: 1 (3 bytes), 22 (2), 23 (2), 33 (2), 68 (4).
    const Bytes payload = {0x08, 0x05, 0x14, 0xAA, 0xBB, 0xCC, 0xDD, 0x02, 0x5F, 0x71, 0x72, 0x73, 0x74};
    const Bytes reply = QuickRecord(false, payload);
    SRcvDetectData records[1];
    std::memset(records, 0x5A, sizeof records);
    int32_t count = 0;
    ASSERT_EQ(0, man.ParseReply(reply.data(), 64, records, &count));
    ASSERT_EQ(1, count);
    Bytes expected(RCV_DETECT_DATA_SIZE, 0);
    expected[1] = 33;   // type 8 with version 2.95 becomes 33
    expected[2] = 0x05;
    expected[3] = 0x14;
    expected[82] = 0xAA;
    expected[84] = 0xCC;
    expected[85] = 0xDD;
    expected[109] = 0x02;
    expected[110] = 0x5F;
    expected[74] = 0x71;
    expected[75] = 0x72;
    expected[76] = 0x73;
    expected[77] = 0x74;
    EXPECT_EQ(expected, Bytes(records[0].bytes, records[0].bytes + RCV_DETECT_DATA_SIZE));
}

// The module-information record keeps its fields in id order with their
// full lengths, so ids 12, 13 and 14 overwrite bytes of ids 11, 12 and 7.
TEST(QuickDetectReply, ModuleInformationOverlaps)
{
    Device v(kV);
    CQuickDetectManForModuleInfo man(v.Info());
    uint8_t pack[520];
    int32_t length = 0;
    ASSERT_TRUE(man.BuildDetectPack(pack, &length, true, nullptr, 0, nullptr, 0));
    const Bytes reply = QuickRecord(true, Counting(43, 0x80));   // byte at address a is 0x80 + a
    uint8_t record[44];
    std::memset(record, 0x5A, sizeof record);
    int32_t count = 0;
    ASSERT_EQ(0, man.ParseReply(reply.data(), 64, record, &count));
    ASSERT_EQ(1, count);
    Bytes expected(44, 0);
    for (int a = 0; a < 32; ++a)
        expected[size_t(a)] = uint8_t(0x80 + a);
    expected[22] = 0x80 + 42;   // id 14 over the first byte of id 7
    expected[32] = 0x80 + 32;   // id 11's first byte
    expected[33] = 0x80 + 34;   // id 12 over id 11's second byte
    for (int i = 0; i < 6; ++i)   // id 13 from 34 on, over id 12's second byte
        expected[size_t(34 + i)] = uint8_t(0x80 + 36 + i);
    EXPECT_EQ(expected, Bytes(record, record + 44));
}

// The adjustment of the 372-byte record by type code, valid length, version
// and flags: the resulting type and where the record is zeroed from.
TEST(QuickDetectAdjust, ByTypeTable)
{
    struct Case {
        const char* name;
        uint8_t flags, type, detail1, detail2;
        uint16_t validLength;
        uint8_t major, minor, byte125, byte133;
        uint8_t expectedType;
        size_t zeroFrom;   // 372: nothing zeroed
    } cases[] = {
        {"8 at 2.95 becomes 33", 0, 8, 0, 0, 0, 2, 95, 0, 0, 33, 372},
        {"8 at 2.94 stays", 0, 8, 0, 0, 0, 2, 94, 0, 0, 8, 372},
        {"8 at 3.0 becomes 33", 0, 8, 0, 0, 0, 3, 0, 0, 0, 33, 372},
        {"136 at 3.0 becomes 8", 0, 136, 0, 0, 0, 3, 0, 0, 0, 8, 130},
        {"136 at 3.0 with bit 0 of 125 stays", 0, 136, 0, 0, 0, 3, 0, 1, 0, 136, 130},
        {"136 at 2.94 stays", 0, 136, 0, 0, 0, 2, 94, 0, 0, 136, 130},
        {"4 with bit 3 of 133 becomes 7", 0, 4, 0, 0, 0, 1, 0, 0, 0x08, 7, 372},
        {"4 with bit 3 of 133 and length 200", 0x04, 4, 0, 0, 200, 1, 0, 0, 0x08, 7, 200},
        {"4 with 13, 19", 0, 4, 13, 19, 0, 1, 0, 0, 0, 4, 134},
        {"4 with 13, 20 and a length", 0x04, 4, 13, 20, 200, 1, 0, 0, 0, 4, 134},
        {"4 with 9, 50, a version and length 200", 0x04, 4, 9, 50, 200, 1, 0, 0, 0, 8, 200},
        {"4 with 9, 52, a version and length 200", 0x04, 4, 9, 52, 200, 1, 0, 0, 0, 8, 200},
        {"4 with 9, 50 without a length", 0, 4, 9, 50, 0, 1, 0, 0, 0, 4, 102},
        {"4 with 9, 50 and no version", 0x04, 4, 9, 50, 200, 0, 0, 0, 0, 4, 200},
        {"4 with 9, 51", 0x04, 4, 9, 51, 200, 1, 0, 0, 0, 4, 200},
        {"30 without a length", 0, 30, 0, 0, 0, 1, 0, 0, 0, 30, 130},
        {"30 with length 200", 0x04, 30, 0, 0, 200, 1, 0, 0, 0, 30, 200},
        {"30 with length 400", 0x04, 30, 0, 0, 400, 1, 0, 0, 0, 30, 372},
        {"30 with length 371", 0x04, 30, 0, 0, 371, 1, 0, 0, 0, 30, 371},
        {"30 with length 372", 0x04, 30, 0, 0, 372, 1, 0, 0, 0, 30, 372},
        {"5 without a length", 0, 5, 0, 0, 0, 1, 0, 0, 0, 5, 102},
        {"16 without a length", 0, 16, 0, 0, 0, 1, 0, 0, 0, 16, 102},
        {"33 without a length", 0, 33, 0, 0, 0, 1, 0, 0, 0, 33, 130},
        {"76 without a length", 0, 76, 0, 0, 0, 1, 0, 0, 0, 76, 372},
        {"8 at 2.95, length 100 clears the version first", 0x04, 8, 0, 0, 100, 2, 95, 0, 0, 8, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes r(RCV_DETECT_DATA_SIZE, 0x11);
        r[0] = c.flags;
        r[1] = c.type;
        r[2] = c.detail1;
        r[3] = c.detail2;
        tq::StoreU16BE(r.data() + 62, c.validLength);
        r[109] = c.major;
        r[110] = c.minor;
        r[125] = c.byte125;
        r[133] = c.byte133;
        Bytes expected = r;
        expected[1] = c.expectedType;
        std::fill(expected.begin() + long(c.zeroFrom), expected.end(), uint8_t(0));
        CQuickDetectMan::AdjustRecord(r.data());
        EXPECT_EQ(expected, r);
    }
}

// The field tables: ids in order, every field inside its record, the
// detect record covered up to byte 372.
TEST(QuickDetectTables, FieldsInsideTheirRecords)
{
    Device s(kS);
    CQuickDetectMan detect(s.Info());
    CQuickDetectManForModuleInfo info(s.Info());
    CQuickDetectManForModuleState state(s.Info());
    CQuickDetectManForUpdate update(s.Info());
    const struct {
        const CQuickDetectManBase* man;
        size_t count;
        size_t recordSize;
    } tables[] = {
        {&detect, 87, RCV_DETECT_DATA_SIZE},
        {&info, 15, 44},
        {&state, 4, 40},
        {&update, 11, 46},
    };
    for (const auto& t : tables) {
        ASSERT_EQ(t.count, t.man->FieldTable().size());
        for (size_t i = 0; i < t.count; ++i) {
            const SQuickDetectField& f = t.man->FieldTable()[i];
            EXPECT_EQ(int32_t(i), f.id);
            EXPECT_LE(size_t(f.address + f.length), t.recordSize) << i;
            EXPECT_LE(size_t(f.storedAt + f.storedLength), t.recordSize) << i;
            EXPECT_LE(f.storedLength, f.length) << i;
        }
    }
    const SQuickDetectField& last = detect.FieldTable().back();
    EXPECT_EQ(372, last.address + last.length);
}
