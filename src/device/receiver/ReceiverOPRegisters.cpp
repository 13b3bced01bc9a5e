// The card's byte-addressed registers: the getters and setters bound to one
// register each, the reads and writes at any address, and the save that
// makes a card keep its settings.
#include "receiver/ReceiverOP.h"

#include "receiver/CardFieldValues.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/CardRegisters.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace cardpack;

// What the setters of one byte, two bytes or a run of bytes send.
uint8_t* Bytes(uint16_t& value, uint8_t (&raw)[2])
{
    // Stores the value low byte first in the caller's array, 0x1234 as 34 12, and returns that
    // array, so the call fits into an argument list. The pointer is good only as long as the
    // caller's array exists.
    tq::StoreU16LE(raw, value);
    return raw;
}

} // namespace

// Common path of the register getters. count is the number of bytes asked of the card, outBytes
// the number handed to the caller; they are separate because a caller may want fewer than it
// requests.
int32_t CReceiverOP::ReadRegisterBytes(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t command,
                                       uint32_t address, int32_t count, uint8_t* out, int32_t outBytes)
{
    if (out == nullptr || outBytes < 0)
        return hvn::E_BAD_ARG;
    // Keeps successive register reads apart, so a caller that reads several registers pays this
    // pause for each of them.
    tq::SleepMs(kRegisterPauseMs);
    // Starts zeroed, so the part of the buffer that an answer does not fill reads as zeros and not
    // as stray memory.
    std::vector<uint8_t> reply(kReadReplySize, 0);
    int32_t replyLength = 0;
    const int32_t result = QueryPack(
        scIndex, portIndex, kCmdMemoryRead, 2, kRegisterTimeoutMs,
        [&](int* length, uint8_t** pack) {
            // A read carries no body: the data pointer is null and count tells how many bytes the
            // card is to return.
            return BuildMemoryAccessPack(length, pack, rcvIndex, command, address, nullptr, count);
        },
        reply.data(), kReadReplySize, &replyLength);
    // On this path out is not written at all. Getters that convert the bytes afterwards start from
    // a zeroed local array for this reason; those that pass the caller's buffer straight through
    // leave its old content.
    if (replyLength < 0 && result != 0)
        return result;   // the pack was refused: nothing went out
    // After a failed exchange the caller gets zeros together with the error code, so it must look
    // at the result before it takes a zero for a register value.
    if (result != 0)
        std::fill(reply.begin(), reply.end(), 0);   // what a failed exchange left is no answer
    // The data starts behind the reply's header, so the copy is limited to what remains of the
    // reply. If outBytes asks for more, the rest of out keeps its old content.
    std::memcpy(out, reply.data() + kReadDataOffset, size_t(std::min(outBytes, kReadReplySize - kReadDataOffset)));
    return result;
}

// Common path of the setters and of the commit commands, which use it with a count of 0. Nothing
// is read back here, so the result does not show that the register now holds the value.
int32_t CReceiverOP::WriteRegisterBytes(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t command,
                                        uint32_t address, const uint8_t* bytes, int32_t count)
{
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildMemoryAccessPack(length, pack, rcvIndex, command, address, bytes, count);
    });
}

// --- the save ------------------------------------------------------------------

int32_t CReceiverOP::SaveToFlash(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* flag)
{
    // The flag is passed by pointer, and null is refused; it does not stand for a default set of
    // flags.
    if (flag == nullptr)
        return hvn::E_BAD_ARG;
    // Bits 0 to 2 switch off a selection that is on by default, bits 3 and 4 switch on one that is
    // off. Flag 0 keeps {1, 1, 1, 0, 0}, flag 1 gives {0, 1, 1, 0, 0} and flag 0x1A gives {1, 0,
    // 1, 1, 1}.
    uint8_t select[5] = {1, 1, 1, 0, 0};
    const uint8_t f = *flag;
    if (f & 0x01)
        select[0] = 0;
    if (f & 0x02)
        select[1] = 0;
    if (f & 0x04)
        select[2] = 0;
    if (f & 0x08)
        select[3] = 1;
    if (f & 0x10)
        select[4] = 1;
    uint8_t command = kParamSave;
    // Bit 7 overrules the other bits, so it has to be tested after them: it clears whatever they
    // selected and changes the command as well.
    if (f & 0x80) {
        std::memset(select, 0, sizeof select);
        command = kParamSaveNothing;
    }
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildParamPack(length, pack, rcvIndex, command, 0, 0, 0, select, int(sizeof select));
    });
}

