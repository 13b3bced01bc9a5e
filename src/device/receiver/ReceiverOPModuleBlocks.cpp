// The data blocks each LED module keeps (colour gamuts, maximum brightness,
// cabinet record, serial number, current gains): their writers, the
// current-gain read-back, and the per-card readers that fetch the two half
// images of one kind and store one entry per present module in the card
// store.
//
// Half images come from the card and are untrusted: the decoder reads only
// within the two 872-byte images and writes only the entries it counted.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ResultCodes.h"
#include "receiver/ReceiverInfo.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <cstring>
#include <vector>

namespace {

// Builds the fixed-size blocks written to LED modules and turns the half images read from a card
// into store entries. Most writers go through WriteModuleBlock, which pads a record and adds its
// CRC; the cabinet writer without erase sends its pack itself, and the current gains have a layout
// of their own and go through the module parameter calls. The card readers meet in
// ReadCardModuleData, which fetches both halves, asks the store for the card's record and lets
// DecodeModuleHalves fill it. That record must already be in the store, because nothing here adds
// one.
constexpr uint8_t kItemOriginGamut = 11;
constexpr uint8_t kItemTargetGamut = 15;
constexpr int32_t kNoEraseDelayMs = 20;
constexpr int32_t kWait200Ms = 200;

// The 256-byte block of a record: the record, zeros, the CRC of the first 252.
std::vector<uint8_t> MakeBlock(const void* record, size_t size)
{
    // The record must fit in kContentSize bytes: the copy has no bound of its own, and the CRC is
    // stored right behind the content. The padding counts towards the CRC, so a two-byte
    // brightness record is checksummed together with the 250 zeros after it.
    std::vector<uint8_t> block(moduleblock::kBlockSize, 0);
    std::memcpy(block.data(), record, size);
    tq::StoreU32LE(block.data() + moduleblock::kContentSize, Crc32(block.data(), moduleblock::kContentSize));
    return block;
}

size_t ItemSize(EModuleBlockItem kind)
{
    // Size of one entry in the store: the header that holds module index and group, then the
    // content. This is not the stride of the records inside an image, which is
    // ModuleBlockRecordSize.
    return rcvmoduledata::kItemContent + CReceiverInfo::ModuleBlockContentSize(kind);
}

} // namespace

// --- the block writers ------------------------------------------------------------

int32_t CReceiverOP::WriteModuleBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                      uint8_t moduleB, uint8_t block, const void* record, size_t size)
{
    // Catches a null before MakeBlock copies from it. The cabinet, serial-number and gamut writers
    // hand their pointers on untested and depend on this check.
    if (!record)
        return hvn::E_BAD_ARG;
    const std::vector<uint8_t> bytes = MakeBlock(record, size);
    return WriteModuleSector(scIndex, portIndex, rcvIndex, moduleA, moduleB, block, bytes.data(),
                             int32_t(bytes.size()));
}

int32_t CReceiverOP::SendModuleCabinet(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                       uint8_t moduleB, const SModuleCabinetRecord* record)
{
    return WriteModuleBlock(scIndex, portIndex, rcvIndex, moduleA, moduleB, moduleblock::kCabinet, record,
                            sizeof(SModuleCabinetRecord));
}

int32_t CReceiverOP::Wait200()
{
    // Blocks the calling thread for the whole wait; the result is 0 in every case.
    tq::SleepMs(kWait200Ms);
    return 0;
}

int32_t CReceiverOP::SendModuleCabinetNoErase(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                              uint8_t moduleA, uint8_t moduleB, const SModuleCabinetRecord* record)
{
    if (!record)
        return hvn::E_BAD_ARG;
    // The pack is sent from here directly instead of through WriteModuleSector, so the ranges are
    // tested first: the port has to fit one byte and the card two, with -1 accepted for either.
    if (portIndex < -1 || portIndex > 0xFF || rcvIndex < -1 || rcvIndex > 0xFFFF)
        return hvn::E_VALUE_TOO_WIDE;
    const std::vector<uint8_t> block = MakeBlock(record, sizeof(SModuleCabinetRecord));
    // The pause comes before the pack, so calls made back to back are spaced as well.
    Delay(kNoEraseDelayMs);
    return SendModulePack(scIndex, portIndex, rcvIndex, moduleA, moduleB, kModulePageWrite, moduleblock::kCabinet, 0,
                          block.data(), int32_t(block.size()));
}

