/*
 * Holds what is known of one V processor: its regular record, its boards by slot and its screen
 * groups by number. Board data arrives in two steps: SetBoardList stores the reported list and
 * marks whether it changed, then RebuildBoards creates, updates or drops the board objects to
 * match. SetScreenGroupList does both steps for the groups in one call. The getters find the board
 * or group and pass the question on, giving null or 0 when it is not held, except for the group
 * counts, which give an error code. A rebuild destroys the old objects, so pointers from the
 * getters must not be kept across one.
 */
#include "processor/v/HwProcessorInfo.h"

#include <algorithm>

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/BoardInfo.h"
#include "processor/v/InputVideoInfo.h"
#include "processor/v/OutputNetPortInfo.h"
#include "processor/v/OutputVideoInfo.h"
#include "processor/v/ProgramVersionInfo.h"
#include "processor/v/ScreenGroupInfo.h"
#include "processor/v/VModelNames.h"
#include "processor/v/VPortList.h"
#include "tqcommon/ByteReader.h"

namespace {

// RebuildBoards uses the class as an index into its counters, so this range must stay within that
// array.
bool IsBoardClass(uint32_t boardClass) { return boardClass >= 1 && boardClass <= 5; }
bool IsNetPortBoard(uint32_t type) { return type >= 0x80 && type <= 0x87; }
// A subset of the net port boards: 0x81, 0x83, 0x84 and 0x85 pass the test above but are not
// searched for output ports.
bool IsOutputPortBoard(uint32_t type) { return type == 0x80 || type == 0x82 || type == 0x86 || type == 0x87; }

} // namespace

CHwProcessorInfo::CHwProcessorInfo()
{
    // -1 keeps an index that was not yet set apart from the valid index 0.
    m_regular.processorIndex = -1;
    m_regular.reachable = 0;
    m_regular.infoOnly = 0;
}

CHwProcessorInfo::~CHwProcessorInfo()
{
    if (!m_boards.empty())
        ClearBoards();
    if (!m_groups.empty())
        ClearScreenGroups();
}

std::string CHwProcessorInfo::GetHwTypeName()
{
    const SVBasicInfo& basic = m_regular.basic;
    return VModelName(basic.modelCode, true) + VVersionText(basic.version1, basic.version2);
}

// ---- boards ------------------------------------------------------------------

CBoardInfo* CHwProcessorInfo::FindBoard(int32_t slot)
{
    const auto it = m_boards.find(slot);
    return it == m_boards.end() ? nullptr : it->second.get();
}

// Searches the reported list, not the board objects, so it also finds absent boards and boards
// whose class gets no object. If a slot were listed twice, the first entry would win. A negative
// slot becomes a huge unsigned number and matches nothing, as the listed slots come from 16-bit
// fields.
const SVBoardListEntry* CHwProcessorInfo::FindListEntry(int32_t slot) const
{
    for (const SVBoardListEntry& e : m_boardList)
        if (e.slot == uint32_t(slot))
            return &e;
    return nullptr;
}

uint8_t CHwProcessorInfo::IsBoardPresent(int32_t slot)
{
    const SVBoardListEntry* e = FindListEntry(slot);
    return e ? e->present : 0;
}

// A count of 0 can mean no board in the slot, a board without version data, or version data with
// no entries.
int32_t CHwProcessorInfo::GetFPGAVersionCount(int32_t slot)
{
    CBoardInfo* b = FindBoard(slot);
    return b && b->Versions() ? b->Versions()->GetFPGAVersionCount() : 0;
}

const SProgramVersionEntry* CHwProcessorInfo::GetFPGAVersionInfo(int32_t slot, int32_t entry)
{
    CBoardInfo* b = FindBoard(slot);
    return b && b->Versions() ? b->Versions()->GetFPGAVersion(entry) : nullptr;
}

int32_t CHwProcessorInfo::GetARMVersionCount(int32_t slot)
{
    CBoardInfo* b = FindBoard(slot);
    return b && b->Versions() ? b->Versions()->GetARMVersionCount() : 0;
}

