// The setting pack: a 105-byte setting record packed into one 69-byte pack
// of kind 64 for one card, every card of a port or every sending card. And
// the frames of a whole parameter set sent to the cards of one sending card.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/ResultCodes.h"
#include "link/SendControl.h"
#include "manager/DeviceSetIO.h"
#include "tqcommon/OwnedPtrs.h"
#include "tqcommon/ByteReader.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kKindSetting = 64;
constexpr size_t kSettingPackSize = 69;
constexpr uint32_t kCmdSendPack = 0x8082;
constexpr uint8_t kSendMode = 2;

// Record bytes whose being non-zero sets bits 3-7 of the mode byte (bits
// 0-2 kept), in the order they are looked at: the last one set decides.
struct SModeBits {
    uint8_t recordByte;
    uint8_t bits;
};
constexpr SModeBits kModeBits[] = {
    {8, 0x10},  {9, 0x18},  {10, 0x18}, {23, 0x18}, {19, 0x20}, {11, 0x90}, {12, 0x80}, {13, 0x30},
    {14, 0x48}, {15, 0x50}, {16, 0x58}, {17, 0x60}, {20, 0x28}, {18, 0x38}, {21, 0x68}, {22, 0x70},
    {24, 0x68}, {25, 0x98}, {26, 0xA0}, {27, 0xA8}, {28, 0xB0}, {29, 0xB8}, {30, 0xC0}, {31, 0xC8},
};

uint8_t ModeByte(const uint8_t* r)
{
    uint8_t mode = r[6];
    if (r[34] != 0)
        mode |= 0x02;
    if (r[104] <= 1)
        mode |= 0x04;
    if (r[7] != 0)
        mode |= 0x08;
    for (const SModeBits& m : kModeBits) {
        if (r[m.recordByte] != 0)
            mode = static_cast<uint8_t>((mode & 0x07) | m.bits);
    }
    return mode;
}

// A little-endian 16-bit value of the record written big-endian.
void Swapped(uint8_t* pack, size_t at, const uint8_t* r, size_t from)
{
    pack[at] = r[from + 1];
    pack[at + 1] = r[from];
}

} // namespace

void CReceiverOP::BuildSettingPack(const SRcvSettingParam& param, int32_t rcvIndex, uint8_t* p)
{
    const uint8_t* r = param.bytes;
    std::memset(p, 0, kSettingPackSize);
    p[cardpack::kKind] = kKindSetting;
    tq::StoreU16BE(p + cardpack::kCardIndexBE, static_cast<uint16_t>(rcvIndex));
    p[5] = r[0];
    p[6] = static_cast<uint8_t>(r[1] + (r[2] ? 2 : 0) + (r[3] ? 4 : 0) + (r[4] ? 8 : 0) + (r[5] & 0xF0));
    p[7] = ModeByte(r);
    p[8] = r[40];
    p[9] = r[41];
    p[10] = r[42] >= 1 && r[42] <= 64 ? r[42] : 32;
    Swapped(p, 11, r, 44);
    Swapped(p, 13, r, 46);
    p[15] = r[48];
    p[16] = r[49];
    Swapped(p, 17, r, 50);
    p[19] = r[52];
    p[20] = r[53];
    std::memcpy(p + 21, r + 54, 32);
    p[53] = r[90];
    p[54] = r[91];
    p[55] = r[92] & 0x0F;
    p[56] = r[88];
    p[57] = r[89];
    std::memcpy(p + 58, r + 93, 10);
    p[68] = r[103];
}

int32_t CReceiverOP::SendRcvSettingPack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                        const SRcvSettingParam* param)
{
    if (param == nullptr)
        return hvn::E_BAD_ARG;
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    uint8_t pack[kSettingPackSize];
    BuildSettingPack(*param, rcvIndex, pack);
    if (scIndex != -1)
        return SendPackBytes(scIndex, portIndex, kSendMode, pack, int32_t(sizeof pack));

    // Every sending card at once: the first reply tells.
    std::vector<int32_t> targets;
    const int32_t senders = m_pProcessorInfo ? m_pProcessorInfo->GetDeviceCount() : 0;
    for (int32_t i = 0; i < senders; ++i)
        targets.push_back(m_pProcessorInfo->GetIdByIndex(i));
    std::vector<SCmdReply*> replies;
    m_pIO->SendCmdMulti(targets, kCmdSendPack, 0, static_cast<uint16_t>(portIndex), kSendMode, pack,
                        int32_t(sizeof pack), replies);
    const int32_t result = replies.empty() || replies.front() == nullptr ? E_FAIL : replies.front()->result;
    ClearCmdReplies(replies);
    return result;
}

int32_t CReceiverOP::SendRcvParamFrames(int32_t scIndex, const SRcvParamHolder* holder)
{
    if (holder == nullptr)
        return hvn::E_BAD_ARG;
    std::vector<CSendControl*> frames;
    int32_t result = BuildRcvParamFrames(frames, scIndex, 0xFF, holder->receiver, 0);
    if (result >= 0) {
        // Only the pack behind the frame's fixed addresses goes; the first
        // failure ends the sends.
        for (CSendControl* frame : frames) {
            result = SendPackBytes(frame->m_target, frame->m_param2, kSendMode,
                                   frame->GetBuffer() + cardpack::kFrameOffset,
                                   int32_t(frame->GetLength() - cardpack::kFrameOffset));
            if (result != 0)
                break;
        }
    }
    ClearOwnedPtrs(frames);
    return result;
}
