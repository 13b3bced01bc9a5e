#pragma once
// Card packs of the card simulator tests, laid out by hand as the device
// library's callers lay them out: they stay an independent check of the
// device library's pack builders. Starting the simulator and exchanging
// frames with it are the shared test support's (support/CardSimChild.h,
// support/CardSimCommand.h).
#include "TQHVNDevice/CardPacks.h"

#include <cstdint>
#include <vector>

namespace cardsimtest {

using Bytes = std::vector<uint8_t>;

// Packs.
Bytes CardQueryPack(uint16_t card);
Bytes ModuleStateQueryPack();
Bytes RegisterReadPack(uint16_t card, uint32_t address, uint32_t count);
Bytes RegisterWritePack(uint16_t card, uint32_t address, const Bytes& value);
Bytes ParamPack(uint16_t card, uint8_t command, uint8_t block, uint8_t page, const Bytes& body = {}, uint8_t option = 0);
Bytes TestModePack(uint16_t card, uint8_t mode, uint32_t ticks);
// Kind-26 flash-area packs: open (5) or close (3) of the area named by
// bytes 6-7 and 14, with its length; data (1) at a 24-bit address.
Bytes FlashAreaPack(uint16_t card, uint8_t command, uint8_t b6, uint8_t b7, uint32_t length);
Bytes FlashDataPack(uint16_t card, uint32_t address, const Bytes& data);
// A processor's quick detection of the bytes at `addresses` of every card
// (kind 7, byte 5 the port, 6 = 1, 7 the count, the addresses from 8); with
// `subCode` >= 0 the signature and that sub-code follow the list.
Bytes QuickPack(const std::vector<uint16_t>& addresses, int subCode = -1, uint8_t port = 0);
// The quick detection of the cards' update information (request code 9).
Bytes UpdateQueryPack();
// Kind 35: upgrade mode on (byte 5 0xFF) or off (0).
Bytes UpgradeModePack(uint16_t card, bool on);
// A kind-26 flash request: command 6, bytes 6-7, the length at 10-13 and the
// sector and page at 14-17.
Bytes FlashRequestPack(uint16_t card, uint8_t b6, uint8_t b7, uint32_t sectorAndPage, uint32_t length);
// An item list of command 129 of `kind` with its 32-bit value at 11-14
// (least significant byte first).
Bytes ItemListPack(uint8_t kind, uint16_t card, uint32_t value);

// The offsets where `a` and `b` differ (over the shorter's length).
std::vector<size_t> Differences(const Bytes& a, const Bytes& b);

} // namespace cardsimtest
