// Marks, test mode and single control packs; the module and register
// helpers built on the module path and the register writes; the port-area
// save; the FPGA reload that waits for the cards to come back.
#include "receiver/ReceiverOP.h"

#include "receiver/CardFieldValues.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/BasicParamSendAndWriter.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Pack = std::vector<uint8_t>;

constexpr uint8_t kSendMode = 2;

// A zero-filled pack of `size` bytes with the kind and the card index
// (big-endian at bytes 3-4; -1 is 0xFFFF).
Pack HeadPack(size_t size, uint8_t kind, int32_t card)
{
    // `size` must reach past the card index, so at least 5 bytes. The cast turns -1 into 0xFFFF,
    // and card 300 (0x012C) becomes 0x01 in byte 3 and 0x2C in byte 4.
    Pack p(size, 0);
    p[cardpack::kKind] = kind;
    tq::StoreU16BE(p.data() + cardpack::kCardIndexBE, static_cast<uint16_t>(card));
    return p;
}

// Colour-gamut coefficients: card register 44, 19 bytes.
constexpr uint8_t kKindGamutCoef = 27;
constexpr size_t kGamutCoefPackSize = 270;
constexpr uint8_t kGamutRegister = 44;
// Nine 2-byte coefficients and the flag byte make 19. The coefficients fill bytes 14 to 31, which
// puts the flag at byte 32; these three constants have to change together.
constexpr uint8_t kGamutByteCount = 19;
constexpr size_t kGamutValues = 14;
constexpr size_t kGamutFlag = 32;

// Brightness ratio of the modules: the red, green and blue words x 4096.
constexpr int32_t kModuleEntries = int32_t(cardpack::kBrightRatioModules);
constexpr double kRatioScale = 4096.0;

constexpr uint8_t kKind47 = 47;
constexpr size_t kKind47PackSize = 260;

// Kind-51 packs: marks, test mode, the mark area and the Korvish auto order.
constexpr uint8_t kKindMarks = cardpack::kKindMarks;
constexpr size_t kMarkPackSize = 263;
constexpr size_t kTestModePackSize = 267;
constexpr size_t kAutoOrderPackSize = 267;
// The test mode's frame period in ticks of the card's 125 MHz clock, 24 bits.
constexpr double kTickPerNs = 0.125;
// The largest count that fits the three tick bytes. At 8 ns a tick it is about 134 ms, which
// corresponds to a rate of roughly 7.45 frames per second.
constexpr uint32_t kTicksMax = 0xFFFFFF;

constexpr uint8_t kKind124 = 124;
constexpr size_t kKind124PackSize = 1028;
constexpr size_t kKind124Data = 4;
constexpr size_t kKind124DataBytes = 1024;

constexpr uint8_t kKind128 = 0x80;
constexpr size_t kKind128PackSize = 88;

constexpr size_t kKorvishParamPackSize = 158;
// The same first ten bytes that the other Korvish parameter packs begin with, here with 0x33 as
// the command in byte 7.
constexpr uint8_t kKorvishParamHead[10] = {0x81, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x33, 0xFF, 0xFF};
constexpr size_t kKorvishParamRecord = 26;
// The record fills bytes 26 to 153; the last four bytes of the pack stay zero.
constexpr size_t kKorvishParamRecordBytes = 128;

constexpr uint8_t kKind133 = 133;
constexpr size_t kKind133PackSize = 79;

constexpr uint8_t kKind99 = 99;
constexpr size_t kKind99PackSize = 35;

// The module parameter record: 21 bytes at parameter address 16.
constexpr uint32_t kModuleRecordAddress = 16;
constexpr int32_t kModuleRecordBytes = 21;

