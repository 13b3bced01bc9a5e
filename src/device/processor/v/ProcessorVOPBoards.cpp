// The V operations object: board, input and output detections.
#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "processor/v/VBasicFields.h"
#include "tqcommon/ByteReader.h"

namespace {

constexpr uint8_t kBoardClassInput = 4;
constexpr uint8_t kBoardClassOutput = 5;
constexpr uint8_t kBoardKindAny = 7;

// Board form of the query block: one entry, then the 4-byte board address.
void PutBoardAddress(CProcessorVOP::QueryBlock& block, const uint8_t* address)
{
    tq::StoreU32LE(block.data() + 18, 1);
    for (int i = 0; i < 4; ++i)
        block[size_t(22 + i)] = address[i];
}

void AddressBytes(const SVBoardAddress& a, uint8_t out[4])
{
    tq::StoreU16LE(out, a.slot);
    out[2] = a.boardType;
    out[3] = a.boardVariant;
}

void AddressBytes(const SVBoardListEntry& e, uint8_t out[4])
{
    tq::StoreU16LE(out, static_cast<uint16_t>(e.slot));
    out[2] = static_cast<uint8_t>(e.boardType);
    out[3] = static_cast<uint8_t>(e.boardVariant);
}

} // namespace

int32_t CProcessorVOP::BoardQuery(uint32_t processor, int32_t slot, uint8_t infoCode, bool presentTest,
                                  int32_t unknownProcessor)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return unknownProcessor;
    if (presentTest && r->IsBoardPresent(slot) == 0)
        return hvn::E_BOARD_ABSENT;
    SVBoardAddress address{};
    if (const int32_t rc = r->GetBoardAddress(slot, &address))
        return rc;
    uint8_t bytes[4];
    AddressBytes(address, bytes);
    return AddressQuery(processor, infoCode, bytes);
}

int32_t CProcessorVOP::AddressQuery(uint32_t processor, uint8_t infoCode, const uint8_t* boardAddress)
{
    QueryBlock block = MakeQueryBlock(infoCode);
    PutBoardAddress(block, boardAddress);
    return Query(processor, infoCode, block);
}

int32_t CProcessorVOP::DetectInputVideoNameInfo(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x01, true, hvn::E_NO_DEVICE_OBJECT);
}

int32_t CProcessorVOP::DetectInputVideoSignalInfo(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x02, true, hvn::E_NO_DEVICE_OBJECT);
}

int32_t CProcessorVOP::DetectInputVideoClipInfo(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x03, true, hvn::E_NO_DEVICE_OBJECT);
}

int32_t CProcessorVOP::DetectInputVideoEDIDInfo(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x04, true, hvn::E_NO_DEVICE_OBJECT);
}

int32_t CProcessorVOP::DetectInputVideoSubtitleInfo(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x05, true, hvn::E_NO_DEVICE_OBJECT);
}

int32_t CProcessorVOP::DetectInputVideoLogoInfo(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x06, true, hvn::E_NO_DEVICE_OBJECT);
}

int32_t CProcessorVOP::DetectInputVideoColorInfo(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x07, true, hvn::E_NO_DEVICE_OBJECT);
}

int32_t CProcessorVOP::DetectInputVideoBalancedInfo(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x08, true, hvn::E_NO_DEVICE_OBJECT);
}

int32_t CProcessorVOP::DetectInputVideoExtraInfo1(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x09, true, hvn::E_NULL_ARG);
}

int32_t CProcessorVOP::DetectInputVideoExtraInfo2(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x0A, true, hvn::E_NULL_ARG);
}

int32_t CProcessorVOP::DetectInputVideoExtraInfo3(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x0B, true, hvn::E_NULL_ARG);
}

int32_t CProcessorVOP::DetectOutputVideoSignalInfo(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x90, false, hvn::E_NO_DEVICE_OBJECT);
}