const SProgramVersionEntry* CHwProcessorInfo::GetARMVersionInfo(int32_t slot, int32_t entry)
{
    CBoardInfo* b = FindBoard(slot);
    return b && b->Versions() ? b->Versions()->GetARMVersion(entry) : nullptr;
}

int32_t CHwProcessorInfo::GetBoardEntryCount(int32_t slot)
{
    CBoardInfo* b = FindBoard(slot);
    return b ? b->GetSensorEntryCount() : 0;
}

const void* CHwProcessorInfo::GetBoardEntry(int32_t slot, int32_t position)
{
    CBoardInfo* b = FindBoard(slot);
    return b ? b->GetSensorEntry(position) : nullptr;
}

// Class 7 selects present boards of every class, 1 to 5 only that class, and any other value none,
// which still succeeds with a count of 0. At most kMaxSlotsOut slots are written, so the caller's
// array needs room for that many.
int32_t CHwProcessorInfo::GetBoardSlotNumIndex(int32_t* slots, int32_t* count, int32_t boardClass)
{
    if (!slots || !count)
        return hvn::E_NULL_ARG;
    int32_t n = 0;
    for (const auto& entry : m_boards) {
        if (n >= kMaxSlotsOut)
            break;
        const SBoardDescriptor& d = entry.second->Descriptor();
        const bool classMatches = (boardClass >= 1 && boardClass <= 5 && d.boardClass == uint32_t(boardClass)) ||
                                  boardClass == 7;
        if (d.present && classMatches)
            slots[n++] = entry.first;
    }
    *count = n;
    return 0;
}

const SBoardDescriptor* CHwProcessorInfo::GetBoardMark(int32_t slot)
{
    CBoardInfo* b = FindBoard(slot);
    return b ? &b->Descriptor() : nullptr;
}

int32_t CHwProcessorInfo::GetBoardVideoCount(int32_t slot)
{
    CBoardInfo* b = FindBoard(slot);
    return b ? b->GetVideoCount() : 0;
}

void CHwProcessorInfo::GetBoardList(std::vector<SVBoardListEntry>& out) { out = m_boardList; }

// Each use makes one getter that goes from the slot to the board, to its input part, to the
// record. Inputs() is tested because a board may have no input part; the input number itself is
// left to that part to check.
#define TQ_INPUT_GETTER(Name, Type, Part)                              \
    Type* CHwProcessorInfo::Name(int32_t slot, int32_t input)          \
    {                                                                  \
        CBoardInfo* b = FindBoard(slot);                               \
        return b && b->Inputs() ? b->Inputs()->Part(input) : nullptr;  \
    }

TQ_INPUT_GETTER(GetInputVideoName, SInputVideoName, GetName)
TQ_INPUT_GETTER(GetInputVideoSignalInfo, SInputVideoSignal, GetSignal)
TQ_INPUT_GETTER(GetInputVideoClipInfo, SInputVideoClip, GetClip)
TQ_INPUT_GETTER(GetInputVideoEDIDInfo, SInputVideoEdid, GetEdid)
TQ_INPUT_GETTER(GetInputVideoSubtitleInfo, SInputVideoSubtitle, GetSubtitle)
TQ_INPUT_GETTER(GetInputVideoLogoInfo, SInputVideoLogo, GetLogo)
TQ_INPUT_GETTER(GetInputVideoColorInfo, SInputVideoColor, GetColor)
TQ_INPUT_GETTER(GetInputVideoBalanceInfo, SInputVideoBalance, GetBalance)
TQ_INPUT_GETTER(GetInputVideoExtAInfo, SInputVideoExtA, GetExtA)
TQ_INPUT_GETTER(GetInputVideoExtBInfo, SInputVideoExtB, GetExtB)
TQ_INPUT_GETTER(GetInputVideoExtCInfo, SInputVideoExtC, GetExtC)
TQ_INPUT_GETTER(GetInputVideoRecord, SInputVideoRecord, GetRecord)

