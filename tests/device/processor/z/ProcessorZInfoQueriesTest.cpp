// The Z information's record list and the queries answered from it: port
// counts and usability, port rectangles, port load, picture values, the
// type and version texts, and the factory that gives type-2 device sets it.
#include "processor/z/ProcessorZInfo.h"

#include "TQHVNDevice/IProcessorZInfo.h"
#include "TQHVNDevice/ZProcessorRecord.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "processor/base/ModelNames.h"
#include "support/InterfaceSlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The link supplies only the type code and sub-type here; processor numbers, firmware and counts
// come from the records. Most cases keep type code 35 and sub-type 0 and vary the record's own
// type code, so an answer that used the link's code in its place would show up.
SDeviceLink ZLink(int32_t typeCode = 35, int32_t subType = 0)
{
    SDeviceLink link;
    link.deviceClass = kClassNetTcp;
    link.processorType = kProcessorZ;
    link.subType = subType;
    link.typeCode = typeCode;
    return link;
}

// The record is value-initialised, so a field a test doesn't set reads as zero. The tests hand the
// raw pointer to SetInfo or AddRecord and don't delete it, yet they go on writing through it,
// because the list holds this very object and not a copy.
SZProcessorRecord* NewRecord(uint32_t number, uint32_t typeCode = 35)
{
    auto* r = new SZProcessorRecord();
    r->processorNumber = number;
    r->typeCode = typeCode;
    return r;
}

// Major goes in the high byte and minor in the low byte: Version(1, 50) is 0x0132. A minor may run
// to 255, which is why 0.149 can be stored at all.
uint16_t Version(int major, int minor) { return uint16_t(major << 8 | minor); }

// Runs one text query into a buffer of `size` bytes; returns text and length.
template <typename F>
std::pair<std::string, int32_t> Text(F query, int32_t size = 256)
{
    // The buffer has one byte more than the query is told about, and that byte is zero, so
    // building the string stops even if the query writes no terminator. The 0x7F fill makes an
    // untouched buffer visible: an expected empty text passes only if the query itself ended the
    // text at the first byte.
    std::vector<char> buf(size_t(size) + 1, '\x7F');
    buf[size_t(size)] = '\0';
    // The length goes in as the buffer size and comes back as the query leaves it. Successful
    // queries put the text length without terminator there; several tests rely on seeing the size
    // unchanged when there is no record.
    int32_t length = size;
    query(buf.data(), &length);
    return {std::string(buf.data()), length};
}

} // namespace

// SetInfo replaces a held number in place; the list stays sorted by unsigned number.
TEST(ProcessorZInfoList, OrderReplaceRemove)
{
    CProcessorZInfo info(ZLink(), nullptr);
    info.SetInfo(NewRecord(7));
    // As a signed number this is -16 and would sort first. Finding it at index 2, after 2 and 7,
    // shows that the order compares unsigned values.
    info.SetInfo(NewRecord(0xFFFFFFF0u));
    info.SetInfo(NewRecord(2));
    // A null record is ignored: the count below is 3, not 4.
    info.SetInfo(nullptr);
    ASSERT_EQ(info.GetDeviceCount(), 3);
    EXPECT_EQ(info.GetIdByIndex(0), 2);
    EXPECT_EQ(info.GetIdByIndex(1), 7);
    EXPECT_EQ(uint32_t(info.GetIdByIndex(2)), 0xFFFFFFF0u);

    // The same number with another type code takes over the place of the held record: the count
    // stays 3, the index stays 1, and both lookups return the new pointer itself.
    SZProcessorRecord* replacement = NewRecord(7, 44);
    info.SetInfo(replacement);
    EXPECT_EQ(info.GetDeviceCount(), 3);
    EXPECT_EQ(info.GetInfo(1), replacement);
    EXPECT_EQ(info.GetInfoById(7), replacement);
    EXPECT_EQ(info.GetIndexById(7), 1);

    // AddRecord keeps the order too, so number 1 goes to the front. The list is then 1, 2, 7,
    // 0xFFFFFFF0, and removing 7 brings the count back to 3.
    info.AddRecord(NewRecord(1));
    EXPECT_EQ(info.GetIdByIndex(0), 1);
    info.RemoveRecordById(7);
    EXPECT_EQ(info.GetInfoById(7), nullptr);
    EXPECT_EQ(info.GetDeviceCount(), 3);

    // Neutral answers outside the list.
    EXPECT_EQ(info.GetInfo(-1), nullptr);
    EXPECT_EQ(info.GetInfo(3), nullptr);
    EXPECT_FALSE(info.IsValidIndex(3));
    EXPECT_TRUE(info.IsValidIndex(0));
    EXPECT_EQ(info.GetIdByIndex(-1), 0);
    // An unknown number gives index 0, which is also the index of the first real record. A caller
    // has to ask IsDeviceExist or GetInfoById first to tell the two apart; the same goes for the
    // number 0 that GetIdByIndex gives for a bad index.
    EXPECT_EQ(info.GetIndexById(99), 0);
    EXPECT_TRUE(info.IsDeviceExist(1));
    EXPECT_FALSE(info.IsDeviceExist(7));
    // The record with type code 44 has been removed and the link says 35, so this 44 isn't the
    // type code of a held record.
    EXPECT_EQ(info.GetFamilyCapacity(), 44);

    // Clearing goes through the base interface, and the derived object must see the emptied list.
    IProcessorInfo& base = info;
    base.ClearDetectData();
    EXPECT_EQ(info.GetDeviceCount(), 0);
}