int32_t CProcessorVOP::DetectOutputVideoNameInfo(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0x91, false, hvn::E_NO_DEVICE_OBJECT);
}

int32_t CProcessorVOP::DetectVersionInfo(uint32_t processor, int32_t slot)
{
    return BoardQuery(processor, slot, 0xF0, true, hvn::E_NO_DEVICE_OBJECT);
}

int32_t CProcessorVOP::DetectOutputNetPortInfo1(uint32_t processor, const uint8_t* boardAddress)
{
    return boardAddress ? AddressQuery(processor, 0xA0, boardAddress) : hvn::E_NULL_ARG;
}

int32_t CProcessorVOP::DetectOutputNetPortInfo2(uint32_t processor, const uint8_t* boardAddress)
{
    return boardAddress ? AddressQuery(processor, 0xA1, boardAddress) : hvn::E_NULL_ARG;
}

int32_t CProcessorVOP::DetectOutputNetPortInfo3(uint32_t processor, const uint8_t* boardAddress)
{
    return boardAddress ? AddressQuery(processor, 0xA2, boardAddress) : hvn::E_NULL_ARG;
}

int32_t CProcessorVOP::DetectInputVideoInfo(uint32_t processor, uint32_t mode, uint32_t flags, int32_t slot)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    const int32_t countResult = DetectBoardCountInfo(processor);
    if (countResult < 0)
        return countResult;
    const SVBasicInfo* basic = r->GetProcessorBasicInfo();
    if (!basic)
        return hvn::E_NULL_ARG;
    if (r->BoardListChanged())
        r->RebuildBoards();
    DetectInputListInfo(processor);

    using Step = int32_t (CProcessorVOP::*)(uint32_t, int32_t);
    int32_t result = countResult;

    if (mode == 1) {
        struct SFlagStep {
            uint32_t bit;
            Step step;
        };
        static constexpr SFlagStep kSelected[] = {
            {0x01, &CProcessorVOP::DetectInputVideoSignalInfo},   {0x02, &CProcessorVOP::DetectInputVideoNameInfo},
            {0x04, &CProcessorVOP::DetectInputVideoClipInfo},     {0x08, &CProcessorVOP::DetectInputVideoSubtitleInfo},
            {0x10, &CProcessorVOP::DetectInputVideoLogoInfo},     {0x20, &CProcessorVOP::DetectInputVideoColorInfo},
            {0x40, &CProcessorVOP::DetectInputVideoEDIDInfo},     {0x80, &CProcessorVOP::DetectInputVideoBalancedInfo},
        };
        for (const SFlagStep& s : kSelected)
            if (flags & s.bit)
                result = (this->*s.step)(processor, slot);
        return result;
    }
    if (mode != 0 && mode != 2 && mode != 3)
        return countResult;

    std::vector<Step> series;
    if (mode == 0) {
        series = {&CProcessorVOP::DetectInputVideoSignalInfo,   &CProcessorVOP::DetectInputVideoNameInfo,
                  &CProcessorVOP::DetectInputVideoClipInfo,     &CProcessorVOP::DetectInputVideoEDIDInfo,
                  &CProcessorVOP::DetectInputVideoSubtitleInfo, &CProcessorVOP::DetectInputVideoLogoInfo,
                  &CProcessorVOP::DetectInputVideoColorInfo,    &CProcessorVOP::DetectInputVideoBalancedInfo};
        // The extra blocks only where the processor announces them.
        const SVBasicInfo b = *basic;
        if (b.features[vbasic::kFeatureInputExtA])
            series.push_back(&CProcessorVOP::DetectInputVideoExtraInfo1);
        if (b.features[vbasic::kFeatureInputExtB])
            series.push_back(&CProcessorVOP::DetectInputVideoExtraInfo2);
        if (b.features[vbasic::kFeatureInputExtC])
            series.push_back(&CProcessorVOP::DetectInputVideoExtraInfo3);
    } else if (mode == 2) {
        series = {&CProcessorVOP::DetectInputVideoSignalInfo, &CProcessorVOP::DetectInputVideoClipInfo,
                  &CProcessorVOP::DetectInputVideoNameInfo};
    } else {
        series = {&CProcessorVOP::DetectInputVideoSignalInfo};
    }

    std::vector<SVBoardListEntry> boards;
    r->ListBoards(boards, kBoardClassInput);
    for (const SVBoardListEntry& b : boards) {
        const int32_t boardSlot = static_cast<int32_t>(b.slot);
        if (slot != 0 && boardSlot != slot)
            continue;
        for (Step step : series) {
            result = (this->*step)(processor, boardSlot);
            if (result < 0)
                break; // the next board is still detected
        }
    }
    return result;
}

