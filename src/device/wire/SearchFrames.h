#pragma once
// The UDP search request and its reply (port 9099), and the media-player
// query and answers (JSON on UDP port 9041).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t kSearchPort = 9099;
constexpr uint16_t kPlayerQueryPort = 9041;
constexpr size_t kSearchRequestSize = 256;
constexpr size_t kSearchReplyMax = 256;
// A reply must reach its last field read (the category byte at 22).
constexpr size_t kSearchReplyMin = 23;

// Search-reply categories.
constexpr uint8_t kCategorySZ = 0;
constexpr uint8_t kCategoryPlayer = 1;
constexpr uint8_t kCategoryV = 2;

std::vector<uint8_t> BuildSearchRequest();
// True for a search request: at least 8 bytes, 0xEB at byte 0 and the four
// bytes 0x01 0x55 0xEE 0xCC at 4-7 (what a device checks before it answers).
bool IsSearchRequest(const uint8_t* data, size_t length);

struct SSearchReply {
    uint16_t tcpPort = 0;  // bytes 7-8, little-endian
    uint8_t link = 0;      // byte 21: 1 TCP, other UDP
    uint8_t category = 0;  // byte 22
};

// The reply a device sends (64 bytes): 0xEA, 1 at byte 4, the TCP port at
// 7-8 (little-endian), the link at 21 and the category at 22.
constexpr size_t kSearchReplyBuiltSize = 64;
std::vector<uint8_t> BuildSearchReply(const SSearchReply& reply);

// True for a well-formed reply: long enough for every field read, byte 0
// 0xEA and byte 4 1. The output is written only then.
bool ParseSearchReply(const uint8_t* data, size_t length, SSearchReply& out);

// The compact JSON player query {"mType":73,"netType":1} (24 bytes, no line end).
std::string BuildPlayerQuery();

// One media player described by an answer object of "mType" 74.
struct SPlayerAnswer {
    std::string password;
    std::string terminateName;
    std::string modelName;
    std::string serial;
    std::string imgVersion;
};

// Parses the answer text, one JSON document per line, stopping at the first
// line that does not parse (or is not an object). Every object whose
// "mType" is 74 is appended to players. Returns the "mType" of the last
// document read (0 when none was read or it had no numeric "mType").
int ParsePlayerAnswerText(const char* text, size_t length, std::vector<SPlayerAnswer>& players);

// Whether a model name is one of the newer media-player models.
bool IsNewPlayerModel(const char* modelName, size_t fieldSize);
