#include "rcvpacket/RcvUpgradeCmdManager.h"

#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Crc32.h"

#include <algorithm>
#include <cstdio>
#include <memory>

using rcvpacket::CTimedCommandList;
using rcvpacket::MarkProgress;
using rcvpacket::SControlPack;

namespace {

constexpr int kCardMaskBytes = 268;
constexpr int kItemListBytes = 145;
constexpr int kFlashPackBytes = 1038;
constexpr int kUpgradeModeBytes = 134;
constexpr int kPageBytes = 266;
constexpr int kRestartBytes = 266;
constexpr int kMaskBitmapBytes = 256;
constexpr int kMaxCardNumber = 2048;
constexpr int kFlashBlock = 1024;
constexpr int kPage = 256;
constexpr int kSector = 65536;

constexpr uint8_t kCardMaskKind = 114;
constexpr uint8_t kFlashKind = 26;
constexpr uint8_t kUpgradeModeKind = 35;
constexpr uint8_t kWholeFileKind = 38;
constexpr uint8_t kRestartKind = 38;
constexpr uint8_t kRestartCommand = 0x34;

constexpr int kMaskWait = 20;
constexpr int kItemWait = 20;
constexpr int kFlashWait = 6;
constexpr int kModeWait = 30;
constexpr int kEraseWait = 3000;
constexpr int kPageWait = 100;
constexpr int kRestartWait = 20;
constexpr int kLastRestartWait = 20000;

int32_t I32At(const SRcvUpdateInfo& card, size_t at)
{
    return int32_t(tq::LoadU32LE(card.bytes + at));
}

// Image length in whole pages: bits 23-8 of the record's length.
int32_t PagedLength(const SRcvUpdateInfo& card)
{
    return int32_t((uint32_t(card.bytes[rcvupdate::kImageLength]) << 16) |
                   (uint32_t(card.bytes[rcvupdate::kImageLength + 1]) << 8));
}

int Sectors(const CRcvUpgradeCmdManager::SPlan& plan) { return (plan.length + kSector - 1) / kSector; }

bool OneTarget(const SRcvUpgradeCmdRequest& request)
{
    return request.cardCount == 1 || request.singleTarget;
}

bool WholeFile(int32_t flags) { return (flags & 4) != 0; }

} // namespace

uint32_t CRcvUpgradeCmdManager::ImageSizeCode(const SRcvUpdateInfo& card)
{
    const uint8_t* b = card.bytes;
    const uint32_t low = (uint32_t(b[rcvupdate::kLengthLow]) * 4 + b[rcvupdate::kLengthLow + 1]) % 256;
    return uint32_t(PagedLength(card)) | low;
}

int CRcvUpgradeCmdManager::CheckUpgradeTargets(const SRcvUpgradeCmdRequest& request)
{
    if (request.cardCount <= 0 || !request.cards)
        return hvn::E_NO_CARDS;
    const SRcvUpdateInfo* cards = request.cards;
    const int n = request.cardCount;
    const uint32_t size = ImageSizeCode(cards[0]);
    bool allListed = true;
    for (int i = 0; i < n; ++i) {
        if (ImageSizeCode(cards[i]) != size)
            return hvn::E_NO_CARDS;
        allListed = allListed && cards[i].bytes[rcvupdate::kListAddressing] != 0;
    }
    auto allOnPort = [&] {
        for (int i = 0; i < n; ++i)
            if (I32At(cards[i], rcvupdate::kPortIndex) != request.portValue)
                return false;
        return true;
    };
    if (n != 1 && !allListed) {
        if (request.singleTarget == 0)
            return hvn::E_SINGLE_TARGET;
        if (request.portValue != -1 && !allOnPort())
            return hvn::E_SINGLE_TARGET;
        return 0;
    }
    if (allListed && request.singleTarget == 1 && n != 1 && request.portValue != -1 && !allOnPort())
        return hvn::E_SINGLE_TARGET;
    return 0;
}

int CRcvUpgradeCmdManager::ReadUpgradeFile(const char* path, std::vector<uint8_t>& image)
{
    image.clear();
    image.shrink_to_fit();
    if (!path)
        return hvn::E_FILE_CANNOT_OPEN;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file)
        return hvn::E_FILE_CANNOT_OPEN;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return hvn::E_FILE_CANNOT_OPEN;
    const long size = std::ftell(file.get());
    // A firmware image fits a 24-bit address space many times over; a file
    // beyond what an int32 length can hold is refused as unreadable.
    if (size <= 0)
        return hvn::E_BAD_MAGIC;
    if (size > INT32_MAX)
        return hvn::E_FILE_CANNOT_OPEN;
    std::rewind(file.get());
    image.assign(size_t(size), 0);
    const size_t got = std::fread(image.data(), 1, image.size(), file.get());
    if (got != image.size()) {
        image.clear();
        return hvn::E_FILE_CANNOT_OPEN;
    }
    return 0;
}