#undef TQ_INPUT_GETTER

int32_t CHwProcessorInfo::GetAllBoardSlots(int32_t* slots, int32_t* count)
{
    if (!slots || !count)
        return hvn::E_NULL_ARG;
    // Unlike GetBoardSlotNumIndex this lists absent boards too and applies no output limit. The
    // array must hold one slot per list entry, which is at most kMaxBoards because SetBoardList
    // refuses longer lists.
    int32_t n = 0;
    for (const SVBoardListEntry& e : m_boardList)
        slots[n++] = int32_t(e.slot);
    *count = n;
    return 0;
}

SOutputVideoSignal* CHwProcessorInfo::GetOutputVideoSignalInfo(int32_t slot, int32_t output)
{
    CBoardInfo* b = FindBoard(slot);
    return b && b->Outputs() ? b->Outputs()->GetSignal(output) : nullptr;
}

SOutputVideoName* CHwProcessorInfo::GetOutputVideoNameInfo(int32_t slot, int32_t output)
{
    CBoardInfo* b = FindBoard(slot);
    return b && b->Outputs() ? b->Outputs()->GetName(output) : nullptr;
}

SOutputVideoRecord* CHwProcessorInfo::GetOutputVideoRecord(int32_t slot, int32_t output)
{
    CBoardInfo* b = FindBoard(slot);
    return b && b->Outputs() ? b->Outputs()->GetRecord(output) : nullptr;
}

// The port number is not tied to a slot, so the boards of the net port types are asked in turn and
// the first that knows the port answers.
SNetPortRecord* CHwProcessorInfo::GetNetPortInfoByAbsPortIndex(int32_t absPort)
{
    for (auto& entry : m_boards) {
        CBoardInfo& b = *entry.second;
        if (!IsNetPortBoard(b.Descriptor().boardType) || !b.Ports())
            continue;
        if (SNetPortRecord* r = b.Ports()->FindNetPort(uint32_t(absPort)))
            return r;
    }
    return nullptr;
}

SOutputPortRecord* CHwProcessorInfo::GetOutputPortInfo(int32_t port)
{
    for (auto& entry : m_boards) {
        CBoardInfo& b = *entry.second;
        if (!IsOutputPortBoard(b.Descriptor().boardType) || !b.Ports())
            continue;
        if (SOutputPortRecord* r = b.Ports()->FindOutputPort(uint32_t(port)))
            return r;
    }
    return nullptr;
}

// An unknown port reads the same as an offline one.
uint8_t CHwProcessorInfo::IsPortOnlineById(int32_t absPort)
{
    const SNetPortRecord* r = GetNetPortInfoByAbsPortIndex(absPort);
    return r ? r->online : 0;
}

// The address may be null, which turns the call into a test of whether the slot is listed. The
// narrowing casts lose nothing, since the list was filled from a 16-bit slot and single bytes.
int32_t CHwProcessorInfo::GetBoardAddress(int32_t slot, SVBoardAddress* address)
{
    const SVBoardListEntry* e = FindListEntry(slot);
    if (!e)
        return hvn::E_NO_BOARD;
    if (address) {
        address->slot = uint16_t(e->slot);
        address->boardType = uint8_t(e->boardType);
        address->boardVariant = uint8_t(e->boardVariant);
    }
    return 0;
}

// Appends to out without clearing it, so the results of several kinds can be gathered in one
// vector. Kinds 4 and 5 take that class, 7 takes any nonzero class, and other kinds add nothing.
void CHwProcessorInfo::ListBoards(std::vector<SVBoardListEntry>& out, int32_t kind)
{
    for (const SVBoardListEntry& e : m_boardList) {
        if (!e.present)
            continue;
        const bool take = (kind == 4 && e.boardClass == 4) || (kind == 5 && e.boardClass == 5) ||
                          (kind == 7 && e.boardClass != 0);
        if (take) {
            out.push_back(e);
            out.back().present = 1;
        }
    }
}

