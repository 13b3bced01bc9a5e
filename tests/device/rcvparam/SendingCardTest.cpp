// Sending-card block: defaults as a fixed byte image, round trip, refused
// blocks, and the option setters.
#include "rcvparam/HWParamSendingCard.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Saves into a zeroed buffer larger than the block and returns the whole of it. The bytes past the
// 105 stay zero, so two results can be compared with == and differ only where the saved fields
// differ.
std::vector<uint8_t> Save(const CHWParamSendingCard& card)
{
    std::vector<uint8_t> buffer(1028, 0);
    EXPECT_EQ(card.SaveToBuffer(buffer.data(), 1024), 0);
    return buffer;
}

} // namespace

// A new object saves to the documented 105-byte image; bytes beyond it are untouched.
TEST(SendingCard, DefaultImage)
{
    CHWParamSendingCard card;
    EXPECT_EQ(card.GetBufferLength(), 105);
    // The 0xEE fill shows which bytes the save wrote: byte 105 must still hold it afterwards.
    std::vector<uint8_t> buffer(1028, 0xEE);
    ASSERT_EQ(card.SaveToBuffer(buffer.data(), 1024), 0);
    std::vector<uint8_t> want(105, 0);
    const uint8_t id[16] = {0xED, 0xF9, 0xEB, 0x38, 0x0E, 0x21, 0x2D, 0x45, 0xA0, 0x81, 0x6C, 0x09, 0x2D, 0xD1, 0x46, 0x44};
    std::memcpy(want.data(), id, 16);
    // Byte 16 is the version; a load refuses the block when it is 2.
    want[16] = 1;
    // Port 0: top 0, height 512, left 0, width 1280; port 1: top 512.
    want[22] = 0x00; want[23] = 0x02; want[26] = 0x00; want[27] = 0x05;
    // Each port area takes 8 bytes from offset 20, as four 16-bit little-endian numbers: port 1
    // starts at 28, and 0x00, 0x05 at 34 reads as 0x0500 = 1280.
    want[28] = 0x00; want[29] = 0x02; want[30] = 0x00; want[31] = 0x02; want[34] = 0x00; want[35] = 0x05;
    want[68] = 1;
    // The default frame rate, 60.
    want[71] = 60;
    want[92] = 1;
    want[101] = 1;
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 105), want);
    EXPECT_EQ(buffer[105], 0xEE);
    EXPECT_EQ(card.SaveToBuffer(nullptr, 200), int(0xE0830000u));
    // One byte less than the block needs is refused with the same code as a null buffer.
    EXPECT_EQ(card.SaveToBuffer(buffer.data(), 104), int(0xE0830000u));
}

// Save then load reproduces every field but the in-memory ones.
TEST(SendingCard, RoundTrip)
{
    CHWParamSendingCard a;
    // Port 5 is the last valid index, and four different words would reveal a swapped order.
    a.SetPortArea(5, 0x0004000300020001ull);
    a.SetFrameRate(144);
    a.SetDateTime(0x0301020304050600ull);
    a.SetColorDepth(2);
    a.SetBackupPortMask(0x21);
    a.SetOptionBit0(true);
    a.SetOptionBit2(true);
    a.SetModeBits(2);
    a.SetLinkBytes(0x112233445566ull);
    a.SetWords(0xBEEF, 0x1234);
    a.SetOptionB(true);
    a.SetOptionC(true);
    a.SetOptionJ(false);
    a.SetOptionM(true);
    a.SetOptionA(9);
    a.SetOptionD(4);
    a.SetOptionE(5);
    a.SetOptionF(6);
    a.SetOptionG(7);
    a.SetOptionH(8);
    a.SetOptionI(10);
    a.SetOptionK(11);
    a.SetOptionL(12);
    a.SetOptionN(13);
    a.SetOptionO(14);
    SEdidBlock edid;
    edid.bytes[0] = 0x42;
    a.SetEdid(edid);
    const std::vector<uint8_t> image = Save(a);

    CHWParamSendingCard b;
    ASSERT_EQ(b.LoadFromBuffer(image.data(), 105), 0);
    // Comparing whole images also covers the saved fields that have no getter check below.
    EXPECT_EQ(Save(b), image);
    EXPECT_EQ(b.GetPortArea(5), 0x0004000300020001ull);
    EXPECT_EQ(b.GetLinkBytes(), 0x112233445566ull);
    // Bits 0 and 2 were set: 1 + 4 = 5.
    EXPECT_EQ(b.GetOptionByte(), 0x05);
    EXPECT_EQ(b.GetOptionJ(), 3);
    EXPECT_EQ(b.GetOptionM(), 2);
    // Option K and the EDID are not part of the image, so a loaded object keeps its defaults; the
    // copy constructor below does carry them over.
    EXPECT_EQ(b.GetOptionK(), 0);
    EXPECT_EQ(b.GetEdid().bytes[0], 0);
    CHWParamSendingCard c(a);
    EXPECT_EQ(c.GetEdid().bytes[0], 0x42);
    EXPECT_EQ(c.GetOptionK(), 11);
}

