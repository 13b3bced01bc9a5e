// The receiver container: its combined file (magics, parts, the customer-13
// record, the checksum), loads that change nothing when they fail, the
// file save that never leaves a partial file, and the layout turns that
// follow the module line direction.
#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include "rcvlayout/smallcard/SmallCardData.h"
#include "rcvlayout/smallcard/SmallCardTypeInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const uint8_t kGeneralMagic[16] = {0xCB, 0x3A, 0x3F, 0x21, 0x52, 0x07, 0x3D, 0x45,
                                   0xA8, 0xD6, 0x08, 0x43, 0x5F, 0x7A, 0x6C, 0xD5};
const uint8_t kLayoutMagic[16] = {0x97, 0xFB, 0x0A, 0xBA, 0xC7, 0xEE, 0x7C, 0x4C,
                                  0xBF, 0x48, 0xD2, 0x59, 0x0E, 0x3E, 0x80, 0x3E};
const uint8_t kBothMagic[16] = {0x8B, 0x2D, 0xA6, 0x43, 0xE9, 0xCB, 0xE2, 0x43,
                                0x9B, 0xB4, 0xE7, 0xA3, 0xB3, 0xE6, 0xC3, 0x0D};

// Sets the process-wide customer id for one test.
class CustomerScope {
public:
    explicit CustomerScope(int id) : m_old(g_GetCustomID()) { g_SetCustomID(id); }
    ~CustomerScope() { g_SetCustomID(m_old); }

private:
    int m_old;
};

std::vector<uint8_t> Save(CHWParamReceiver& r, unsigned long flags)
{
    std::vector<uint8_t> buf(size_t(r.GetFileLength(flags)));
    unsigned long written = 0;
    EXPECT_EQ(r.SaveToBuffer(buf.data(), (unsigned long)buf.size(), flags, written), 0);
    buf.resize(written);
    return buf;
}

int Load(CHWParamReceiver& r, std::vector<uint8_t> bytes, unsigned long type)
{
    return r.LoadFromBuffer(bytes.data(), (unsigned long)bytes.size(), type);
}

// A receiver whose two parts differ from the defaults in ways a load shows.
std::unique_ptr<CHWParamReceiver> Edited()
{
    auto r = std::make_unique<CHWParamReceiver>();
    r->rcvGeneral.moduleWidth = 64;
    r->rcvGeneral.moduleHeight = 32;
    r->rcvGeneral.text1 = "cabinet A";
    r->rcvGeneral.chipCustom6th[20] = 0x6C;
    EXPECT_EQ(r->rcvLayout.ChangeColRowCount(3, 2), 0);
    if (SRcvRegionData* cell = r->rcvLayout.GetRcvRegion(2, 1))
        cell->index = 5;
    return r;
}

std::vector<uint8_t> LayoutImage(CRcvLayout& layout)
{
    std::vector<uint8_t> body(size_t(layout.GetSaveNeedBufLen()));
    layout.SaveToBuffer(body.data(), int(body.size()));
    return body;
}

} // namespace

// An empty file: the both-parts magic, version 4 and the checksum; 36 more
// bytes (the chipCustom6th block) for customer 13.
TEST(HWParamReceiver, EmptyFileAndCustomer13)
{
    CHWParamReceiver r;
    EXPECT_EQ(r.GetFileLength(0), 24);
    const auto bytes = Save(r, 0);
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), kBothMagic, 16));
    EXPECT_EQ(tq::LoadU32LE(bytes.data() + 16), 4u);
    const uint8_t crc[4] = {0x0A, 0x05, 0xE6, 0x95};
    EXPECT_EQ(0, std::memcmp(bytes.data() + 20, crc, 4));

    CustomerScope customer(13);
    EXPECT_EQ(r.GetFileLength(0), 60);
    r.rcvGeneral.chipCustom6th[9] = 0x99;
    const auto with = Save(r, 0);
    ASSERT_EQ(with.size(), 60u);
    const uint8_t head[4] = {36, 0, 10, 7};
    EXPECT_EQ(0, std::memcmp(with.data() + 20, head, 4));
    EXPECT_EQ(with[29], 0x99);
    EXPECT_EQ(tq::LoadU32LE(with.data() + 56), Crc32NoInvert(with.data(), 56));
}