// Bad arguments leave the held list and its change mark untouched, while a count of 0 is valid and
// empties the list. The board objects are not touched here; RebuildBoards does that.
void CHwProcessorInfo::SetBoardList(const uint8_t* records, int32_t count)
{
    if (!records || count < 0 || count > kMaxBoards)
        return;
    std::vector<SVBoardListEntry> list;
    list.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // For example 04 01 02 00 80 00 reads as class 4, present, slot 2, type 0x80, variant 0.
        // Only a mark of exactly 1 counts as present.
        const uint8_t* r = records + size_t(i) * kBoardRecordSize;
        SVBoardListEntry e{};
        e.boardClass = r[0];
        e.present = r[1] == 1 ? 1 : 0;
        e.slot = tq::LoadU16LE(r + 2);
        e.boardType = r[4];
        e.boardVariant = r[5];
        list.push_back(e);
    }
    // The mark describes the latest accepted list only, so RebuildBoards has to run before the
    // next list arrives or an earlier change is no longer marked.
    m_boardListChanged = 0;
    std::lock_guard<std::mutex> lock(m_boardListMutex);
    // Lists are compared by position, so the same boards in another order count as a change.
    if (list.size() == m_boardList.size()) {
        for (size_t i = 0; i < list.size(); ++i) {
            const SVBoardListEntry& a = m_boardList[i];
            const SVBoardListEntry& b = list[i];
            if (a.boardClass != b.boardClass || a.slot != b.slot || a.boardType != b.boardType ||
                a.boardVariant != b.boardVariant || a.present != b.present) {
                m_boardList[i] = b;
                m_boardListChanged = 1;
            }
        }
    } else {
        m_boardListChanged = 1;
        m_boardList = std::move(list);
    }
}

// With an unchanged list the board objects survive and keep their data. With a changed list all of
// them are dropped, even those whose own entry stayed the same, and start again empty.
void CHwProcessorInfo::RebuildBoards()
{
    if (m_boardList.empty()) {
        if (!m_boards.empty())
            ClearBoards();
        return;
    }
    if (m_boardListChanged && !m_boards.empty())
        ClearBoards();
    // Sized 6 so that classes 1 to 5 index it directly; element 0 is not used.
    uint32_t classIndex[6] = {};
    for (const SVBoardListEntry& e : m_boardList) {
        if (!IsBoardClass(e.boardClass))
            continue;
        SBoardDescriptor d{};
        d.boardClass = e.boardClass;
        d.boardType = e.boardType;
        d.boardVariant = e.boardVariant;
        d.present = e.present;
        d.slot = e.slot;
        // Numbers the boards within their class in list order: classes 4, 1, 4 get the indexes 0,
        // 0, 1. Absent boards are numbered too, so a board keeps its index when one before it is
        // merely marked absent.
        d.classIndex = classIndex[e.boardClass]++;
        AddOrUpdateBoard(d);
    }
}

void CHwProcessorInfo::AddOrUpdateBoard(const SBoardDescriptor& d)
{
    const int32_t slot = int32_t(d.slot);
    // held refers to the board's own descriptor, so the comparison must come before Update.
    // Another class, type, variant or presence means the collected data belongs to a different
    // board and is reset; a new class index alone only updates the descriptor.
    if (CBoardInfo* b = FindBoard(slot)) {
        const SBoardDescriptor& held = b->Descriptor();
        if (held.boardClass != d.boardClass || held.boardType != d.boardType ||
            held.boardVariant != d.boardVariant || held.present != d.present)
            b->Reset();
        b->Update(d);
        return;
    }
    m_boards.emplace(slot, std::make_unique<CBoardInfo>(d));
}

void CHwProcessorInfo::ClearBoards() { m_boards.clear(); }

// One type list can serve several boards, so it goes to every present board of that type. The
// result is that of the last board reached, or 0 when none matched.
int32_t CHwProcessorInfo::DeliverTypeList(const SVPortListEntry& entry)
{
    int32_t result = 0;
    for (auto& item : m_boards) {
        CBoardInfo& b = *item.second;
        if (!b.Descriptor().present || b.Descriptor().boardType != entry.boardType)
            continue;
        result = b.ReceiveTypeList(entry);
    }
    return result;
}

