/*
 * Checks the values CPrcBasicData holds for one processor: capability with canvas limits, frame
 * rate, firmware records and a few plain fields. Setting a capability also derives the canvas size
 * codes, which both GetCapability and GetCanvasLimits then return. Firmware records form an
 * ordered list that is merged by whole record but removed by board.
 */
#include <vector>

#include <gtest/gtest.h>

#include "processor/PrcBasicData.h"

namespace {
// Board type and same-board index are fixed, so the slot alone tells boards apart here, and
// SBoardMask{1, 3, 0} covers every chip made for slot 1.
SPrcFirmwareInfo Chip(int32_t slot, int32_t chip, const char* sw = "1.0")
{
    SPrcFirmwareInfo f;
    f.slot_number = slot;
    f.board_type = 3;
    f.same_board_index = 0;
    f.chip_index = chip;
    f.sw_version = sw;
    return f;
}
} // namespace

// A new object: unknown type, 60 Hz, no firmware, the default capability
// and limits with no size codes until the first capability arrives.
TEST(PrcBasicData, Defaults)
{
    CPrcBasicData data;
    EXPECT_EQ(data.GetProcessorType(), 0xFF00);
    EXPECT_EQ(data.GetFrameRate(), 60.0);
    EXPECT_EQ(data.GetFirmwareCount(), 0);
    const SPrcCapability cap = data.GetCapability();
    EXPECT_EQ(cap.signal_layer_max_count, 4);
    EXPECT_EQ(cap.preset_max_count, 128);
    EXPECT_TRUE(cap.support_LowLatency);
    EXPECT_FALSE(cap.support_Preview);
    EXPECT_TRUE(cap.support_Scaler);
    EXPECT_FALSE(cap.support_3D);
    const SCanvasLimits limits = data.GetCanvasLimits();
    EXPECT_EQ(limits.maxWidth, 16384);
    EXPECT_EQ(limits.maxHeight, 16384);
    // Equals 16384 x 2048, so a canvas cannot use both maximum sides at once.
    EXPECT_EQ(limits.maxPixels, 33554432);
    EXPECT_TRUE(limits.sizeCodes.empty());
}

// The canvas sizes follow the limits, whatever list the processor sent.
TEST(PrcBasicData, CanvasCodesFromLimits)
{
    struct Case {
        int32_t width, height, pixels;
        std::vector<int32_t> codes;
    };
    // The codes come in a fixed order that is not numeric: 3 follows 6. Row 4 is wider than row 2
    // and just as high, yet loses code 1, because its 8294400 pixels are fewer than 8847360: the
    // pixel limit cuts on its own.
    const Case cases[] = {
        {16384, 16384, 33554432, {0, 1, 2, 4, 5, 6, 3, 7}},
        {4096, 2160, 8847360, {1, 2, 4, 5, 6, 3, 7}},
        {1919, 1080, 33554432, {7}},
        {8192, 2160, 3840 * 2160, {2, 4, 5, 6, 3, 7}},
    };
    for (const Case& c : cases) {
        CPrcBasicData data;
        SPrcCapability cap;
        cap.canvas_max_width = c.width;
        cap.canvas_max_height = c.height;
        cap.canvas_max_pixel = c.pixels;
        // Code 99 appears in no expected list, so a list passed through unchanged would fail every
        // row.
        cap.canvas_support_list = {0, 99};
        data.SetCapability(cap);
        EXPECT_EQ(data.GetCapability().canvas_support_list, c.codes);
        const SCanvasLimits limits = data.GetCanvasLimits();
        EXPECT_EQ(limits.sizeCodes, c.codes);
        EXPECT_EQ(limits.maxPixels, c.pixels);
    }
}

// The frame rate changes only by 1e-6 or more.
TEST(PrcBasicData, FrameRate)
{
    CPrcBasicData data;
    EXPECT_FALSE(data.SetFrameRate(60.0000001));
    // The step of 1e-7 is not stored either, so later changes are still measured from 60.0.
    EXPECT_EQ(data.GetFrameRate(), 60.0);
    EXPECT_TRUE(data.SetFrameRate(59.94));
    EXPECT_EQ(data.GetFrameRate(), 59.94);
}

// Firmware records: merged without repeats, removed by board, read by
// position with a default outside the list.
TEST(PrcBasicData, FirmwareRecords)
{
    CPrcBasicData data;
    data.SetFirmwareList({Chip(1, 0), Chip(1, 1), Chip(1, 2), Chip(2, 0)});
    // The first record is already listed. The second differs only in version, which is enough to
    // make it new, and the third repeats the second within the same call, so the count goes from 4
    // to 5.
    EXPECT_TRUE(data.AddFirmwareInfos({Chip(2, 0), Chip(2, 0, "1.1"), Chip(2, 0, "1.1")}));
    EXPECT_EQ(data.GetFirmwareCount(), 5);
    EXPECT_EQ(data.GetFirmwareAt(4).sw_version, "1.1");
    // Takes all three chips of slot 1 in one call, leaving 5 - 3 = 2 records; the repeat finds
    // none and returns false.
    EXPECT_TRUE(data.RemoveBoardFirmware(SBoardMask{1, 3, 0}));
    EXPECT_FALSE(data.RemoveBoardFirmware(SBoardMask{1, 3, 0}));
    EXPECT_EQ(data.GetFirmwareCount(), 2);
    EXPECT_EQ(data.GetFirmwareAt(0).slot_number, 2);
    EXPECT_EQ(data.GetFirmwareAt(-1), SPrcFirmwareInfo());
    EXPECT_EQ(data.GetFirmwareAt(2), SPrcFirmwareInfo());
    std::vector<SPrcFirmwareInfo> list;
    data.GetFirmwareList(list);
    EXPECT_EQ(list.size(), 2u);
    data.SetMacAddress("00:11:22:33:44:55");
    data.SetPreviewAddress("rtsp://x");
    data.SetRunInfo(0x1234567890ull);
    data.SetProcessorType(22);
    EXPECT_EQ(data.GetMacAddress(), "00:11:22:33:44:55");
    EXPECT_EQ(data.GetPreviewAddress(), "rtsp://x");
    EXPECT_EQ(data.GetRunInfo(), 0x1234567890ull);
    EXPECT_EQ(data.GetProcessorType(), 22);
}
