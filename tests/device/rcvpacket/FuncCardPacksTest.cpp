#include "rcvpacket/FuncCardPacks.h"

#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Takes ownership of a built pack for the test and returns its bytes.
std::vector<uint8_t> Take(int length, uint8_t* pack)
{
    std::unique_ptr<uint8_t[]> owned(pack);
    return std::vector<uint8_t>(pack, pack + length);
}

// Every byte of `bytes` is 0 except the listed positions.
void ExpectOnly(const std::vector<uint8_t>& bytes, const std::vector<std::pair<size_t, uint8_t>>& set)
{
    std::vector<uint8_t> expected(bytes.size(), 0);
    for (const auto& kv : set)
        expected[kv.first] = kv.second;
    EXPECT_EQ(expected, bytes);
}

} // namespace

// Detection, setting and short packs have their fixed sizes and the card index in byte 4.
TEST(FuncCardPacks, FixedPacks)
{
    int length = 0;
    uint8_t* pack = nullptr;
    ASSERT_EQ(0, BuildFuncCardDetectPack(&length, &pack, 0x105));
    auto detect = Take(length, pack);
    ASSERT_EQ(512u, detect.size());
    ExpectOnly(detect, {{0, 0xF1}, {4, 0x05}});

    const uint8_t widths[4] = {15, 16, 32, 64};
    for (uint8_t code = 0; code < 4; ++code) {
        ASSERT_EQ(0, BuildFuncCardSettingPack(&length, &pack, 7, 0x22, code));
        auto setting = Take(length, pack);
        ASSERT_EQ(128u, setting.size());
        ExpectOnly(setting, {{0, 0xF3}, {4, 7}, {5, 0x22}, {6, widths[code]}});
    }
    pack = nullptr;
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFuncCardSettingPack(&length, &pack, 7, 0, 4));
    EXPECT_EQ(nullptr, pack);

    ASSERT_EQ(0, BuildFuncCardShortPack(&length, &pack, 3));
    ExpectOnly(Take(length, pack), {{0, 0xF3}, {4, 3}, {5, 1}});
    EXPECT_EQ(21, length);
}

// The data pack is 256 bytes for short bodies, body + 10 from 246 on, and copies the body only for 50, 66, 133.
TEST(FuncCardPacks, DataPack)
{
    std::vector<uint8_t> body(300);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = uint8_t(i + 1);
    int length = 0;
    uint8_t* pack = nullptr;

    ASSERT_EQ(0, BuildFuncCardDataPack(&length, &pack, 0x0102, 133, 0x0A0B, 0x44, body.data(), 256, 0x66));
    auto page = Take(length, pack);
    ASSERT_EQ(266u, page.size());
    EXPECT_EQ(0xF7, page[0]);
    EXPECT_EQ(0x01, page[3]);
    EXPECT_EQ(0x02, page[4]);
    EXPECT_EQ(133, page[5]);
    EXPECT_EQ(0x66, page[6]);
    EXPECT_EQ(0x0A, page[7]);
    EXPECT_EQ(0x0B, page[8]);
    EXPECT_EQ(0x44, page[9]);
    EXPECT_TRUE(std::equal(body.begin(), body.begin() + 256, page.begin() + 10));

    struct Case { uint8_t command; unsigned bodyLength; size_t size; bool copied; };
    const Case cases[] = {{35, 0, 256, false},   {35, 100, 256, false}, {50, 100, 256, true},
                          {66, 245, 256, true},  {66, 246, 256, true},  {133, 247, 257, true},
                          {1, 300, 310, false}};
    for (const Case& c : cases) {
        ASSERT_EQ(0, BuildFuncCardDataPack(&length, &pack, 1, c.command, 2, 0, body.data(), c.bodyLength, 0));
        auto bytes = Take(length, pack);
        EXPECT_EQ(c.size, bytes.size()) << int(c.command) << "/" << c.bodyLength;
        EXPECT_EQ(c.copied && c.bodyLength > 0 ? 1 : 0, bytes[10]) << int(c.command) << "/" << c.bodyLength;
    }
    // A body longer than the pack can describe is refused instead of overflowing a 256-byte pack.
    pack = nullptr;
    EXPECT_EQ(hvn::E_BAD_ARG,
              BuildFuncCardDataPack(&length, &pack, 1, 133, 0, 0, body.data(), 0x7FFFFFF6u, 0));
    EXPECT_EQ(nullptr, pack);
}

// The parameter pack is payload + 9 bytes, at least 128, with the card index big-endian.
TEST(FuncCardPacks, ParamPack)
{
    std::vector<uint8_t> payload(1040, 0x5A);
    int length = 0;
    uint8_t* pack = nullptr;
    ASSERT_EQ(0, BuildFuncCardParamPack(&length, &pack, 2, payload.data(), 1040, 0x0203));
    auto big = Take(length, pack);
    ASSERT_EQ(1049u, big.size());
    EXPECT_EQ(0xFA, big[0]);
    EXPECT_EQ(0x02, big[3]);
    EXPECT_EQ(0x03, big[4]);
    EXPECT_EQ(2, big[5]);
    EXPECT_EQ(0, big[8]);
    EXPECT_EQ(0x5A, big[9]);
    EXPECT_EQ(0x5A, big[1048]);

    const uint8_t one = 8;
    ASSERT_EQ(0, BuildFuncCardParamPack(&length, &pack, 4, &one, 1, 0));
    ExpectOnly(Take(length, pack), {{0, 0xFA}, {5, 4}, {9, 8}});
    EXPECT_EQ(128, length);
}

// Null outputs and unusable payloads are refused with 0xE0830000 and allocate nothing.
TEST(FuncCardPacks, RefusedArguments)
{
    int length = -1;
    uint8_t* pack = nullptr;
    const uint8_t data[4] = {};
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFuncCardDetectPack(nullptr, &pack, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFuncCardDetectPack(&length, nullptr, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFuncCardSettingPack(nullptr, &pack, 0, 0, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFuncCardShortPack(&length, nullptr, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFuncCardDataPack(nullptr, &pack, 0, 0, 0, 0, nullptr, 0, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFuncCardParamPack(&length, &pack, 1, nullptr, 4, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFuncCardParamPack(&length, &pack, 1, data, 0, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFuncCardParamPack(&length, &pack, 1, data, -4, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, BuildFuncCardParamPack(&length, nullptr, 1, data, 4, 0));
    EXPECT_EQ(nullptr, pack);
    EXPECT_EQ(-1, length);
}
