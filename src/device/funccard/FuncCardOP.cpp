#include "funccard/FuncCardOP.h"

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "funccard/FuncCardFrame.h"
#include "funccard/FuncCardInfo.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "rcvpacket/FuncCardPacks.h"
#include "tqcommon/Clock.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Parameter sub-kinds of the kind-250 pack.
constexpr uint8_t kSubRelayManual = 1;
constexpr uint8_t kSubBrightCurve = 2;
constexpr uint8_t kSubRelayAuto = 3;
constexpr uint8_t kSubSave = 4;
constexpr uint8_t kSubTime = 5;
constexpr uint8_t kSubRelayTiming = 6;
constexpr uint8_t kSubRelayNames = 7;
constexpr uint8_t kSubLuxmeter = 8;

constexpr int32_t kRelayNamePayloadSize = 4 + kFuncCardRelayNameSize;
constexpr size_t kReadbackFrameOffset = 27;

// Data-pack commands of the firmware write.
constexpr uint8_t kDataErase = 35;
constexpr uint8_t kDataWritePage = 133;

// Factory-reset pacing: the sequence's waits end at these counter values.
constexpr int32_t kResetStepMs = 100;
constexpr int32_t kResetTotalMs = 10000;

bool IsAnyProcessor(int32_t v) { return v == -1 || v == 0xFFFF; }
bool IsAnyCard(int32_t v) { return v == -1 || v == 0xFFFF; }

} // namespace

CFuncCardOP::CFuncCardOP(IProcessorOP* processorOP, int32_t processorType, int32_t subType,
                         IProcessorInfo* processorInfo, CFuncCardInfo* cards, CDeviceSetIO* path,
                         COperationTable* table)
    : m_pProcessorOP(processorOP),
      m_processorType(processorType),
      m_subType(subType),
      m_pProcessorInfo(processorInfo),
      m_pCards(cards),
      m_pIO(path),
      m_pTable(table ? table : &COperationTable::Global()),
      m_wallClock([] { return std::time(nullptr); }),
      m_launcher(m_pTable)
{
}

CFuncCardOP::CFuncCardOP(IProcessorOP* processorOP, CDeviceInfo* info, CDeviceSetIO* path)
    : CFuncCardOP(processorOP, info ? info->GetProcessorType() : 0, info ? info->GetSubType() : 0,
                  info ? info->GetProcessorInfo() : nullptr,
                  info ? static_cast<CFuncCardInfo*>(info->GetFuncCardInfo()) : nullptr, path, nullptr)
{
}

CFuncCardOP::~CFuncCardOP() { m_launcher.Join(); }

// --- detection -------------------------------------------------------------------

int32_t CFuncCardOP::DetectAll(int32_t processorId, uint8_t port)
{
    return Detect(processorId, port, -1, false);
}

int32_t CFuncCardOP::DetectOne(int32_t processorId, uint8_t port, int32_t card)
{
    return Detect(processorId, port, card, true);
}

