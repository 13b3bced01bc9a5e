// Tables that travel in kind-26 flash packs: the mapping and index tables of
// shaped modules (broadcast by a send-only write, stored card by card by a
// send-and-save write) and the map table of small cards. The stored form
// opens the table on each card, sends its data back to back and completes a
// card once its flash had time to settle: more than U seconds after the
// first card was opened (U the started 65535-byte units of the table), the
// rest U + 1 seconds after the last one was.
#include "rcvpacket/BasicParamSendAndWriter.h"

#include "rcvlayout/shape/ShapeModuleData.h"
#include "rcvlayout/smallcard/SmallCardData.h"
#include "rcvpacket/ControlPacks.h"
#include "rcvpacket/ShapedSC6618Shift.h"

#include "tqcommon/MicrosecondTimer.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr uint8_t kFlashData = 1;
constexpr uint8_t kFlashClose = 3;
constexpr uint8_t kFlashOpen = 5;
constexpr int32_t kRegionSmallCard = 12;
constexpr int32_t kRegionMapTable = 13;
constexpr int32_t kRegionIndexTable = 14;
constexpr uint32_t kMapTableBase = 0x400000;
constexpr uint32_t kIndexTableBase = 0x800000;
constexpr int64_t kAddressSpace = int64_t(1) << 24;
constexpr int64_t kUnitBytes = 65535;
constexpr int64_t kSecondUs = 1000000;
constexpr int32_t kSettleSleeps = 20;
constexpr uint8_t kValueBroadcast = 1;
constexpr uint8_t kValueStored = 0;

int64_t Units(int64_t length) { return length > 0 ? (length + kUnitBytes - 1) / kUnitBytes : 0; }

enum ETable { kMapTable, kMapTableEx, kIndexTableEx };

} // namespace

// --- preparation ---------------------------------------------------------------------

int32_t CBasicParamSendAndWriter::PrepareShapeModuleData()
{
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    if (p.cabinetKind != 2)
        return 0;
    if (!p.shapeModuleData)
        return hvn::E_NULL_ARG;
    p.shapeModuleData->SetLayoutExIndex(!m_cards.empty() && SupportsShapeLayoutEx() ? 1 : 0);
    p.ResetShapeModuleDataGroup();
    const int result = p.DoShapeModuleDataConversion();
    if (result < 0)
        return result;
    return RefreshSC6618MultiParam();
}

int32_t CBasicParamSendAndWriter::RefreshSC6618MultiParam()
{
    if (!m_pParam || !m_pParam->IsSC6618MultiChip())
        return 0;
    return RegenSC6618MultiParam();
}

int32_t CBasicParamSendAndWriter::RegenSC6618MultiParam()
{
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    return rcvpacket::RegenShapedSC6618MultiParam(*m_pParam);
}

// --- tables of the shaped-module data ----------------------------------------------------

int32_t CBasicParamSendAndWriter::BuildShapeTableBlock(int32_t which, std::vector<uint8_t>& table,
                                                       SFlashTableBlock& block)
{
    CShapeModuleData* shape = m_pParam ? m_pParam->shapeModuleData : nullptr;
    if (!shape)
        return hvn::E_NULL_ARG;
    int64_t size = 0;
    block = SFlashTableBlock{};
    if (which == kMapTable) {
        CShapeModuleLayout* layout = shape->GetLayout();
        if (!layout)
            return hvn::E_NULL_ARG;
        size = layout->GetMapTableSize();
        block.base = kMapTableBase;
        block.region = kRegionMapTable;
        if (size > 0 && size + block.base <= kAddressSpace) {
            table.assign(size_t(size), 0);
            layout->FillMapTable(table.data(), size);
        }
    } else {
        CShapeModuleLayoutEx* layout = shape->GetLayoutEx();
        if (!layout)
            return hvn::E_NULL_ARG;
        const bool index = which == kIndexTableEx;
        size = index ? layout->GetIndexTableSize() : layout->GetMapTableSize();
        block.base = index ? kIndexTableBase : kMapTableBase;
        block.region = index ? kRegionIndexTable : kRegionMapTable;
        block.extended = true;
        if (size > 0 && size + block.base <= kAddressSpace) {
            table.assign(size_t(size), 0);
            if (index)
                layout->FillIndexTable(table.data());
            else
                layout->FillMapTable(table.data());
        }
    }
    // A table that runs past the 24-bit addresses of its packs cannot be sent.
    if (size + block.base > kAddressSpace)
        return hvn::E_VALUE_TOO_WIDE;
    block.data = table.empty() ? nullptr : table.data();
    block.length = int32_t(std::max<int64_t>(size, 0));
    return 0;
}

