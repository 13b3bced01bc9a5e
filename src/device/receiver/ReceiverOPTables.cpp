// Short writes on the caller's thread: the table in card memory blocks 105
// to 110, the kind-0x61 pack with its save, the gamma tables of a parameter
// set, one page of an LED module's memory, and the card-area frame of a
// parameter set.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ResultCodes.h"
#include "link/SendControl.h"
#include "rcvpacket/ControlPacks.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace pp = parampack;

namespace {

// The table: six 64 KiB blocks from 105, written a page at a time.
constexpr uint8_t kTableFirstBlock = 105;
constexpr int kTableBlocks = 6;
constexpr int32_t kTableBytes = 65536 * 2 * 3;
constexpr int kTablePages = kTableBytes / 256;
constexpr int32_t kTableEraseMs = 1000;
constexpr int32_t kTablePageMs = 15;
constexpr uint8_t kTableSaveFlags = 1;

// The kind-0x61 pack: the card index little-endian, the value and the save
// flag at 7 and 8; its save goes around a command 102.
constexpr uint8_t kKind97 = 0x61;
constexpr size_t kKind97PackSize = 13;
constexpr int32_t kKind97SaveWaitMs = 2000;
constexpr int32_t kKind97StepMs = 100;
constexpr uint8_t kKind97FirstSave = 3;
constexpr uint8_t kKind97LastSave = 0x10;

// Gamma tables: 1159-byte frames; the second and third of the 8-bit group
// go as kind 0x73 but for the SCL8080 series. Depth codes 4 and 2 are the
// 12-bit and 10-bit tables.
constexpr uint8_t kGammaLater8bitKind = 0x73;
constexpr int kDepth12 = 4;
constexpr int kDepth10 = 2;
constexpr uint8_t kGammaOption = 2;

// One module page: the sector erase of (sector, page) and the page write,
// paced.
constexpr int32_t kModulePageBytes = 256;
constexpr int32_t kModuleSwitchDelayMs = 30;
constexpr int32_t kModuleStepDelayMs = 50;
constexpr int kModuleEraseSteps = 15;
constexpr int32_t kModuleEraseStepMs = 200;

// The area-table frame: every entry the full card size.
constexpr uint8_t kDefaultFramePort = 255;

} // namespace

int32_t CReceiverOP::WriteTableBlocks(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                      const SRcvTableBlockParam* table)
{
    if (table == nullptr || table->data == nullptr)
        return hvn::E_BAD_ARG;
    // A short table is refused before the cards' blocks are erased.
    TQ_ASSERT_MSG(table->needLen == kTableBytes, "param.needLen == 65536 * 2 * 3");
    if (table->needLen < kTableBytes)
        return hvn::E_BAD_ARG;
    for (int b = 0; b < kTableBlocks; ++b) {
        const int32_t erased = SendBlockCommand35(scIndex, portIndex, rcvIndex, uint8_t(kTableFirstBlock + b));
        if (erased != 0)
            return erased;
        tq::SleepMs(kTableEraseMs);
    }
    for (int q = 0; q < kTablePages; ++q) {
        const int32_t written = WriteRcvBlock(scIndex, portIndex, rcvIndex, uint8_t(kTableFirstBlock + q / 256),
                                              uint8_t(q % 256), table->data + 256 * size_t(q));
        if (written != 0)
            return written;
        tq::SleepMs(kTablePageMs);
    }
    SetRegister178(scIndex, portIndex, rcvIndex, table->registerValue);
    const uint8_t flags = kTableSaveFlags;
    return SaveToFlash(scIndex, portIndex, rcvIndex, &flags);
}

int32_t CReceiverOP::SendKind97Pack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* bytes2)
{
    if (bytes2 == nullptr)
        return hvn::E_BAD_ARG;
    uint8_t pack[kKind97PackSize] = {};
    pack[0] = kKind97;
    tq::StoreU16LE(pack + 3, static_cast<uint16_t>(rcvIndex));
    pack[7] = bytes2[0];
    pack[8] = bytes2[1];
    const int32_t sent = SendPackBytes(scIndex, portIndex, 2, pack, int32_t(sizeof pack));
    if (bytes2[1] != 1)
        return sent;
    // Kept: the two saves around command 102, whatever the send gave.
    tq::SleepMs(kKind97SaveWaitMs);
    const uint8_t first = kKind97FirstSave;
    SaveToFlash(scIndex, portIndex, rcvIndex, &first);
    tq::SleepMs(kKind97StepMs);
    SendCommand102(scIndex, portIndex, 0);
    tq::SleepMs(kKind97StepMs);
    const uint8_t last = kKind97LastSave;
    return SaveToFlash(scIndex, portIndex, rcvIndex, &last);
}