int32_t CProcessorVOP::DetectAllOutputVideoInfo(uint32_t processor)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    const int32_t count = DetectBoardCountInfo(processor);
    if (count < 0)
        return count;
    r->RebuildBoards();
    DetectOutputListInfo(processor);
    std::vector<SVBoardListEntry> boards;
    r->ListBoards(boards, kBoardClassOutput);
    for (const SVBoardListEntry& b : boards) {
        const int32_t result = DetectOutputVideoSignalInfo(processor, static_cast<int32_t>(b.slot));
        if (result < 0)
            return result;
    }
    return 0;
}

int32_t CProcessorVOP::DetectAllOutputPortInfo(uint32_t processor)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    const int32_t basicResult = DetectBasicInfo(processor);
    if (basicResult < 0)
        return basicResult;
    const int32_t count = DetectBoardCountInfo(processor);
    if (count < 0)
        return count;
    r->RebuildBoards();
    DetectOutputListInfo(processor);
    const SVBasicInfo* basic = r->GetProcessorBasicInfo();
    if (!basic)
        return hvn::E_NO_DEVICE_OBJECT;
    const bool firstBlock = basic->values[vbasic::kValueNetPortInfo] > 0;
    std::vector<SVBoardListEntry> boards;
    r->ListBoards(boards, kBoardClassOutput);
    for (const SVBoardListEntry& b : boards) {
        uint8_t address[4];
        AddressBytes(b, address);
        if (firstBlock && DetectOutputNetPortInfo1(processor, address) < 0)
            continue;
        if (DetectOutputNetPortInfo2(processor, address) >= 0)
            DetectOutputNetPortInfo3(processor, address);
    }
    return 0;
}

int32_t CProcessorVOP::AllBoardsQuery(uint32_t processor, uint8_t infoCode, bool countFirst)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    if (countFirst) {
        const int32_t count = DetectBoardCountInfo(processor);
        if (count < 0)
            return count;
    }
    r->RebuildBoards();
    std::vector<SVBoardListEntry> boards;
    r->ListBoards(boards, kBoardKindAny);
    for (const SVBoardListEntry& b : boards) {
        SVBoardAddress address{};
        r->GetBoardAddress(static_cast<int32_t>(b.slot), &address); // stays zero on failure
        uint8_t bytes[4];
        AddressBytes(address, bytes);
        AddressQuery(processor, infoCode, bytes); // single boards report nothing
    }
    return 0;
}

int32_t CProcessorVOP::DetectAllBoardTemperatureInfo(uint32_t processor)
{
    return AllBoardsQuery(processor, 0xF1, false);
}

int32_t CProcessorVOP::DetectAllBoardExtraInfo(uint32_t processor) { return AllBoardsQuery(processor, 0xF2, true); }

int32_t CProcessorVOP::DetectGroupVaildCountForBuildObject(uint32_t processor)
{
    const int32_t result = DetectScreenGroupListInfo(processor);
    if (result < 0)
        return result;
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    if (r->ScreenGroupListChanged()) {
        r->ClearScreenGroupsIfAny();
        return r->CreateScreenGroups();
    }
    return result;
}