// A buffer one byte short writes nothing.
TEST(HWParamReceiver, ShortBufferWritesNothing)
{
    auto r = Edited();
    for (unsigned long flags : {0ul, 1ul, 2ul, 3ul}) {
        std::vector<uint8_t> buf(size_t(r->GetFileLength(flags)) - 1, 0xEE);
        EXPECT_EQ(r->SaveToBuffer(buf.data(), (unsigned long)buf.size(), flags), hvn::E_BUFFER_SHORT) << flags;
        EXPECT_EQ(buf, std::vector<uint8_t>(buf.size(), 0xEE)) << flags;
    }
}

// Each flag set writes its magic and reads back through the load types that
// take it: flags 1 through types 1 and 4, flags 2 through type 2, flags 3
// through both and through type 1.
TEST(HWParamReceiver, PartsRoundTripByFlagsAndType)
{
    auto source = Edited();
    // What the layout's own body reader makes of the layout.
    std::vector<uint8_t> body = LayoutImage(source->rcvLayout);
    CRcvLayout reread;
    ASSERT_EQ(reread.LoadFromBufferV2(body.data(), int(body.size()), 10), int(body.size()));
    const auto layoutImage = LayoutImage(reread);
    const CHWParamReceiver fresh;
    const unsigned short defaultWidth = fresh.rcvGeneral.moduleWidth;
    ASSERT_NE(defaultWidth, 64);
    struct Case {
        unsigned long flags;
        const uint8_t* magic;
        unsigned long type;
        bool general, layout;
    };
    const Case cases[] = {
        {1, kGeneralMagic, 1, true, false}, {1, kGeneralMagic, 4, true, false},
        {2, kLayoutMagic, 2, false, true},  {3, kBothMagic, 3, true, true},
        {3, kBothMagic, 1, true, false},    {3, kBothMagic, 0, true, true},
    };
    for (const Case& c : cases) {
        const auto bytes = Save(*source, c.flags);
        EXPECT_EQ(0, std::memcmp(bytes.data(), c.magic, 16)) << c.flags;
        EXPECT_EQ(tq::LoadU32LE(bytes.data() + bytes.size() - 4), Crc32NoInvert(bytes.data(), bytes.size() - 4));
        EXPECT_LE(bytes.size(), size_t(source->GetFileLength(c.flags)));

        CHWParamReceiver target;
        ASSERT_EQ(Load(target, bytes, c.type), 0) << "flags " << c.flags << " type " << c.type;
        EXPECT_EQ(target.rcvGeneral.moduleWidth, c.general ? 64 : defaultWidth) << c.flags << " " << c.type;
        EXPECT_EQ(target.rcvGeneral.text1, c.general ? "cabinet A" : "") << c.flags << " " << c.type;
        EXPECT_EQ(target.rcvLayout.GetColCount(), c.layout ? 3 : 1) << c.flags << " " << c.type;
        if (c.layout) {
            EXPECT_EQ(LayoutImage(target.rcvLayout), layoutImage);
        }
    }
}

// The customer-13 record travels with the file and is read back as the
// set's block 0x07.
TEST(HWParamReceiver, Customer13RecordRoundTrip)
{
    CustomerScope customer(13);
    auto source = Edited();
    const auto bytes = Save(*source, 3);
    EXPECT_EQ(0, std::memcmp(bytes.data() + bytes.size() - 40, "\x24\x00\x0A\x07", 4));
    CHWParamReceiver target;
    ASSERT_EQ(Load(target, bytes, 3), 0);
    EXPECT_EQ(target.rcvGeneral.chipCustom6th[20], 0x6C);
    EXPECT_EQ(target.rcvGeneral.chipCustom6th[0], 36);
}

// A type that does not take the magic is refused, and so is 23 bytes.
TEST(HWParamReceiver, TypesRefuseOtherMagics)
{
    auto source = Edited();
    const auto general = Save(*source, 1);
    const auto layout = Save(*source, 2);
    CHWParamReceiver target;
    EXPECT_EQ(Load(target, layout, 1), hvn::E_BAD_MAGIC);
    EXPECT_EQ(Load(target, layout, 4), hvn::E_BAD_MAGIC);
    EXPECT_EQ(Load(target, layout, 3), hvn::E_BAD_MAGIC);
    EXPECT_EQ(Load(target, general, 2), hvn::E_BAD_MAGIC);
    EXPECT_EQ(Load(target, general, 3), hvn::E_BAD_MAGIC);
    EXPECT_EQ(Load(target, std::vector<uint8_t>(general.begin(), general.begin() + 23), 1), hvn::E_BAD_MAGIC);
    EXPECT_EQ(target.rcvLayout.GetColCount(), 1);
    EXPECT_NE(target.rcvGeneral.moduleWidth, 64);
}