// ---- screen groups -------------------------------------------------------------

CScreenGroupInfo* CHwProcessorInfo::FindScreenGroup(int32_t group)
{
    const auto it = m_groups.find(group);
    return it == m_groups.end() ? nullptr : it->second.get();
}

// Replaces the content of out, whereas ListBoards appends.
void CHwProcessorInfo::GetScreenGroupNumbers(std::vector<int32_t>& out)
{
    out.clear();
    for (const auto& entry : m_groups)
        out.push_back(entry.first);
}

// A changed list destroys all groups and creates new ones without their former names, layers and
// scenes. A new current group alone is stored but is no change.
int32_t CHwProcessorInfo::SetScreenGroupList(uint32_t count, uint32_t current, const uint8_t* numbers)
{
    if (!numbers)
        return hvn::E_NULL_ARG;
    bool changed = count != m_groupList.count || !m_groupList.hasNumbers;
    // Runs only when the counts are equal, which keeps the index inside the held numbers. The
    // comparison is by position: 1, 2 against 2, 1 is a change.
    for (uint32_t i = 0; !changed && i < count; ++i)
        changed = m_groupList.numbers[i] != numbers[i];
    if (changed)
        m_groupListChanged = 1;
    // Stored before the rebuild because CreateScreenGroups reads the numbers from this list.
    m_groupList.count = count;
    m_groupList.current = current;
    m_groupList.numbers.assign(numbers, numbers + count);
    m_groupList.hasNumbers = true;
    if (m_groupListChanged) {
        ClearScreenGroupsIfAny();
        CreateScreenGroups();
    }
    return 0;
}

// Fails until a first list was stored. A number that occurs twice yields one group, as the second
// object replaces the first.
int32_t CHwProcessorInfo::CreateScreenGroups()
{
    if (!m_groupList.hasNumbers)
        return hvn::E_NO_GROUP_LIST;
    for (uint8_t number : m_groupList.numbers) {
        std::lock_guard<std::mutex> lock(m_groupMutex);
        m_groups[number] = std::make_unique<CScreenGroupInfo>();
    }
    return 0;
}

void CHwProcessorInfo::ClearScreenGroups()
{
    {
        // The inner block releases the lock once the map is empty; CreateScreenGroups takes the
        // same mutex again right after, and a std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_groupMutex);
        m_groups.clear();
    }
    // Dropping the groups settles the pending change, so an equal list that follows keeps the new
    // groups.
    m_groupListChanged = 0;
}

void CHwProcessorInfo::ClearScreenGroupsIfAny()
{
    if (!m_groups.empty())
        ClearScreenGroups();
}

// Empties the layers only; the group and its other records stay.
int32_t CHwProcessorInfo::ClearScreenGroupLayers(int32_t group)
{
    CScreenGroupInfo* g = FindScreenGroup(group);
    if (!g)
        return hvn::E_NO_SCREEN_GROUP;
    if (g->GetLayerCount() > 0)
        g->ClearLayers();
    return 0;
}

// Each use makes a getter that returns the group's own record for reading or writing, or null when
// the group is not held.
#define TQ_GROUP_RECORD(Name, Type, Part)                        \
    Type* CHwProcessorInfo::Name(int32_t group)                  \
    {                                                            \
        CScreenGroupInfo* g = FindScreenGroup(group);            \
        return g ? g->Part() : nullptr;                          \
    }

