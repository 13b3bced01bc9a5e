// Fuzz entry: untrusted search replies, media-player answers and detection
// replies, all from one input; then the same bytes as a run of replies and
// answers merged into one discovery's records.
#include "wire/DetectFrames.h"
#include "discovery/DeviceDiscovery.h"
#include "discovery/DiscoveryHost.h"
#include "wire/SearchFrames.h"

#include <cstdint>
#include <vector>

namespace {

class QuietHost : public IDiscoveryHost {
public:
    int32_t GetSearchMode() override { return 0; }
    int32_t GetDetectMask() override { return 3; }
    bool GetAltClassFlag() override { return true; }
    std::vector<uint32_t> GetSearchIpList() override { return {0x0100000A}; }
    std::map<int32_t, bool> GetLocalPorts() override { return {}; }
    CDeviceChainIO* FindLinkChain(int32_t, uint32_t, int32_t, uint16_t) override { return nullptr; }
    int32_t GetHostType() override { return 8; }
    void SetOperationProgress(int32_t, float) override {}
};

} // namespace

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

    // Records: each chunk is [length byte][sender byte][flags byte][bytes].
    QuietHost host;
    CDeviceDiscovery discovery("fuzz", &host);
    size_t pos = 0;
    while (pos + 3 <= size) {
        const size_t len = data[pos];
        const uint32_t sender = 0x0000000Au | (uint32_t(data[pos + 1] & 3) << 24);
        const uint8_t flags = data[pos + 2];
        pos += 3;
        const size_t n = len < size - pos ? len : size - pos;
        if (flags & 4)
            discovery.ParsePlayerReply(reinterpret_cast<const char*>(data + pos), n, sender);
        else
            discovery.HandleSearchReply(data + pos, n, sender, 9099, flags & 1, flags & 2);
        pos += n;
    }
    return 0;
}