int32_t CFuncCardOP::Detect(int32_t processorId, uint8_t port, int32_t card, bool onlyOne)
{
    if (!m_pCards || !m_pIO)
        return hvn::E_NULL_ARG;
    const int32_t count = m_pProcessorInfo ? m_pProcessorInfo->GetDeviceCount() : 0;
    if (count == 0) {
        m_pCards->ClearInfos();
        return 0;
    }
    if (count < 0)
        return 0;

    int32_t result = 0;
    std::vector<uint8_t> reply(kDetectReplySize);
    for (int32_t d = 0; d < count; ++d) {
        if (!IsAnyProcessor(processorId) && m_pProcessorInfo->GetIdByIndex(d) != processorId)
            continue;
        const int32_t ports = m_pProcessorInfo->GetPortCount(d, 0);
        for (int32_t p = 0; p < ports; ++p) {
            if (port != 0xFF && port != p)
                continue;
            if (onlyOne && !m_pProcessorInfo->IsPortOnline(d, p))
                continue;
            const bool oneCard = onlyOne && !IsAnyCard(card);
            const int32_t first = oneCard ? card : 0;
            const int32_t last = oneCard ? card : kMaxCardsPerPort - 1;
            for (int32_t j = first; j <= last; ++j) {
                if (m_pCards->GetCount() > kMaxCardsPerPort)
                    break;
                int32_t packLength = 0;
                uint8_t* pack = nullptr;
                result = BuildFuncCardDetectPack(&packLength, &pack, j);
                if (result != 0)
                    break;
                std::unique_ptr<uint8_t[]> owned(pack);
                std::fill(reply.begin(), reply.end(), 0);
                int32_t replyLength = kDetectReplySize;
                result = m_pIO->QueryCmd(d, kCmdDetect, 0, uint16_t(p), 0, pack, packLength, kDetectTimeoutMs,
                                         reply.data(), &replyLength);
                if (result != 0)
                    break; // the chain ends at the first card that does not answer

                size_t start = 0;
                if (!LocateFuncCardFrame(EFuncCardReplyCheck::Detection, m_processorType, m_subType, reply.data(),
                                         reply.size(), replyLength, start))
                    continue;
                auto* record = new SFuncCardInfo{};
                ParseFuncCardFrame(CFuncCardFrame(reply.data(), reply.size()).From(start), *record);
                record->processorIndex = uint32_t(d);
                record->port = uint8_t(p);
                record->cardIndex = j;
                const bool cascade = record->cascade != 0;
                m_pCards->AddInfo(record);
                if (!cascade)
                    break;
            }
        }
    }
    return result;
}

// --- read-backs ------------------------------------------------------------------

int32_t CFuncCardOP::ReadbackRelayTimingCtrlCmd(int32_t processor, uint8_t port, int32_t card, int32_t width)
{
    if (card > 0xFFFF || width > 4)
        return hvn::E_BAD_ARG;
    if (!m_pCards || !m_pIO)
        return hvn::E_NULL_ARG;
    SFuncCardInfo* record = m_pCards->GetInfoEx(processor, port, card);
    if (!record)
        return hvn::E_NULL_ARG;
    std::memset(record->timingGroups, 0, sizeof(record->timingGroups));

    int32_t packLength = 0;
    uint8_t* pack = nullptr;
    int32_t result = BuildFuncCardSettingPack(&packLength, &pack, card, 0, uint8_t(width));
    if (result != 0)
        return result;
    std::unique_ptr<uint8_t[]> owned(pack);
    std::vector<uint8_t> reply(kReadbackReplySize, 0);
    int32_t replyLength = kReadbackReplySize;
    result = m_pIO->QueryCmd(processor, kCmdReadback, 0, port, 0, pack, packLength, kReadbackTimeoutMs,
                             reply.data(), &replyLength);
    if (result != 0)
        return result;

    size_t start = 0;
    bool unknownType = false;
    if (LocateFuncCardFrame(EFuncCardReplyCheck::Readback, m_processorType, m_subType, reply.data(), reply.size(),
                            replyLength, start, &unknownType)) {
        const CFuncCardFrame payload = CFuncCardFrame(reply.data(), reply.size()).From(start + kReadbackFrameOffset);
        DecodeRelayTiming(payload, record->timingGroups);
    } else if (unknownType) {
        return hvn::E_REPLY_MISMATCH;
    }
    return result;
}