// --- registers bound to one address -------------------------------------------------

#define TQ_GET_RAW(name, reg, type)                                                                                    \
    int32_t CReceiverOP::name(int32_t sc, int32_t port, int32_t rcv, type* value)                                     \
    {                                                                                                                  \
        if (value == nullptr)                                                                                          \
            return hvn::E_BAD_ARG;                                                                                     \
        uint8_t raw[sizeof(type)] = {};                                                                                \
        const int32_t result =                                                                                         \
            ReadRegisterBytes(sc, port, rcv, kRegisterRead, reg, int32_t(sizeof(type)), raw, int32_t(sizeof raw));     \
        std::memcpy(value, raw, sizeof raw);                                                                           \
        return result;                                                                                                 \
    }
// The body is the parameter itself, one byte taken by address. It lives until the method returns,
// which covers the building of the pack inside the call.
#define TQ_SET_BYTE(name, reg)                                                                                         \
    int32_t CReceiverOP::name(int32_t sc, int32_t port, int32_t rcv, uint8_t value)                                   \
    {                                                                                                                  \
        return WriteRegisterBytes(sc, port, rcv, kRegisterWrite, reg, &value, 1);                                      \
    }
// Sends the word low byte first. TQ_GET_RAW copies the register's bytes unchanged into the value,
// so setter and getter agree on a little-endian machine. The records further down are big-endian
// and cannot use this macro.
#define TQ_SET_WORD(name, reg)                                                                                         \
    int32_t CReceiverOP::name(int32_t sc, int32_t port, int32_t rcv, uint16_t value)                                  \
    {                                                                                                                  \
        uint8_t raw[2];                                                                                                \
        return WriteRegisterBytes(sc, port, rcv, kRegisterWrite, reg, Bytes(value, raw), 2);                           \
    }
// Reads straight into the caller's buffer, which must hold at least width bytes; the signature
// cannot enforce that. A failed exchange fills it with zeros, a refused pack leaves it alone.
#define TQ_GET_RUN(name, reg, width)                                                                                   \
    int32_t CReceiverOP::name(int32_t sc, int32_t port, int32_t rcv, uint8_t* value)                                  \
    {                                                                                                                  \
        if (value == nullptr)                                                                                          \
            return hvn::E_BAD_ARG;                                                                                     \
        return ReadRegisterBytes(sc, port, rcv, kRegisterRead, reg, width, value, width);                              \
    }
// Takes exactly width bytes from the caller's buffer, so a shorter array would be read past its
// end.
#define TQ_SET_RUN(name, reg, width)                                                                                   \
    int32_t CReceiverOP::name(int32_t sc, int32_t port, int32_t rcv, const uint8_t* value)                            \
    {                                                                                                                  \
        if (value == nullptr)                                                                                          \
            return hvn::E_BAD_ARG;                                                                                     \
        return WriteRegisterBytes(sc, port, rcv, kRegisterWrite, reg, value, width);                                   \
    }
// Flags: true for any non-zero byte, or only for 1.
#define TQ_GET_FLAG(name, reg, test)                                                                                   \
    int32_t CReceiverOP::name(int32_t sc, int32_t port, int32_t rcv, bool* value)                                     \
    {                                                                                                                  \
        if (value == nullptr)                                                                                          \
            return hvn::E_BAD_ARG;                                                                                     \
        uint8_t raw = 0;                                                                                               \
        const int32_t result = ReadRegisterBytes(sc, port, rcv, kRegisterRead, reg, 1, &raw, 1);                       \
        *value = (test);                                                                                               \
        return result;                                                                                                 \
    }

using namespace cardreg;