int32_t CBasicParamSendAndWriter::BroadcastShapeTables()
{
    if (!m_pParam || !m_pParam->shapeModuleData)
        return hvn::E_NULL_ARG;
    std::vector<uint8_t> table;
    SFlashTableBlock block;
    int32_t result = 0;
    if (m_pParam->GetSerialType() != 0) {
        if ((result = BuildShapeTableBlock(kMapTableEx, table, block)) != 0)
            return result;
        block.value = kValueBroadcast;
        if ((result = BroadcastFlashBlock(block)) < 0)
            return result;
        if ((result = BuildShapeTableBlock(kIndexTableEx, table, block)) != 0)
            return result;
    } else if ((result = BuildShapeTableBlock(kMapTable, table, block)) != 0) {
        return result;
    }
    block.value = kValueBroadcast;
    return BroadcastFlashBlock(block);
}

int32_t CBasicParamSendAndWriter::BroadcastFlashBlock(const SFlashTableBlock& block)
{
    if (!block.data || block.length <= 0)
        return 0;
    bool built = false;
    int32_t result = 0;
    for (int32_t at = 0; at < block.length; at += kFlashPiece) {
        const int32_t n = std::min(kFlashPiece, block.length - at);
        result = SendBuilt(
            [&](int* length, uint8_t** pack) {
                return BuildFlashPack(length, pack, kEveryCard, kFlashData, 0, block.base | uint32_t(at),
                                      block.data + at, n, 0, 0, 0);
            },
            built);
        if (!built)
            return E_FAIL;
        if (result < 0)
            return result;
    }
    // The extended mapping table is completed with its index table.
    if (block.extended && block.region == kRegionMapTable)
        return 0;
    result = SendBuilt(
        [&](int* length, uint8_t** pack) {
            return BuildFlashPack(length, pack, kEveryCard, kFlashClose, block.region, 0, nullptr, block.length, 0, 0,
                                  block.value);
        },
        built);
    return built ? result : E_FAIL;
}

int32_t CBasicParamSendAndWriter::WriteShapeTables()
{
    if (m_cards.empty())
        return hvn::E_BAD_ARG;
    if (!m_pParam || !m_pParam->shapeModuleData)
        return hvn::E_NULL_ARG;
    if (m_pParam->GetSerialType() == 0)
        return WriteShapeMapTable();
    const int32_t result = WriteShapeMapTableEx();
    if (result < 0)
        return result;
    return WriteShapeIndexTableEx();
}

int32_t CBasicParamSendAndWriter::WriteShapeTable(const SFlashTableBlock& block)
{
    if (block.length <= 0)
        return 0;
    const int32_t result = WriteFlashBlockTimed(block);
    if (result < 0)
        return result;
    // The cards store the table: U seconds in twenty steps.
    const int32_t stepMs = int32_t(Units(block.length) * 1000 / kSettleSleeps);
    for (int32_t k = 0; k < kSettleSleeps; ++k)
        Wait(stepMs);
    return result;
}

int32_t CBasicParamSendAndWriter::WriteShapeMapTable()
{
    std::vector<uint8_t> table;
    SFlashTableBlock block;
    const int32_t result = BuildShapeTableBlock(kMapTable, table, block);
    if (result != 0)
        return result;
    block.value = kValueStored;
    return WriteShapeTable(block);
}

int32_t CBasicParamSendAndWriter::WriteShapeMapTableEx()
{
    if (m_cards.empty())
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> table;
    SFlashTableBlock block;
    const int32_t result = BuildShapeTableBlock(kMapTableEx, table, block);
    if (result != 0)
        return result;
    block.value = kValueStored;
    return WriteShapeTable(block);
}

int32_t CBasicParamSendAndWriter::WriteShapeIndexTableEx()
{
    if (m_cards.empty())
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> table;
    SFlashTableBlock block;
    const int32_t result = BuildShapeTableBlock(kIndexTableEx, table, block);
    if (result != 0)
        return result;
    block.value = kValueStored;
    return WriteShapeTable(block);
}

