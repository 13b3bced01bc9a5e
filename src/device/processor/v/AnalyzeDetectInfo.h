#pragma once
// Parsers of the V reply blocks: each takes (processor index, reply block,
// received length), checks the envelope, finds the processor's record and
// stores what the block carries. Replies are untrusted: nothing is read
// past the received bytes (at most one 4096-byte reply), fixed fields past
// the end read as zero, and a counted element list that does not fit the
// received bytes is refused (0xE0810123) before anything is handed on.
#include <cstdint>

class CProcessorVInfo;
class CHwProcessorInfo;

// Largest reply a query takes.
constexpr int32_t kVReplyCapacity = 4096;
// Offsets of the reply block envelope.
constexpr int32_t kVBlockInfoCode = 4;
constexpr int32_t kVBlockLength = 6;
constexpr int32_t kVBlockElementSize = 8;
constexpr int32_t kVBlockCount = 12;
constexpr int32_t kVBlockElements = 32;

// The envelope every parser checks first: 0xE0830001 for no reply, 0xE0830036
// for a block length below 8 or above the received length, 0xE0830035 for
// another info code; else 0.
int32_t CheckVReplyEnvelope(const uint8_t* reply, int32_t length, uint8_t infoCode);

class CAnalyzeDetectInfo {
public:
    explicit CAnalyzeDetectInfo(CProcessorVInfo* owner);
    ~CAnalyzeDetectInfo();

    // Any info code this analyser knows; E_FAIL for another.
    int32_t Parse(uint8_t infoCode, uint32_t processor, const uint8_t* reply, int32_t length);
    static bool IsKnownInfoCode(uint8_t infoCode);

    // Processor level.
    int32_t ParseBasicInfo(uint32_t processor, const uint8_t* reply, int32_t length);        // 0x60
    int32_t ParseNetInfo(uint32_t processor, const uint8_t* reply, int32_t length);          // 0x61
    int32_t ParseBoardList(uint32_t processor, const uint8_t* reply, int32_t length);        // 0x62
    int32_t ParseTypeLists(uint8_t infoCode, uint32_t processor, const uint8_t* reply, int32_t length); // 0x63, 0x64
    int32_t ParseSimpleInfo(uint32_t processor, const uint8_t* reply, int32_t length);       // 0x65
    int32_t ParseVSyncInfo(uint32_t processor, const uint8_t* reply, int32_t length);        // 0x66
    int32_t ParseOtherInfo(uint32_t processor, const uint8_t* reply, int32_t length);        // 0x67
    int32_t ParsePortGroups(uint32_t processor, const uint8_t* reply, int32_t length);       // 0x69
    int32_t ParseRegularExtraInfo(uint32_t processor, const uint8_t* reply, int32_t length); // 0x6B
    int32_t ParseExtraInfo(uint32_t processor, const uint8_t* reply, int32_t length);        // 0x6C
    int32_t ParseScreenGroupList(uint32_t processor, const uint8_t* reply, int32_t length);  // 0x4A

    // Board level.
    int32_t ParseBoardElements(uint8_t infoCode, uint32_t processor, const uint8_t* reply, int32_t length); // 0x01-0x0B, 0x90, 0x91
    int32_t ParseNetPorts(uint8_t infoCode, uint32_t processor, const uint8_t* reply, int32_t length);      // 0xA0-0xA2
    int32_t ParseVersions(uint32_t processor, const uint8_t* reply, int32_t length);         // 0xF0
    int32_t ParseSensors(uint32_t processor, const uint8_t* reply, int32_t length);          // 0xF1
    int32_t ParseBoardExtras(uint32_t processor, const uint8_t* reply, int32_t length);      // 0xF2

    // Screen-group level.
    int32_t ParseGroupElements(uint8_t infoCode, uint32_t processor, const uint8_t* reply, int32_t length); // 0x30-0x3F, 0x49-0x51
    int32_t ParseSceneLists(uint32_t processor, const uint8_t* reply, int32_t length);       // 0x46
    int32_t ParseSceneNames(uint32_t processor, const uint8_t* reply, int32_t length);       // 0x47
    int32_t ParseSceneLayers(uint32_t processor, const uint8_t* reply, int32_t length);      // 0x48

private:
    // Envelope, then the processor's record (0xE0830001 when not held).
    int32_t Open(uint8_t infoCode, uint32_t processor, const uint8_t* reply, int32_t length,
                 CHwProcessorInfo** record);

    CProcessorVInfo* m_pDeviceInfo;
};
