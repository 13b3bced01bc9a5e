#pragma once
// The receiver command file: a timed command list as a caller's program
// replays it. One record a command, in list order, no header or trailer:
// bytes FF FE, the payload length L (big-endian 16 bits), the L payload
// bytes, L again. The waits and progress marks are not written.
#include "TQHVNDevice/RcvTimedCommand.h"

#include <cstdint>

namespace rcvpacket {

// Writes the file under a temporary name beside `path` and renames it over
// the path once complete. 0; 0xE0830012 when it cannot be created, written
// or put in place (no file of ours is left then); 0xE0830000, nothing
// written, for an entry longer than an entry holds.
int32_t WriteReceiverCommandFile(const char* path, const SRcvTimedCommand* entries, int32_t count);

} // namespace rcvpacket