// Each row expands to one complete method, so the type or width given here decides how many bytes
// travel. The flag test matters too: a byte of 2 reads as false for register 62 but as true for
// register 66. Accessors that need more than one plain transfer, such as the setter of register
// 225, are written out below.
TQ_GET_RAW(GetRegister0, kRegister0, uint16_t)
TQ_SET_WORD(SetRegister0, kRegister0)
TQ_GET_FLAG(GetRegister62, kRegister62, raw == 1)
TQ_SET_BYTE(SetRegister62, kRegister62)
TQ_GET_RAW(GetEnableCorrect, kEnableCorrect, uint8_t)
TQ_SET_BYTE(SetEnableCorrect, kEnableCorrect)
TQ_GET_RAW(GetRegister65, kRegister65, uint8_t)
TQ_GET_FLAG(GetRegister66, kRegister66, raw != 0)
TQ_GET_RUN(GetRegister67, kRegister67, 3)
TQ_SET_RUN(SetRegister67, kRegister67, 3)
TQ_GET_FLAG(GetCaliCoefFrom, kCaliCoefFrom, raw != 0)
TQ_SET_BYTE(SetCaliCoefFrom, kCaliCoefFrom)
TQ_GET_RAW(GetEnableSeamCorrect, kEnableSeamCorrect, uint8_t)
TQ_SET_BYTE(SetEnableSeamCorrect, kEnableSeamCorrect)
TQ_GET_RUN(GetRegister86, kRegister86, 3)
TQ_GET_RAW(GetRegister110, kRegister110, uint8_t)
TQ_SET_BYTE(SetRegister110, kRegister110)
TQ_SET_BYTE(SetGammaCaliEnable, kGammaCaliEnable)
TQ_GET_RAW(VirtualCaliGetShowMode, kVirtualCaliShowMode, uint8_t)
TQ_SET_BYTE(VirtualCaliSetShowMode, kVirtualCaliShowMode)
TQ_SET_RUN(SetRegister119, kRegister119, 8)
TQ_GET_RAW(GetRegister124, kRegister124, uint8_t)
TQ_SET_BYTE(SetRegister124, kRegister124)
TQ_GET_RAW(GetLowBrightCompensationCaliEnable, kLowBrightCompensation, uint8_t)
TQ_SET_BYTE(SetLowBrightCompensationCaliEnable, kLowBrightCompensation)
TQ_GET_RAW(GetDoubleCaliEnable, kDoubleCali, uint8_t)
TQ_SET_BYTE(SetDoubleCaliEnable, kDoubleCali)
TQ_SET_RUN(SetRegister146, kRegister146, 32)
TQ_GET_RAW(GetRegister178, kRegister178, uint8_t)
TQ_SET_BYTE(SetRegister178, kRegister178)
TQ_GET_RAW(GetChipLowBrightCaliEnable, kChipLowBrightCali, uint8_t)
TQ_SET_BYTE(SetChipLowBrightCaliEnable, kChipLowBrightCali)
TQ_GET_RUN(GetRegister180, kRegister180, 3)
TQ_SET_RUN(SetRegister180, kRegister180, 3)
TQ_GET_RUN(GetRegister193, kRegister193, 12)
TQ_SET_RUN(SetRegister193, kRegister193, 12)
TQ_GET_RAW(GetRegister200, kRegister200, uint8_t)
TQ_SET_BYTE(SetRegister200, kRegister200)
TQ_GET_RAW(GetRegister225, kRegister225, uint8_t)
TQ_GET_RAW(GetRegister244, kRegister244, uint16_t)
TQ_SET_WORD(SetRegister244, kRegister244)
TQ_GET_RAW(GetRegister246, kRegister246, uint8_t)
TQ_SET_BYTE(SetRegister246, kRegister246)
TQ_GET_RAW(GetRegister247, kRegister247, uint16_t)
TQ_SET_WORD(SetRegister247, kRegister247)
TQ_SET_BYTE(SetRegister250, kRegister250)
TQ_SET_BYTE(SetGradixSwitch, kGradixSwitch)
TQ_GET_RAW(GetGradixSwitch, kGradixSwitch, uint8_t)

#undef TQ_GET_RAW
#undef TQ_SET_BYTE
#undef TQ_SET_WORD
#undef TQ_GET_RUN
#undef TQ_SET_RUN
#undef TQ_GET_FLAG

int32_t CReceiverOP::SetColorGamutCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const float* coef)
{
    // coef must point to kColorGamutCoefs values; just the pointer itself can be checked.
    if (coef == nullptr)
        return hvn::E_BAD_ARG;
    uint8_t raw[2 * kColorGamutCoefs];
    // Each coefficient becomes a 16-bit fraction with the high byte first: 0.5 * 65535 = 32767.5
    // is cut to 32767 and sent as 7F FF, while 1.0 is sent as FF FF.
    for (size_t i = 0; i < kColorGamutCoefs; ++i) {
        // Truncated toward zero; values outside the 16-bit word (and NaN)
        // saturate instead of wrapping.
        tq::StoreU16BE(raw + 2 * i, rcvfield::Word(double(coef[i]) * 65535.0));
    }
    return WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterWrite, kColorGamutCoef, raw, int32_t(sizeof raw));
}