// A changed byte anywhere fails the load with the checksum (or the magic)
// code and leaves both parts as they were.
TEST(HWParamReceiver, FlippedByteChangesNothing)
{
    auto source = Edited();
    const auto bytes = Save(*source, 3);
    CHWParamReceiver target;
    target.rcvGeneral.text1 = "before";
    const auto layoutBefore = LayoutImage(target.rcvLayout);
    const size_t step = bytes.size() / 97 + 1;
    for (size_t at = 0; at < bytes.size(); at += step) {
        auto bad = bytes;
        bad[at] ^= 0x10;
        const int rc = Load(target, bad, 3);
        EXPECT_TRUE(rc == hvn::E_CHECKSUM || rc == hvn::E_BAD_MAGIC) << at << " " << rc;
        ASSERT_EQ(target.rcvGeneral.text1, "before") << at;
        ASSERT_EQ(LayoutImage(target.rcvLayout), layoutBefore) << at;
    }
}

// A both-parts file whose layout record is damaged (checksum made right)
// changes neither part.
TEST(HWParamReceiver, BadLayoutPartChangesNothing)
{
    auto source = Edited();
    auto bytes = Save(*source, 3);
    // The layout record is the last block before the checksum; cut its length.
    size_t pos = 20;
    size_t layoutAt = 0;
    while (bytes.size() - 4 - pos > 4) {
        const size_t length = tq::LoadU16LE(bytes.data() + pos);
        ASSERT_GE(length, 4u);
        if (bytes[pos + 3] == 0x80)
            layoutAt = pos;
        pos += length;
    }
    ASSERT_NE(layoutAt, 0u);
    tq::StoreU16LE(bytes.data() + layoutAt, 5);
    bytes.insert(bytes.begin() + std::ptrdiff_t(layoutAt + 5), 0); // keeps the walk going
    bytes.resize(bytes.size() - 4);
    const uint32_t crc = Crc32NoInvert(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(crc >> (8 * i)));

    CHWParamReceiver target;
    target.rcvGeneral.text1 = "before";
    EXPECT_NE(Load(target, bytes, 3), 0);
    EXPECT_EQ(target.rcvGeneral.text1, "before");
    EXPECT_EQ(target.rcvLayout.GetColCount(), 1);
}

// A general part whose timing no card can have (a base refresh of 4.29e9
// Hz) is refused in both file kinds, and neither part changes.
TEST(HWParamReceiver, ImpossibleTimingChangesNothing)
{
    auto source = Edited();
    source->rcvGeneral.hrBaseRefresh = 4.29e9f;
    for (unsigned long type : {1ul, 3ul}) {
        SCOPED_TRACE(type);
        const auto bytes = Save(*source, type == 1 ? 1 : 3);
        CHWParamReceiver target;
        target.rcvGeneral.text1 = "before";
        const auto layoutBefore = LayoutImage(target.rcvLayout);
        EXPECT_EQ(Load(target, bytes, type), hvn::E_MALFORMED);
        EXPECT_EQ(target.rcvGeneral.text1, "before");
        EXPECT_EQ(target.rcvGeneral.hrBaseRefresh, CHWParamReceiver().rcvGeneral.hrBaseRefresh);
        EXPECT_EQ(LayoutImage(target.rcvLayout), layoutBefore);
    }
}

// SaveToFile writes exactly the file SaveToBuffer builds, through a
// temporary file; a path that cannot be written leaves the old file whole.
TEST(HWParamReceiver, FileSaveAndLoad)
{
    char dir[] = "/tmp/tq_receiver_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/card.rcv";
    auto source = Edited();
    ASSERT_EQ(source->SaveToFile(path.c_str(), 3), 0);
    const auto expected = Save(*source, 3);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, expected);

    CHWParamReceiver target;
    EXPECT_EQ(target.LoadFromFile(path.c_str(), 3), 0);
    EXPECT_EQ(target.rcvGeneral.text1, "cabinet A");
    EXPECT_EQ(target.LoadFromFile((std::string(dir) + "/missing").c_str(), 1), hvn::E_FILE_CANNOT_OPEN);

    const std::string tiny = std::string(dir) + "/tiny";
    {
        std::ofstream out(tiny, std::ios::binary);
        out << std::string(24, 'x');
    }
    EXPECT_EQ(target.LoadFromFile(tiny.c_str(), 1), hvn::E_BAD_MAGIC);

    EXPECT_EQ(source->SaveToFile((std::string(dir) + "/no/such/folder/x").c_str(), 3), hvn::E_FILE_CANNOT_OPEN);
    std::remove(tiny.c_str());
    std::remove(path.c_str());
    rmdir(dir);
}

