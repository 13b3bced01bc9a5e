#include "processor/v/ProcessorVInfo.h"

#include <algorithm>
#include <cstring>

#include "core/DeviceLink.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/VBasicFields.h"
#include "processor/v/VModelNames.h"

namespace {

constexpr uint32_t kModelBVariant = 0x20004;

SDeviceLink PlainVLink()
{
    SDeviceLink link;
    link.processorType = kProcessorV;
    return link;
}

struct SBoardName {
    int32_t code;
    const char* prefix; // null: the text stands alone, without a number
    const char* text;
};

constexpr SBoardName kBoardNames[] = {
    {0x10, "INPUT", "DVIx4"},       {0x11, "INPUT", "HDMIx4"},      {0x12, "INPUT", "2IN1_IN"},
    {0x13, "INPUT", "SDIx4"},       {0x14, "INPUT", "HDMI(2.1)"},   {0x15, "INPUT", "DPx4"},
    {0x16, "INPUT", "SDIx4(3G)"},   {0x17, "INPUT", "DPx2"},        {0x1B, "INPUT", "HDMIx2"},
    {0x1C, "INPUT", "SDIx2"},       {0x80, "OUTPUT", "10G FIBER"},  {0x81, "OUTPUT", "10 NetPort"},
    {0x82, "OUTPUT", "PORT"},       {0x83, "OUTPUT", "5G NetPort"}, {0x84, "OUTPUT", "20 NetPort"},
    {0x85, "OUTPUT", "5G FIBERx4"}, {0x86, "OUTPUT", "10G FIBERx2"}, {0x87, "OUTPUT", "10G FIBERx4"},
    {0xA0, "OUTPUT", "DVIx4"},      {0xC0, "OUTPUT", "Preview Out"}, {0xF0, nullptr, "Main"},
    {0xF1, nullptr, "Back"},        {0xF8, nullptr, "Front"},
};

} // namespace

CProcessorVInfo::CProcessorVInfo(const SDeviceLink& link, const uint8_t* detectData)
    : CProcessorInfo(link, detectData), m_analyser(this)
{
}

CProcessorVInfo::CProcessorVInfo() : CProcessorVInfo(PlainVLink(), nullptr) {}

CProcessorVInfo::~CProcessorVInfo() { ClearDevices(); }

// ---- the processor map -------------------------------------------------------

int32_t CProcessorVInfo::AddDevice(uint32_t processor)
{
    if (m_processors.count(processor) != 0)
        return 0;
    m_processors.emplace(processor, std::make_unique<CHwProcessorInfo>());
    return 1;
}

void CProcessorVInfo::ClearDevices() { m_processors.clear(); }

CHwProcessorInfo* CProcessorVInfo::FindHwProcessor(uint32_t processor)
{
    const auto it = m_processors.find(processor);
    return it == m_processors.end() ? nullptr : it->second.get();
}

CHwProcessorInfo* CProcessorVInfo::GetFirstHwProcessor()
{
    return m_processors.empty() ? nullptr : m_processors.begin()->second.get();
}

int32_t CProcessorVInfo::GetIdByIndex(int32_t position)
{
    if (position < 0)
        return 0;
    auto it = m_processors.begin();
    for (int32_t i = 0; i < position && it != m_processors.end(); ++i)
        ++it;
    return it == m_processors.end() ? 0 : static_cast<int32_t>(it->first);
}

int32_t CProcessorVInfo::GetIndexById(int32_t processor)
{
    int32_t position = 0;
    for (const auto& entry : m_processors) {
        if (entry.first == static_cast<uint32_t>(processor))
            return position;
        ++position;
    }
    return 0;
}

bool CProcessorVInfo::IsValidIndex(int32_t position)
{
    if (position < 0 || position >= GetCount())
        return false;
    return FindHwProcessor(static_cast<uint32_t>(GetIdByIndex(position))) != nullptr;
}

bool CProcessorVInfo::IsDeviceExist(int32_t processor)
{
    return FindHwProcessor(static_cast<uint32_t>(processor)) != nullptr;
}

