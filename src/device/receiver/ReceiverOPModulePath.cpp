// The path to the LED modules behind a card: switching a module's access on
// and off, erasing and writing module memory sectors, and the module
// parameter area at 0xF50000.
//
// A module is named by its two address bytes (index and group) at bytes 7
// and 8 of every module pack. Sector erases and page writes reach a module
// only while its access is switched on; the sector operations switch it on
// and off themselves. The waits between the packs are the modules' own
// timing: paced delays of the processor operations where the Parts name
// them, plain sleeps on the clock seam otherwise.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Waits of the sector operations.
constexpr int32_t kBeforeSwitchMs = 20;
constexpr int32_t kAfterSwitchOnMs = 25;
constexpr int32_t kBeforeEraseMs = 50;
constexpr int32_t kAfterEraseMs = 200;
constexpr int32_t kSectorErasePauses = 15;   // EraseModuleSector waits 15 x 200 ms
constexpr int32_t kBetweenPagesMs = 20;
constexpr int32_t kAfterSwitchOffMs = 20;
constexpr int32_t kBeforeCommand35Ms = 30;

constexpr uint8_t kSendMode = 2;

bool PortFits(int32_t portIndex) { return portIndex == -1 || (portIndex >= 0 && portIndex <= 0xFF); }
bool CardFits(int32_t rcvIndex) { return rcvIndex == -1 || (rcvIndex >= 0 && rcvIndex <= 0xFFFF); }

// Module sends name every card or one; the port and card must fit their
// fields on the wire.
int32_t CheckSendTarget(int32_t portIndex, int32_t rcvIndex)
{
    return PortFits(portIndex) && CardFits(rcvIndex) ? 0 : hvn::E_VALUE_TOO_WIDE;
}

} // namespace

void CReceiverOP::Delay(int32_t milliseconds)
{
    if (m_pProcessorOP)
        m_pProcessorOP->InsertDelay(milliseconds);
}

int32_t CReceiverOP::SendModulePack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                    uint8_t moduleB, uint8_t command, uint8_t sector, uint8_t page,
                                    const uint8_t* body, int32_t bodyLength)
{
    return SendPack(scIndex, portIndex, kSendMode, [&](int* length, uint8_t** pack) {
        return BuildCommandPack(length, pack, rcvIndex, moduleA, moduleB, command, sector, page, 0, body, bodyLength);
    });
}

int32_t CReceiverOP::SendSwitchCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                       uint8_t moduleB, int32_t on)
{
    if (const int32_t bad = CheckSendTarget(portIndex, rcvIndex))
        return bad;
    return SendPack(scIndex, portIndex, kSendMode, [&](int* length, uint8_t** pack) {
        return BuildSwitchCommandPack(length, pack, rcvIndex, on, moduleA, moduleB);
    });
}

int32_t CReceiverOP::EraseModuleSector243(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                          uint8_t moduleB)
{
    if (const int32_t bad = CheckSendTarget(portIndex, rcvIndex))
        return bad;
    return SendModulePack(scIndex, portIndex, rcvIndex, moduleA, moduleB, kModuleErase, kSector243, 0, nullptr, 0);
}

int32_t CReceiverOP::SendModuleSectorCommand35(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                               uint8_t moduleA, uint8_t moduleB, uint8_t sector)
{
    if (const int32_t bad = CheckSendTarget(portIndex, rcvIndex))
        return bad;
    SendSwitchCommand(scIndex, portIndex, rcvIndex, moduleA, moduleB, 1);
    Delay(kBeforeCommand35Ms);
    const int32_t erased =
        SendModulePack(scIndex, portIndex, rcvIndex, moduleA, moduleB, kModuleEraseSector, sector, 0, nullptr, 0);
    Delay(kBeforeEraseMs);
    // The access is closed again whatever the erase gave; its failure is
    // what the caller learns first.
    const int32_t off = SendSwitchCommand(scIndex, portIndex, rcvIndex, moduleA, moduleB, 0);
    return erased < 0 ? erased : off;
}

int32_t CReceiverOP::EraseModuleSector(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                       uint8_t moduleB, uint8_t sector)
{
    if (const int32_t bad = CheckSendTarget(portIndex, rcvIndex))
        return bad;
    Delay(kBeforeSwitchMs);
    SendSwitchCommand(scIndex, portIndex, rcvIndex, moduleA, moduleB, 1);
    tq::SleepMs(kAfterSwitchOnMs);
    Delay(kBeforeEraseMs);
    const int32_t erased =
        SendModulePack(scIndex, portIndex, rcvIndex, moduleA, moduleB, kModuleErase, sector, 0, nullptr, 0);
    if (erased < 0)
        return erased;   // the access stays switched on, as the caller's steps expect
    for (int32_t i = 0; i < kSectorErasePauses; ++i)
        tq::SleepMs(kAfterEraseMs);
    Delay(kBeforeSwitchMs);
    const int32_t off = SendSwitchCommand(scIndex, portIndex, rcvIndex, moduleA, moduleB, 0);
    tq::SleepMs(kAfterSwitchOffMs);
    return off;
}

