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

COutputVideoInfo::COutputVideoInfo() = default;

COutputVideoInfo::~COutputVideoInfo()
{
    if (!m_outputs.empty())
        Clear();
}

void COutputVideoInfo::SetOutputCount(int32_t count)
{
    if (count == GetCount())
        return;
    if (!m_outputs.empty())
        Clear();
    for (int32_t n = 0; n < count; ++n)
        m_outputs.emplace(n, std::make_unique<SOutputVideoRecord>());
}

void COutputVideoInfo::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outputs.clear();
}

int32_t COutputVideoInfo::SetPortList(const SBoardDescriptor& board, const SVPortListEntry& entry)
{
    if (!entry.pairs || entry.count <= 0)
        return hvn::E_NO_PAIRS;
    const uint8_t firstPortType = entry.pairs[0];
    if (firstPortType == kPortVideoA || firstPortType == kPortVideoB) {
        SetOutputCount(entry.count);
        for (int32_t n = 0; n < entry.count; ++n) {
            SOutputVideoRecord* record = GetRecord(n);
            if (!record)
                continue;
            record->id.slot = static_cast<int32_t>(board.slot);
            record->id.boardType = static_cast<int32_t>(board.boardType);
            record->id.boardVariant = static_cast<int32_t>(board.boardVariant);
            record->id.portType = entry.pairs[2 * n];
            record->id.output = entry.pairs[2 * n + 1];
        }
    } else if (firstPortType == kPortPlain && !m_outputs.empty()) {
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

SOutputVideoRecord* COutputVideoInfo::GetRecord(int32_t output)
{
    const auto it = m_outputs.find(output);
    return it == m_outputs.end() ? nullptr : it->second.get();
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
