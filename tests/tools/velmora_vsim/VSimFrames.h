#pragma once
// Frames of the simulated V processor's command port laid out by hand, as
// the device library's V link sends them (little-endian): a query and a
// card frame around a card pack (the packs are the card simulator tests').
#include "CardSimTestSupport.h"
#include "VSimOptions.h"
#include "VSimProcessor.h"

#include <cstdint>
#include <vector>

namespace vsimtest {

using cardsimtest::Bytes;
using cardsimtest::CardQueryPack;
using cardsimtest::Differences;
using cardsimtest::QuickPack;
using cardsimtest::RegisterReadPack;
using cardsimtest::RegisterWritePack;
using cardsimtest::UpgradeModePack;

// A V query (frame command 0x0001, 16-byte header, the 112-byte block with
// the info code at 6 and `parameters` from 18) to processor `target`.
Bytes Query(uint8_t infoCode, uint16_t target = 0, const Bytes& parameters = {});
// A card frame (0x00CD) to sending card `target` and `port`, the pack from
// byte 22; `awaited` sets the reply count at 14-15 (1), and the four bytes
// after the pack of the frames that await an answer.
Bytes CardFrame(const Bytes& pack, uint16_t port, bool awaited = true, uint16_t target = 0);
uint16_t Le16(const uint8_t* p);

// The options of a command line that must parse.
vsim::SVSimOptions Options(const std::vector<std::string>& args);
// The processor's answers to one datagram.
std::vector<vsim::Datagram> Send(vsim::CVSimProcessor& p, const Bytes& frame);

} // namespace vsimtest