int32_t CFuncCardOP::ReadbackRelayNameInfo(int32_t processor, uint8_t port, int32_t card)
{
    if (card > 0xFFFF)
        return hvn::E_BAD_ARG;
    if (!m_pCards || !m_pIO)
        return hvn::E_NULL_ARG;
    SFuncCardInfo* record = m_pCards->GetInfoEx(processor, port, card);
    if (!record)
        return hvn::E_NULL_ARG;

    int32_t packLength = 0;
    uint8_t* pack = nullptr;
    int32_t result = BuildFuncCardShortPack(&packLength, &pack, card);
    if (result != 0)
        return result;
    std::unique_ptr<uint8_t[]> owned(pack);
    std::vector<uint8_t> reply(kReadbackReplySize, 0);
    int32_t replyLength = kReadbackReplySize;
    result = m_pIO->QueryCmd(processor, kCmdReadback, 0, port, 0, pack, packLength, kReadbackTimeoutMs,
                             reply.data(), &replyLength);
    if (result != 0)
        return result;

    size_t start = 0;
    if (LocateFuncCardFrame(EFuncCardReplyCheck::NameReadback, m_processorType, m_subType, reply.data(),
                            reply.size(), replyLength, start)) {
        CFuncCardFrame(reply.data(), reply.size())
            .From(start + kReadbackFrameOffset + 4)
            .Copy(0, record->relayNames, sizeof(record->relayNames));
    }
    return result;
}

// --- setters ---------------------------------------------------------------------

int32_t CFuncCardOP::SendPack(int32_t processor, uint8_t port, uint8_t option, uint8_t* pack, int32_t length)
{
    std::unique_ptr<uint8_t[]> owned(pack);
    return m_pIO->SendCmd(processor, kCmdSend, option, port, 2, pack, length);
}

int32_t CFuncCardOP::SendParam(int32_t processor, uint8_t port, int32_t card, uint8_t subKind, const void* payload,
                               int32_t length)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    int32_t packLength = 0;
    uint8_t* pack = nullptr;
    const int32_t built = BuildFuncCardParamPack(&packLength, &pack, subKind, payload, length, card);
    if (built != 0)
        return built;
    return SendPack(processor, port, subKind, pack, packLength);
}

int32_t CFuncCardOP::SaveFuncCardParam(int32_t processor, uint8_t port, int32_t card, const uint8_t* selector)
{
    return SendParam(processor, port, card, kSubSave, selector, 1);
}

int32_t CFuncCardOP::SetBrightCurveParam(int32_t processor, uint8_t port, int32_t card, const void* curve)
{
    return SendParam(processor, port, card, kSubBrightCurve, curve, kFuncCardBrightCurveSize);
}

int32_t CFuncCardOP::SetLuxmeterTable(int32_t processor, uint8_t port, int32_t card, const void* table)
{
    return SendParam(processor, port, card, kSubLuxmeter, table, kFuncCardLuxmeterTableSize);
}

int32_t CFuncCardOP::SetRelayAutoCtrlCondition(int32_t processor, uint8_t port, int32_t card,
                                               const SRelayAutoCtrlCondition* condition)
{
    if (!condition)
        return hvn::E_BAD_ARG;
    uint8_t payload[kRelayAutoPayloadSize];
    EncodeRelayAutoCtrl(*condition, payload);
    return SendParam(processor, port, card, kSubRelayAuto, payload, kRelayAutoPayloadSize);
}

int32_t CFuncCardOP::SetRelayManually(int32_t processor, uint8_t port, int32_t card, const void* command)
{
    return SendParam(processor, port, card, kSubRelayManual, command, kFuncCardRelayCommandSize);
}

int32_t CFuncCardOP::SetRelayTimingCtrlCmd(int32_t processor, uint8_t port, int32_t card,
                                           const SRelayTimingGroup* group)
{
    if (!group)
        return hvn::E_BAD_ARG;
    uint8_t payload[kRelayTimingPayloadSize];
    EncodeRelayTiming(*group, payload);
    return SendParam(processor, port, card, kSubRelayTiming, payload, kRelayTimingPayloadSize);
}

int32_t CFuncCardOP::SetRelayNameInfo(int32_t processor, uint8_t port, int32_t card, const void* names)
{
    if (!names)
        return hvn::E_BAD_ARG;
    uint8_t payload[kRelayNamePayloadSize] = {};
    std::memcpy(payload + 4, names, kFuncCardRelayNameSize);
    return SendParam(processor, port, card, kSubRelayNames, payload, kRelayNamePayloadSize);
}

