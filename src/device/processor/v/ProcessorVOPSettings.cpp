// The V operations object: settings of a processor as a whole.
#include <cstring>
#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "tqcommon/ByteWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kPortGroupTextPayload = 546;
constexpr size_t kPortGroupValuePayload = 66;
constexpr uint32_t kCmdSystemParam = 0x34;
constexpr uint8_t kSystemParamFlags = 2;

} // namespace

int32_t CProcessorVOP::SettingsReady() const
{
    return m_pV && m_pDeviceInfo ? 0 : hvn::E_NO_DEVICE_OBJECT;
}

int32_t CProcessorVOP::SendPayload(uint32_t processor, uint32_t cmd, const Bytes& payload, uint8_t subCommand,
                                   uint8_t flags)
{
    return SendToProcessor(processor, cmd, payload.empty() ? nullptr : payload.data(), int32_t(payload.size()),
                           subCommand, flags);
}

int32_t CProcessorVOP::SendPayloadToList(const int32_t* processors, int32_t count, uint32_t cmd, const Bytes& payload,
                                         uint8_t flags)
{
    if (!processors)
        return hvn::E_NULL_ARG;
    return SendToList(cmd, payload.empty() ? nullptr : payload.data(), int32_t(payload.size()), processors, count,
                      flags);
}

int32_t CProcessorVOP::SetNetInfo(uint32_t processor, const SVNetSetting* record)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!record)
        return hvn::E_NULL_ARG;
    const SVNetSetting r = *record;
    tq::ByteWriter w(32);
    w.U8(r.enabled != 0 ? 1 : 0);
    // Addresses travel first octet first.
    w.U32BE(r.address);
    w.U32BE(r.mask);
    w.U32BE(r.gateway);
    w.U16LE(r.port);
    w.Fill(0, 32 - w.Size());
    return SendPayload(processor, 0x10, w.Data());
}

int32_t CProcessorVOP::SetName(uint32_t processor, const SVNameSetting* record)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!record)
        return hvn::E_NULL_ARG;
    return SendPayload(processor, 0x11, Bytes(record->name, record->name + sizeof record->name));
}

int32_t CProcessorVOP::SetLoginFlag(uint32_t processor, const uint8_t* enabled)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!enabled)
        return hvn::E_NULL_ARG;
    return SendPayload(processor, 0x12, Bytes{*enabled});
}

int32_t CProcessorVOP::SetUserInfo(uint32_t processor, const SVUserSetting* record)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!record)
        return hvn::E_NULL_ARG;
    // The processor takes the login only in this form; nothing keeps or shows a copy.
    tq::ByteWriter w(sizeof(SVUserSetting));
    w.Bytes(record->userName, sizeof record->userName);
    w.Bytes(record->password, sizeof record->password);
    return SendPayload(processor, 0x13, w.Data());
}

int32_t CProcessorVOP::SetDateTime(const int32_t* processors, int32_t count, const SVDateTime* record)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!record)
        return hvn::E_NULL_ARG;
    const SVDateTime r = *record;
    tq::ByteWriter w(16);
    w.U32LE(r.value1);
    w.U16LE(r.value2);
    w.U8(r.value3);
    w.Fill(0, 16 - w.Size());
    return SendPayloadToList(processors, count, 0x16, w.Data(), 1);
}

int32_t CProcessorVOP::SetVSyncSource(uint32_t processor, const uint32_t* source)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!source)
        return hvn::E_NULL_ARG;
    std::vector<uint8_t> payload;
    if (const int32_t rc = PackBytes({*source}, payload))
        return rc;
    return SendPayload(processor, 0x30, payload);
}

int32_t CProcessorVOP::VSyncInput(uint32_t processor, const SVInputRef* input, uint32_t cmd)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!input)
        return hvn::E_NULL_ARG;
    const SVInputRef in = *input;
    uint8_t address[6];
    if (in.slot == -1 || in.input == -1)
        std::memset(address, 0xFF, sizeof address); // every input: no look-up
    else if (const int32_t rc = InputAddress(processor, in.slot, in.input, address))
        return rc;
    return SendPayload(processor, cmd, Bytes(address, address + sizeof address));
}

