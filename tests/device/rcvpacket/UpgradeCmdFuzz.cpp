// Fuzz entry: an upgrade request with any update records and any file, and
// a restart request over the same bytes. Layout of the input: byte 0 the
// flags, byte 1 the single-target flag, byte 2 the port groups, byte 3 the
// port value (0xFF: -1), byte 4 the card count (0-7) and byte 5 the entry
// room (0-255), then the 28-byte records, then the file.
#include "rcvpacket/RcvUpgradeCmdManager.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    const int cardCount = data[4] % 8;
    const int room = data[5];
    size_t at = 6;
    std::vector<SRcvUpdateInfo> cards(size_t(cardCount) + 1);
    for (int i = 0; i < cardCount && at + sizeof(SRcvUpdateInfo) <= size; ++i, at += sizeof(SRcvUpdateInfo))
        std::memcpy(cards[size_t(i)].bytes, data + at, sizeof(SRcvUpdateInfo));

    static const std::string path = "/tmp/tq_upgrade_fuzz_" + std::to_string(getpid()) + ".bin";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > at)
            std::fwrite(data + at, 1, size - at, f);
        std::fclose(f);
    }

    std::vector<SRcvTimedCommand> entries(size_t(room) + 1);
    CRcvUpgradeCmdManager manager(nullptr);
    SRcvUpgradeCmdRequest request = {};
    request.path = path.c_str();
    request.flags = data[0];
    request.singleTarget = data[1];
    request.portGroups = data[2];
    request.portValue = data[3] == 0xFF ? -1 : data[3];
    request.targetCard = data[2] | (data[3] << 8);
    request.cardCount = cardCount;
    request.cards = cards.data();
    request.entries = entries.data();
    request.entryCount = room;
    const int result = manager.GetUpgradeCmdData(&request);
    if (result == 0 && (request.entryCount < 0 || request.entryCount > room))
        __builtin_trap();

    std::vector<SRcvRestartCard> restart(size_t(cardCount) + 1);
    for (int i = 0; i < cardCount; ++i)
        std::memcpy(&restart[size_t(i)], cards[size_t(i)].bytes, sizeof(SRcvRestartCard));
    SRcvRestartCmdRequest again = {data[1], uint16_t(data[2]), cardCount, restart.data(), entries.data(), room};
    manager.GetRestartCmdData(&again);
    std::remove(path.c_str());
    return 0;
}
