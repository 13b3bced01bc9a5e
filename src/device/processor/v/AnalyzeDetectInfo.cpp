#include "processor/v/AnalyzeDetectInfo.h"

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"

int32_t CheckVReplyEnvelope(const uint8_t* reply, int32_t length, uint8_t infoCode)
{
    if (!reply || length <= 0)
        return hvn::E_NULL_ARG;
    if (length < kVBlockLength + 2)
        return hvn::E_DETECT_TOO_LONG;
    const uint16_t blockLength = tq::LoadU16LE(reply + kVBlockLength);
    if (blockLength < 8 || blockLength > length)
        return hvn::E_DETECT_TOO_LONG;
    if (reply[kVBlockInfoCode] != infoCode)
        return hvn::E_REPLY_REJECTED;
    return 0;
}

CAnalyzeDetectInfo::CAnalyzeDetectInfo(CProcessorVInfo* owner) : m_pDeviceInfo(owner)
{
    TQ_ASSERT_MSG(nullptr != m_pDeviceInfo, "nullptr != m_pDeviceInfo");
}

CAnalyzeDetectInfo::~CAnalyzeDetectInfo() = default;

int32_t CAnalyzeDetectInfo::Open(uint8_t infoCode, uint32_t processor, const uint8_t* reply, int32_t length,
                                 CHwProcessorInfo** record)
{
    const int32_t envelope = CheckVReplyEnvelope(reply, length, infoCode);
    if (envelope != 0)
        return envelope;
    CHwProcessorInfo* found = m_pDeviceInfo ? m_pDeviceInfo->FindHwProcessor(processor) : nullptr;
    if (!found)
        return hvn::E_NULL_ARG;
    *record = found;
    return 0;
}

bool CAnalyzeDetectInfo::IsKnownInfoCode(uint8_t code)
{
    return (code >= 0x01 && code <= 0x0B) || (code >= 0x60 && code <= 0x67) || code == 0x69 || code == 0x6B ||
           code == 0x6C || code == 0x90 || code == 0x91 || (code >= 0xA0 && code <= 0xA2) ||
           (code >= 0xF0 && code <= 0xF2) || code == 0x30 || code == 0x31 || (code >= 0x37 && code <= 0x3F) ||
           (code >= 0x46 && code <= 0x4D) || code == 0x50 || code == 0x51;
}

int32_t CAnalyzeDetectInfo::Parse(uint8_t code, uint32_t processor, const uint8_t* reply, int32_t length)
{
    switch (code) {
    case 0x60: return ParseBasicInfo(processor, reply, length);
    case 0x61: return ParseNetInfo(processor, reply, length);
    case 0x62: return ParseBoardList(processor, reply, length);
    case 0x63:
    case 0x64: return ParseTypeLists(code, processor, reply, length);
    case 0x65: return ParseSimpleInfo(processor, reply, length);
    case 0x66: return ParseVSyncInfo(processor, reply, length);
    case 0x67: return ParseOtherInfo(processor, reply, length);
    case 0x69: return ParsePortGroups(processor, reply, length);
    case 0x6B: return ParseRegularExtraInfo(processor, reply, length);
    case 0x6C: return ParseExtraInfo(processor, reply, length);
    case 0x4A: return ParseScreenGroupList(processor, reply, length);
    case 0x46: return ParseSceneLists(processor, reply, length);
    case 0x47: return ParseSceneNames(processor, reply, length);
    case 0x48: return ParseSceneLayers(processor, reply, length);
    case 0xA0:
    case 0xA1:
    case 0xA2: return ParseNetPorts(code, processor, reply, length);
    case 0xF0: return ParseVersions(processor, reply, length);
    case 0xF1: return ParseSensors(processor, reply, length);
    case 0xF2: return ParseBoardExtras(processor, reply, length);
    default:
        if ((code >= 0x01 && code <= 0x0B) || code == 0x90 || code == 0x91)
            return ParseBoardElements(code, processor, reply, length);
        if (IsKnownInfoCode(code))
            return ParseGroupElements(code, processor, reply, length);
        return E_FAIL;
    }
}