// Refused blocks leave the object as it was.
TEST(SendingCard, RefusedBlocks)
{
    CHWParamSendingCard source;
    // Differs from the default of 60, so the last check would notice a refused load that had still
    // stored the frame rate.
    source.SetFrameRate(50);
    std::vector<uint8_t> image = Save(source);
    CHWParamSendingCard card;
    EXPECT_EQ(card.LoadFromBuffer(nullptr, 105), int(0xE0830000u));
    EXPECT_EQ(card.LoadFromBuffer(image.data(), 19), int(0xE0830000u));
    EXPECT_EQ(card.LoadFromBuffer(image.data(), 104), int(0xE0830000u));
    std::vector<uint8_t> wrongVersion = image;
    wrongVersion[16] = 2;
    EXPECT_EQ(card.LoadFromBuffer(wrongVersion.data(), 1024), int(0xE0831022u));
    std::vector<uint8_t> wrongId = image;
    wrongId[0] ^= 1;
    EXPECT_EQ(card.LoadFromBuffer(wrongId.data(), 1024), int(0xE083101Eu));
    EXPECT_EQ(card.GetFrameRate(), 60);
}

// Option setters and the port-index check.
TEST(SendingCard, SettersAndPortIndex)
{
    CHWParamSendingCard card;
    std::vector<uint8_t> image = Save(card);
    // Byte 97 is the mode byte. Its upper six bits start set and its low two clear, so the checks
    // show that the setter changes the low two only: mode 2 stores 3 (0xFF), 1 stores 1 (0xFD), 0
    // stores 0 (0xFC).
    image[97] = 0xFC;
    ASSERT_EQ(card.LoadFromBuffer(image.data(), 105), 0);
    EXPECT_TRUE(card.SetModeBits(2));
    EXPECT_EQ(card.GetModeByte(), 0xFF);
    // A refused mode returns false and leaves the byte alone.
    EXPECT_FALSE(card.SetModeBits(5));
    EXPECT_EQ(card.GetModeByte(), 0xFF);
    EXPECT_TRUE(card.SetModeBits(1));
    EXPECT_EQ(card.GetModeByte(), 0xFD);
    EXPECT_TRUE(card.SetModeBits(0));
    EXPECT_EQ(card.GetModeByte(), 0xFC);
    // Option J is stored inverted: true gives 0, false gives 3.
    card.SetOptionJ(true);
    EXPECT_EQ(card.GetOptionJ(), 0);
    card.SetOptionJ(false);
    EXPECT_EQ(card.GetOptionJ(), 3);
    card.SetOptionBit1(true);
    card.SetOptionBit1(false);
    EXPECT_EQ(card.GetOptionByte(), 0);

    tqtest::AssertCapture capture;
    // Index 6 is one past the end and -1 one before the start; each call adds one report, and the
    // getter then returns 0.
    card.SetPortArea(6, 1);
    EXPECT_EQ(card.GetPortArea(-1), 0u);
    EXPECT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Reports()[0].expression, "index >= 0 && index < 6");
}