int CRcvUpgradeCmdManager::CheckUpgradeFile(const std::vector<uint8_t>& image, int32_t flags,
                                            const SRcvUpdateInfo& first, uint32_t& crc)
{
    crc = 0;
    if (image.empty())
        return hvn::E_CHECKSUM;
    if (flags & 5)
        return 0;
    const size_t size = image.size();
    if (size != ImageSizeCode(first))
        return hvn::E_CHECKSUM;
    const size_t paged = size_t(PagedLength(first));
    if (paged == 0)
        return 0;
    // Trailer: a 1 at paged - 5, then the CRC of what precedes it (with or
    // without that byte) big-endian in the last four bytes of the pages.
    const uint8_t* data = image.data();
    crc = Crc32(data, paged - 4);
    if (data[paged - 5] != 1)
        return 0;
    if (tq::LoadU32BE(data + paged - 4) == crc)
        return 0;
    if (paged != size)
        return hvn::E_CHECKSUM;
    crc = Crc32(data, paged - 5);
    return tq::LoadU32BE(data + paged - 4) == crc ? 0 : hvn::E_CHECKSUM;
}

int CRcvUpgradeCmdManager::BuildUpgradePlan(const SRcvUpgradeCmdRequest& request,
                                            const std::vector<uint8_t>& image, uint32_t crc, SPlan& plan)
{
    if (image.empty())
        return hvn::E_BAD_ARG;
    const SRcvUpdateInfo& first = request.cards[0];
    const uint8_t* b = first.bytes;
    plan = SPlan();
    if (WholeFile(request.flags)) {
        plan.packKind = kWholeFileKind;
        plan.startAddress = 0;
        plan.length = int32_t(image.size());
    } else if ((request.flags & 2) && b[rcvupdate::kStartFirst]) {
        plan.packKind = b[rcvupdate::kPackKind];
        plan.startAddress = b[rcvupdate::kStartByte];
        plan.length = PagedLength(first);
    } else {
        plan.packKind = b[rcvupdate::kPackKind];
        plan.startAddress =
            int32_t((uint32_t(b[rcvupdate::kStartAddress]) << 16) | (uint32_t(b[rcvupdate::kStartAddress + 1]) << 8));
        plan.length = PagedLength(first);
    }
    // Without the file check nothing compared the records' length with the
    // file: a plan that would read past the file is refused here.
    if (size_t(plan.length) > image.size())
        return hvn::E_CHECKSUM;
    plan.targetCard = request.cardCount == 1 ? request.targetCard : -1;
    plan.flags = request.flags;
    plan.portGroups = uint8_t(request.portGroups);
    plan.image = image.data();
    plan.singleTarget = request.singleTarget;
    plan.startFirst = 1;
    for (int i = 0; i < request.cardCount; ++i)
        if (!request.cards[i].bytes[rcvupdate::kStartFirst])
            plan.startFirst = 0;
    plan.cardCount = request.cardCount;
    plan.crc = crc;
    return 0;
}

void CRcvUpgradeCmdManager::SetCardMaskBits(const int32_t* cards, uint8_t* bitmap, int bitmapLength)
{
    if (!bitmap || bitmapLength <= 0)
        return;
    std::fill(bitmap, bitmap + bitmapLength, 0);
    if (!cards)
        return;
    for (int i = 0; i < kMaxCardNumber && cards[i] != 0; ++i) {
        const int32_t k = cards[i];
        if (k < 1 || k > kMaxCardNumber || (k - 1) / 8 >= bitmapLength)
            continue;
        bitmap[(k - 1) / 8] |= uint8_t(1u << ((k - 1) % 8));
    }
}

int CRcvUpgradeCmdManager::AppendCardMaskCmds(const SRcvUpgradeCmdRequest& request, const SPlan& plan,
                                              bool selecting, CTimedCommandList& list)
{
    if (OneTarget(request))
        return 0;
    SControlPack pack(kCardMaskBytes, kCardMaskKind, 0, 0);
    uint8_t* bitmap = pack.bytes + 5;
    if (!selecting) {
        std::fill(bitmap, bitmap + kMaskBitmapBytes, 0xFF);
        const int32_t all = -1;
        return list.Append(pack.bytes, pack.length, kMaskWait, &all);
    }
    std::vector<int32_t> numbers;
    for (int32_t port = 0; port < int32_t(plan.portGroups); ++port) {
        numbers.clear();
        for (int i = 0; i < request.cardCount && int(numbers.size()) < kMaxCardNumber; ++i) {
            if (I32At(request.cards[i], rcvupdate::kPortIndex) != port)
                continue;
            const int64_t number = int64_t(I32At(request.cards[i], rcvupdate::kCardPosition)) + 1;
            // A position that makes no card number stays out of the mask.
            numbers.push_back(number >= 1 && number <= kMaxCardNumber ? int32_t(number) : -1);
        }
        numbers.push_back(0);
        SetCardMaskBits(numbers.data(), bitmap, kMaskBitmapBytes);
        const int result = list.Append(pack.bytes, pack.length, kMaskWait, &port);
        if (result < 0)
            return result;
    }
    return 0;
}