// Small-card types of the parameter set as 45-byte records.
TEST(HWParamReceiver, SmallCardTypes)
{
    CHWParamReceiver r;
    ASSERT_NE(r.rcvGeneral.smallCardData, nullptr);
    for (int i = 0; i < 3; ++i) {
        CSmallCardTypeInfo type;
        type.SetSmallCardType(10 + i);
        type.SetWidth(100 + i);
        type.SetHeight(200 + i);
        const std::string name = "type" + std::to_string(i);
        type.SetName(name.c_str(), int(name.size()) + 1);
        r.rcvGeneral.smallCardData->AddType(&type);
    }
    SJ9SmallCardTypeInfo info[4];
    std::memset(info[3].name, 'z', sizeof(info[3].name));
    int count = 4;
    r.GetJ9SmallCardTypeInfo(info, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(int(info[2].type), 12);
    EXPECT_EQ(int(info[2].width), 102);
    EXPECT_EQ(int(info[2].height), 202);
    EXPECT_STREQ(info[1].name, "type1");
    EXPECT_EQ(info[3].name[0], 'z');
    r.GetJ9SmallCardTypeInfo(nullptr, count);
}

namespace {

// A 3 x 2 simple layout whose cards carry their starting column and row in
// their index, and widths by column and heights by row.
void MarkedLayout(CHWParamReceiver& r)
{
    ASSERT_EQ(r.rcvLayout.ChangeColRowCount(3, 2), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            SRcvRegionData* cell = r.rcvLayout.GetRcvRegion(uint16_t(x), uint16_t(y));
            ASSERT_NE(cell, nullptr);
            cell->index = int16_t(10 * x + y);
            cell->width = uint16_t(100 + x);
            cell->height = uint16_t(50 + y);
        }
}

// The card index at (x, y) of the layout.
int IndexAt(CHWParamReceiver& r, int x, int y)
{
    const SRcvRegionData* cell = r.rcvLayout.GetRcvRegion(uint16_t(x), uint16_t(y));
    return cell ? cell->index : -1;
}

} // namespace

// Line direction 0 -> 2 turns the layout by 270 degrees: the card at (x, y)
// goes to (y, C - 1 - x) of a 2 x 3 grid, width and height swapped.
TEST(HWParamReceiver, LineDirZeroToTwoTurns270)
{
    CHWParamReceiver r;
    MarkedLayout(r);
    r.SetLineDirEx(2);
    EXPECT_EQ(r.rcvGeneral.GetLineDir(), 2);
    ASSERT_EQ(r.rcvLayout.GetColCount(), 2);
    ASSERT_EQ(r.rcvLayout.GetRowCount(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(IndexAt(r, y, 2 - x), 10 * x + y) << x << "," << y;
    const SRcvRegionData* moved = r.rcvLayout.GetRcvRegion(1, 2); // from (0, 1)
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(int(moved->width), 51);
    EXPECT_EQ(int(moved->height), 100);
    EXPECT_EQ(int(moved->x), 50); // the corner follows the new neighbour
}

// 3 -> 2 turns by 180 degrees (270 - 90).
TEST(HWParamReceiver, LineDirThreeToTwoTurns180)
{
    CHWParamReceiver r;
    r.rcvGeneral.SetLineDir(3);
    MarkedLayout(r);
    r.SetLineDirEx(2);
    EXPECT_EQ(r.rcvGeneral.GetLineDir(), 2);
    ASSERT_EQ(r.rcvLayout.GetColCount(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(IndexAt(r, 2 - x, 1 - y), 10 * x + y) << x << "," << y;
}

// 1 -> 2 first turns back by 180 to direction 0 (a mirror, as direction 1
// is involved) and then by 270.
TEST(HWParamReceiver, LineDirOneToTwoGoesThroughZero)
{
    CHWParamReceiver r;
    r.rcvGeneral.SetLineDir(1);
    MarkedLayout(r);
    r.SetLineDirEx(2);
    EXPECT_EQ(r.rcvGeneral.GetLineDir(), 2);
    ASSERT_EQ(r.rcvLayout.GetColCount(), 2);
    // Mirror: (x, y) -> (2 - x, y); then 270: (x', y') -> (y', 2 - x').
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const int mx = 2 - x, my = y;
            EXPECT_EQ(IndexAt(r, my, 2 - mx), 10 * x + y) << x << "," << y;
        }
    // The same direction again changes nothing.
    r.SetLineDirEx(2);
    EXPECT_EQ(r.rcvLayout.GetColCount(), 2);
}

// Angles other than quarter turns change nothing; a free layout keeps its
// cards in place and swaps their sizes on a quarter turn.
TEST(HWParamReceiver, RotationOfOtherAnglesAndFreeLayouts)
{
    CHWParamReceiver r;
    MarkedLayout(r);
    r.SetLayoutRotation(45, 0, 0, false);
    EXPECT_EQ(IndexAt(r, 2, 1), 21);
    r.SetLayoutRotation(-90, 0, 3, false); // counts as 270
    EXPECT_EQ(r.rcvLayout.GetColCount(), 2);

    CHWParamReceiver free;
    free.rcvLayout.SetSimpleStyle(false);
    ASSERT_TRUE(free.rcvLayout.ChangeTotalCount(2));
    SRcvRegionData* first = free.rcvLayout.GetRcvRegion(uint16_t(0));
    ASSERT_NE(first, nullptr);
    first->width = 300;
    first->height = 40;
    free.SetLayoutRotation(90, 0, 3, false);
    EXPECT_EQ(int(free.rcvLayout.GetRcvRegion(uint16_t(0))->width), 40);
    EXPECT_EQ(int(free.rcvLayout.GetRcvRegion(uint16_t(0))->height), 300);
    free.SetLayoutRotation(180, 0, 1, false);
    EXPECT_EQ(int(free.rcvLayout.GetRcvRegion(uint16_t(0))->width), 40);
}

// Rounding to whole modules lengthens the module by the split segments
// along the line direction.
TEST(HWParamReceiver, RoundAreaByModuleSize)
{
    CHWParamReceiver r;
    r.rcvGeneral.moduleWidth = 32;
    r.rcvGeneral.moduleHeight = 16;
    r.rcvGeneral.splitStyle = 0x01 | (3 << 3); // three segments
    ASSERT_EQ(r.GetSplitSegment(), 3);
    ASSERT_EQ(r.rcvLayout.ChangeColRowCount(1, 1), 0);
    SRcvRegionData* cell = r.rcvLayout.GetRcvRegion(uint16_t(0));
    ASSERT_NE(cell, nullptr);
    cell->width = 100;
    cell->height = 20;
    r.RoundAreaByModuleSize();
    CRcvLayout expected;
    ASSERT_EQ(expected.ChangeColRowCount(1, 1), 0);
    expected.GetRcvRegion(uint16_t(0))->width = 100;
    expected.GetRcvRegion(uint16_t(0))->height = 20;
    expected.RoundAreaByModuleSize(96, 16);
    EXPECT_EQ(int(r.rcvLayout.GetRcvRegion(uint16_t(0))->width), int(expected.GetRcvRegion(uint16_t(0))->width));
    EXPECT_EQ(int(r.rcvLayout.GetRcvRegion(uint16_t(0))->height), int(expected.GetRcvRegion(uint16_t(0))->height));
}

// The container's accessors reach the parts, and its flag is its own.
TEST(HWParamReceiver, AccessorsAndFlag)
{
    CHWParamReceiver r;
    r.rcvGeneral.moduleWidth = 48;
    r.rcvGeneral.SetLineDir(3);
    EXPECT_EQ(r.GetMoudleWidth(), 48);
    EXPECT_EQ(r.GetMoudleLineDir(), 3);
    EXPECT_EQ(r.GetRcvLayOut(7, 9), &r.rcvLayout);
    EXPECT_EQ(r.GetRcvMaxWidth(), r.rcvLayout.GetRcvMaxWidth());
    EXPECT_FALSE(r.IsModified());
    r.SetModified(true);
    EXPECT_TRUE(r.IsModified());
    IMoudleInfo* info = &r;
    EXPECT_EQ(info->GetMoudleWidth(), 48);
    CHWParamReceiver copy(r);
    EXPECT_FALSE(copy.IsModified());
    EXPECT_EQ(copy.GetMoudleWidth(), 48);
}