uint8_t CProcessorVInfo::GetCommonFlag(int32_t)
{
    // Every processor held is examined, whatever its index.
    for (const auto& entry : m_processors) {
        if (entry.second->GetProcessorBasicInfo()->features[vbasic::kFeatureCommon] == 0)
            return 0;
    }
    return 1;
}

// ---- counts, ports and load ----------------------------------------------------

int32_t CProcessorVInfo::GetPortCount(int32_t position, int32_t raw)
{
    CHwProcessorInfo* r = FindHwProcessor(static_cast<uint32_t>(GetIdByIndex(position)));
    if (!r)
        return 0;
    const SVBasicInfo* basic = r->GetProcessorBasicInfo();
    const int32_t count = static_cast<int32_t>(basic->values[vbasic::kValuePortCount]);
    const int32_t mode = static_cast<int32_t>(basic->values[vbasic::kValuePortMode]);
    if (raw == 0 && basic->modelCode == kModelBVariant && mode > 0)
        return count / 2;
    return count;
}

int32_t CProcessorVInfo::GetPortCountById(int32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(static_cast<uint32_t>(processor));
    return r ? static_cast<int32_t>(r->GetProcessorBasicInfo()->values[vbasic::kValuePortCount]) : 0;
}

bool CProcessorVInfo::IsPortOnline(int32_t position, int32_t port)
{
    return IsPortOnlineById(GetIdByIndex(position), port);
}

bool CProcessorVInfo::IsPortOnlineById(int32_t processor, int32_t port)
{
    const SNetPortRecord* record = GetNetPortInfoByAbsPortIndex(static_cast<uint32_t>(processor), port);
    return record && record->online != 0;
}

double CProcessorVInfo::PortRate(uint8_t speedCode)
{
    switch (speedCode) {
    case 0:
        return 1.0;
    case 1:
        return 5.0;
    case 2:
        return 2.0;
    case 3:
        return 10.0;
    default:
        return static_cast<double>(speedCode);
    }
}

double CProcessorVInfo::GetPortUsePercent(int32_t processor, int32_t width, int32_t height)
{
    CHwProcessorInfo* r = FindHwProcessor(static_cast<uint32_t>(processor));
    if (!r)
        return 0.0;
    const SVBasicInfo* basic = r->GetProcessorBasicInfo();
    const double rate = PortRate(basic->portSpeedCode);
    // A size of 0 or below carries nothing (and must not divide).
    if (width <= 0 || height <= 0)
        return 0.0;
    double pixelLimit = 1280.0 * rate * 512 / width * 60 / 60;
    if (basic->features[vbasic::kFeatureHalfRate] != 0)
        pixelLimit = pixelLimit * 0.5;
    const int32_t tailPixels = width % 497;
    const int32_t tail = tailPixels != 0 ? tailPixels * 3 + 67 : 16;
    const int32_t bytesPerLine = (width / 497) * 1542 + tail;
    const double lineLimit = rate * 1000 * 1000 * 1000 * 99 / 100 / 60 * 0.125 / bytesPerLine;
    const double limit = std::min(pixelLimit, lineLimit);
    if (limit <= 0.0)
        return 0.0;
    return height / limit;
}

SPortArea CProcessorVInfo::GetPortArea(int32_t processor, int32_t port)
{
    SPortArea area;
    if (const SNetPortRecord* r = GetNetPortInfoByAbsPortIndex(static_cast<uint32_t>(processor), port)) {
        area.x = r->x;
        area.y = r->y;
        area.width = r->width;
        area.height = r->height;
    }
    return area;
}

void CProcessorVInfo::GetPortRect(int32_t processor, int32_t port, int32_t* left, int32_t* top, int32_t* right,
                                  int32_t* bottom)
{
    const SNetPortRecord* r = GetNetPortInfoByAbsPortIndex(static_cast<uint32_t>(processor), port);
    if (!r)
        return;
    const int32_t x = r->x;
    const int32_t y = r->y;
    const int32_t width = r->width;
    const int32_t height = r->height;
    if (left)
        *left = x;
    if (top)
        *top = y;
    if (right)
        *right = x + width;
    if (bottom)
        *bottom = y + height;
}

