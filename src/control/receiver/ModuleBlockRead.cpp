/*
 * Tells from a card's recorded module indices whether its modules must be read one by one, and
 * does one such read, checking the content against the little-endian CRC-32 stored right behind
 * it.
 */
#include "receiver/ModuleBlockRead.h"

#include <map>

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "tqcommon/DevicesDataDefine.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace tqctl {

bool ModulesShareIndices(const SReceiverStatus& card)
{
    std::map<int32_t, int32_t> groupAt;
    for (const auto& entry : card.moduleInfos) {
        const SPModuleInfo& module = entry.second;
        // The first group seen at an index stays in the map: groups 0 then 1 at index 2 return
        // true, while the same index and group listed twice do not.
        const auto held = groupAt.emplace(module.jxIndex, module.inIndex);
        if (!held.second && held.first->second != module.inIndex)
            return true;
    }
    return false;
}

SModuleBlock ReadModuleBlock(IReceiverOP* op, int32_t link, int32_t port, int32_t card, int32_t jx, int32_t in,
                             uint8_t sector)
{
    SModuleBlock block;
    if (!op)
        return block;
    const int32_t result =
        op->ReadModuleMemory(link, port, card, uint8_t(jx), uint8_t(in), sector, 0, block.bytes.data(),
                             int32_t(block.bytes.size()), cardpack::kKindCommand);
    block.answered = result >= 0;
    // The answer is tested first, so bytes left by a failed read never count as holding, whatever
    // their checksum.
    block.holds = block.answered &&
                  Crc32(block.bytes.data(), moduleblock::kContentSize) ==
                      tq::LoadU32LE(block.bytes.data() + moduleblock::kContentSize);
    return block;
}

} // namespace tqctl