// The port area at card register 2 (five words and 32 bytes), the data
// bytes beyond 32 at register 146.
constexpr uint32_t kPortAreaRegister = 2;
// Five 2-byte words plus 32 data bytes make 42.
constexpr int32_t kPortAreaBytes = 42;
constexpr size_t kPortAreaData = 32;
// 32 bytes fit the record at register 2 and 32 more go to register 146, so 64 is all that the two
// writes can carry.
constexpr uint16_t kPortAreaDataMax = 64;
constexpr int32_t kPortAreaDelayMs = 100;
constexpr uint8_t kPortAreaSaveFlags = 4;
constexpr int32_t kPortAreaSaveMs = 20;

// Flash chunk reads: command 9, 1024 bytes, 500 ms to answer.
constexpr uint8_t kFlashChunkCommand = 9;
constexpr uint8_t kFlashChunkByte = 6;
constexpr uint32_t kFlashChunkBytes = 1024;
constexpr int32_t kFlashChunkTimeoutMs = 500;

// Module memory reads: command 0x44, four pages a read, 1 ms apart.
constexpr uint8_t kModuleMemoryRead = 0x44;
constexpr int32_t kModuleMemoryPauseMs = 1;
constexpr int32_t kModuleMemoryTimeoutMs = 500;
// The page address moves by this much for every kReadChunk bytes read. The two must describe the
// same span, or successive reads would overlap or leave gaps.
constexpr uint16_t kModuleMemoryStep = 4;

// The FPGA reload: command 52 of a kind-38 pack with the load command as its
// one body byte, then 20 s for the cards to come back.
constexpr uint8_t kReloadCommand = 52;
constexpr int32_t kReloadTotalMs = 20000;
constexpr int32_t kReloadFirstWaitMs = 5000;
constexpr int32_t kReloadStepMs = 200;
// Equals 5200 / 20000: the 5000 ms of the first wait plus one more step.
constexpr float kReloadAfterFirstWait = 0.26f;
// Has to be a multiple of kReloadStepMs, since the detection loop tests the elapsed time for an
// exact multiple.
constexpr int32_t kReloadDetectEveryMs = 1000;
constexpr int32_t kReloadSpreadSteps = 10;
constexpr int32_t kReloadSpreadStepMs = 100;
constexpr int32_t kReloadDetectType = 13;
constexpr int32_t kStatusReloaded = 0x04;   // of the card record's status flags
constexpr int16_t kEntryBack = 16;
constexpr int16_t kEntryMissing = 15;
constexpr int16_t kEntryLeftAlone = 17;

// Callers write "all cards" either as -1 or as the 16-bit 0xFFFF; both are accepted.
bool AllCards(int32_t card) { return card == -1 || card == 0xFFFF; }

} // namespace

// --- single packs ------------------------------------------------------------------

int32_t CReceiverOP::SetColorGamutCoef2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                        const SGamutCoefRecord* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    // The register number and byte count in the pack tell the card where the 19 bytes go. Each
    // coefficient is scaled so that 1.0 becomes 65535, the full range of a word.
    Pack p = HeadPack(kGamutCoefPackSize, kKindGamutCoef, rcvIndex);
    p[9] = kGamutRegister;
    p[13] = kGamutByteCount;
    for (size_t i = 0; i < 9; ++i)
        tq::StoreU16BE(p.data() + kGamutValues + 2 * i, rcvfield::Word(double(record->coef[i]) * 65535.0));
    p[kGamutFlag] = record->flag;
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

