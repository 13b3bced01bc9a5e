#pragma once
// Firmware upgrade lists of the receiving cards: a firmware file and the
// update records of the target cards become a timed command list that the
// caller sends in order, waiting after each entry as told. The device
// manager makes the one object on first use and deletes it with itself.
// The interface crosses the library boundary: its slot order is fixed.
#include <cstddef>
#include <cstdint>

#include "TQHVNDevice/RcvTimedCommand.h"
#include "TQHVNDevice/ReceiverRecords.h"

// One upgrade request. flags: bit 0 or bit 2 skip the file check; bit 2
// whole-file mode (pack kind 38 from address 0, no item lists); the value 2
// uses area code 13 for the flash-pack path instead of 4; bit 1 takes the
// start address from record byte 19 when the card can start first.
struct SRcvUpgradeCmdRequest {
    const char* path;
    int32_t flags;
    uint8_t singleTarget;
    int32_t portGroups;
    int32_t portValue;
    int32_t targetCard;
    int32_t cardCount;
    const SRcvUpdateInfo* cards;
    SRcvTimedCommand* entries;
    int32_t entryCount;
};

// One card of a restart request (16 bytes).
struct SRcvRestartCard {
    uint8_t reserved0[4];
    int32_t target;
    uint16_t card;
    uint8_t reserved1[3];
    uint8_t stateA;
    uint8_t stateB;
    uint8_t reserved2;
};

struct SRcvRestartCmdRequest {
    uint8_t singleTarget;
    uint16_t targetCard;
    int32_t cardCount;
    const SRcvRestartCard* cards;
    SRcvTimedCommand* entries;
    int32_t entryCount;
};

static_assert(sizeof(SRcvRestartCard) == 16, "SRcvRestartCard is 16 bytes");
static_assert(offsetof(SRcvRestartCard, target) == 4 && offsetof(SRcvRestartCard, card) == 8 &&
                  offsetof(SRcvRestartCard, stateA) == 13 && offsetof(SRcvRestartCard, stateB) == 14,
              "SRcvRestartCard field offsets");
static_assert(sizeof(void*) != 8 || sizeof(SRcvUpgradeCmdRequest) == 56, "SRcvUpgradeCmdRequest layout");
static_assert(sizeof(void*) != 8 || sizeof(SRcvRestartCmdRequest) == 32, "SRcvRestartCmdRequest layout");

class IRcvUpgradeCmdManager {
public:
    // The upgrade list: 0, or the first failure (0xE0830001 null entries or
    // cards, 0xE0834002 no cards or differing image sizes, 0xE0834001 cards
    // that need list addressing, 0xE0830012 / 0xE0830010 file missing or
    // empty, 0xE0830015 size or trailer CRC wrong, 0xE0830000 a full list).
    // On success entryCount is the number of entries written.
    virtual int32_t GetUpgradeCmdData(SRcvUpgradeCmdRequest* request) = 0;
    virtual ~IRcvUpgradeCmdManager() {}
    // The restart list: 0, 0xE0830001, or 0xE0834004 when no card needs it.
    virtual int32_t GetRestartCmdData(SRcvRestartCmdRequest* request) = 0;
};