// ---- texts --------------------------------------------------------------------

void CProcessorVInfo::CopyText(const std::string& text, char* buffer, int32_t* length)
{
    if (!buffer || !length)
        return;
    const size_t capacity = *length > 0 ? static_cast<size_t>(*length) : 0;
    const size_t copied = std::min(capacity, text.size());
    if (copied > 0)
        std::memcpy(buffer, text.data(), copied);
    if (capacity > copied)
        std::memset(buffer + copied, 0, capacity - copied);
    *length = static_cast<int32_t>(text.size());
}

std::string CProcessorVInfo::PortName(int32_t boardType, int32_t slotIndex)
{
    for (const SBoardName& n : kBoardNames) {
        if (n.code != boardType)
            continue;
        if (!n.prefix)
            return n.text;
        return std::string(n.prefix) + std::to_string(static_cast<int64_t>(slotIndex) + 1) + "_" + n.text;
    }
    return "Unknow";
}

void CProcessorVInfo::GetTypeName(int32_t, char* text, int32_t* length)
{
    CopyText(VModelName(static_cast<uint32_t>(m_typeCode), false), text, length);
}

void CProcessorVInfo::GetTypeNameAndVersion(int32_t processor, char* text, int32_t* length)
{
    CHwProcessorInfo* r = FindHwProcessor(static_cast<uint32_t>(processor));
    if (!r)
        return;
    const SVBasicInfo* basic = r->GetProcessorBasicInfo();
    CopyText(VModelName(basic->modelCode, true) + VVersionText(basic->version1, basic->version2), text, length);
}

void CProcessorVInfo::GetHwTypeName(uint32_t processor, char* text, int32_t* length)
{
    if (CHwProcessorInfo* r = FindHwProcessor(processor))
        CopyText(r->GetHwTypeName(), text, length);
}

void CProcessorVInfo::GetPortName(int32_t boardType, int32_t slotIndex, char* text, int32_t* length)
{
    CopyText(PortName(boardType, slotIndex), text, length);
}

// ---- per-processor look-ups ----------------------------------------------------------

uint8_t CProcessorVInfo::GetDeviceFlag(int32_t processor)
{
    const SVOtherInfo* other = GetProcessorOtherInfo(static_cast<uint32_t>(processor));
    return other ? other->layoutFromProcessor : 0;
}

uint32_t CProcessorVInfo::GetCurrentScreenGroup(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetCurrentScreenGroup() : 0;
}

int32_t CProcessorVInfo::GetBoardSlotNumIndex(uint32_t processor, int32_t* slots, int32_t* count, int32_t boardClass)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetBoardSlotNumIndex(slots, count, boardClass) : 0;
}

int32_t CProcessorVInfo::GetBoardVideoCount(uint32_t processor, int32_t slot)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetBoardVideoCount(slot) : 0;
}

int32_t CProcessorVInfo::GetFPGAVersionCount(uint32_t processor, int32_t slot)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetFPGAVersionCount(slot) : 0;
}

int32_t CProcessorVInfo::GetARMVersionCount(uint32_t processor, int32_t slot)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetARMVersionCount(slot) : 0;
}

uint8_t CProcessorVInfo::GetScreenLockState()
{
    const SScreenState* state = GetScreenStateInfo(0, 0);
    return state ? state->locked : 0;
}

const SVPortGroupRecord* CProcessorVInfo::GetPortGroupInfo(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetPortGroupInfo() : nullptr;
}

const SVBasicInfo* CProcessorVInfo::GetProcessorBasicInfo(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetProcessorBasicInfo() : nullptr;
}

const SBoardDescriptor* CProcessorVInfo::GetBoardMark(uint32_t processor, int32_t slot)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetBoardMark(slot) : nullptr;
}

const SNetPortRecord* CProcessorVInfo::GetNetPortInfoByAbsPortIndex(uint32_t processor, int32_t port)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetNetPortInfoByAbsPortIndex(port) : nullptr;
}