float CBasicParamSendAndWriter::EstimateShapeTableTime()
{
    CShapeModuleData* shape = m_pParam ? m_pParam->shapeModuleData : nullptr;
    if (!shape)
        return 0.0f;
    if (m_pParam->GetSerialType() == 0) {
        const CShapeModuleLayout* layout = shape->GetLayout();
        return layout ? 1000.0f * float(Units(layout->GetMapTableSize())) : 0.0f;
    }
    const CShapeModuleLayoutEx* layout = shape->GetLayoutEx();
    if (!layout)
        return 0.0f;
    return 1000.0f * float(Units(layout->GetIndexTableSize()) + Units(layout->GetMapTableSize()));
}

// --- the small-card map table ------------------------------------------------------------------

int32_t CBasicParamSendAndWriter::WriteSmallCardData()
{
    if (m_cards.empty())
        return hvn::E_BAD_ARG;
    CSmallCardData* cards = m_pParam ? m_pParam->smallCardData : nullptr;
    if (!cards)
        return E_FAIL;
    const int64_t size = 3 * cards->GetMapTableSize() + CSmallCardData::kHeaderBytes;
    if (size > std::numeric_limits<int32_t>::max())
        return hvn::E_VALUE_TOO_WIDE;
    std::vector<uint8_t> table(size_t(size), 0);
    cards->FillMapTable(table.data(), size);
    SFlashTableBlock block;
    block.data = table.data();
    block.length = int32_t(size);
    block.base = 0;
    block.region = kRegionSmallCard;
    block.value = kValueStored;
    return WriteFlashBlockTimed(block);
}

float CBasicParamSendAndWriter::EstimateSmallCardDataTime()
{
    const CSmallCardData* cards = m_pParam ? m_pParam->smallCardData : nullptr;
    if (!cards)
        return 0.0f;
    return 1000.0f * float(Units(3 * cards->GetMapTableSize() + CSmallCardData::kHeaderBytes));
}

// --- the timed block writer ---------------------------------------------------------------------

int32_t CBasicParamSendAndWriter::WriteFlashBlockTimed(const SFlashTableBlock& block)
{
    if (!block.data || block.length <= 0 || m_cards.empty())
        return hvn::E_BAD_ARG;
    const int64_t units = Units(block.length);
    const int64_t settleUs = units * kSecondUs;
    const std::vector<int32_t> targets = Targets();
    CMicrosecondTimer first;
    CMicrosecondTimer last;
    bool built = false;
    int32_t result = 0;
    auto send = [&](int32_t card, uint8_t command, int32_t at) {
        result = SendBuilt(
            [&](int* length, uint8_t** pack) {
                if (command == kFlashData)
                    return BuildFlashPack(length, pack, card, kFlashData, 0, block.base | uint32_t(at), block.data + at,
                                          std::min(kFlashPiece, block.length - at), 0, 0, 0);
                return BuildFlashPack(length, pack, card, command, block.region, 0, nullptr, block.length, 0, 0,
                                      block.value);
            },
            built);
        return built && result == 0;
    };

    size_t completed = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!send(targets[i], kFlashOpen, 0))
            return built ? result : E_FAIL;
        if (i == 0)
            first.Start();
        if (i + 1 == targets.size())
            last.Start();
        for (int32_t at = 0; at < block.length; at += kFlashPiece)
            if (!send(targets[i], kFlashData, at))
                return built ? result : E_FAIL;
        first.Stop();
        if (int64_t(first.GetElapsedUs()) > settleUs) {
            if (!send(targets[completed], kFlashClose, 0))
                return built ? result : E_FAIL;
            ++completed;
        }
    }
    if (completed == targets.size())
        return result;
    // The last card settles U + 1 seconds after its open (polls bounded by that).
    const int64_t waitUs = (units + 1) * kSecondUs;
    const int64_t polls = waitUs / (int64_t(kPollMs) * 1000) + 2;
    auto lastElapsedUs = [&last] {
        last.Stop();
        return int64_t(last.GetElapsedUs());
    };
    for (int64_t k = 0; k < polls && lastElapsedUs() < waitUs; ++k)
        Pause(kPollMs);
    for (; completed < targets.size(); ++completed)
        if (!send(targets[completed], kFlashClose, 0))
            return built ? result : E_FAIL;
    return result;
}