TQ_GROUP_RECORD(GetScreenGroupNameInfo, SScreenGroupName, Name)
TQ_GROUP_RECORD(GetScreenGroupEDIDInfo, SScreenGroupEDID, Edid)
TQ_GROUP_RECORD(GetScreenGroupLogoInfo, SScreenGroupLogo, Logo)
TQ_GROUP_RECORD(GetScreenGroupSubtitleInfo, SScreenGroupSubtitle, Subtitle)
TQ_GROUP_RECORD(GetScreenGroupColorInfo, SScreenGroupColor, Color)
TQ_GROUP_RECORD(GetScreenGroupOutputSpliceInfo, SScreenGroupOutputSplice, OutputSplice)
TQ_GROUP_RECORD(GetScreenGroupCuttingLineInfo, SScreenGroupCuttingLine, CuttingLine)
TQ_GROUP_RECORD(GetScreenStateInfo, SScreenState, State)
TQ_GROUP_RECORD(GetScreenGroupExtraInfo1, SScreenGroupExtraInfo1, Extra1)
TQ_GROUP_RECORD(GetScreenGroupSceneTotalInfo, SScreenGroupSceneList, SceneList)

#undef TQ_GROUP_RECORD

int32_t CHwProcessorInfo::GetScreenGroupLayerCount(int32_t group)
{
    // An unknown group gives an error code here, not 0, so that it differs from a group without
    // layers. Check for the code before using the result as a loop bound; the output, scene and
    // scene layer counts below follow the same rule.
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetLayerCount() : hvn::E_NO_BOARD_OR_GROUP;
}

SScreenGroupLayer* CHwProcessorInfo::GetScreenGroupLayerInfo(int32_t group, int32_t layer)
{
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetLayer(layer) : nullptr;
}

int32_t CHwProcessorInfo::GetScreenGroupOutputCount(int32_t group)
{
    // The outputs of a group are its splice ports, so this count belongs to the two output getters
    // that follow.
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetSplicePortCount() : hvn::E_NO_BOARD_OR_GROUP;
}

SScreenGroupOutput* CHwProcessorInfo::GetScreenGroupOutputNameInfo(int32_t group, int32_t output)
{
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetSplicePort(output) : nullptr;
}

SScreenGroupOutputSignal* CHwProcessorInfo::GetScreenGroupOutputSignalInfo(int32_t group, int32_t output)
{
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetSplicePortSignal(output) : nullptr;
}

int32_t CHwProcessorInfo::GetScreenGroupSceneCount(int32_t group)
{
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetSceneCount() : hvn::E_NO_BOARD_OR_GROUP;
}

uint8_t CHwProcessorInfo::GetIsEffectiveScene(int32_t group, int32_t scene)
{
    // 0 stands both for an unused scene and for an unknown group.
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->IsSceneInUse(scene) : 0;
}

uint8_t CHwProcessorInfo::GetScreenGroupSceneColorFlag(int32_t group, int32_t scene)
{
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetSceneColorFlag(scene) : 0;
}

const char* CHwProcessorInfo::GetScreenGroupSceneNameInfo(int32_t group, int32_t scene)
{
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetSceneName(scene) : nullptr;
}

SScreenGroupCuttingLine* CHwProcessorInfo::GetScreenGroupSceneCuttingLineInfo(int32_t group, int32_t scene)
{
    // These are the lines stored with one scene; GetScreenGroupCuttingLineInfo gives those of the
    // group itself.
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetSceneCuttingLines(scene) : nullptr;
}

SScreenGroupColorBlock* CHwProcessorInfo::GetScreenGroupSceneColorInfo(int32_t group, int32_t scene)
{
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetSceneColorBlock(scene) : nullptr;
}

int32_t CHwProcessorInfo::GetScreenGroupSceneLayerCount(int32_t group, int32_t scene)
{
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetSceneLayerCount(scene) : hvn::E_NO_BOARD_OR_GROUP;
}

SScreenGroupLayer* CHwProcessorInfo::GetScreenGroupSceneLayerInfo(int32_t group, int32_t scene, int32_t layer)
{
    // Reads the layers kept for a scene, not the group's own layers that GetScreenGroupLayerInfo
    // returns.
    CScreenGroupInfo* g = FindScreenGroup(group);
    return g ? g->GetSceneLayer(scene, layer) : nullptr;
}