int32_t CFuncCardOP::SetFuncCardTime(int32_t processor, uint8_t port, int32_t card, const SFuncCardTime* time)
{
    return SendParam(processor, port, card, kSubTime, time, sizeof(SFuncCardTime));
}

// --- factory reset ---------------------------------------------------------------

SFuncCardTime CFuncCardOP::MakeCardTime(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    SFuncCardTime t{};
    t.reserved = 0;
    t.year = uint8_t(local.tm_year + 1900 - 2000);
    t.month = uint8_t(local.tm_mon + 1);
    t.day = uint8_t(local.tm_mday);
    t.hour = uint8_t(local.tm_hour);
    t.minute = uint8_t(local.tm_min);
    t.second = uint8_t(local.tm_sec);
    t.weekday = uint8_t(local.tm_wday == 0 ? 7 : local.tm_wday);
    return t;
}

int32_t CFuncCardOP::ResetFactory(uint32_t processor, uint8_t port, int32_t card, SResetFactoryParam& param)
{
    const SResetFactoryParam copy = param;
    return m_launcher.Launch(kOpFuncCardReset, copy.pProgress != nullptr,
                             [this, processor, port, card, copy] { return RunFactoryReset(processor, port, card, copy); });
}

int32_t CFuncCardOP::RunFactoryReset(uint32_t processor, uint8_t port, int32_t card, SResetFactoryParam param)
{
    const int32_t target = int32_t(processor);
    int32_t elapsed = 0;
    // Paces the sequence up to `until` on the running counter, reporting the
    // caller's window; without a window there is no pause.
    auto waitTo = [&](int32_t until) {
        const SProgressRange* range = param.pProgress;
        if (!range)
            return;
        while (elapsed < until) {
            const float percent = float(range->startPercent) +
                                  float(range->endPercent - range->startPercent) * float(elapsed) / float(kResetTotalMs);
            m_launcher.ReportProgress(kOpFuncCardReset, percent / 100.0f);
            tq::SleepMs(kResetStepMs);
            elapsed += kResetStepMs;
        }
    };

    const SFuncCardTime now = MakeCardTime(m_wallClock ? m_wallClock() : std::time(nullptr));
    int32_t result = SetFuncCardTime(target, port, card, &now);
    if (result == 0) {
        SRelayAutoCtrlCondition autoCtrl{};
        autoCtrl.header[0] = 0;
        autoCtrl.header[1] = 1;
        for (SRelayAutoCondition& c : autoCtrl.conditions)
            c = {0, 60, 600};
        result = SetRelayAutoCtrlCondition(target, port, card, &autoCtrl);
        if (result == 0) {
            const uint8_t selector = 2;
            result = SaveFuncCardParam(target, port, card, &selector);
        }
    }
    waitTo(2500);

    SRelayTimingGroup timing{};
    timing.groupMask = 0x0F;
    result = SetRelayTimingCtrlCmd(target, port, card, &timing);
    if (result == 0) {
        const uint8_t selector = 8;
        result = SaveFuncCardParam(target, port, card, &selector);
    }
    waitTo(5000);

    uint8_t curve[kFuncCardBrightCurveSize];
    BuildDefaultBrightCurve(curve);
    result = SetBrightCurveParam(target, port, card, curve);
    if (result == 0) {
        uint8_t lux[kFuncCardLuxmeterTableSize];
        BuildDefaultLuxmeterTable(lux);
        SetLuxmeterTable(target, port, card, lux);
        const uint8_t selector = 1;
        result = SaveFuncCardParam(target, port, card, &selector);
    }
    waitTo(7500);

    const uint8_t names[kFuncCardRelayNameSize] = {};
    result = SetRelayNameInfo(target, port, card, names);
    waitTo(kResetTotalMs);
    return result;
}

// --- firmware --------------------------------------------------------------------

int32_t CFuncCardOP::ReadbackUpgradeData(int32_t, uint8_t, int32_t, SFuncCardUpgradeData*)
{
    return hvn::E_BAD_ARG;
}