int32_t CProcessorVOP::SetVSyncInputSignal(uint32_t processor, const SVInputRef* input)
{
    return VSyncInput(processor, input, 0x31);
}

int32_t CProcessorVOP::SetVSyncTimeInterval(uint32_t processor, const uint32_t* interval)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!interval)
        return hvn::E_NULL_ARG;
    tq::ByteWriter w(4);
    w.U32LE(*interval);
    return SendPayload(processor, 0x32, w.Data());
}

int32_t CProcessorVOP::SetVSyncInputSignalEx(uint32_t processor, const SVInputRef* input)
{
    return VSyncInput(processor, input, 0x36);
}

int32_t CProcessorVOP::SystemParam(uint32_t processor, uint8_t number, const Bytes& payload)
{
    return SendPayload(processor, kCmdSystemParam, payload, number, kSystemParamFlags);
}

int32_t CProcessorVOP::SystemParamByte(uint32_t processor, uint8_t number, const uint8_t* value)
{
    if (!value || !m_pV)
        return hvn::E_NULL_ARG;
    return SystemParam(processor, number, Bytes{*value});
}

int32_t CProcessorVOP::SetSystemParam1(uint32_t processor, const uint8_t* value)
{
    return SystemParamByte(processor, 1, value);
}

int32_t CProcessorVOP::SetSystemParam2(uint32_t processor, const uint8_t* value)
{
    return SystemParamByte(processor, 2, value);
}

int32_t CProcessorVOP::SetSystemParam3(uint32_t processor, const uint8_t* value)
{
    return SystemParamByte(processor, 3, value);
}

int32_t CProcessorVOP::SetSystemParam4(uint32_t processor, const uint8_t* value)
{
    return SystemParamByte(processor, 4, value);
}

int32_t CProcessorVOP::SetSystemParam5(uint32_t processor, const uint8_t* value)
{
    return SystemParamByte(processor, 5, value);
}

int32_t CProcessorVOP::SetSystemParam6(uint32_t processor, const uint16_t* value)
{
    if (!value || !m_pV)
        return hvn::E_NULL_ARG;
    tq::ByteWriter w(2);
    w.U16LE(*value);
    return SystemParam(processor, 6, w.Data());
}

int32_t CProcessorVOP::SetSystemParam7(uint32_t processor, const SVSystemParam7* record)
{
    if (!record || !m_pV)
        return hvn::E_NULL_ARG;
    const SVSystemParam7 r = *record;
    tq::ByteWriter w(7);
    w.U8(r.value);
    for (uint16_t v : r.values)
        w.U16LE(v);
    return SystemParam(processor, 7, w.Data());
}

int32_t CProcessorVOP::SetSystemParam8(uint32_t processor, const SVSystemParam8* record)
{
    if (!record || !m_pV)
        return hvn::E_NULL_ARG;
    const SVSystemParam8 r = *record;
    tq::ByteWriter w(9);
    w.U8(r.value);
    w.U32LE(r.values[0]);
    w.U32LE(r.values[1]);
    return SystemParam(processor, 8, w.Data());
}

int32_t CProcessorVOP::SaveSettings(const int32_t* processors, int32_t count)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    return SendPayloadToList(processors, count, 0x50, {}, 0);
}

int32_t CProcessorVOP::SetRestoreFactorySet(const int32_t* processors, int32_t count)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    return SendPayloadToList(processors, count, 0x51, {}, 1);
}

int32_t CProcessorVOP::SetBatchOperation(uint32_t processor)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    return SendPayload(processor, 0x52, {}, 0, 2);
}

int32_t CProcessorVOP::SetBatchOperationFlag(uint32_t processor)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    return SendPayload(processor, 0x53, Bytes{1});
}

int32_t CProcessorVOP::SetLayoutFromProcessor(const int32_t* processors, int32_t count,
                                              const SVLayoutFromProcessor* record)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!record)
        return hvn::E_NULL_ARG;
    return SendPayloadToList(processors, count, 0x54, Bytes{record->value}, 1);
}