int32_t CReceiverOP::SendModuleMaxBright(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                         uint8_t moduleB, uint16_t value)
{
    uint8_t record[2];
    // Low byte first: 0x1234 is stored as 34 12. The current gains use the opposite byte order.
    tq::StoreU16LE(record, value);
    return WriteModuleBlock(scIndex, portIndex, rcvIndex, moduleA, moduleB, moduleblock::kMaxBright, record,
                            sizeof record);
}

int32_t CReceiverOP::SendModuleUID(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                   uint8_t moduleB, const uint8_t* uid)
{
    return WriteModuleBlock(scIndex, portIndex, rcvIndex, moduleA, moduleB, moduleblock::kUid, uid,
                            moduleblock::kUidSize);
}

int32_t CReceiverOP::SendOriginColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                          uint8_t moduleB, const SModuleGamutRecord* record)
{
    return WriteModuleBlock(scIndex, portIndex, rcvIndex, moduleA, moduleB, moduleblock::kOriginGamut, record,
                            sizeof(SModuleGamutRecord));
}

int32_t CReceiverOP::SendAfterColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                         uint8_t moduleB, const SModuleGamutRecord* record)
{
    return WriteModuleBlock(scIndex, portIndex, rcvIndex, moduleA, moduleB, moduleblock::kTargetGamut, record,
                            sizeof(SModuleGamutRecord));
}

// --- current gains ------------------------------------------------------------------

void CReceiverOP::MakeCurrentGainBlock(const SModuleCurrentGain& gain, uint8_t* block)
{
    // The order red, green, blue, global is the layout of the block. DecodeCurrentGainBlock lists
    // its entries in the same order, so the two must change together.
    const uint16_t gains[4] = {gain.red.gain, gain.green.gain, gain.blue.gain, gain.global.gain};
    for (size_t i = 0; i < 4; ++i) {
        uint8_t* e = block + i * moduleblock::kGainEntrySize;
        // The present mark follows from the value: a gain of 0 is written as not present, yet its
        // entry still gets a matching CRC.
        e[0] = gains[i] != 0 ? moduleblock::kGainPresent : 0;
        e[1] = 0;
        // High byte first: a gain of 300 (0x012C) gives bytes 01 2C, while the CRC behind it is
        // stored low byte first. The CRC covers just the mark, the zero byte and the gain, so each
        // colour can be checked on its own.
        tq::StoreU16BE(e + 2, gains[i]);
        tq::StoreU32LE(e + 4, Crc32(e, 4));
    }
}

void CReceiverOP::DecodeCurrentGainBlock(const uint8_t* block, SModuleCurrentGain& gain)
{
    SModuleGainEntry* entries[4] = {&gain.red, &gain.green, &gain.blue, &gain.global};
    for (size_t i = 0; i < 4; ++i) {
        const uint8_t* e = block + i * moduleblock::kGainEntrySize;
        SModuleGainEntry decoded;
        // Validity rests on the CRC alone; the present mark in byte 0 is not looked at. An entry
        // written with gain 0 therefore decodes as valid with gain 0.
        decoded.valid = Crc32(e, 4) == tq::LoadU32LE(e + 4) ? 1 : 0;
        // The gain is filled in even when the CRC does not match, so a caller has to test valid
        // before using it.
        decoded.gain = tq::LoadU16BE(e + 2);
        *entries[i] = decoded;
    }
}

int32_t CReceiverOP::SendModuleCurrentGain(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                           uint8_t moduleB, const SModuleCurrentGain* gain)
{
    if (!gain)
        return hvn::E_BAD_ARG;
    uint8_t block[moduleblock::kGainBlockSize] = {};
    MakeCurrentGainBlock(*gain, block);
    return WriteModuleParam(scIndex, portIndex, rcvIndex, moduleA, moduleB, kModuleParamAddress,
                            int32_t(sizeof block), block);
}

