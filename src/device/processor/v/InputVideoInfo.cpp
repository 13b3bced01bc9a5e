#include "processor/v/InputVideoInfo.h"

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/VPortList.h"

CInputVideoInfo::CInputVideoInfo() = default;

CInputVideoInfo::~CInputVideoInfo()
{
    if (!m_inputs.empty())
        Clear();
}

void CInputVideoInfo::SetInputCount(int32_t count)
{
    if (count == GetCount())
        return;
    if (!m_inputs.empty())
        Clear();
    for (int32_t n = 0; n < count; ++n)
        m_inputs.emplace(n, std::make_unique<SInputVideoRecord>());
}

void CInputVideoInfo::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputs.clear();
}

int32_t CInputVideoInfo::SetPortList(const SBoardDescriptor& board, const SVPortListEntry& entry)
{
    if (!entry.pairs || entry.count <= 0)
        return hvn::E_NO_PAIRS;
    SetInputCount(entry.count);
    for (int32_t n = 0; n < entry.count; ++n) {
        SInputVideoRecord* record = GetRecord(n);
        if (!record)
            continue;
        record->id.slot = static_cast<int32_t>(board.slot);
        record->id.boardType = static_cast<int32_t>(board.boardType);
        record->id.boardVariant = static_cast<int32_t>(board.boardVariant);
        record->id.portType = entry.pairs[2 * n];
        record->id.input = entry.pairs[2 * n + 1];
    }
    return 0;
}

SInputVideoRecord* CInputVideoInfo::GetRecord(int32_t input)
{
    const auto it = m_inputs.find(input);
    return it == m_inputs.end() ? nullptr : it->second.get();
}

#define TQ_INPUT_PART(Getter, Type, member)                       \
    Type* CInputVideoInfo::Getter(int32_t input)                  \
    {                                                             \
        SInputVideoRecord* record = GetRecord(input);             \
        return record ? &record->member : nullptr;                \
    }

TQ_INPUT_PART(GetName, SInputVideoName, name)
TQ_INPUT_PART(GetSignal, SInputVideoSignal, signal)
TQ_INPUT_PART(GetClip, SInputVideoClip, clip)
TQ_INPUT_PART(GetEdid, SInputVideoEdid, edid)
TQ_INPUT_PART(GetSubtitle, SInputVideoSubtitle, subtitle)
TQ_INPUT_PART(GetLogo, SInputVideoLogo, logo)
TQ_INPUT_PART(GetColor, SInputVideoColor, color)
TQ_INPUT_PART(GetBalance, SInputVideoBalance, balance)
TQ_INPUT_PART(GetExtA, SInputVideoExtA, extA)
TQ_INPUT_PART(GetExtB, SInputVideoExtB, extB)
TQ_INPUT_PART(GetExtC, SInputVideoExtC, extC)

#undef TQ_INPUT_PART
