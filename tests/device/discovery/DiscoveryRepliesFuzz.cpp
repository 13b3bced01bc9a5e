// Fuzz entry: untrusted search replies, media-player answers and detection
// replies, all from one input.
#include "discovery/DetectFrames.h"
#include "discovery/SearchFrames.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SSearchReply reply;
    ParseSearchReply(data, size, reply);
    std::vector<SPlayerAnswer> players;
    ParsePlayerAnswerText(reinterpret_cast<const char*>(data), size, players);
    int32_t type = 0;
    bool plain = false;
    ParseVDetectReply(data, size, type, plain);
    uint16_t frameLength = 0;
    ZReplyFrameLength(data, size, frameLength);
    if (size >= kSDetectBlockSize) {
        SReplyHasZMark(data);
        SReplyWantsSecondRequest(data);
        SReplyTakesPlainClass(data);
    }
    return 0;
}