// Three packs in a fixed order: the write, command 135, then the save. The pauses give the card
// time to take each one before the next arrives.
int32_t CReceiverOP::SetRegister89(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value)
{
    // The write's own result is not looked at: the save tells.
    WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterWrite2, kRegister89, &value, 1);
    tq::SleepMs(50);
    SendCommand135(scIndex, portIndex, rcvIndex);
    tq::SleepMs(80);
    // With bit 0 set, SaveToFlash sends the selection {0, 1, 1, 0, 0}. The flag can be a local
    // because it is read before that call returns.
    const uint8_t flag = 1;
    return SaveToFlash(scIndex, portIndex, rcvIndex, &flag);
}

// The buffer must hold kNameBytes. A name that fills the field comes back without a terminator, so
// the caller has to add one or limit its reading by length.
int32_t CReceiverOP::GetName(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, char* name)
{
    if (name == nullptr)
        return hvn::E_BAD_ARG;
    return ReadRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterRead, kName, int32_t(kNameBytes),
                             reinterpret_cast<uint8_t*>(name), int32_t(kNameBytes));
}

int32_t CReceiverOP::SetName(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const char* name)
{
    if (name == nullptr)
        return hvn::E_BAD_ARG;
    // The name field is 20 bytes; a shorter text is sent zero-padded (its
    // buffer may end at its terminator).
    uint8_t raw[kNameBytes] = {};
    // The length search stops at kNameBytes, so a long or unterminated text is cut to the field
    // size and sent without a terminator. The zeros behind a short name also overwrite the tail of
    // a longer name stored before.
    std::memcpy(raw, name, strnlen(name, kNameBytes));
    return WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterWrite, kName, raw, int32_t(kNameBytes));
}

// Takes a pointer to the record pointer but allocates nothing: the record must already exist, and
// both levels are checked for null.
int32_t CReceiverOP::GetRegister119(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRegister119Record** record)
{
    if (record == nullptr || *record == nullptr)
        return hvn::E_BAD_ARG;
    uint8_t raw[5] = {};
    // Five bytes make up the record: a little-endian 32-bit value and one byte after it. The bytes
    // 01 02 00 00 07 give value 513 and last 7. The array starts zeroed, so the record is filled
    // with zeros when the read fails.
    const int32_t result =
        ReadRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterRead, kRegister119, 5, raw, int32_t(sizeof raw));
    (*record)->value = tq::LoadU32LE(raw);
    (*record)->last = raw[4];
    return result;
}

// The record is spread over two registers, so it takes two reads with a pause before each. The
// card may change between them; the pair is not one snapshot.
int32_t CReceiverOP::GetRegister127Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          SRegister127Record* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    uint8_t r1[2] = {};
    const int32_t first = ReadRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterRead, kRegister127, 2, r1, 2);
    // Returns before the record is touched, so the caller's old values survive a failed first
    // read. If only the second read fails, a is valid and the other fields are zero.
    if (first != 0)
        return first;
    uint8_t r2[16] = {};
    const int32_t second = ReadRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterRead, kRegister206, 16, r2, 16);
    // The card's order is not the order of the fields: register 206 holds c, e, b, d and then f to
    // i. Each value is big-endian, so the bytes 12 34 read as 0x1234.
    record->a = tq::LoadU16BE(r1);
    record->c = tq::LoadU16BE(r2);
    record->e = tq::LoadU16BE(r2 + 2);
    record->b = tq::LoadU16BE(r2 + 4);
    record->d = tq::LoadU16BE(r2 + 6);
    record->f = tq::LoadU16BE(r2 + 8);
    record->g = tq::LoadU16BE(r2 + 10);
    record->h = tq::LoadU16BE(r2 + 12);
    record->i = tq::LoadU16BE(r2 + 14);
    return second;
}

// Sends a first and the remaining eight values second. When the second write fails, a has already
// gone out, so the card may hold a mix of new and old values until the call is repeated.
int32_t CReceiverOP::SetRegister127Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          const SRegister127Record* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    uint8_t r1[2];
    tq::StoreU16BE(r1, record->a);
    const int32_t first = WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterWrite, kRegister127, r1, 2);
    if (first != 0)
        return first;
    // Written the way the getter reads them: every value big-endian.
    uint8_t r2[16];
    // This order must stay the same as in GetRegister127Record; swapping two entries in one place
    // only would exchange those fields on a round trip.
    const uint16_t values[8] = {record->c, record->e, record->b, record->d, record->f, record->g, record->h, record->i};
    for (size_t k = 0; k < 8; ++k)
        tq::StoreU16BE(r2 + 2 * k, values[k]);
    return WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterWrite, kRegister206, r2, 16);
}