int CRcvUpgradeCmdManager::AppendItemListCmds(const SRcvUpgradeCmdRequest& request, const SPlan& plan,
                                              uint8_t command, CTimedCommandList& list)
{
    if (WholeFile(plan.flags))
        return 0;
    const int sectorWait = 1000 * Sectors(plan);
    auto itemPack = [&](int32_t card) {
        SControlPack pack(kItemListBytes, plan.packKind, card, command);
        tq::StoreU32LE(pack.bytes + 11, plan.crc);
        pack.bytes[15] = 0;
        pack.bytes[16] = 1;
        pack.BE32(17, uint32_t(plan.startAddress));
        pack.BE32(21, uint32_t(plan.length));
        return pack;
    };
    if (OneTarget(request)) {
        const SControlPack pack = itemPack(plan.targetCard);
        return list.Append(pack.bytes, pack.length, command == 129 ? sectorWait : kItemWait, &request.portValue);
    }
    for (int i = 0; i < request.cardCount; ++i) {
        const SControlPack pack = itemPack(I32At(request.cards[i], rcvupdate::kCardPosition));
        const bool last = i == request.cardCount - 1;
        const int32_t port = I32At(request.cards[i], rcvupdate::kPortIndex);
        const int result = list.Append(pack.bytes, pack.length, (last && command == 129) ? sectorWait : kItemWait, &port);
        if (result < 0)
            return result;
    }
    return 0;
}

int CRcvUpgradeCmdManager::AppendFlashUpload(const SRcvUpgradeCmdRequest& request, const SPlan& plan,
                                             CTimedCommandList& list)
{
    const int blocks = (plan.length + kFlashBlock - 1) / kFlashBlock;
    const uint8_t area = plan.flags == 2 ? 13 : 4;
    auto control = [&](uint8_t command) {
        SControlPack pack(kFlashPackBytes, kFlashKind, plan.targetCard, command);
        pack.bytes[6] = area;
        pack.BE32(10, uint32_t(plan.length));
        return pack;
    };
    const int32_t* port = &request.portValue;
    const SControlPack start = control(5);
    int result = 0;
    if (plan.startFirst && (result = list.Append(start.bytes, start.length, kFlashWait, port)) < 0)
        return result;
    for (int i = 0; i < blocks; ++i) {
        const int offset = i * kFlashBlock;
        const int n = std::min(kFlashBlock, plan.length - offset);
        SControlPack pack(kFlashPackBytes, kFlashKind, plan.targetCard, 1);
        pack.BE24(7, uint32_t(offset));
        pack.BE32(10, uint32_t(n));
        std::copy(plan.image + offset, plan.image + offset + n, pack.bytes + 14);
        if ((result = list.Append(pack.bytes, pack.length, kFlashWait, port)) < 0)
            return result;
    }
    if (!plan.startFirst && (result = list.Append(start.bytes, start.length, kFlashWait, port)) < 0)
        return result;
    const SControlPack end = control(3);
    return list.Append(end.bytes, end.length, 1000 * Sectors(plan) + 3 * blocks, port);
}

int CRcvUpgradeCmdManager::AppendPageUpload(const SRcvUpgradeCmdRequest& request, const SPlan& plan,
                                            CTimedCommandList& list)
{
    const int32_t* port = &request.portValue;
    auto mode = [&](bool on) {
        SControlPack pack(kUpgradeModeBytes, kUpgradeModeKind, plan.targetCard, on ? 0xFF : 0);
        return list.Append(pack.bytes, pack.length, kModeWait, port);
    };
    int result = mode(true);
    if (result < 0)
        return result;
    const bool pagedCommands = plan.flags == 4;
    for (int i = 0; i < Sectors(plan); ++i) {
        SControlPack pack(kPageBytes, plan.packKind, plan.targetCard, pagedCommands ? 100 : 0x23);
        pack.bytes[7] = uint8_t((uint32_t(plan.startAddress) >> 16) + uint32_t(i));
        if ((result = list.Append(pack.bytes, pack.length, kEraseWait, port)) < 0)
            return result;
    }
    const int pages = (plan.length + kPage - 1) / kPage;
    for (int j = 0; j < pages; ++j) {
        const uint32_t address = uint32_t(plan.startAddress) + uint32_t(kPage) * uint32_t(j);
        SControlPack pack(kPageBytes, plan.packKind, plan.targetCard, pagedCommands ? 0x62 : 0x85);
        pack.bytes[7] = uint8_t(address >> 16);
        pack.bytes[8] = uint8_t(address >> 8);
        const int n = std::min(kPage, plan.length - kPage * j);
        std::copy(plan.image + kPage * j, plan.image + kPage * j + n, pack.bytes + 10);
        if ((result = list.Append(pack.bytes, pack.length, kPageWait, port)) < 0)
            return result;
    }
    return mode(false);
}

