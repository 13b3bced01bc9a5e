#include "processor/v/InputVideoInfo.h"

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/VPortList.h"

int32_t CInputVideoInfo::SetPortList(const SBoardDescriptor& board, const SVPortListEntry& entry)
{
    if (!entry.pairs || entry.count <= 0)
        return hvn::E_NO_PAIRS;
    SetIds(board, entry, &SInputVideoId::input);
    return 0;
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
