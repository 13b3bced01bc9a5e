// The processor record: board list, board objects and their class indexes,
// the processor map, and the type name.
#include "processor/v/BoardInfo.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"

#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Records(const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> out;
    for (const auto& r : records)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

std::vector<int32_t> Slots(CHwProcessorInfo& record, int32_t boardClass)
{
    int32_t slots[64];
    int32_t count = -1;
    EXPECT_EQ(record.GetBoardSlotNumIndex(slots, &count, boardClass), 0);
    return std::vector<int32_t>(slots, slots + count);
}

} // namespace

// Boards are made per listed slot; the same list updates in place, a changed one rebuilds.
TEST(HwProcessorInfo, BoardListAndRebuild)
{
    CHwProcessorInfo record;
    EXPECT_TRUE(record.BoardListChanged());
    EXPECT_EQ(record.IsReachable(), 0);
    EXPECT_EQ(record.Regular().processorIndex, -1);
    EXPECT_EQ(record.GetOtherInfoValue(0), 0xFFFFFFFFu);

    const auto list = Records({{4, 1, 3, 0, 0x11, 0}, {5, 1, 7, 0, 0x80, 1}});
    record.SetBoardList(list.data(), 2);
    record.RebuildBoards();
    ASSERT_NE(record.FindBoard(3), nullptr);
    ASSERT_NE(record.FindBoard(7), nullptr);
    EXPECT_EQ(record.GetBoardMark(3)->classIndex, 0u);
    EXPECT_EQ(record.GetBoardMark(7)->classIndex, 0u);
    EXPECT_EQ(record.GetBoardMark(7)->boardVariant, 1u);
    EXPECT_EQ(Slots(record, 4), std::vector<int32_t>{3});
    EXPECT_EQ(Slots(record, 7), (std::vector<int32_t>{3, 7}));
    EXPECT_TRUE(Slots(record, 6).empty());
    EXPECT_EQ(record.GetBoardSlotNumIndex(nullptr, nullptr, 4), hvn::E_NULL_ARG);

    // The same list: no reset, the boards and what they hold stay.
    CBoardInfo* first = record.FindBoard(3);
    const uint8_t sensor[16] = {1, 2};
    ASSERT_EQ(first->SetSensorEntries(sensor, 1), 0);
    record.SetBoardList(list.data(), 2);
    EXPECT_FALSE(record.BoardListChanged());
    record.RebuildBoards();
    EXPECT_EQ(record.FindBoard(3), first);
    EXPECT_EQ(first->GetSensorEntryCount(), 1);

    // Slot 7 now absent: both boards rebuilt, the absent one included.
    const auto changed = Records({{4, 1, 3, 0, 0x11, 0}, {5, 0, 7, 0, 0x80, 1}});
    record.SetBoardList(changed.data(), 2);
    EXPECT_TRUE(record.BoardListChanged());
    record.RebuildBoards();
    ASSERT_NE(record.FindBoard(7), nullptr);
    EXPECT_EQ(record.FindBoard(3)->GetSensorEntryCount(), 0);
    EXPECT_EQ(Slots(record, 7), std::vector<int32_t>{3});
    EXPECT_EQ(record.IsBoardPresent(7), 0);

    // A class-0 or class-6 entry stays listed without an object; class indexes count per class.
    const auto mixed = Records({{4, 1, 1, 0, 0x10, 0}, {5, 1, 2, 0, 0xA0, 0}, {4, 1, 3, 0, 0x10, 0},
                                {0, 1, 4, 0, 0xF0, 0}, {6, 1, 5, 0, 0xF1, 0}});
    record.SetBoardList(mixed.data(), 5);
    record.RebuildBoards();
    EXPECT_EQ(record.GetBoardMark(1)->classIndex, 0u);
    EXPECT_EQ(record.GetBoardMark(2)->classIndex, 0u);
    EXPECT_EQ(record.GetBoardMark(3)->classIndex, 1u);
    EXPECT_EQ(record.FindBoard(4), nullptr);
    EXPECT_EQ(record.FindBoard(5), nullptr);
    int32_t all[128];
    int32_t count = 0;
    ASSERT_EQ(record.GetAllBoardSlots(all, &count), 0);
    EXPECT_EQ(std::vector<int32_t>(all, all + count), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    SVBoardAddress address{};
    EXPECT_EQ(record.GetBoardAddress(5, &address), 0);
    EXPECT_EQ(address.boardType, 0xF1);
    EXPECT_EQ(record.GetBoardAddress(9, &address), hvn::E_NO_BOARD);

    // An empty list drops every board.
    record.SetBoardList(mixed.data(), 0);
    record.RebuildBoards();
    EXPECT_EQ(record.FindBoard(1), nullptr);
}

// The type name: model by code, 0x20004 shown as model B, and the version text.
TEST(HwProcessorInfo, HwTypeName)
{
    CHwProcessorInfo record;
    SVBasicInfo* basic = record.GetProcessorBasicInfo();
    basic->modelCode = 0x20005;
    basic->version1 = 1;
    basic->version2 = 5;
    EXPECT_EQ(record.GetHwTypeName(), "Unknow Type 1. 5");
    basic->modelCode = 0x20003;
    const std::string modelB = record.GetHwTypeName();
    basic->modelCode = 0x20004;
    basic->version2 = 10;
    EXPECT_EQ(record.GetHwTypeName(), modelB.substr(0, modelB.size() - 5) + " 1.10");
    EXPECT_NE(modelB.rfind("Unknow", 0), 0u);
}

// The processor map: AddDevice adds once, look-ups never insert, the first is the lowest index.
TEST(ProcessorVInfo, ProcessorMap)
{
    CProcessorVInfo info;
    EXPECT_EQ(info.GetFirstHwProcessor(), nullptr);
    EXPECT_EQ(info.AddDevice(7), 1);
    EXPECT_EQ(info.AddDevice(2), 1);
    CHwProcessorInfo* two = info.FindHwProcessor(2);
    EXPECT_EQ(info.AddDevice(2), 0);
    EXPECT_EQ(info.FindHwProcessor(2), two);
    EXPECT_EQ(info.GetFirstHwProcessor(), two);
    EXPECT_EQ(info.FindHwProcessor(9), nullptr);
    EXPECT_EQ(info.GetCount(), 2);
    info.ClearDevices();
    EXPECT_EQ(info.GetCount(), 0);
    EXPECT_EQ(info.FindHwProcessor(2), nullptr);
}