int32_t CReceiverOP::WriteModuleSector(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                       uint8_t moduleB, uint8_t sector, const uint8_t* data, int32_t length)
{
    if (length < 0 || (length > 0 && !data))
        return hvn::E_BAD_ARG;
    if (const int32_t bad = CheckSendTarget(portIndex, rcvIndex))
        return bad;
    const int32_t pieces = (length + kModulePageSize - 1) / kModulePageSize;
    // Pieces walk on into the following sectors; none may pass sector 255.
    if (pieces > 0 && int32_t(sector) + (pieces - 1) / kModulePageSize > 0xFF)
        return hvn::E_VALUE_TOO_WIDE;

    Delay(kBeforeSwitchMs);
    SendSwitchCommand(scIndex, portIndex, rcvIndex, moduleA, moduleB, 1);
    tq::SleepMs(kAfterSwitchOnMs);
    Delay(kBeforeEraseMs);
    const int32_t erased =
        SendModulePack(scIndex, portIndex, rcvIndex, moduleA, moduleB, kModuleErase, sector, 0, nullptr, 0);
    if (erased < 0)
        return erased;   // the access stays switched on
    tq::SleepMs(kAfterEraseMs);

    // Every piece is a whole page; the last one is padded with zeros rather
    // than read past the caller's bytes.
    std::vector<uint8_t> piece(kModulePageSize);
    for (int32_t i = 0; i < pieces; ++i) {
        const int32_t from = i * kModulePageSize;
        const int32_t n = std::min(kModulePageSize, length - from);
        std::fill(piece.begin(), piece.end(), 0);
        std::memcpy(piece.data(), data + from, size_t(n));
        Delay(kBetweenPagesMs);
        const int32_t sent = SendModulePack(scIndex, portIndex, rcvIndex, moduleA, moduleB, kModulePageWrite,
                                            static_cast<uint8_t>(sector + i / kModulePageSize),
                                            static_cast<uint8_t>(i % kModulePageSize), piece.data(), kModulePageSize);
        if (sent < 0)
            break;
    }
    Delay(kBeforeSwitchMs);
    const int32_t off = SendSwitchCommand(scIndex, portIndex, rcvIndex, moduleA, moduleB, 0);
    tq::SleepMs(kAfterSwitchOffMs);
    return off;
}

int32_t CReceiverOP::ReadModuleParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                     uint8_t moduleB, int32_t /*ignored*/, int32_t length, uint8_t* buffer)
{
    if (!buffer || length < 0)
        return hvn::E_BAD_ARG;
    // One module of one card is read.
    if (scIndex == -1 || portIndex == -1 || portIndex == 0xFF || rcvIndex == -1 || rcvIndex == 0xFFFF)
        return hvn::E_BAD_ARG;
    if (const int32_t bad = CheckSendTarget(portIndex, rcvIndex))
        return bad;
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    int packLength = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildOffsetCommandPack(&packLength, &raw, rcvIndex, moduleA, moduleB, kModuleParamRead,
                                                 kModuleParamAddress, 1, uint32_t(length), nullptr, 0);
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    std::vector<uint8_t> reply(kModuleParamReplySize, 0);
    int32_t replyLength = kModuleParamReplySize;
    const int32_t result = m_pIO->QueryCmd(scIndex, kCmdMemoryRead, 0, static_cast<uint16_t>(portIndex), 0,
                                           pack.get(), packLength, kModuleParamTimeoutMs, reply.data(), &replyLength);
    // The caller gets what the cleared reply holds, whatever the query gave.
    std::memcpy(buffer, reply.data() + cardpack::kReplyReadData, size_t(std::min(length, kModuleParamCopyMax)));
    return result;
}

int32_t CReceiverOP::WriteModuleParamEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t byte7,
                                        uint8_t moduleB, uint8_t command, uint8_t offset, int32_t length,
                                        const uint8_t* data)
{
    if (length < 0)
        return hvn::E_BAD_ARG;
    if (length > 0xFF)
        return hvn::E_VALUE_TOO_WIDE;   // the length travels in byte 6
    if (const int32_t bad = CheckSendTarget(portIndex, rcvIndex))
        return bad;
    return SendPack(scIndex, portIndex, kSendMode, [&](int* packLength, uint8_t** pack) {
        return BuildOffsetCommandPack(packLength, pack, rcvIndex, byte7, moduleB, command,
                                      kModuleParamAddress + offset, static_cast<uint8_t>(length), 0, data, length);
    });
}

int32_t CReceiverOP::WriteModuleParam137(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleB,
                                         uint8_t command, uint8_t offset, int32_t length, const uint8_t* data)
{
    return WriteModuleParamEx(scIndex, portIndex, rcvIndex, 137, moduleB, command, offset, length, data);
}

int32_t CReceiverOP::WriteModuleParam138(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleB,
                                         uint8_t command, uint8_t offset, int32_t length, const uint8_t* data)
{
    return WriteModuleParamEx(scIndex, portIndex, rcvIndex, 138, moduleB, command, offset, length, data);
}

int32_t CReceiverOP::WriteModuleParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                      uint8_t moduleB, uint32_t address, int32_t length, const uint8_t* data)
{
    if (length < 0 || (length > 0 && !data))
        return hvn::E_BAD_ARG;
    if (address > 0xFFFFFF)
        return hvn::E_VALUE_TOO_WIDE;   // a 24-bit address on the wire
    if (const int32_t bad = CheckSendTarget(portIndex, rcvIndex))
        return bad;
    return SendPack(scIndex, portIndex, kSendMode, [&](int* packLength, uint8_t** pack) {
        return BuildOffsetCommandPack(packLength, pack, rcvIndex, moduleA, moduleB, kModuleParamWrite, address, 0,
                                      uint32_t(length), data, length);
    });
}