// Uses the B variant of the read command, as SetRegister280Record uses the B variant of the write;
// the two belong together for this register.
int32_t CReceiverOP::GetRegister280Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          SRegister280Record* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    // 16 bytes are requested but the fields take up just the first 15; the last byte is ignored.
    uint8_t r[16] = {};
    const int32_t result =
        ReadRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterReadB, kRegister280, 16, r, int32_t(sizeof r));
    // The fields are packed without padding: one byte, a word at 1, a 32-bit value at 3 and words
    // at 7, 9, 11 and 13. They are loaded byte by byte because most offsets are odd and the values
    // are big-endian.
    record->a = r[0];
    record->b = tq::LoadU16BE(r + 1);
    record->c = tq::LoadU32BE(r + 3);
    record->d = tq::LoadU16BE(r + 7);
    record->e = tq::LoadU16BE(r + 9);
    record->f = tq::LoadU16BE(r + 11);
    record->g = tq::LoadU16BE(r + 13);
    return result;
}

int32_t CReceiverOP::SetRegister280Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          const SRegister280Record* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    // 1 + 2 + 4 + 4 * 2 = 15 bytes, so one byte fewer is written than the getter requests. The
    // offsets below must match those in the getter.
    uint8_t r[15];
    r[0] = record->a;
    tq::StoreU16BE(r + 1, record->b);
    tq::StoreU32BE(r + 3, record->c);
    tq::StoreU16BE(r + 7, record->d);
    tq::StoreU16BE(r + 9, record->e);
    tq::StoreU16BE(r + 11, record->f);
    tq::StoreU16BE(r + 13, record->g);
    return WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterWriteB, kRegister280, r, int32_t(sizeof r));
}

// The value is written first and then committed by a second command that names the same register
// and carries no data. The 100 ms between them let the card take the value before the commit. Only
// the commit's result is returned.
int32_t CReceiverOP::SetRegister225(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value)
{
    WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterWrite, kRegister225, &value, 1);
    tq::SleepMs(100);
    return WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterCommit2, kRegister225, nullptr, 0);
}

// --- reads and writes at any address -------------------------------------------------

int32_t CReceiverOP::ReadRegisters(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address,
                                   int32_t count, uint8_t* buffer)
{
    // A count of 0 is accepted: the request still goes out, but nothing is copied into the buffer.
    if (buffer == nullptr || count < 0)
        return hvn::E_BAD_ARG;
    constexpr int32_t kHandedOver = 256;
    // The card is asked for the full count, but at most 256 bytes are handed over. With a count of
    // 300 the last 44 bytes of the buffer stay as they were, so longer ranges have to be read in
    // pieces of 256.
    return ReadRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterRead, address, count, buffer,
                             std::min(count, kHandedOver));
}

// Address, bytes and count go to the pack builder as given, and its refusal comes back as the
// result. The caller must know how wide the register is.
int32_t CReceiverOP::WriteRegisters(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address,
                                    const uint8_t* bytes, int32_t count)
{
    return WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterWrite, address, bytes, count);
}

// Sends the same write command that SetRegister89 uses, which follows it with SendCommand135;
// WriteRegisters uses another command.
int32_t CReceiverOP::WriteRegisters134(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address,
                                       const uint8_t* bytes, int32_t count)
{
    return WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterWrite2, address, bytes, count);
}

// Carries no address and no data, unlike the commit in SetRegister225, which sends the same
// command with its register's address.
int32_t CReceiverOP::SendCommand135(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    return WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterCommit2, 0, nullptr, 0);
}

int32_t CReceiverOP::WriteRegisters137(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address,
                                       const uint8_t* bytes, int32_t count)
{
    return WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterWrite3, address, bytes, count);
}

int32_t CReceiverOP::SendCommand138(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    // The pack builder carries a body for this command: an empty one.
    static const uint8_t kNone = 0;
    // The pointer is valid but the count is 0, so the builder sees a body that is present and
    // empty. Passing null as SendCommand135 does would say that there is no body.
    return WriteRegisterBytes(scIndex, portIndex, rcvIndex, kRegisterCommit3, 0, &kNone, 0);
}