// Port counts: dual-link models report half with flag 0; no ports or no record give 2.
TEST(ProcessorZInfoPorts, PortCount)
{
    struct Case {
        uint32_t type;
        uint8_t ports;
        int32_t flag;
        int32_t expected;
    };
    // Halving is whole-number division: 9 ports give 4. One port halves to 0, and that gets the
    // default of 2 just like a stored count of 0. Type 21 isn't dual-link, so it keeps its 8 even
    // with flag 0, while type 44 with flag 1 reports the full 8.
    const Case cases[] = {
        {44, 8, 0, 4}, {44, 8, 1, 8}, {35, 9, 0, 4}, {68, 1, 0, 2}, {21, 8, 0, 8}, {44, 0, 1, 2},
    };
    for (const Case& c : cases) {
        CProcessorZInfo info(ZLink(), nullptr);
        SZProcessorRecord* r = NewRecord(0, c.type);
        r->status.portCount = c.ports;
        info.SetInfo(r);
        EXPECT_EQ(info.GetPortCount(0, c.flag), c.expected) << "type " << c.type << " ports " << int(c.ports);
        // The query by number returns the stored count as it is: no halving and no default of 2.
        // The records here have number 0 and position 0, so both calls reach the same one.
        EXPECT_EQ(info.GetPortCountById(0), c.ports);
    }
    CProcessorZInfo empty(ZLink(), nullptr);
    EXPECT_EQ(empty.GetPortCount(0, 1), 2);
    EXPECT_EQ(empty.GetPortCountById(0), 0);
}

// Port usability by model, firmware and attribute bit; ports outside the table are never online.
TEST(ProcessorZInfoPorts, PortOnline)
{
    // byIndex is what IsPortOnline answers for a list position, byNumber what IsPortOnlineById
    // answers for a processor number. They are separate columns because the two follow different
    // rules for type 100 and for sub-type 1.
    struct Case {
        uint32_t type;
        uint16_t version;
        int32_t subType;
        int32_t port;
        bool attribute;
        bool byIndex;
        bool byNumber;
    };
    // For type 21 the firmware is compared as major + minor / 100 against 1.50: 1.20 is below it
    // and accepts port 3 without the attribute, while 1.50 is not below it and needs the bit. The
    // last two rows show that the port range is checked before firmware, sub-type or attribute can
    // say yes.
    const Case cases[] = {
        {21, Version(1, 20), 0, 3, false, true, true},   // early firmware: every port
        {21, Version(1, 50), 0, 3, false, false, false}, // from 1.50 the attribute bit
        {21, Version(1, 50), 0, 3, true, true, true},
        {21, Version(0, 149), 0, 3, false, true, true},  // 0 + 149 / 100 = 1.49 is below 1.50
        {35, Version(1, 0), 0, 3, false, false, false},
        {100, Version(1, 0), 0, 3, false, true, false},  // by position only
        {35, Version(1, 0), 1, 3, false, true, false},   // media players of sub-type 1
        {21, Version(1, 20), 0, 44, true, false, false},
        {21, Version(1, 20), 1, -1, true, false, false},
    };
    for (const Case& c : cases) {
        CProcessorZInfo info(ZLink(35, c.subType), nullptr);
        // The number is 4 while the position is 0, so mixing up the two kinds of argument would
        // find no record and fail the rows that expect true.
        SZProcessorRecord* r = NewRecord(4, c.type);
        r->firmwareVersion = c.version;
        // The attribute table has 45 entries; the range check keeps the row with port -1 from
        // writing in front of it.
        if (c.attribute && c.port >= 0 && c.port < 45)
            r->portMap.attributes[c.port] = 0x01;
        // Entry 44 is set in each case, so the false expected for port 44 can't come from a
        // cleared bit. Ports 0 to 43 are the usable ones.
        r->portMap.attributes[44] = 0x01;
        info.SetInfo(r);
        EXPECT_EQ(info.IsPortOnline(0, c.port), c.byIndex) << c.type << " port " << c.port;
        EXPECT_EQ(info.IsPortOnlineById(4, c.port), c.byNumber) << c.type << " port " << c.port;
    }
    // With an empty list both queries must say false without a record to read.
    CProcessorZInfo info(ZLink(), nullptr);
    EXPECT_FALSE(info.IsPortOnline(0, 0));
    EXPECT_FALSE(info.IsPortOnlineById(0, 0));
}

