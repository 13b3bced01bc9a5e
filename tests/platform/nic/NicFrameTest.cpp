#include "hvnnic/NicBackend.h"
#include "hvnnic/NicFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Frame(std::vector<uint8_t> dst, std::vector<uint8_t> src, size_t total)
{
    std::vector<uint8_t> f(dst);
    f.insert(f.end(), src.begin(), src.end());
    f.resize(total, 0);
    return f;
}

const std::vector<uint8_t> kDst = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
const std::vector<uint8_t> kSrc = {0x22, 0x22, 0x33, 0x44, 0x55, 0x66};
const std::vector<uint8_t> kOther = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};

} // namespace

// Only frames carrying the two fixed card addresses reach a reader.
TEST(NicFrame, CardAddressFilter)
{
    struct Case {
        std::vector<uint8_t> frame;
        bool expected;
    } cases[] = {
        {Frame(kDst, kSrc, 64), true},
        {Frame(kSrc, kDst, 64), true},        // a card answering with the addresses swapped
        {Frame(kDst, kSrc, 12), true},        // addresses only
        {Frame(kDst, kOther, 64), false},
        {Frame(kOther, kSrc, 64), false},
        {Frame(kDst, kDst, 64), false},
        {Frame(kDst, kSrc, 11), false},       // shorter than the addresses
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, hvnnic::IsCardFrame(c.frame.data(), c.frame.size())) << c.frame.size();
    EXPECT_FALSE(hvnnic::IsCardFrame(nullptr, 64));
}

// The addresses a frame builder writes are the fixed ones, in frame order.
TEST(NicFrame, WritesFixedAddresses)
{
    uint8_t out[12] = {};
    hvnnic::WriteCardAddresses(out);
    const uint8_t expected[12] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x22, 0x22, 0x33, 0x44, 0x55, 0x66};
    EXPECT_EQ(0, memcmp(out, expected, 12));
}

// Adapter texts are cut to the caller's buffer and always terminated.
TEST(NicFrame, AdapterTextCopyAndDevicePrefix)
{
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_TRUE(hvnnic::CopyAdapterText("abcdef", small, 4));
    EXPECT_STREQ("abc", small);
    EXPECT_FALSE(hvnnic::CopyAdapterText("abc", nullptr, 4));
    EXPECT_FALSE(hvnnic::CopyAdapterText("abc", small, 0));

    EXPECT_STREQ("eth0", hvnnic::StripDevicePrefix("\\Device\\NPF_eth0"));
    EXPECT_STREQ("eth0", hvnnic::StripDevicePrefix("eth0"));
    EXPECT_STREQ("", hvnnic::StripDevicePrefix("\\Device\\NPF_"));
}