const SOutputPortRecord* CProcessorVInfo::GetOutputPortInfo(uint32_t processor, int32_t port)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetOutputPortInfo(port) : nullptr;
}

const SProgramVersionEntry* CProcessorVInfo::GetFPGAVersionInfo(uint32_t processor, int32_t slot, int32_t entry)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetFPGAVersionInfo(slot, entry) : nullptr;
}

const SProgramVersionEntry* CProcessorVInfo::GetARMVersionInfo(uint32_t processor, int32_t slot, int32_t entry)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetARMVersionInfo(slot, entry) : nullptr;
}

const SScreenGroupColor* CProcessorVInfo::GetScreenGroupColorInfo(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupColorInfo(group) : nullptr;
}

const SScreenState* CProcessorVInfo::GetScreenStateInfo(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenStateInfo(group) : nullptr;
}

const SScreenGroupOutputSplice* CProcessorVInfo::GetScreenGroupOutputSpliceInfo(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupOutputSpliceInfo(group) : nullptr;
}

const SVOtherInfo* CProcessorVInfo::GetProcessorOtherInfo(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetProcessorOtherInfo() : nullptr;
}

const SInputVideoName* CProcessorVInfo::GetInputVideoName(uint32_t processor, int32_t slot, int32_t input)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetInputVideoName(slot, input) : nullptr;
}

const SInputVideoSignal* CProcessorVInfo::GetInputVideoSignalInfo(uint32_t processor, int32_t slot, int32_t input)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetInputVideoSignalInfo(slot, input) : nullptr;
}

const SInputVideoClip* CProcessorVInfo::GetInputVideoClipInfo(uint32_t processor, int32_t slot, int32_t input)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetInputVideoClipInfo(slot, input) : nullptr;
}

const SInputVideoEdid* CProcessorVInfo::GetInputVideoEDIDInfo(uint32_t processor, int32_t slot, int32_t input)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetInputVideoEDIDInfo(slot, input) : nullptr;
}

const SInputVideoSubtitle* CProcessorVInfo::GetInputVideoSubtitleInfo(uint32_t processor, int32_t slot,
                                                                      int32_t input)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetInputVideoSubtitleInfo(slot, input) : nullptr;
}

const SInputVideoLogo* CProcessorVInfo::GetInputVideoLogoInfo(uint32_t processor, int32_t slot, int32_t input)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetInputVideoLogoInfo(slot, input) : nullptr;
}

const SInputVideoColor* CProcessorVInfo::GetInputVideoColorInfo(uint32_t processor, int32_t slot, int32_t input)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetInputVideoColorInfo(slot, input) : nullptr;
}

const SOutputVideoSignal* CProcessorVInfo::GetOutputVideoSignalInfo(uint32_t processor, int32_t slot,
                                                                    int32_t output)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetOutputVideoSignalInfo(slot, output) : nullptr;
}

const SOutputVideoName* CProcessorVInfo::GetOutputVideoNameInfo(uint32_t processor, int32_t slot, int32_t output)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetOutputVideoNameInfo(slot, output) : nullptr;
}

int32_t CProcessorVInfo::GetIsEffectiveScene(uint32_t processor, int32_t group, int32_t scene)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetIsEffectiveScene(group, scene) : 0;
}

const char* CProcessorVInfo::GetScreenGroupSceneNameInfo(uint32_t processor, int32_t group, int32_t scene)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupSceneNameInfo(group, scene) : nullptr;
}

const SScreenGroupSceneList* CProcessorVInfo::GetScreenGroupSceneTotalInfo(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupSceneTotalInfo(group) : nullptr;
}

const SVRegularRecord* CProcessorVInfo::GetRegularInfo(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetRegularInfo() : nullptr;
}

const SVSimpleInfo* CProcessorVInfo::GetSimpleInfo(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetSimpleInfo() : nullptr;
}

const SVNetInfo* CProcessorVInfo::GetNetInfo(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetNetInfo() : nullptr;
}

const SVSyncInfo* CProcessorVInfo::GetVSyncInfo(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetVSyncInfo() : nullptr;
}