// Port rectangles: the second link of a port folds to the first; outside the ports nothing.
TEST(ProcessorZInfoPorts, PortAreaAndRect)
{
    CProcessorZInfo info(ZLink(), nullptr);
    // Type 21 isn't dual-link, so the 4 ports stay 4. Ports 0 to 3 are the first links and 4 to 7
    // the second links of the same ports.
    SZProcessorRecord* r = NewRecord(0, 21);
    r->status.portCount = 4;
    // Each port gets its own corner, so the corner alone tells which entry answered: 100, 10 is
    // port 1 and 200, 20 is port 2.
    for (uint16_t p = 0; p < 4; ++p)
        r->portAreas[p] = SZPortArea{uint16_t(100 * p), uint16_t(10 * p), 640, 480};
    info.SetInfo(r);

    int32_t l = -1, t = -1, rt = -1, b = -1;
    info.GetPortRect(0, 5, &l, &t, &rt, &b); // c = 4: port 5 folds to port 1
    EXPECT_EQ(l, 100);
    EXPECT_EQ(t, 10);
    // The outputs are edges, not sizes: right is 100 + 640 = 740 and bottom is 10 + 480 = 490.
    EXPECT_EQ(rt, 740);
    EXPECT_EQ(b, 490);

    // Port 8 is the first one past both links of 4 ports. For a port outside the range the outputs
    // keep what the caller put in, here -7, so callers must initialise them.
    for (int32_t port : {8, -1, -5}) {
        int32_t v[4] = {-7, -7, -7, -7};
        info.GetPortRect(0, port, &v[0], &v[1], &v[2], &v[3]);
        EXPECT_EQ(v[0], -7) << port;
        EXPECT_EQ(v[3], -7) << port;
    }
    int32_t v[4] = {-7, -7, -7, -7};
    // The list has no record 9, and the outputs again stay as they were.
    info.GetPortRect(9, 0, &v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[0], -7);
    // One output pointer is null. Nothing is compared afterwards; the call only has to return
    // without writing through the null pointer.
    info.GetPortRect(0, 0, nullptr, &v[1], &v[2], &v[3]);

    const SPortArea a = info.GetPortArea(0, 6); // folds to port 2
    EXPECT_EQ(a.x, 200);
    EXPECT_EQ(a.y, 20);
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 480);
    // GetPortArea returns a value and has no caller data to leave alone, so a bad port gives an
    // area of zeros where GetPortRect leaves its outputs untouched.
    for (int32_t port : {8, -1}) {
        const SPortArea none = info.GetPortArea(0, port);
        EXPECT_EQ(none.x + none.y + none.width + none.height, 0) << port;
    }
    EXPECT_EQ(info.GetPortArea(3, 0).width, 0);

    // The base interface reaches the same rectangle.
    IProcessorInfo& base = info;
    base.GetPortRect(0, 1, &l, &t, &rt, &b);
    EXPECT_EQ(l, 100);

    // A record claiming more ports than its table holds answers only for the table.
    SZProcessorRecord* wide = NewRecord(1, 21);
    // The count of 60 comes from the record, but the area table ends at entry 43. Port 50 lies
    // inside the count and past the table, and port 44 is the first one past it; both must be
    // refused by the table size, not by the count.
    wide->status.portCount = 60;
    info.SetInfo(wide);
    int32_t w[4] = {-7, -7, -7, -7};
    info.GetPortRect(1, 50, &w[0], &w[1], &w[2], &w[3]);
    EXPECT_EQ(w[0], -7);
    EXPECT_EQ(info.GetPortArea(1, 44).width, 0);
}

// A cascade of two whose processor numbers are not their list positions:
// IsDeviceExist answers by number, and a port area folds the second link of
// a dual-link port by the count of that processor's own record.
TEST(ProcessorZInfoPorts, CascadeNumbersAreNotPositions)
{
    CProcessorZInfo info(ZLink(), nullptr);
    // Numbers 3 and 5 sit at positions 0 and 1, so no number equals its position.
    for (uint32_t number : {3u, 5u}) {
        SZProcessorRecord* r = NewRecord(number, 35); // dual-link: 8 links are 4 ports
        // The two records differ on purpose: processor 3 has 4 links and so 2 ports, processor 5
        // has 8 links and so 4 ports.
        r->status.portCount = uint16_t(number == 3 ? 4 : 8);
        // The x value encodes processor and port, such as 5002 for port 2 of processor 5, so a
        // wrong record and a wrong fold give different wrong results.
        for (uint16_t p = 0; p < 8; ++p)
            r->portAreas[p] = SZPortArea{uint16_t(1000 * number + p), uint16_t(p), 64, 32};
        info.SetInfo(r);
    }
    ASSERT_EQ(info.GetIdByIndex(0), 3);
    ASSERT_EQ(info.GetIdByIndex(1), 5);

    for (int32_t number : {3, 5})
        EXPECT_TRUE(info.IsDeviceExist(number)) << number;
    // 0 and 1 are valid positions here but not numbers, so a check by position would wrongly
    // answer true for them.
    for (int32_t number : {0, 1, 4})
        EXPECT_FALSE(info.IsDeviceExist(number)) << number;

    struct Case {
        int32_t number, port, foldedTo;
    };
    // Processor 5 folds by 4: port 6 becomes 2 and port 4 becomes 0. Processor 3 folds by 2: port
    // 3 becomes 1 and x is 3001. Folding by the other record's count would leave it at port 3 and
    // give 3003.
    const Case cases[] = {{5, 6, 2}, {5, 4, 0}, {5, 3, 3}, {3, 3, 1}, {3, 1, 1}};
    for (const Case& c : cases) {
        const SPortArea a = info.GetPortArea(c.number, c.port);
        EXPECT_EQ(a.x, 1000 * c.number + c.foldedTo) << c.number << " port " << c.port;
        EXPECT_EQ(a.width, 64) << c.number << " port " << c.port;
    }
}