int32_t CReceiverOP::SendGammaTables(int32_t scIndex, int32_t portIndex, int32_t /*rcvIndex*/,
                                     const SGammaTablesParam* param)
{
    if (param == nullptr || param->param == nullptr)
        return hvn::E_BAD_ARG;
    CHWParamRcvGeneral& general = *param->param;
    const std::unique_ptr<CSendAndSaveRcvParam> builder = MakePackBuilder(&general);
    const int depth = general.GetVideoSoureBit();
    const int limit = param->depthLimit;

    // Every group is built before anything goes.
    std::vector<uint8_t> frames;
    const auto group = [&](int count, int (CSendAndSaveRcvParam::*fill)(unsigned char*)) {
        const size_t first = frames.size();
        frames.resize(first + pp::kGamma.size * size_t(count));
        pp::PreparePacks(frames.data() + first, count, pp::kGamma);
        return ((*builder).*fill)(frames.data() + first);
    };
    int result = 0;
    if (depth == kDepth12 && limit == kDepth12)
        result = group(pp::gammapack::kPacks12, &CSendAndSaveRcvParam::Get12bitGammaTablePack);
    if (result >= 0 && (limit == kDepth10 || limit == kDepth12) && (depth == kDepth12 || depth == kDepth10))
        result = group(pp::gammapack::kPacks10, &CSendAndSaveRcvParam::Get10bitGammaTablePack);
    if (result >= 0) {
        const size_t first8 = frames.size();
        result = group(pp::gammapack::kPacks8, &CSendAndSaveRcvParam::GetGammaTablePack);
        if (result >= 0 && !general.IsSCL8080Series()) {
            frames[first8 + pp::kGamma.size] = kGammaLater8bitKind;
            frames[first8 + 2 * pp::kGamma.size] = kGammaLater8bitKind;
        }
    }
    if (result < 0)
        return result;

    std::vector<std::unique_ptr<CSendControl>> list;
    for (size_t at = 0; at < frames.size(); at += pp::kGamma.size) {
        auto frame = std::make_unique<CSendControl>(frames.data() + at, uint32_t(pp::kGamma.size));
        frame->m_target = scIndex;
        frame->m_param2 = static_cast<uint8_t>(portIndex);
        list.push_back(std::move(frame));
    }
    // A failed frame does not stop the others; the last one tells.
    int32_t sent = 0;
    for (const auto& frame : list)
        sent = SendPackBytes(frame->m_target, frame->m_param2, 0, frame->GetBuffer() + cardpack::kFrameOffset,
                             int32_t(frame->GetLength() - cardpack::kFrameOffset), kGammaOption);
    return sent;
}

int32_t CReceiverOP::WriteModulePage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                     uint8_t moduleB, uint8_t sector, uint8_t page, const uint8_t* data,
                                     int32_t length, uint8_t packKind)
{
    TQ_ASSERT_MSG(data != nullptr, "pBuffer");
    if (data == nullptr || length != kModulePageBytes)
        return 1;
    int32_t result = SendSwitchCommand(scIndex, portIndex, rcvIndex, moduleA, moduleB, 1);
    if (result != 0)
        return result;
    Delay(kModuleSwitchDelayMs);
    const auto modulePack = [&](uint8_t command, const uint8_t* body, int bodyLength) {
        return SendPack(scIndex, uint8_t(portIndex), 2, [&](int* n, uint8_t** pack) {
            return BuildCommandPackEx(n, pack, rcvIndex, packKind, moduleA, moduleB, command, sector, page, 0, body,
                                      bodyLength);
        });
    };
    // A failed erase or write leaves module access on.
    if ((result = modulePack(kModuleEraseSector, nullptr, 0)) != 0)
        return result;
    Delay(kModuleStepDelayMs);
    for (int i = 0; i < kModuleEraseSteps; ++i)
        tq::SleepMs(kModuleEraseStepMs);
    if ((result = modulePack(kModulePageWrite, data, kModulePageBytes)) != 0)
        return result;
    Delay(kModuleStepDelayMs);
    return SendSwitchCommand(scIndex, portIndex, rcvIndex, moduleA, moduleB, 0);
}

int32_t CReceiverOP::BuildRcvLayoutFrames(CRcvLayout* /*layout*/, std::vector<CSendControl*>& frames,
                                          int32_t scIndex, int32_t /*flag*/, CHWParamReceiver* receiver)
{
    if (receiver == nullptr)
        return hvn::E_BAD_ARG;
    const uint16_t width = static_cast<uint16_t>(receiver->rcvGeneral.GetRcvMaxWidth());
    const uint16_t height = static_cast<uint16_t>(receiver->rcvGeneral.GetRcvMaxHeight());
    uint8_t pack[cardpack::kAreaTablePackSize] = {};
    pack[cardpack::kKind] = cardpack::kKindAreaTable;
    for (size_t e = 0; e < cardpack::kAreaTableEntries; ++e) {
        uint8_t* entry = pack + cardpack::kAreaTableBody + cardpack::kAreaTableEntryBytes * e;
        tq::StoreU16BE(entry + 4, width);
        tq::StoreU16BE(entry + 6, height);
    }
    auto* frame = new CSendControl(pack, uint32_t(sizeof pack));
    frame->m_target = scIndex;
    frame->m_param2 = kDefaultFramePort;
    frames.push_back(frame);
    return 0;
}
