// The V operations object: output and port settings.
#include <cstring>
#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "tqcommon/ByteWriter.h"

namespace {

constexpr size_t kPortAreaPayload = 18;

void PutPortArea(tq::ByteWriter& w, const SVPortArea& area)
{
    w.U16LE(static_cast<uint16_t>(area.port));
    for (int32_t v : area.values)
        w.I32LE(v);
}

} // namespace

int32_t CProcessorVOP::SetOutputVideoName(uint32_t processor, const SVOutputName* record)
{
    if (!m_pV)
        return hvn::E_NO_DEVICE_OBJECT;
    if (!record)
        return hvn::E_NULL_ARG;
    uint8_t address[6];
    if (const int32_t rc = OutputAddress(processor, record->slot, record->output, address))
        return rc;
    tq::ByteWriter w(70);
    w.Bytes(address, sizeof address);
    w.Bytes(record->name, sizeof record->name);
    return SendPayload(processor, 0x0B01, w.Data());
}

int32_t CProcessorVOP::SetPortControlArea(uint32_t processor, const SVPortArea* record)
{
    if (!m_pV)
        return hvn::E_NO_DEVICE_OBJECT;
    if (!record)
        return hvn::E_NULL_ARG;
    tq::ByteWriter w(kPortAreaPayload);
    PutPortArea(w, *record);
    return SendPayload(processor, 0x0B30, w.Data());
}

int32_t CProcessorVOP::SetOutputPortBackUp(uint32_t processor, const SVPortBackup* record)
{
    if (!m_pV || !m_pDeviceInfo)
        return hvn::E_NO_DEVICE_OBJECT;
    if (!record)
        return hvn::E_NULL_ARG;
    tq::ByteWriter w(3);
    w.U16LE(static_cast<uint16_t>(record->port));
    w.U8(static_cast<uint8_t>(record->value));
    return SendPayload(processor, 0x0B31, w.Data());
}

int32_t CProcessorVOP::SetComplexLayout(uint32_t processor, SVComplexLayout* record)
{
    if (!record)
        return hvn::E_NULL_ARG;
    const uint16_t length = record->length;
    // The frame is sent from the record's own buffer, never past it.
    if (length > kVComplexLayoutFrame)
        return hvn::E_BAD_ARG;
    uint8_t head[7];
    const uint32_t a = record->a;
    std::memcpy(head, &a, 4);
    head[4] = record->b;
    const uint16_t c = record->c;
    head[5] = static_cast<uint8_t>(c);
    head[6] = static_cast<uint8_t>(c >> 8);
    std::memcpy(record->frame, head, sizeof head);
    return SendToProcessor(processor, 0x0B33, record->frame, length);
}

int32_t CProcessorVOP::SetMultiPortControlArea(uint32_t processor, const SVPortAreaList* list)
{
    if (!m_pV)
        return hvn::E_NO_DEVICE_OBJECT;
    if (!list)
        return hvn::E_NULL_ARG;
    const int32_t count = list->count;
    if (count < 0 || count > kVMaxPortAreas)
        return hvn::E_BAD_ARG;
    tq::ByteWriter w(6 + kPortAreaPayload * size_t(count));
    w.U16LE(static_cast<uint16_t>(count));
    w.Fill(0, 4);
    // The entries follow the count in the caller's memory.
    const auto* entries = reinterpret_cast<const uint8_t*>(list) + offsetof(SVPortAreaList, entries);
    for (int32_t i = 0; i < count; ++i) {
        SVPortArea area;
        std::memcpy(&area, entries + size_t(i) * sizeof(SVPortArea), sizeof area);
        PutPortArea(w, area);
    }
    return SendPayload(processor, 0x0B35, w.Data());
}