// Picture values: brightness in percent (low 8 bits), colour temperature defaults, flags.
TEST(ProcessorZInfoPicture, BrightnessTemperatureFlags)
{
    struct Brightness {
        float level;
        float expected;
    };
    // The level times 100 is rounded and only its low 8 bits are kept: 0.125 gives 12.5 and then
    // 13, and 3.0 gives 300, which is 256 + 44 and so 44. NaN, infinity, negative levels and
    // values far too large for an integer give 0 instead of being converted.
    const Brightness levels[] = {
        {0.25f, 25.0f}, {3.0f, 44.0f}, {0.125f, 13.0f}, {1.0f, 100.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 0.0f},
        {-0.5f, 0.0f}, {3.0e38f, 0.0f},
    };
    for (const Brightness& b : levels) {
        CProcessorZInfo info(ZLink(), nullptr);
        SZProcessorRecord* r = NewRecord(1);
        r->picture.level = b.level;
        info.SetInfo(r);
        EXPECT_EQ(info.GetBrightnessPercent(1), b.expected) << b.level;
    }

    struct Temperature {
        uint16_t stored;
        uint16_t expected;
        bool set;
    };
    // Both 0 and 0xFFFF answer with the default 6500, but only 0 counts as not set. The number
    // alone therefore doesn't tell whether a temperature was stored.
    const Temperature temps[] = {{0, 6500, false}, {0xFFFF, 6500, true}, {5600, 5600, true}};
    for (const Temperature& t : temps) {
        CProcessorZInfo info(ZLink(), nullptr);
        SZProcessorRecord* r = NewRecord(1);
        r->picture.colourTemperature = t.stored;
        info.SetInfo(r);
        EXPECT_EQ(info.GetColorTemperature(1), t.expected);
        EXPECT_EQ(info.IsColorTemperatureSet(1), t.set);
    }

    CProcessorZInfo info(ZLink(), nullptr);
    SZProcessorRecord* r = NewRecord(1);
    // The top byte of this little-endian field is its fourth, so block byte 33 + 3 = 36.
    r->status.u32At33 = 0x01000000u; // block byte 36
    r->flags.a1 = 1;
    r->flags.a12 = 1;
    // Bit 40 is set in the raw word, not in the flags group: the status parser has no flag entry
    // for that bit, so a query for it has to read the word.
    r->status.wordA = uint64_t(1) << 40;
    info.SetInfo(r);
    EXPECT_EQ(info.GetFixedRateFlag(1), 1);
    EXPECT_EQ(info.GetFeatureFlagA1(1), 1);
    EXPECT_EQ(info.GetFeatureFlagA7(1), 0);
    EXPECT_EQ(info.GetDeviceFlag(1), 1);
    EXPECT_EQ(info.GetFeatureFlagA40(1), 1);
    // This query looks only at the value passed in: 0x00100000 is bit 20 and 0x00200000 is bit 21.
    // No record is involved.
    EXPECT_TRUE(info.GetIdBit20(0x00100000u));
    EXPECT_FALSE(info.GetIdBit20(0x00200000u));

    // A number without a record.
    EXPECT_EQ(info.GetBrightnessPercent(2), 0.0f);
    // Without a record the answer is 0, not the 6500 used for a record that holds no temperature.
    EXPECT_EQ(info.GetColorTemperature(2), 0);
    EXPECT_FALSE(info.IsColorTemperatureSet(2));
    EXPECT_EQ(info.GetFixedRateFlag(2), 0);
    EXPECT_EQ(info.GetDeviceFlag(2), 0);
    EXPECT_EQ(info.GetFeatureFlagA40(2), 0);
}

// Input rates: only inputs with a signal count, capped at 240; unusable floats count as none.
TEST(ProcessorZInfoLoad, MaxInputRate)
{
    CProcessorZInfo info(ZLink(), nullptr);
    SZProcessorRecord* r = NewRecord(1);
    // The rate is high but the status is 0. If this input counted, the first result would be the
    // cap of 240 and not 59.94.
    r->inputs[0].frameRate = 500.0f; // no signal
    r->inputs[3].status = 1;
    r->inputs[3].frameRate = 59.94f;
    r->inputs[7].status = 1;
    // This input has a signal, so only the check of the float itself keeps NaN out of the maximum.
    r->inputs[7].frameRate = std::numeric_limits<float>::quiet_NaN();
    info.SetInfo(r);
    EXPECT_NEAR(info.GetMaxInputRate(1), 59.94, 1e-4);
    // The held record is changed in place, and the next query sees it at once. The rate of 300 is
    // cut to 240.
    r->inputs[8].status = 2;
    r->inputs[8].frameRate = 300.0f;
    EXPECT_EQ(info.GetMaxInputRate(1), 240.0);
    EXPECT_EQ(info.GetMaxInputRate(2), 0.0);

    struct Index {
        uint8_t index;
        int32_t rate;
    };
    // Indexes 1, 2 and 3 select 30, 50 and 60; index 0 and an index past the table, such as 9,
    // both fall back to 60. Only a number without a record gives 0.
    for (const Index& i : {Index{1, 30}, Index{2, 50}, Index{3, 60}, Index{0, 60}, Index{9, 60}}) {
        r->status.frameRateIndex = i.index;
        EXPECT_EQ(info.GetTableRate(1), i.rate);
    }
    EXPECT_EQ(info.GetTableRate(2), 0);
}