int32_t CProcessorVOP::SetVideoAbnormalCloseOut(const int32_t* processors, int32_t count, const uint8_t* value)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!value)
        return hvn::E_NULL_ARG;
    return SendPayloadToList(processors, count, 0x55, Bytes{*value}, 1);
}

int32_t CProcessorVOP::SetPortGroupEnable(uint32_t processor, const uint8_t* value)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!value)
        return hvn::E_NULL_ARG;
    return SendPayload(processor, 0x57, Bytes{*value});
}

int32_t CProcessorVOP::PortGroupTexts(uint32_t processor, const SVPortGroupTextList* list, uint32_t cmd)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!list)
        return hvn::E_NULL_ARG;
    const int32_t count = list->count;
    if (count < 1 || count > kVMaxPortGroups)
        return hvn::E_BAD_ARG;
    for (int32_t i = 0; i < count; ++i)
        if (const int32_t rc = CheckWords({list->entries[i].number}))
            return rc;
    tq::ByteWriter w(kPortGroupTextPayload);
    w.U16LE(static_cast<uint16_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        w.U16LE(static_cast<uint16_t>(list->entries[i].number));
        w.Bytes(list->entries[i].text, sizeof list->entries[i].text);
    }
    w.Fill(0, kPortGroupTextPayload - w.Size());
    return SendPayload(processor, cmd, w.Data());
}

int32_t CProcessorVOP::SetPortGroupName(uint32_t processor, const SVPortGroupTextList* list)
{
    return PortGroupTexts(processor, list, 0x58);
}

int32_t CProcessorVOP::SetPortGroupPortFlag(uint32_t processor, const SVPortGroupTextList* list)
{
    return PortGroupTexts(processor, list, 0x59);
}

int32_t CProcessorVOP::SetPortGroupBright(uint32_t processor, const SVPortGroupValueList* list)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!list)
        return hvn::E_NULL_ARG;
    const int32_t count = list->count;
    if (count < 1 || count > kVMaxPortGroups)
        return hvn::E_BAD_ARG;
    for (int32_t i = 0; i < count; ++i)
        if (const int32_t rc = CheckWords({list->entries[i].number, list->entries[i].value}))
            return rc;
    tq::ByteWriter w(kPortGroupValuePayload);
    w.U16LE(static_cast<uint16_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        w.U16LE(static_cast<uint16_t>(list->entries[i].number));
        w.U16LE(static_cast<uint16_t>(list->entries[i].value));
    }
    w.Fill(0, kPortGroupValuePayload - w.Size());
    return SendPayload(processor, 0x5A, w.Data());
}

int32_t CProcessorVOP::SetVideoBitDepth(uint32_t processor, const uint8_t* depth)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!depth)
        return hvn::E_NULL_ARG;
    const uint8_t code = *depth == 10 ? 1 : (*depth == 12 ? 2 : 0);
    return SendPayload(processor, 0x5C, Bytes{code});
}

int32_t CProcessorVOP::SetVideoOption(uint32_t processor, const uint8_t* value)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!value)
        return hvn::E_NULL_ARG;
    return SendPayload(processor, 0x5E, Bytes{*value});
}

int32_t CProcessorVOP::SetWebParam(uint32_t processor, const SVWebParam* record)
{
    if (const int32_t rc = SettingsReady())
        return rc;
    if (!record)
        return hvn::E_NULL_ARG;
    const SVWebParam r = *record;
    if (r.length < 0 || r.length > kVMaxWebParam)
        return hvn::E_BAD_ARG;
    if (!r.data && r.length > 0)
        return hvn::E_NULL_ARG;
    tq::ByteWriter w(size_t(r.length) + 4);
    w.Fill(0, 4);
    if (r.length > 0)
        w.Bytes(r.data, size_t(r.length));
    return SendPayload(processor, 0x80C5, w.Data(), 0, 0x20);
}