int CRcvUpgradeCmdManager::BuildUpgradeList(const SRcvUpgradeCmdRequest& request, SPlan& plan,
                                            CTimedCommandList& list)
{
    int result = AppendCardMaskCmds(request, plan, true, list);
    if (result >= 0)
        result = AppendItemListCmds(request, plan, 130, list);
    if (result < 0)
        return result;
    bool flashPath = request.cardCount > 0;
    for (int i = 0; i < request.cardCount; ++i)
        flashPath = flashPath && request.cards[i].bytes[rcvupdate::kFlashPacks] != 0;
    result = flashPath ? AppendFlashUpload(request, plan, list) : AppendPageUpload(request, plan, list);
    if (result < 0)
        return result;
    plan.crc = Crc32(plan.image, size_t(plan.length));
    result = AppendItemListCmds(request, plan, 130, list);
    if (result >= 0)
        result = AppendItemListCmds(request, plan, 129, list);
    if (result >= 0)
        result = AppendCardMaskCmds(request, plan, false, list);
    return result;
}

int32_t CRcvUpgradeCmdManager::GetUpgradeCmdData(SRcvUpgradeCmdRequest* request)
{
    if (!request || !request->entries || !request->cards)
        return hvn::E_NULL_ARG;
    int result = CheckUpgradeTargets(*request);
    if (result < 0)
        return result;
    std::vector<uint8_t> image;
    if ((result = ReadUpgradeFile(request->path, image)) < 0)
        return result;
    uint32_t crc = 0;
    if ((result = CheckUpgradeFile(image, request->flags, request->cards[0], crc)) < 0)
        return result;
    SPlan plan;
    if ((result = BuildUpgradePlan(*request, image, crc, plan)) < 0)
        return result;
    // Progress is measured against this list's own waits, set once it is whole.
    m_sums = rcvpacket::SWaitSums();
    CTimedCommandList list(request->entries, request->entryCount, m_sums);
    if ((result = BuildUpgradeList(*request, plan, list)) < 0)
        return result;
    MarkProgress(request->entries, 0, list.Count(), m_sums);
    request->entryCount = list.Count();
    return 0;
}

int CRcvUpgradeCmdManager::BuildRestartList(const SRcvRestartCmdRequest& request, CTimedCommandList& list)
{
    if (request.cardCount == 1 || request.singleTarget) {
        SControlPack pack(kRestartBytes, kRestartKind, request.targetCard, kRestartCommand);
        const int32_t all = -1;
        return list.Append(pack.bytes, pack.length, kLastRestartWait, &all);
    }
    for (int32_t i = 0; i < request.cardCount; ++i) {
        const SRcvRestartCard& card = request.cards[i];
        SControlPack pack(kRestartBytes, kRestartKind, card.card, kRestartCommand);
        const int wait = i == request.cardCount - 1 ? kLastRestartWait : kRestartWait;
        const int result = list.Append(pack.bytes, pack.length, wait, &card.target);
        if (result < 0)
            return result;
    }
    return 0;
}

int32_t CRcvUpgradeCmdManager::GetRestartCmdData(SRcvRestartCmdRequest* request)
{
    if (!request || !request->entries || !request->cards)
        return hvn::E_NULL_ARG;
    if (request->cardCount > 0) {
        bool allDone = true;
        for (int32_t i = 0; i < request->cardCount && allDone; ++i)
            allDone = request->cards[i].stateA && request->cards[i].stateB;
        if (allDone)
            return hvn::E_RESTART_ENTRIES;
    }
    rcvpacket::SWaitSums sums;
    CTimedCommandList list(request->entries, request->entryCount, sums);
    const int result = BuildRestartList(*request, list);
    if (result < 0)
        return result;
    m_sums = sums;
    MarkProgress(request->entries, 0, list.Count(), m_sums);
    request->entryCount = list.Count();
    return 0;
}