int32_t CReceiverOP::ReadbackModuleCurrentGain(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                               uint8_t moduleA, uint8_t moduleB, SModuleCurrentGain* gain)
{
    if (!gain)
        return hvn::E_BAD_ARG;
    // Zeroed so that the decode below works on defined bytes even if the read fails before it has
    // filled the block. The returned code, not the gain record, tells whether the read succeeded.
    uint8_t block[moduleblock::kGainBlockSize] = {};
    const int32_t result =
        ReadModuleParam(scIndex, portIndex, rcvIndex, moduleA, moduleB, 0, int32_t(sizeof block), block);
    // The record tells what was read, whatever the read gave.
    DecodeCurrentGainBlock(block, *gain);
    return result;
}

// --- half images --------------------------------------------------------------------

int32_t CReceiverOP::ReadModuleGamutImage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                          int32_t kind, uint8_t* buffer)
{
    // Kind 0 selects the origin gamut and kind 1 the target gamut. The gamut card readers do not
    // test the kind themselves and rely on this check.
    if (kind != 0 && kind != 1)
        return hvn::E_VALUE_TOO_WIDE;
    return ReadModuleImage(scIndex, portIndex, rcvIndex, kind == 1 ? kItemTargetGamut : kItemOriginGamut, half,
                           buffer);
}

int32_t CReceiverOP::ReadModuleGamutImageEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                            int32_t kind, uint8_t* buffer)
{
    return ReadModuleGamutImage(scIndex, portIndex, rcvIndex, half, kind, buffer);
}

void CReceiverOP::DecodeModuleHalves(EModuleBlockItem kind, const uint8_t* half0, const uint8_t* half1,
                                     SRcvModuleDataRecord& record)
{
    using namespace moduleblock;
    // Group of each map position (the highest set bit, plus one; 0 absent)
    // and the count of every set bit.
    uint8_t group[kImagePresenceBytes] = {};
    // Each set bit is counted, but a position yields one entry at most. A presence byte of 0x05
    // has bits 0 and 2 set: it adds 2 to the count, and its single entry gets group 2. The count
    // can thus exceed the entries filled, and the surplus at the end stays zero.
    int32_t n = 0;
    for (size_t p = 0; p < kImagePresenceBytes; ++p) {
        const uint8_t bits = half0[kImagePresence + p];
        for (int g = 0; g < 8; ++g) {
            if (bits & (1u << g)) {
                group[p] = uint8_t(g + 1);
                ++n;
            }
        }
    }
    const size_t itemSize = ItemSize(kind);
    const size_t recordSize = CReceiverInfo::ModuleBlockRecordSize(kind);
    record.count = n;
    // Replaces the old entries in one step. With no bit set the data becomes empty and the loop
    // below stores nothing.
    record.data.assign(size_t(n) * itemSize, 0);

    int32_t stored = 0;
    for (int h = 0; h < 2; ++h) {
        const uint8_t* image = h == 0 ? half0 : half1;
        // The stored test ends the loop early and loses no module: each position stored has added
        // at least one to n, so once n entries are stored no present position is left.
        for (int j = 0; j < kModulesPerHalf && stored < n; ++j) {
            // The presence map interleaves the halves: even positions belong to half 0 and odd
            // ones to half 1. Position 5 is j = 2 of half 1, whose module index is 2 +
            // kModulesPerHalf. The whole map is taken from half 0, also for the modules of half 1.
            const uint8_t g = group[2 * j + h];
            if (g == 0)
                continue;
            uint8_t* item = record.data.data() + size_t(stored) * itemSize;
            // Record and CRC word are both picked by j, the slot within the half, and not by the
            // running entry number, because absent modules keep their slots in the image.
            CReceiverInfo::CheckModuleBlockCrc(kind, image + kImageRecords + size_t(j) * recordSize,
                                               tq::LoadU32LE(image + kImageCrcWords + size_t(j) * 4), item);
            // Index and group are set after the CRC call, so they stand whatever that call left in
            // the entry. The entry is counted without regard to the outcome of the CRC check.
            item[rcvmoduledata::kItemModuleIndex] = uint8_t(j + h * kModulesPerHalf);
            item[rcvmoduledata::kItemModuleGroup] = uint8_t(g - 1);
            ++stored;
        }
    }
}