// Sets one module's ratio, or that of all modules when the index is -1 or 0xFFFF. The same word
// goes to red, green and blue, so the colour balance is not altered by it.
int32_t CReceiverOP::SetModuleBrightRatio(int32_t scIndex, int32_t portIndex, int32_t moduleIndex, float ratio)
{
    const bool all = AllCards(moduleIndex);
    // The index picks an entry inside a pack of fixed size, so anything outside the entry table is
    // refused before the pack is built.
    if (!all && (moduleIndex < 0 || moduleIndex >= kModuleEntries))
        return hvn::E_VALUE_TOO_WIDE;
    Pack p = HeadPack(cardpack::kBrightRatioPackSize, cardpack::kKindBrightRatio, all ? -1 : moduleIndex);
    // A ratio of 1.0 gives 4096 and 0.5 gives 2048.
    const uint16_t word = rcvfield::Word(double(ratio) * kRatioScale);
    for (int32_t m = 0; m < kModuleEntries; ++m) {
        // For a single module the other entries stay zero, and the index in the pack head names
        // the one that is meant.
        if (!all && m != moduleIndex)
            continue;
        // The colour words are little-endian, unlike the big-endian index in the head of the same
        // pack.
        uint8_t* entry = p.data() + cardpack::kBrightRatioEntries + cardpack::kBrightRatioEntryBytes * size_t(m);
        for (int c = 0; c < 3; ++c)
            tq::StoreU16LE(entry + 2 * c, word);
    }
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

int32_t CReceiverOP::SendKind47Pack(int32_t scIndex, uint8_t portIndex, int32_t /*ignored*/,
                                    const SKind47Record* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    // Built without HeadPack: the card argument is ignored and bytes 3 and 4 remain zero.
    Pack p(kKind47PackSize, 0);
    p[0] = kKind47;
    std::memcpy(p.data() + 6, record->bytes, sizeof record->bytes);
    tq::StoreU16LE(p.data() + 14, record->value);
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

int32_t CReceiverOP::WriteKorVishAutoOrder(int32_t scIndex, int32_t portIndex, uint16_t index, const uint16_t* value)
{
    if (value == nullptr)
        return hvn::E_BAD_ARG;
    Pack p(kAutoOrderPackSize, 0);
    p[0] = kKindMarks;
    // Bytes 3 and 4 carry `index` low byte first here, not the big-endian card index that HeadPack
    // writes, so HeadPack cannot be used. An index of 0x0102 gives 0x02, then 0x01.
    tq::StoreU16LE(p.data() + 3, index);
    tq::StoreU16LE(p.data() + 5, *value);
    // The port is counted from 1 in the pack: portIndex 0 is sent as 1.
    p[7] = static_cast<uint8_t>(portIndex + 1);
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

// Differs from MarkPositionEnable only in the command byte. The flag is passed on as it is, with
// no reduction to 0 or 1.
int32_t CReceiverOP::MarkNumberEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t flag)
{
    Pack p = HeadPack(kMarkPackSize, kKindMarks, rcvIndex);
    p[cardpack::kCommand] = cardpack::kMarkNumber;
    p[6] = flag;
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

int32_t CReceiverOP::MarkPositionEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t flag)
{
    Pack p = HeadPack(kMarkPackSize, kKindMarks, rcvIndex);
    p[cardpack::kCommand] = cardpack::kMarkPosition;
    p[6] = flag;
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

int32_t CReceiverOP::SetRcvTestMode(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    const SRcvTestModeParam* param)
{
    if (param == nullptr)
        return hvn::E_BAD_ARG;
    // A frame rate must be a positive number.
    if (!(param->rate > 0.0f))
        return hvn::E_VALUE_TOO_WIDE;
    // The check above keeps zero, negative and NaN rates away from this division. Example: 60
    // frames per second gives 16666666 ns, times 0.125 is 2083333.25, cut to 2083333 ticks.
    const double periodNs = std::trunc(1e9 / double(param->rate));
    const uint32_t ticks = rcvfield::TruncHeld(periodNs * kTickPerNs, kTicksMax);
    Pack p = HeadPack(kTestModePackSize, kKindMarks, rcvIndex);
    p[cardpack::kCommand] = cardpack::kTestMode;
    p[6] = param->mode;
    // The 24-bit count goes high byte first: 2083333 is 0x1FCA05, so bytes 8 to 10 hold 0x1F, 0xCA
    // and 0x05.
    p[8] = static_cast<uint8_t>(ticks >> 16);
    tq::StoreU16BE(p.data() + 9, static_cast<uint16_t>(ticks));
    p[11] = param->extra;
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

int32_t CReceiverOP::SetMarkArea(int32_t scIndex, uint8_t portIndex, int32_t rcvIndex, const SMarkAreaParam* param)
{
    if (param == nullptr)
        return hvn::E_BAD_ARG;
    Pack p = HeadPack(kMarkPackSize, kKindMarks, rcvIndex);
    p[cardpack::kCommand] = cardpack::kMarkArea;
    // When the area is disabled, its bytes stay zero and the values in `param` are not looked at.
    if (param->enable != 0) {
        p[6] = 1;
        // One bit stands for one area: area 3 gives 0x08, and -1 sets all eight bits. The mask
        // with 31 keeps the shift count within the width of the type; only areas 0 to 7 have a bit
        // in this byte.
        p[7] = param->area == -1 ? 0xFF : static_cast<uint8_t>(1u << (uint32_t(param->area) & 31u));
        tq::StoreU16LE(p.data() + 9, static_cast<uint16_t>(param->position));
    }
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

int32_t CReceiverOP::SendKind124Pack(int32_t scIndex, int32_t portIndex, int32_t /*ignored*/, const uint8_t* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    Pack p(kKind124PackSize, 0);
    p[0] = kKind124;
    // The copy skips the first four bytes of `record` as well as those of the pack, so the caller
    // must supply 1028 bytes laid out like the pack itself.
    std::memcpy(p.data() + kKind124Data, record + kKind124Data, kKind124DataBytes);
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

int32_t CReceiverOP::SendKind128Pack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint16_t* value)
{
    if (value == nullptr)
        return hvn::E_BAD_ARG;
    // The card index is big-endian, but the value after it at bytes 6 and 7 is little-endian.
    Pack p = HeadPack(kKind128PackSize, kKind128, rcvIndex);
    tq::StoreU16LE(p.data() + 6, *value);
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

int32_t CReceiverOP::WriteKorVishParamToModule(int32_t scIndex, int32_t portIndex, int32_t /*ignored*/,
                                               const uint8_t* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    Pack p(kKorvishParamPackSize, 0);
    // The head already holds 0xFFFF as the card index, which is why the card argument is unused.
    // `record` must provide 128 bytes.
    std::memcpy(p.data(), kKorvishParamHead, sizeof kKorvishParamHead);
    std::memcpy(p.data() + kKorvishParamRecord, record, kKorvishParamRecordBytes);
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

int32_t CReceiverOP::SendKind133Pack(int32_t scIndex, int32_t portIndex, uint16_t index, const SKind133Record* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    Pack p(kKind133PackSize, 0);
    p[0] = kKind133;
    tq::StoreU16LE(p.data() + 3, index);
    p[5] = record->byte;
    p[10] = 64;
    tq::StoreU16LE(p.data() + 16, record->value);
    const uint16_t* v = record->values;
    // Words 1, 3, 5 and 7 go whole, words 4, 6 and 8 by their low byte;
    // word 2 does not go.
    tq::StoreU16BE(p.data() + 18, v[0]);
    // The array counts from 0, so v[3] is word 4. The words go out in the order 1, 4, 3, 6, 5, 8,
    // 7: a single low byte sits between each pair of whole words.
    p[20] = static_cast<uint8_t>(v[3]);
    tq::StoreU16BE(p.data() + 21, v[2]);
    p[23] = static_cast<uint8_t>(v[5]);
    tq::StoreU16BE(p.data() + 24, v[4]);
    p[26] = static_cast<uint8_t>(v[7]);
    tq::StoreU16BE(p.data() + 27, v[6]);
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

// Only the kind byte is set. The three unnamed arguments have no influence on the pack.
int32_t CReceiverOP::SendKind99Pack(int32_t scIndex, int32_t portIndex, int32_t, int32_t, int32_t)
{
    Pack p(kKind99PackSize, 0);
    p[0] = kKind99;
    return SendPackBytes(scIndex, portIndex, kSendMode, p.data(), int32_t(p.size()));
}

// --- module and register helpers ---------------------------------------------------

int32_t CReceiverOP::ReadModuleParamRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                           uint8_t moduleB, uint8_t* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    // The read goes into a zeroed local buffer that is copied out whatever the result. `record` is
    // therefore overwritten even when the read fails, and the caller has to check the result
    // before using it.
    uint8_t buffer[kModuleRecordBytes] = {};
    const int32_t result = ReadModuleParam(scIndex, portIndex, rcvIndex, moduleA, moduleB,
                                           int32_t(kModuleRecordAddress), kModuleRecordBytes, buffer);
    std::memcpy(record, buffer, sizeof buffer);
    return result;
}

int32_t CReceiverOP::Delay20()
{
    // Returns a constant 0, so the result says nothing about the device.
    Delay(20);
    return 0;
}

int32_t CReceiverOP::Delay50()
{
    Delay(50);
    return 0;
}

// The last argument of SendSwitchCommand is the state: 1 opens access to the module, 0 in
// ModuleSwitchOff closes it again.
int32_t CReceiverOP::ModuleSwitchOn(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                    uint8_t moduleB)
{
    return SendSwitchCommand(scIndex, portIndex, rcvIndex, moduleA, moduleB, 1);
}

int32_t CReceiverOP::ModuleSwitchOff(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                     uint8_t moduleB)
{
    return SendSwitchCommand(scIndex, portIndex, rcvIndex, moduleA, moduleB, 0);
}

int32_t CReceiverOP::WriteModuleParamRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                            uint8_t moduleB, const uint8_t* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    // Uses the same address and length as ReadModuleParamRecord, so a record that was read can be
    // changed and written back as it stands.
    return WriteModuleParam(scIndex, portIndex, rcvIndex, moduleA, moduleB, kModuleRecordAddress, kModuleRecordBytes,
                            record);
}

int32_t CReceiverOP::WritePortAreaRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         const SPortAreaRecord* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    uint8_t bytes[kPortAreaBytes] = {};
    // The five words take bytes 0 to 9 in big-endian order and the data follows from byte 10. The
    // register write covers all 42 bytes at once.
    for (size_t i = 0; i < 5; ++i)
        tq::StoreU16BE(bytes + 2 * i, record->values[i]);
    std::memcpy(bytes + 10, record->data, sizeof record->data);
    return WriteRegisters(scIndex, portIndex, rcvIndex, kPortAreaRegister, bytes, kPortAreaBytes);
}

// `read->length` works both ways: it gives the room in `reply` on entry and the length of the
// answer on return.
int32_t CReceiverOP::ReadFlashChunk(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SFlashChunkRead* read)
{
    if (read == nullptr || read->reply == nullptr || read->length <= 0)
        return hvn::E_BAD_ARG;
    // The address counts units of 256 bytes: 0x12 becomes 0x1200. The cast keeps 16 bits, so only
    // the low eight bits of `read->address` matter.
    const uint16_t address = static_cast<uint16_t>(read->address << 8);
    int32_t replyLength = 0;
    const int32_t result = QueryPack(
        scIndex, portIndex, kCmdMemoryRead, 0, kFlashChunkTimeoutMs,
        [&](int* length, uint8_t** pack) {
            return BuildFlashRequestPack(length, pack, rcvIndex, kFlashChunkCommand, kFlashChunkByte, kFlashChunkByte,
                                         0, kFlashChunkBytes, address, 0);
        },
        read->reply, read->length, &replyLength);
    // Also done after a failed query, where the length may become 0. A caller that uses the same
    // structure again must set the length first, because 0 is refused on entry.
    if (replyLength >= 0)
        read->length = replyLength;
    return result;
}

// Sends one pack per listed card, or a single broadcast pack. The return value reports whether the
// packs could be built; the results of the sends are not part of it.
int32_t CReceiverOP::SendKind234Packs(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                                      const uint8_t* value)
{
    if (cards == nullptr || count <= 0 || value == nullptr)
        return hvn::E_BAD_ARG;
    std::vector<int32_t> targets;
    // Only the first entry is tested for the broadcast index. If it is one, the rest of the list
    // is dropped, as one pack already reaches every card.
    if (AllCards(cards[0]))
        targets.push_back(0xFFFF);
    else
        targets.assign(cards, cards + count);
    for (int32_t card : targets) {
        int length = 0;
        uint8_t* raw = nullptr;
        const int32_t built = BuildKind234Pack(&length, &raw, card, 0, *value);
        // The raw array is owned before the result is checked, so an early return releases it too.
        const std::unique_ptr<uint8_t[]> pack(raw);
        if (built != 0)
            return built;
        SendPackBytes(scIndex, portIndex, 0, pack.get(), length);
    }
    return 0;
}

int32_t CReceiverOP::ReadModuleMemory(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t param1,
                                      uint8_t param2, uint8_t addressHigh, uint8_t addressLow, uint8_t* destination,
                                      int32_t length, uint8_t packKind)
{
    // Checked before the pointer, so a request for nothing succeeds even with a null destination.
    if (length <= 0)
        return 0;
    if (destination == nullptr)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> reply(kReadReplySize);
    // The two bytes form a page address: 0x01 and 0x20 give 0x0120. It is split again for each
    // request, and the next read asks for 0x0124.
    uint16_t address = static_cast<uint16_t>((addressHigh << 8) | addressLow);
    int32_t result = 0;
    for (int32_t done = 0; done < length; done += kReadChunk) {
        tq::SleepMs(kModuleMemoryPauseMs);
        int32_t replyLength = 0;
        result = QueryPack(
            scIndex, portIndex, kCmdMemoryRead, 0, kModuleMemoryTimeoutMs,
            [&](int* n, uint8_t** pack) {
                return BuildCommandPackEx(n, pack, rcvIndex, packKind, param1, param2, kModuleMemoryRead,
                                          uint8_t(address >> 8), uint8_t(address), 1, nullptr, 0);
            },
            reply.data(), kReadReplySize, &replyLength);
        // The first failed read ends the loop. Pieces copied before it remain in `destination`, so
        // a failure can leave the buffer partly filled.
        if (result != 0)
            return result;
        // The cleared reply gives zeros where the card sent nothing.
        std::memcpy(destination + done, reply.data() + kReadDataOffset, size_t(std::min(length - done, kReadChunk)));
        address = static_cast<uint16_t>(address + kModuleMemoryStep);
    }
    return result;
}

// --- the port-area save -------------------------------------------------------------

int32_t CReceiverOP::SavePortArea(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SPortAreaParam* area)
{
    // Null data is accepted when the count is 0, because nothing is copied then.
    if (area == nullptr || (area->count > 0 && area->data == nullptr))
        return hvn::E_BAD_ARG;
    // Must come before the copies below: both targets are fixed at 32 bytes, and the second copy
    // takes whatever exceeds the first 32.
    if (area->count > kPortAreaDataMax)
        return hvn::E_VALUE_TOO_WIDE;
    SPortAreaRecord record;
    record.values[0] = static_cast<uint16_t>(area->x);
    record.values[1] = static_cast<uint16_t>(area->y);
    record.values[2] = static_cast<uint16_t>(area->width);
    record.values[3] = static_cast<uint16_t>(area->height);
    const size_t count = area->count;
    // Example: a count of 40 puts 32 bytes in the record and 8 in `rest`, whose other 24 bytes
    // stay zero.
    const size_t first = std::min(count, kPortAreaData);
    std::copy(area->data, area->data + first, record.data);
    uint8_t rest[kPortAreaData] = {};
    if (count > kPortAreaData)
        std::copy(area->data + kPortAreaData, area->data + count, rest);

    // Every step runs; the first failure is the result.
    int32_t result = WritePortAreaRecord(scIndex, portIndex, rcvIndex, &record);
    Delay(kPortAreaDelayMs);
    // Register 146 is written even when there are no more than 32 data bytes. The zeros then
    // replace what an earlier, longer area may have left there.
    const int32_t region = SetRegister146(scIndex, portIndex, rcvIndex, rest);
    if (result == 0)
        result = region;
    Delay(kPortAreaDelayMs);
    const uint8_t flags = kPortAreaSaveFlags;
    // The save comes last, after both register writes and their pauses, so that the flash receives
    // the new values. It runs even if one of the writes failed.
    const int32_t saved = SaveToFlash(scIndex, portIndex, rcvIndex, &flags);
    tq::SleepMs(kPortAreaSaveMs);
    // An earlier failure takes precedence over the outcome of the save.
    return result != 0 ? result : saved;
}

// --- the parameter send and save -------------------------------------------------------

int32_t CReceiverOP::SendSaveBasicParam(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                                        SSendSaveBasicParam& param)
{
    // Asking for an asynchronous run is not enough; without a watcher the call stays synchronous.
    const bool async = param.async != 0 && param.watcher != nullptr;
    // `param` is captured by reference and `cards` as a bare pointer. Both must stay alive until
    // the operation ends, which for an asynchronous run can be after this method has returned.
    return m_launcher.Launch(kOpBasicParam, async, [this, scIndex, portIndex, cards, count, &param] {
        CBasicParamSendAndWriter writer(this);
        return writer.WriteBasicParam(param.param, param.watcher, scIndex, portIndex, cards, count, param.extra);
    });
}

// --- the FPGA reload -----------------------------------------------------------------

int32_t CReceiverOP::ReloadRcvFpga(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   STransparentSendLoadRcvFpga& param)
{
    // Runs asynchronously exactly when a progress target is given. `param` is held by reference
    // and its entries are written at the end, so the caller has to keep it alive until then.
    return m_launcher.Launch(kOpTransfer, param.progress != nullptr, [this, scIndex, portIndex, rcvIndex, &param] {
        return ReloadRcvFpgaWorker(scIndex, portIndex, rcvIndex, param);
    });
}

// True when every listed card is in the receiver list and at least one of them shows the reloaded
// flag. Example: three cards present with flags 0, 4 and 0 give true; if one of the three is
// absent the answer is false, whatever the others show.
bool CReceiverOP::AreReloadedCardsBack(int32_t scIndex, const STransparentSendLoadRcvFpga& param)
{
    // Without entries there is nothing to confirm, so the answer is false and the caller waits out
    // its full time. More entries than known cards cannot all be present, which settles the
    // question without a search.
    if (!m_pReceiverInfo || param.count <= 0 || param.entries == nullptr
        || param.count > m_pReceiverInfo->GetCount())
        return false;
    bool reloaded = false;
    for (int32_t i = 0; i < param.count; ++i) {
        const SRcvUpgradeItem& e = param.entries[i];
        const SRcvCardRecord* card = m_pReceiverInfo->GetInfoEx(scIndex, e.portIndex, e.rcvIndex);
        if (card == nullptr)
            return false;
        if (rcvcard::GetI32(*card, rcvcard::kStatusFlags) & kStatusReloaded)
            reloaded = true;
    }
    return reloaded;
}

int32_t CReceiverOP::ReloadRcvFpgaWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         STransparentSendLoadRcvFpga& param)
{
    const bool entries = param.count > 0 && param.entries != nullptr;
    // The command byte from `param` is the whole body of the pack. Each send uses the `rcvIndex`
    // of the call, not that of an entry, so only the port changes between sends.
    const auto load = [&](int32_t port) {
        return SendCommandPack38(scIndex, port, rcvIndex, 0, 0, 1, 0, 0, &param.command, 1, kReloadCommand);
    };
    // 1. The load command: to the card named, or once per run of entries on
    //    one port. Nothing to send to ends the operation.
    int32_t result = E_FAIL;
    // With the flag set the entries play no part in the sending, yet they are still used below to
    // find out whether the cards are back.
    if (param.flag != 0) {
        result = load(portIndex);
    } else if (entries) {
        for (int32_t i = 0; i < param.count; ++i) {
            // Compares with the entry just before, so a port is recognised as done only while its
            // entries are adjacent. Ports 0, 0, 1, 1 cause two sends; 0, 1, 0 cause three.
            if (i > 0 && param.entries[i].portIndex == param.entries[i - 1].portIndex)
                continue;
            result = load(param.entries[i].portIndex);
            if (result != 0)
                return result;
        }
    }
    if (result != 0)
        return result;

    // 2. The cards restart: 5 s before the first look.
    int32_t elapsed = 0;
    // Twenty-five steps of 200 ms move the progress from 0.01 to 0.25.
    while (elapsed < kReloadFirstWaitMs) {
        tq::SleepMs(kReloadStepMs);
        elapsed += kReloadStepMs;
        ReportProgress(kOpTransfer, float(elapsed) / float(kReloadTotalMs));
    }
    tq::SleepMs(kReloadStepMs);
    elapsed += kReloadStepMs;
    ReportProgress(kOpTransfer, kReloadAfterFirstWait);

    // 3. Every second a detection, until the cards are back or 20 s passed.
    std::unique_ptr<SQuickDetectRcvsParam> block = std::make_unique<SQuickDetectRcvsParam>();
    bool back = false;
    // The loop starts at 5200 ms, so the first detection falls at 6000 ms and the last possible
    // one at 20000 ms, fifteen at most. `elapsed` counts only the sleeps; time spent inside
    // DetectAll comes on top.
    while (!back && elapsed < kReloadTotalMs) {
        tq::SleepMs(kReloadStepMs);
        elapsed += kReloadStepMs;
        ReportProgress(kOpTransfer, float(elapsed) / float(kReloadTotalMs));
        if (elapsed % kReloadDetectEveryMs != 0)
            continue;
        *block = SQuickDetectRcvsParam{};
        // The block is reset before each round, so results of the previous detection cannot be
        // mistaken for new ones. Type and count must be set again for the same reason.
        block->detectType = kReloadDetectType;
        block->count = RCV_DETECT_RESULT_ENTRIES;
        result = DetectAll(scIndex, portIndex, *block);
        // `result` keeps the outcome of the latest detection, and that is what the method returns.
        // If time runs out after a detection that itself worked, the result is 0 and the entry
        // statuses show which cards are missing.
        back = result == 0 && AreReloadedCardsBack(scIndex, param);
    }

    // 4. Each entry learns whether its card came back.
    if (entries && m_pReceiverInfo) {
        for (int32_t i = 0; i < param.count; ++i) {
            SRcvUpgradeItem& e = param.entries[i];
            // An entry marked 17 beforehand keeps that status, whether or not its card is found.
            if (e.status == kEntryLeftAlone)
                continue;
            // Presence in the receiver list is enough here; the reloaded flag is not consulted.
            // This also runs after a timeout, so each entry not left alone ends as 16 or 15.
            e.status = m_pReceiverInfo->GetInfoEx(scIndex, e.portIndex, e.rcvIndex) ? kEntryBack : kEntryMissing;
        }
    }

    // 5. The time left goes by in ten steps.
    if (back) {
        // Example: cards back at 8000 ms leave 12000 ms, a share of 1200 per step. The progress
        // then goes from 0.46 to 1.0 within one real second instead of jumping. At 20000 ms the
        // share is 0 and the progress stays at 1.0.
        const double share = double(kReloadTotalMs - elapsed) / kReloadSpreadSteps;
        double counted = elapsed;
        for (int32_t i = 0; i < kReloadSpreadSteps; ++i) {
            tq::SleepMs(kReloadSpreadStepMs);
            counted += share;
            ReportProgress(kOpTransfer, float(counted / kReloadTotalMs));
        }
    }
    return result;
}
