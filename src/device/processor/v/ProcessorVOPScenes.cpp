// The V operations object: preset scene settings of a screen group.
#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "tqcommon/ByteWriter.h"

namespace {

constexpr uint32_t kCmdSceneOptions = 0x1006;
constexpr uint32_t kCmdSceneRecord = 0x1007;
constexpr uint8_t kSceneOptionFlags = 2;

bool GroupByte(int32_t group) { return group >= 0 && group <= 255; }

} // namespace

// Checks shared by the scene settings whose payload starts with the group
// byte; 0 when the setting may go out.
int32_t CProcessorVOP::SceneReady(const void* record, int32_t group, bool checkGroup) const
{
    if (!m_pV)
        return hvn::E_NO_DEVICE_OBJECT;
    if (!record)
        return hvn::E_NULL_ARG;
    if (checkGroup && !GroupByte(group))
        return hvn::E_VALUE_TOO_WIDE;
    return 0;
}

int32_t CProcessorVOP::SceneNumberCommand(uint32_t processor, const SVScene* record, uint32_t cmd)
{
    if (const int32_t rc = SceneReady(record, record ? record->group : 0, true))
        return rc;
    tq::ByteWriter w(3);
    w.U8(static_cast<uint8_t>(record->group));
    w.U16LE(record->scene);
    return SendPayload(processor, cmd, w.Data());
}

int32_t CProcessorVOP::SavePresetScene(uint32_t processor, const SVScene* record)
{
    return SceneNumberCommand(processor, record, 0x1001);
}

int32_t CProcessorVOP::LoadingPresetScene(uint32_t processor, const SVScene* record)
{
    return SceneNumberCommand(processor, record, 0x1002);
}

int32_t CProcessorVOP::SetPresetSceneName(uint32_t processor, const SVSceneName* record)
{
    if (const int32_t rc = SceneReady(record, record ? record->group : 0, true))
        return rc;
    tq::ByteWriter w(71);
    w.U8(static_cast<uint8_t>(record->group));
    w.U16LE(record->scene);
    w.Fill(0, 4);
    w.Bytes(record->name, sizeof record->name);
    return SendPayload(processor, 0x1003, w.Data());
}

int32_t CProcessorVOP::DeletePresetScene(uint32_t processor, const SVScene* record)
{
    return SceneNumberCommand(processor, record, 0x1004);
}

int32_t CProcessorVOP::SetPresetSceneColor(uint32_t processor, const SVSceneColor* record)
{
    if (const int32_t rc = SceneReady(record, record ? record->group : 0, true))
        return rc;
    tq::ByteWriter w(4);
    w.U8(static_cast<uint8_t>(record->group));
    w.U16LE(record->scene);
    w.U8(record->color);
    return SendPayload(processor, 0x1005, w.Data());
}

int32_t CProcessorVOP::SetScreenGroupSceneOption1(uint32_t processor, const SVSceneOption* record)
{
    if (const int32_t rc = SceneReady(record, 0, false))
        return rc;
    const std::vector<uint8_t> payload{static_cast<uint8_t>(record->group), record->value};
    return SendPayload(processor, kCmdSceneOptions, payload, 1, kSceneOptionFlags);
}

int32_t CProcessorVOP::SetScreenGroupSceneOption2(uint32_t processor, const SVSceneOption* record)
{
    if (const int32_t rc = SceneReady(record, 0, false))
        return rc;
    const std::vector<uint8_t> payload{static_cast<uint8_t>(record->group), record->value};
    return SendPayload(processor, kCmdSceneOptions, payload, 2, kSceneOptionFlags);
}

int32_t CProcessorVOP::SetScreenGroupSceneValue(uint32_t processor, const SVSceneValue* record)
{
    if (const int32_t rc = SceneReady(record, 0, false))
        return rc;
    tq::ByteWriter w(5);
    w.U8(static_cast<uint8_t>(record->group));
    w.U32LE(record->value);
    return SendPayload(processor, kCmdSceneOptions, w.Data(), 3, kSceneOptionFlags);
}

int32_t CProcessorVOP::SetScreenGroupSceneTable(uint32_t processor, const SVSceneTable* record)
{
    if (const int32_t rc = SceneReady(record, 0, false))
        return rc;
    const int32_t count = record->count;
    if (count < 0 || count > kVMaxSceneTable)
        return hvn::E_BAD_ARG;
    tq::ByteWriter w(3 + 2 * size_t(count));
    w.U8(static_cast<uint8_t>(record->group));
    w.U16LE(static_cast<uint16_t>(count));
    for (int32_t i = 0; i < count; ++i)
        w.U16LE(record->entries[i]);
    return SendPayload(processor, kCmdSceneOptions, w.Data(), 4, kSceneOptionFlags);
}

int32_t CProcessorVOP::SetScreenGroupSceneRecord(uint32_t processor, const SVSceneRecord* record)
{
    if (const int32_t rc = SceneReady(record, record ? record->group : 0, true))
        return rc;
    tq::ByteWriter w(69);
    w.U8(static_cast<uint8_t>(record->group));
    w.U8(record->value);
    w.Fill(0, 3);
    w.Bytes(record->data, sizeof record->data);
    return SendPayload(processor, kCmdSceneRecord, w.Data(), 1, kSceneOptionFlags);
}

int32_t CProcessorVOP::SetScreenGroupSceneRecordValues(uint32_t processor, const SVSceneRecordValues* record)
{
    if (const int32_t rc = SceneReady(record, record ? record->group : 0, true))
        return rc;
    if (const int32_t rc = CheckWords({record->value1, record->value2}))
        return rc;
    tq::ByteWriter w(5);
    w.U8(static_cast<uint8_t>(record->group));
    w.U16LE(static_cast<uint16_t>(record->value1));
    w.U16LE(static_cast<uint16_t>(record->value2));
    return SendPayload(processor, kCmdSceneRecord, w.Data(), 2, kSceneOptionFlags);
}