int32_t CFuncCardOP::PrepareUpgrade(int32_t, uint8_t, int32_t, SFuncCardUpgradeData* data)
{
    if (!data || (!data->pData && data->length <= 0))
        return hvn::E_NULL_ARG;
    return hvn::E_BAD_ARG;
}

int32_t CFuncCardOP::UpgradeFirmware(int32_t processor, uint8_t port, int32_t card, SFuncCardUpgradeData* data)
{
    if (!data || !data->pData)
        return hvn::E_NULL_ARG;
    if ((data->startBlock < 0 && data->tag < 0) || card < -1 || data->length < 0)
        return hvn::E_BAD_ARG;
    if (!m_pIO)
        return hvn::E_NULL_ARG;

    const int64_t length = data->length;
    const int64_t sectors = (length + 65535) / 65536;
    const int64_t pages = (length + 255) / 256;
    const int64_t eraseBase = (int64_t(data->startBlock) * 256 + data->tag) >> 8;
    // The erase and page numbers travel in 16-bit fields: an image that would
    // run past them is refused before anything is sent.
    if (sectors > 0 && eraseBase + 256 * (sectors - 1) > 0xFFFF)
        return hvn::E_BAD_ARG;
    if (pages > 0 && int64_t(data->startBlock) + pages - 1 > 0xFFFF)
        return hvn::E_BAD_ARG;

    int32_t result = 0;
    for (int64_t i = 0; i < sectors; ++i) {
        int32_t packLength = 0;
        uint8_t* pack = nullptr;
        result = BuildFuncCardDataPack(&packLength, &pack, card, kDataErase, int(eraseBase + 256 * i), 0, nullptr, 0, 0);
        if (result != 0)
            return result;
        result = SendPack(processor, port, 0, pack, packLength);
        if (result != 0)
            return result;
        for (int j = 0; j < 30; ++j) {
            tq::SleepMs(100);
            m_pTable->SetProgress(kOpBlockTransfer, float((double(i) + j / 30.0) * 0.3 / double(sectors)));
        }
    }

    uint8_t page[256];
    for (int64_t k = 0; k < pages; ++k) {
        if (m_pProcessorOP)
            m_pProcessorOP->InsertDelay(15);
        const int64_t offset = k * 256;
        const size_t n = size_t(length - offset < 256 ? length - offset : 256);
        std::memset(page, 0, sizeof(page));
        std::memcpy(page, data->pData + offset, n);
        int32_t packLength = 0;
        uint8_t* pack = nullptr;
        result = BuildFuncCardDataPack(&packLength, &pack, card, kDataWritePage, int(data->startBlock + k),
                                       uint8_t(data->tag), page, sizeof(page), 0);
        if (result != 0)
            return result;
        result = SendPack(processor, port, 0, pack, packLength);
        if (result != 0)
            return result;
        m_pTable->SetProgress(kOpBlockTransfer, float(double(k) * 0.7 / double(pages) + 0.3));
    }
    return result;
}

int32_t CFuncCardOP::VerifyFirmware(int32_t processor, uint8_t port, int32_t card, SFuncCardUpgradeData* data)
{
    if (!data || !data->pData)
        return hvn::E_NULL_ARG;
    if (data->length < 0)
        return hvn::E_BAD_ARG;
    // The read-back request is built on a copy: the caller's record stays as given.
    SFuncCardUpgradeData request = *data;
    if (request.dataType == 11) {
        request.startBlock = 0x1F00;
        request.tag = 0;
    }
    request.dataType = 68;
    const size_t rounded = (size_t(request.length) + 255) / 256 * 256;
    std::vector<uint8_t> readBack(rounded, 0);
    const int32_t result = ReadbackUpgradeData(processor, port, card, &request);
    if (result != 0)
        return result;
    if (std::memcmp(data->pData, readBack.data(), size_t(data->length)) != 0)
        return E_FAIL;
    return result;
}
