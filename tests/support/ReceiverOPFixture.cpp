#include "support/ReceiverOPFixture.h"

#include "core/DeviceLink.h"
#include "rcvpacket/QuickDetectMan.h"
#include "tqcommon/ByteReader.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace tqtest {

CFakeCardProcessorInfo::CFakeCardProcessorInfo() : CProcessorInfo(SDeviceLink{}, nullptr) {}

bool CFakeCardProcessorInfo::IsValidIndex(int32_t index)
{
    return index >= 0 && index < GetDeviceCount();
}

bool CFakeCardProcessorInfo::IsDeviceExist(int32_t id)
{
    return IsValidIndex(GetIndexById(id));
}

int32_t CFakeCardProcessorInfo::GetPortCount(int32_t index, int32_t)
{
    return IsValidIndex(index) ? ports[size_t(index)] : 0;
}

bool CFakeCardProcessorInfo::IsPortOnline(int32_t index, int32_t port)
{
    return IsValidIndex(index) && port >= 0 && unlinked.count({index, port}) == 0;
}

void CProgressLog::Add(int32_t kind, float fraction)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.emplace_back(kind, fraction);
}

std::vector<float> CProgressLog::Of(int32_t kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<float> out;
    for (const auto& v : m_values) {
        if (v.first == kind)
            out.push_back(v.second);
    }
    return out;
}

void CProgressLog::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.clear();
}

CReceiverOPFixture::CReceiverOPFixture(int32_t deviceClass, int32_t processorType, int32_t subType)
{
    deviceInfo.deviceClass = deviceClass;
    deviceInfo.processorType = processorType;
    deviceInfo.subType = subType;
    deviceInfo.processorInfo = &processorInfo;
    deviceInfo.receiverInfo = &store;
    op = std::make_unique<CReceiverOP>(nullptr, &deviceInfo, &path, &table,
                                       [this](int32_t kind, float fraction) { progress.Add(kind, fraction); });
}

CReceiverOPFixture::~CReceiverOPFixture()
{
    // The worker uses the fakes: it ends first.
    op.reset();
}

bool CReceiverOPFixture::WaitIdle(int32_t kind, int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!table.IsIdle(kind)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<uint8_t> CReceiverOPFixture::QuickReply(int32_t detectType, const std::vector<SRcvDetectData>& cards)
{
    int32_t ids[CReceiverOP::kFieldListRoom] = {};
    int32_t count = CReceiverOP::kFieldListRoom;
    std::vector<uint8_t> reply;
    if (op->GetQuickDetectFieldIds(detectType, ids, &count) != 0)
        return reply;
    CQuickDetectMan man(&deviceInfo);
    uint8_t request[CQuickDetectManBase::kRequestBufferSize] = {};
    int32_t length = 0;
    if (!man.BuildDetectPack(request, &length, ids, count))
        return reply;
    const bool vFamily = deviceInfo.processorType == kProcessorV;
    for (const SRcvDetectData& card : cards) {
        std::vector<uint8_t> r(CQuickDetectManBase::kReplyRecordSize, 0);
        r[0] = 0xEE;
        if (vFamily)
            r[3] = 0x40;
        else
            r[4] = 0x38;
        r[7] = 0x01;
        size_t at = CQuickDetectManBase::kReplyPayload;
        for (const SQuickDetectField& f : man.Selection()) {
            std::memcpy(r.data() + at, card.bytes + f.storedAt, size_t(f.storedLength));
            at += size_t(f.length);
        }
        r[8] = uint8_t(at - CQuickDetectManBase::kReplyPayload);
        reply.insert(reply.end(), r.begin(), r.end());
    }
    return reply;
}

SRcvDetectData CardRecord(uint8_t type, int32_t index)
{
    SRcvDetectData d{};
    uint8_t* r = d.bytes;
    r[rcvdetect::kFlags] = rcvdetect::kFlagHasLength;
    r[rcvdetect::kTypeCode] = type;
    r[rcvdetect::kFpgaMajor] = 5;
    r[rcvdetect::kFpgaMinor] = 20;
    r[rcvdetect::kTemperature] = static_cast<uint8_t>(30 + index);
    tq::StoreU16BE(r + rcvdetect::kValidLengthBE, uint16_t(RCV_DETECT_DATA_SIZE));
    tq::StoreU16BE(r + rcvdetect::kCardIndexBE, uint16_t(index));
    r[rcvdetect::kFirmwareMajor] = 3;
    r[rcvdetect::kFirmwareMinor] = 10;
    r[rcvdetect::kStatusFlags] = 0x03;
    char serial[rcvdetect::kSerialNumberSize + 1] = {};
    std::snprintf(serial, sizeof serial, "SN%014d", int(index));
    std::memcpy(r + rcvdetect::kSerialNumber, serial, rcvdetect::kSerialNumberSize);
    return d;
}

SRcvDetectData QuickCardRecord(uint8_t type, int32_t index)
{
    SRcvDetectData d = CardRecord(type, index);
    d.bytes[rcvdetect::kFlags] = 0;
    return d;
}

std::vector<uint8_t> CardQueryReply(const SRcvDetectData& record, size_t length)
{
    std::vector<uint8_t> reply(std::max<size_t>(length, 13 + RCV_DETECT_DATA_SIZE), 0);
    reply[12] = 0x08;
    std::memcpy(reply.data() + 13, record.bytes, RCV_DETECT_DATA_SIZE);
    reply.resize(length);
    return reply;
}

} // namespace tqtest