uint32_t CProcessorVInfo::GetRegularInfoWord(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetRegularInfoWord() : 0;
}

uint8_t CProcessorVInfo::IsReachable(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->IsReachable() : 0;
}

uint8_t CProcessorVInfo::IsInfoOnly(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->IsInfoOnly() : 0;
}

uint8_t CProcessorVInfo::IsBoardPresent(uint32_t processor, int32_t slot)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->IsBoardPresent(slot) : 0;
}

int32_t CProcessorVInfo::GetBoardEntryCount(uint32_t processor, int32_t slot)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetBoardEntryCount(slot) : 0;
}

const void* CProcessorVInfo::GetBoardEntry(uint32_t processor, int32_t slot, int32_t entry)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetBoardEntry(slot, entry) : nullptr;
}

int32_t CProcessorVInfo::GetScreenGroupCount(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupCount() : 0;
}

const SVScreenGroupList* CProcessorVInfo::GetScreenGroupListInfo(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupListInfo() : nullptr;
}

const SScreenGroupName* CProcessorVInfo::GetScreenGroupNameInfo(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupNameInfo(group) : nullptr;
}

const SScreenGroupEDID* CProcessorVInfo::GetScreenGroupEDIDInfo(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupEDIDInfo(group) : nullptr;
}

const SScreenGroupLogo* CProcessorVInfo::GetScreenGroupLogoInfo(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupLogoInfo(group) : nullptr;
}

const SScreenGroupSubtitle* CProcessorVInfo::GetScreenGroupSubtitleInfo(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupSubtitleInfo(group) : nullptr;
}

int32_t CProcessorVInfo::GetScreenGroupLayerCount(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupLayerCount(group) : 0;
}

const SScreenGroupLayer* CProcessorVInfo::GetScreenGroupLayerInfo(uint32_t processor, int32_t group, int32_t layer)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupLayerInfo(group, layer) : nullptr;
}

const SScreenGroupCuttingLine* CProcessorVInfo::GetScreenGroupCuttingLineInfo(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupCuttingLineInfo(group) : nullptr;
}

int32_t CProcessorVInfo::GetScreenGroupOutputCount(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupOutputCount(group) : 0;
}

const SScreenGroupOutputSignal* CProcessorVInfo::GetScreenGroupOutputSignalInfo(uint32_t processor, int32_t group,
                                                                                 int32_t output)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupOutputSignalInfo(group, output) : nullptr;
}

const SScreenGroupOutput* CProcessorVInfo::GetScreenGroupOutputNameInfo(uint32_t processor, int32_t group,
                                                                        int32_t output)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupOutputNameInfo(group, output) : nullptr;
}

int32_t CProcessorVInfo::GetScreenGroupSceneCount(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupSceneCount(group) : 0;
}

int32_t CProcessorVInfo::GetScreenGroupSceneLayerCount(uint32_t processor, int32_t group, int32_t scene)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupSceneLayerCount(group, scene) : 0;
}

const SScreenGroupLayer* CProcessorVInfo::GetScreenGroupSceneLayerInfo(uint32_t processor, int32_t group,
                                                                       int32_t scene, int32_t layer)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetScreenGroupSceneLayerInfo(group, scene, layer) : nullptr;
}

int32_t CProcessorVInfo::GetOtherInfoCount(uint32_t processor)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetOtherInfoCount() : 0;
}

uint32_t CProcessorVInfo::GetOtherInfoValue(uint32_t processor, int32_t position)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetOtherInfoValue(position) : 0;
}

SInputVideoRecord* CProcessorVInfo::GetInputVideoRecord(uint32_t processor, int32_t slot, int32_t input)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetInputVideoRecord(slot, input) : nullptr;
}

SOutputVideoRecord* CProcessorVInfo::GetOutputVideoRecord(uint32_t processor, int32_t slot, int32_t output)
{
    CHwProcessorInfo* r = FindHwProcessor(processor);
    return r ? r->GetOutputVideoRecord(slot, output) : nullptr;
}