int32_t CReceiverOP::ReadCardModuleData(int32_t rcvIndex, bool checkIndex, EModuleBlockItem kind,
                                        const std::function<int32_t(int32_t, uint8_t*)>& readHalf,
                                        const std::function<SRcvModuleDataRecord*()>& find)
{
    // Only the upper bound is tested, and only for readers that ask for it.
    if (checkIndex && rcvIndex >= kMaxCardsPerPort)
        return E_FAIL;
    if (!m_pReceiverInfo)
        return hvn::E_NULL_ARG;
    // Both images are fetched before anything is decoded, since the presence map of half 0 is
    // needed to make sense of half 1.
    std::vector<uint8_t> half0(moduleblock::kImageSize, 0);
    std::vector<uint8_t> half1(moduleblock::kImageSize, 0);
    int32_t result = readHalf(0, half0.data());
    if (result < 0)
        return result;
    result = readHalf(1, half1.data());
    if (result < 0)
        return result;
    // The record is looked up only after both reads have succeeded. A failed read leaves the
    // stored entries as they were, and no pointer into the store is held during the transfers.
    SRcvModuleDataRecord* record = find();
    if (!record)
        return E_FAIL;
    DecodeModuleHalves(kind, half0.data(), half1.data(), *record);
    return 0;
}

// Generates one reader per block kind. The lambdas capture the arguments by reference, which holds
// because ReadCardModuleData runs them before it returns; the lookup may use m_pReceiverInfo
// because it is tested there first.
#define TQ_CARD_READER(name, item, raw, findOp, checked)                                                               \
    int32_t CReceiverOP::name(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)                                    \
    {                                                                                                                  \
        return ReadCardModuleData(                                                                                     \
            rcvIndex, checked, EModuleBlockItem::item,                                                                 \
            [&](int32_t half, uint8_t* out) { return raw(scIndex, portIndex, rcvIndex, half, out); },                  \
            [&] { return m_pReceiverInfo->findOp(scIndex, portIndex, rcvIndex); });                                    \
    }

// Image reader and store lookup must come from the same family: each Ex reader pairs an Ex image
// read with an Ex lookup. All six test the card index.
TQ_CARD_READER(ReadCardModuleCabinet, Cabinet, ReadModuleCabinetBlock, FindModuleCabinetInfo, true)
TQ_CARD_READER(ReadCardModuleCabinetEx, Cabinet, ReadModuleCabinetBlockEx, FindModuleCabinetInfoEx, true)
TQ_CARD_READER(ReadCardModuleMaxBright, MaxBright, ReadModuleMaxBrightBlock, FindModuleMaxBrightInfo, true)
TQ_CARD_READER(ReadCardModuleMaxBrightEx, MaxBright, ReadModuleMaxBrightBlockEx, FindModuleMaxBrightInfoEx, true)
TQ_CARD_READER(ReadCardModuleUID, Uid, ReadModuleUIDBlock, FindModuleUIDInfo, true)
TQ_CARD_READER(ReadCardModuleUIDEx, Uid, ReadModuleUIDBlockEx, FindModuleUIDInfoEx, true)

#undef TQ_CARD_READER

int32_t CReceiverOP::ReadCardModuleGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind)
{
    return ReadCardModuleData(
        rcvIndex, true, EModuleBlockItem::Gamut,
        [&](int32_t half, uint8_t* out) { return ReadModuleGamutImage(scIndex, portIndex, rcvIndex, half, kind, out); },
        [&] {
            // The lookup has to follow the same kind as the image read, or target values would
            // land in the origin record.
            return kind == 1 ? m_pReceiverInfo->FindModuleAfterGamutInfo(scIndex, portIndex, rcvIndex)
                             : m_pReceiverInfo->FindModuleOriginGamutInfo(scIndex, portIndex, rcvIndex);
        });
}

int32_t CReceiverOP::ReadCardModuleGamutEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind)
{
    // This reader has no card-index test: a card beyond the chain reads like
    // any other (the raw reader refuses what does not fit the wire).
    return ReadCardModuleData(
        rcvIndex, false, EModuleBlockItem::Gamut,
        [&](int32_t half, uint8_t* out) {
            return ReadModuleGamutImageEx(scIndex, portIndex, rcvIndex, half, kind, out);
        },
        [&] {
            // The records come from the Ex lookups, so they must have been added for the unit and
            // port named here before the call.
            return kind == 1 ? m_pReceiverInfo->FindModuleAfterGamutInfoEx(scIndex, portIndex, rcvIndex)
                             : m_pReceiverInfo->FindModuleOriginGamutInfoEx(scIndex, portIndex, rcvIndex);
        });
}