// Port load of a 1920 x 1080 area: the plain case, fixed rate, halving, bit depths and the shared-link models.
TEST(ProcessorZInfoLoad, PortUsePercent)
{
    struct Case {
        const char* name;
        uint32_t type;
        float inputRate;   // 0: no input with a signal
        uint8_t rateIndex;
        uint8_t fixedRate;
        uint8_t halving;
        uint8_t depthCode;
        uint8_t a53;
        uint8_t portMapCount1;
        double expected;
    };
    // 8 bits, 60 Hz: L1 = 655360 / 1920 = 341.33, C = 5980, L2 = 344.9.
    const double l1 = 655360.0 / 1920.0;
    // 4626 + 1287 + 67 = 5980 for 8 bits and a width of 1920.
    const double c8 = 1542.0 * 3 + 3 * 429 + 67;
    const double l2at60 = 990000000.0 / 60.0 * 0.125 / c8;
    // 7695 + 4 * 60 + 67 = 8002 for 10 bits. At 60 the second limit is then 2062500 / 8002 =
    // 257.7, below 341.33, so this case is decided by the second limit where the plain one is
    // decided by the first.
    const double c10 = 1539.0 * 5 + 4 * (1920 - 5 * 372) + 67; // 1920 = 5 * 372 + 60
    // Rate index 2 at fixed rate means 50: the limits are 409.6 and 413.9, so the load is 1080 /
    // 409.6 = 2.64. Without an input signal, index 1 means 30, and the limits double to 682.7 and
    // 689.8. Halving takes 341.33 to 170.67 and so doubles the load. The shared link has limits of
    // 1706.7 and 1724.5 and gives 0.63, while its rows with 3 and 24 map entries give 0.
    const Case cases[] = {
        {"plain", 35, 60.0f, 0, 0, 0, 0, 0, 0, 1080.0 / l1},
        {"fixed rate of a listed model", 35, 60.0f, 2, 1, 0, 0, 0, 0,
         1080.0 / std::min(l1 * 60.0 / 50.0, 990000000.0 / 50.0 * 0.125 / c8)},
        {"fixed rate ignored for other models", 21, 60.0f, 2, 1, 0, 0, 0, 0, 1080.0 / l1},
        {"no input: table rate", 21, 0.0f, 1, 0, 0, 0, 0, 0,
         1080.0 / std::min(l1 * 2.0, 990000000.0 / 30.0 * 0.125 / c8)},
        {"halving", 21, 60.0f, 0, 0, 1, 0, 0, 0, 1080.0 / (l1 / 2.0)},
        {"10 bits", 21, 60.0f, 0, 0, 0, 1, 0, 0, 1080.0 / std::min(l1, 990000000.0 / 60.0 * 0.125 / c10)},
        {"shared link, 4 map entries", 53, 60.0f, 0, 0, 0, 0, 1, 4,
         1080.0 / std::min(1280.0 * 5 * 512 / 1920.0, 5.0 * 1e9 * 99 / 100 / 60.0 * 0.125 / c8)},
        {"shared link, fewer than 4 entries", 62, 60.0f, 0, 0, 0, 0, 1, 3, 0.0},
        {"shared link, 24 entries", 53, 60.0f, 0, 0, 0, 0, 1, 24, 0.0},
        {"flag A53 on another model", 21, 60.0f, 0, 0, 0, 0, 1, 3, 1080.0 / l1},
    };
    // These four checks tie the formulas above to numbers worked out by hand, so a slip in the
    // test's own constants shows up before the cases run.
    EXPECT_NEAR(l1, 341.33, 0.01);
    EXPECT_EQ(c8, 5980.0);
    EXPECT_NEAR(l2at60, 344.9, 0.05);
    EXPECT_NEAR(1080.0 / l1, 3.164, 0.001);
    for (const Case& c : cases) {
        CProcessorZInfo info(ZLink(), nullptr);
        SZProcessorRecord* r = NewRecord(6, c.type);
        if (c.inputRate > 0.0f) {
            r->inputs[0].status = 1;
            r->inputs[0].frameRate = c.inputRate;
        }
        r->status.frameRateIndex = c.rateIndex;
        // The flag must land in block byte 36, the top byte of this field, hence the shift by 24.
        r->status.u32At33 = uint32_t(c.fixedRate) << 24;
        r->block13.u16At8 = c.halving;
        r->status.bitDepthCode = c.depthCode;
        r->flags.a53 = c.a53;
        r->portMap.count1 = c.portMapCount1;
        info.SetInfo(r);
        const double got = info.GetPortUsePercent(6, 1920, 1080);
        // Some rows expect a load of 0, so this check makes sure that no division there ends in
        // infinity or NaN.
        EXPECT_TRUE(std::isfinite(got)) << c.name;
        EXPECT_NEAR(got, c.expected, 1e-9) << c.name;
        // The width is a divisor in the first limit, so zero and negative widths have to be caught
        // before any division. A zero height gives 0 as well.
        EXPECT_EQ(info.GetPortUsePercent(6, 0, 1080), 0.0) << c.name;
        EXPECT_EQ(info.GetPortUsePercent(6, 1920, 0), 0.0) << c.name;
        EXPECT_EQ(info.GetPortUsePercent(6, -1920, 1080), 0.0) << c.name;
    }
    CProcessorZInfo empty(ZLink(), nullptr);
    EXPECT_EQ(empty.GetPortUsePercent(6, 1920, 1080), 0.0);
}

