// Which pixels each driver chip of a module drives, and where every module
// of a card area sits in the output chains: the module-level view that
// module flash and per-chip data work from.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kChipPins = 16;
constexpr int kMaxAreaExtent = 0xFFFF;

void AppendPoint(SChipPointsInfo& list, int x, int y)
{
    if (list.count < 0 || list.count >= SChipPointsInfo::kMaxPoints)
        return;
    list.points[list.count].x = x;
    list.points[list.count].y = y;
    ++list.count;
}

} // namespace

int CHWParamRcvGeneral::GetChipPointInfos(std::vector<SChipPointsInfo>& chips)
{
    chips.clear();
    const int points = GetOneScanLen();
    const int chipCount = uint16_t(points + voidPointCount) / kChipPins;
    chips.resize(size_t(chipCount));
    for (auto& chip : chips)
        chip.count = 0;
    if (chipCount == 0)
        return 0;

    // Data positions of the real points of one scan line, found in one pass
    // over the void-point map.
    const bool mapped = voidPointMode == 2;
    const int lineLength = uint16_t(points + voidPointCount);
    std::vector<int> realPositions;
    if (mapped) {
        realPositions.reserve(size_t(points));
        for (int j = 0; j < kPixelSeqEntries && int(realPositions.size()) < points; ++j)
            if (!IsVoidPointAt(j))
                realPositions.push_back(j);
    }
    const auto toDataPosition = [&](int p) {
        const int inLine = p % points;
        const int found = inLine < int(realPositions.size()) ? realPositions[size_t(inLine)] : -1;
        return p < points ? found : (p / points) * lineLength + found;
    };

    const int W = moduleWidth;
    const int pixels = int(std::min<long long>((long long)moduleWidth * moduleHeight, kPixelSeqEntries));
    for (int j = 0; j < pixels; ++j) {
        const SPixelSequence* entry = GetPixelSequence(j);
        if (!entry)
            break;
        const int p = mapped ? toDataPosition(entry->position) : entry->position;
        // Positions past the last chip (a line length that is not a multiple
        // of 16) belong to no chip.
        const int chip = chipCount - 1 - p / kChipPins;
        if (p >= chipCount * kChipPins || chip < 0 || chip >= chipCount)
            continue;
        AppendPoint(chips[size_t(chip)], j % W, j / W);
    }
    return 0;
}

int CHWParamRcvGeneral::GetMoudleBlockInfo(std::vector<SMoudleBlockInfo>& blocks, int width, int height,
                                           bool physical)
{
    blocks.clear();
    // A card area never exceeds 16 bits a side.
    if (width <= 0 || height <= 0 || width > kMaxAreaExtent || height > kMaxAreaExtent || moduleWidth == 0 ||
        moduleHeight == 0)
        return E_FAIL;
    blocks.assign(size_t(height / moduleHeight) * size_t(width / moduleWidth), SMoudleBlockInfo{});
    SRect area;
    area.right = width;
    area.bottom = height;
    InitFlashMoudleIndex(blocks, area, GetModuleInputCount(), lineDir, physical);
    return 0;
}

int CHWParamRcvGeneral::GetLogicalMoudleBlockInfo(std::vector<SMoudleBlockInfo>& blocks, int width, int height)
{
    return GetMoudleBlockInfo(blocks, width, height, false);
}

int CHWParamRcvGeneral::GetPysicalMoudleBlockInfo(std::vector<SMoudleBlockInfo>& blocks, int width, int height)
{
    return GetMoudleBlockInfo(blocks, width, height, true);
}

void CHWParamRcvGeneral::InitFlashMoudleIndex(std::vector<SMoudleBlockInfo>& blocks, SRect area, int inputs, int dir,
                                              bool physical)
{
    // A physical module of several inputs is listed as its logical modules.
    (void)inputs;
    (void)physical;
    const int width = uint16_t(area.right - area.left);
    const int height = uint16_t(area.bottom - area.top);
    const int W = moduleWidth;
    const int H = moduleHeight;
    if (width == 0 || height == 0 || W == 0 || H == 0)
        return;
    const int R = height / H;
    const int C = width / W;
    if (R == 0 || C == 0 || blocks.size() != size_t(R) * size_t(C))
        return;
    const int left = uint16_t(area.left);
    const int top = uint16_t(area.top);
    const int half = C / 2;
    const int quarter = C / 4;

    for (int i = 0; i < R; ++i) {
        for (int j = 0; j < C; ++j) {
            SMoudleBlockInfo& b = blocks[size_t(i) * size_t(C) + size_t(j)];
            if (dir < 0 || dir > 3)
                continue;
            b.x = left + j * W;
            b.y = top + i * H;
            b.width = W;
            b.height = H;
            switch (dir) {
            case 1: b.output = i; b.place = j; break;
            case 2: b.output = j; b.place = i; break;
            case 3: b.output = j; b.place = R - 1 - i; break;
            default:
                switch (splitStyle) {
                case 0: b.output = i; b.place = C - 1 - j; break;
                case 1:
                    if (j < half) {
                        b.output = i + 8;
                        b.place = half - 1 - j;
                    } else {
                        b.output = i;
                        b.place = C - 1 - j;
                    }
                    break;
                case 3:
                    if (j < half) {
                        b.output = i + 8;
                        b.place = half - 1 - j;
                    } else {
                        b.output = i;
                        b.place = j - half;
                    }
                    break;
                case 5: {
                    const int part = quarter ? std::min(j / quarter, 3) : 3;
                    b.output = i + 4 * (3 - part);
                    b.place = (part + 1) * quarter - 1 - j;
                    break;
                }
                default: break;
                }
                break;
            }
        }
    }
    // Data groups turn into physical outputs; one without an output is 255.
    for (SMoudleBlockInfo& b : blocks)
        b.output = uint8_t(FindOutputAddress(uint8_t(b.output)));
}

int CHWParamRcvGeneral::GetCardChipPointInfos(int width, int height, SRcvChipPointsInfo& info)
{
    std::vector<SMoudleBlockInfo> blocks;
    const int result = GetLogicalMoudleBlockInfo(blocks, width, height);
    if (result != 0)
        return result;

    std::vector<SMoudleBlockInfo> chains[SRcvChipPointsInfo::kOutputs];
    for (const SMoudleBlockInfo& b : blocks) {
        if (b.output < 0 || b.output >= SRcvChipPointsInfo::kOutputs || b.place < 0)
            continue;
        std::vector<SMoudleBlockInfo>& chain = chains[b.output];
        if (chain.size() < size_t(b.place) + 1)
            chain.resize(size_t(b.place) + 1, SMoudleBlockInfo{});
        chain[size_t(b.place)] = b;
    }

    std::vector<SChipPointsInfo> chips;
    GetChipPointInfos(chips);
    for (int o = 0; o < SRcvChipPointsInfo::kOutputs; ++o) {
        for (const SMoudleBlockInfo& b : chains[o]) {
            for (const SChipPointsInfo& chip : chips) {
                info.lists[o].emplace_back();
                SChipPointsInfo& copy = info.lists[o].back();
                copy.count = chip.count;
                for (int n = 0; n < chip.count; ++n) {
                    copy.points[n].x = chip.points[n].x + b.x;
                    copy.points[n].y = chip.points[n].y + b.y;
                }
            }
        }
    }
    return 0;
}
