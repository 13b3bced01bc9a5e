#include "processor/v/OutputVideoInfo.h"

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/VPortList.h"

namespace {

constexpr uint8_t kPortVideoA = 160;
constexpr uint8_t kPortVideoB = 161;
constexpr uint8_t kPortPlain = 130;

// Bytes 0-5 of every output element: slot, board type, variant, port type, output.
void WriteId(SOutputVideoId& id, const tq::ZeroPaddedBytes& e)
{
    id.slot = e.U16LE(0);
    id.boardType = e.U8(2);
    id.boardVariant = e.U8(3);
    id.portType = e.U8(4);
    id.output = e.U8(5);
}

} // namespace

int32_t COutputVideoInfo::SetPortList(const SBoardDescriptor& board, const SVPortListEntry& entry)
{
    if (!entry.pairs || entry.count <= 0)
        return hvn::E_NO_PAIRS;
    const uint8_t firstPortType = entry.pairs[0];
    if (firstPortType == kPortVideoA || firstPortType == kPortVideoB) {
        SetIds(board, entry, &SOutputVideoId::output);
    } else if (firstPortType == kPortPlain && GetCount() > 0) {
        Clear();
    }
    return 0;
}

int32_t COutputVideoInfo::SetSignalElement(const tq::ZeroPaddedBytes& element)
{
    const tq::ZeroPaddedBytes e = element.Limit(kSignalElementSize);
    SOutputVideoSignal* signal = GetSignal(e.U8(5));
    if (!signal)
        return E_FAIL;
    std::lock_guard<std::mutex> lock(m_mutex);
    WriteId(signal->id, e);
    signal->outputSwitch = e.U8(6) & 1;
    const uint8_t state = e.U8(7);
    if (state == 0 || state == 1)
        signal->state = state;
    return 0;
}

int32_t COutputVideoInfo::SetNameElement(const tq::ZeroPaddedBytes& element)
{
    const tq::ZeroPaddedBytes e = element.Limit(kNameElementSize);
    SOutputVideoName* name = GetName(e.U8(5));
    if (!name)
        return hvn::E_OUTPUT_NOT_HELD;
    std::lock_guard<std::mutex> lock(m_mutex);
    WriteId(name->id, e);
    e.Copy(8, name->name, sizeof name->name);
    return 0;
}

SOutputVideoSignal* COutputVideoInfo::GetSignal(int32_t output)
{
    SOutputVideoRecord* record = GetRecord(output);
    return record ? &record->signal : nullptr;
}

SOutputVideoName* COutputVideoInfo::GetName(int32_t output)
{
    SOutputVideoRecord* record = GetRecord(output);
    return record ? &record->name : nullptr;
}