// The processor name is read within its field and handed out terminated, cut to the buffer.
TEST(ProcessorZInfoTexts, ProcessorName)
{
    CProcessorZInfo info(ZLink(), nullptr);
    SZProcessorRecord* r = NewRecord(3);
    // The name fills its whole field of 96 bytes, so the query must stop by the field size and not
    // by looking for a zero.
    std::memset(r->naming.name, 'N', sizeof(r->naming.name)); // no terminator from the device
    // A non-zero byte outside the name: the text compared below holds only N, so reading on past
    // the field would show.
    r->naming.productTypeFlag0 = 'X';
    info.SetInfo(r);

    auto full = Text([&](char* t, int32_t* n) { info.GetProcessorName(3, t, n); }, 200);
    EXPECT_EQ(full.first, std::string(96, 'N'));
    EXPECT_EQ(full.second, 96);
    // A size of 10 leaves room for 9 characters and the terminator, and the length comes back as
    // 9.
    auto cut = Text([&](char* t, int32_t* n) { info.GetProcessorName(3, t, n); }, 10);
    EXPECT_EQ(cut.first, std::string(9, 'N'));
    EXPECT_EQ(cut.second, 9);
    // Without a record the text is emptied, but the length keeps its input value of 10. A caller
    // can't take it as a text length here.
    auto none = Text([&](char* t, int32_t* n) { info.GetProcessorName(4, t, n); }, 10);
    EXPECT_EQ(none.first, "");
    EXPECT_EQ(none.second, 10);
}

// Type names: custom text, the alternative name, the model table and "Unknow Type".
TEST(ProcessorZInfoTexts, TypeName)
{
    // The expected name is fetched from the model table itself, so the test follows the table if a
    // name there changes.
    char model35[64];
    int modelLength = sizeof(model35);
    GetProcessorModelName(35, model35, &modelLength);

    CProcessorZInfo info(ZLink(35), nullptr);
    SZProcessorRecord* r = NewRecord(1, 35);
    info.SetInfo(r);
    auto plain = Text([&](char* t, int32_t* n) { info.GetTypeName(1, t, n); });
    EXPECT_EQ(plain.first, model35);
    EXPECT_EQ(plain.second, int32_t(std::strlen(model35)));

    auto unknown = Text([&](char* t, int32_t* n) { info.GetTypeName(2, t, n); });
    EXPECT_EQ(unknown.first, "Unknow Type");
    EXPECT_EQ(unknown.second, 256); // no record: the length is left alone
    // A size of 5 gives 4 characters plus the terminator.
    auto unknownShort = Text([&](char* t, int32_t* n) { info.GetTypeName(2, t, n); }, 5);
    EXPECT_EQ(unknownShort.first, "Unkn");

    // Here the record exists but the code isn't in the model table, which gives the table's own
    // unknown name and not the text used when there is no record.
    auto byCode = Text([&](char* t, int32_t* n) { info.GetTypeNameByCode(1, 0x7777, t, n); });
    EXPECT_EQ(byCode.first, kUnknownProcessorName);

    // Bit 40 switches to the alternative name for code 21, while code 35 keeps its table name with
    // the same bit set.
    r->status.wordA = uint64_t(1) << 40;
    auto alt = Text([&](char* t, int32_t* n) { info.GetTypeNameByCode(1, 21, t, n); });
    EXPECT_EQ(alt.first, GetZAlternativeModelName());
    auto notAlt = Text([&](char* t, int32_t* n) { info.GetTypeNameByCode(1, 35, t, n); });
    EXPECT_EQ(notAlt.first, model35);

    // Both product-type flags: the custom text within its 16 bytes, whatever the code.
    r->naming.productTypeFlag0 = 1;
    r->naming.productTypeFlag1 = 1;
    // All 16 bytes are used and there is no terminator. The Z in block byte 121, directly after
    // the custom text in the naming block, must not appear in the result.
    std::memcpy(r->naming.customProductType, "ABCDEFGHIJKLMNOP", 16);
    r->naming.byteAt121 = 'Z';
    // Bit 40 is still set and the code is 21, so the alternative name would apply too. The custom
    // text comes first.
    auto custom = Text([&](char* t, int32_t* n) { info.GetTypeNameByCode(1, 21, t, n); });
    EXPECT_EQ(custom.first, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(custom.second, 16);
    auto customShort = Text([&](char* t, int32_t* n) { info.GetTypeName(1, t, n); }, 6);
    EXPECT_EQ(customShort.first, "ABCDE");
    EXPECT_EQ(customShort.second, 5);
}

// Type name and version: " 1.05" for minor 5, " 2.0" for minor 0, cut to the buffer.
TEST(ProcessorZInfoTexts, TypeNameAndVersion)
{
    CProcessorZInfo info(ZLink(18), nullptr);
    SZProcessorRecord* r = NewRecord(1, 18);
    r->naming.productTypeFlag0 = 1;
    r->naming.productTypeFlag1 = 1;
    // Five bytes include the terminator, so a custom text shorter than its field ends at that
    // zero.
    std::memcpy(r->naming.customProductType, "Wall", 5);
    info.SetInfo(r);

    struct Case {
        uint16_t version;
        int32_t size;
        const char* expected;
    };
    // Minor versions 1 to 9 get a leading zero, a minor of 0 is written as a single digit and 12
    // stays as it is. With a size of 7 the text is cut to its first 6 characters.
    const Case cases[] = {
        {Version(1, 5), 64, "Wall 1.05"}, {Version(2, 0), 64, "Wall 2.0"}, {Version(3, 12), 64, "Wall 3.12"},
        {Version(1, 5), 7, "Wall 1"},
    };
    for (const Case& c : cases) {
        r->firmwareVersion = c.version;
        auto t = Text([&](char* b, int32_t* n) { info.GetTypeNameAndVersion(1, b, n); }, c.size);
        EXPECT_EQ(t.first, c.expected);
        EXPECT_EQ(t.second, int32_t(std::strlen(c.expected)));
        // Type code 18 has no board list: the version text is the same.
        auto v = Text([&](char* b, int32_t* n) { info.GetVersionText(1, b, n); }, c.size);
        EXPECT_EQ(v.first, c.expected);
    }
    auto none = Text([&](char* b, int32_t* n) { info.GetTypeNameAndVersion(2, b, n); }, 16);
    EXPECT_EQ(none.first, "");
}

// The full version text: firmware, then the chip and board sections in their fixed order.
TEST(ProcessorZInfoTexts, VersionText)
{
    struct SBoard {
        uint16_t kind;
        uint8_t index;
        uint8_t major;
        uint8_t minor;
    };
    // Builds a record for processor 1 with firmware 3.0. The same four numbers go to different
    // places: a board keeps its index in byteAt3, a chip puts it in u16At7. Each record is handed
    // to one ProcessorZInfo only.
    auto make = [](uint32_t type, std::initializer_list<SBoard> boards, std::initializer_list<SBoard> chips,
                   uint64_t wordA = 0) {
        SZProcessorRecord* r = NewRecord(1, type);
        r->firmwareVersion = Version(3, 0);
        r->status.wordA = wordA;
        for (const SBoard& b : boards) {
            // The count serves as the next free index and goes up with each entry, so entries keep
            // the order of the initialiser list.
            SZListBEntry& e = r->listB[r->listBCount++];
            e.u16At1 = b.kind;
            e.byteAt3 = b.index;
            e.byteAt5 = b.major;
            e.byteAt6 = b.minor;
        }
        for (const SBoard& c : chips) {
            SZListAEntry& e = r->listA[r->listACount++];
            e.u16At1 = c.kind;
            e.byteAt5 = c.major;
            e.byteAt6 = c.minor;
            e.u16At7 = c.index; // the build number
        }
        return r;
    };
    struct Case {
        const char* name;
        SZProcessorRecord* record;
        const char* expected;
    };
    const uint64_t bit20 = uint64_t(1) << 20;
    // Most rows list their boards out of output order, so the expected text shows the order is
    // fixed by the query and not by the record. Slot 1 comes before slot 2 although kind 17 is
    // stored first, and for each slot the FPGA stands before the ARM. Two boards of kind 1 leave
    // one entry, the later 1.09. If no kind is known, the brackets stay but are empty.
    const Case cases[] = {
        {"main chip and board", make(35, {{0, 0, 2, 5}}, {{0, 7, 1, 2}}), " 3.0( Main-ARM:1.02(7) Main-FPGA1:2.05)"},
        {"single main label", make(42, {{0, 0, 2, 5}}, {{0, 7, 1, 2}}), " 3.0( Main-ARM:1.02(7) Main-FPGA:2.05)"},
        {"HDMI with DisplayPort", make(35, {{16, 0, 1, 1}}, {{16, 0, 4, 0}}, bit20),
         " 3.0( HDMI&DP1-FPGA:1.01 HDMI&DP1-ARM:4.00)"},
        {"HDMI slots interleave", make(35, {{17, 0, 1, 2}, {16, 0, 1, 1}}, {{17, 0, 5, 2}, {16, 0, 5, 1}}),
         " 3.0( HDMI1-FPGA:1.01 HDMI1-ARM:5.01 HDMI2-FPGA:1.02 HDMI2-ARM:5.02)"},
        {"later board of a kind stays", make(35, {{1, 0, 1, 0}, {1, 0, 1, 9}}, {}), " 3.0( DVI1-FPGA:1.09)"},
        {"order of sections", make(40, {{176, 0, 9, 1}, {144, 0, 8, 1}, {33, 0, 7, 1}, {240, 0, 6, 1}, {64, 0, 5, 1}},
                                   {}),
         " 3.0( Main-FPGA2:5.01 Back-FPGA:6.01 SDI1-FPGA2:7.01 Main-FPGA2:8.01 Fiber-FPGA1:9.01)"},
        {"output boards by model", make(50, {{192, 0, 1, 0}, {193, 0, 1, 1}, {147, 0, 1, 2}}, {}),
         " 3.0( Output Board1:1.00 Output Board2:1.01 Output Board4:1.02)"},
        {"unknown kinds are left out", make(35, {{0, 2, 1, 0}, {300, 0, 1, 0}}, {{5, 0, 1, 0}}), " 3.0()"},
    };
    for (const Case& c : cases) {
        CProcessorZInfo info(ZLink(35), nullptr);
        info.SetInfo(c.record);
        auto t = Text([&](char* b, int32_t* n) { info.GetVersionText(1, b, n); });
        EXPECT_EQ(t.first, c.expected) << c.name;
        EXPECT_EQ(t.second, int32_t(std::strlen(c.expected))) << c.name;
    }

    // The network chip, a cut text and a number without a record.
    CProcessorZInfo info(ZLink(35), nullptr);
    SZProcessorRecord* r = make(35, {}, {{0, 7, 1, 2}});
    r->listCCount = 1;
    // The entry holds major, minor and build: 2, 3 and 44 become 2.03(44), and the section comes
    // after the chips.
    r->listC[0] = SZListCEntry{2, 3, 44};
    info.SetInfo(r);
    EXPECT_EQ(Text([&](char* b, int32_t* n) { info.GetVersionText(1, b, n); }).first,
              " 3.0( Main-ARM:1.02(7) Network:2.03(44))");
    // The cut falls at 7 characters plus terminator, even in the middle of a label.
    auto cut = Text([&](char* b, int32_t* n) { info.GetVersionText(1, b, n); }, 8);
    EXPECT_EQ(cut.first, " 3.0( M");
    EXPECT_EQ(cut.second, 7);
    auto none = Text([&](char* b, int32_t* n) { info.GetVersionText(2, b, n); }, 8);
    EXPECT_EQ(none.first, "");

    std::string withName;
    // With both switches true the model name comes first and the bracketed sections are left out,
    // although this record has a chip and a network entry.
    info.BuildVersionText(withName, 1, true, true);
    char model35[64];
    int modelLength = sizeof(model35);
    GetProcessorModelName(35, model35, &modelLength);
    EXPECT_EQ(withName, std::string(model35) + " 3.0");
}

// A type-2 device set gets the Z information; the interface keeps its slot order.
TEST(ProcessorZInfoFactory, DeviceSetAndSlots)
{
    SDeviceLink link = ZLink(35);
    // The processor type in the link decides which information object the device set creates. The
    // S and V accessors below must answer null for it.
    CDeviceInfo device(link);
    IProcessorInfo* base = device.GetProcessorInfo();
    ASSERT_NE(base, nullptr);
    IProcessorZInfo* z = base->GetProcessorZInfo();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(base->GetProcessorSInfo(), nullptr);
    EXPECT_EQ(base->GetProcessorVInfo(), nullptr);
    // SetInfo is called on the class, so the interface pointer is cast down; this holds because
    // the factory made a CProcessorZInfo for this link.
    auto* cz = static_cast<CProcessorZInfo*>(z);
    cz->SetInfo(NewRecord(0, 44));
    EXPECT_EQ(base->GetDeviceCount(), 1);
    EXPECT_EQ(z->GetInfo(0)->typeCode, 44u);
    // Clearing empties the list but keeps the object: the z pointer taken earlier is still used on
    // the next line.
    device.ClearProcessorDetectData();
    EXPECT_EQ(z->GetDeviceCount(), 0);

    using tqtest::Slot;
    // Callers built against this interface reach its methods by their position in the virtual
    // table. Adding, removing or moving a virtual method shifts the later ones, and these samples
    // from the start, middle and end would notice.
    EXPECT_EQ(Slot(&IProcessorZInfo::GetInfo), 0);
    EXPECT_EQ(Slot(&IProcessorZInfo::GetDeviceCount), 2);
    EXPECT_EQ(Slot(&IProcessorZInfo::GetProcessorName), 6);
    EXPECT_EQ(Slot(&IProcessorZInfo::GetVersionText), 10);
    EXPECT_EQ(Slot(&IProcessorZInfo::GetPortUsePercent), 16);
    EXPECT_EQ(Slot(&IProcessorZInfo::GetFeatureFlagA7), 20);
}
