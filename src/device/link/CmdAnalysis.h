#pragma once
// Base of the protocol analysers: one per device set, chosen by processor
// family. BuildRequest turns the command parameters into the request frame
// and the reply rules of a transaction; AnalyzeReply post-processes the
// replies (strips reply headers and checks them). Analysers hold no lock;
// the command path calls them under its own mutex.
#include <cstddef>
#include <cstdint>
#include <string>

struct SCmdParam;
struct SDeviceLink;
class STransaction;

class CCmdAnalysis {
public:
    // Offset and size of the model name in a device's detect-data block.
    static constexpr int32_t kModelNameOffset = 304;
    static constexpr int32_t kModelNameSize = 16;

    // Sub-type and type code from the link; the model text from its detect-data block (empty without one).
    explicit CCmdAnalysis(const SDeviceLink& link);
    CCmdAnalysis(int32_t subType, const std::string& model, int32_t typeCode);
    // 1
    virtual ~CCmdAnalysis();
    CCmdAnalysis(const CCmdAnalysis&) = delete;
    CCmdAnalysis& operator=(const CCmdAnalysis&) = delete;

    // 2: resets the transaction and fills request, command code, protocol type,
    // match mode and conditions, expected replies and time-out. False when the
    // command cannot be encoded for these targets (for example several targets
    // for a command that addresses one).
    virtual bool BuildRequest(const SCmdParam& param, STransaction* transaction) = 0;
    // 3: post-processes the replies; false when they are unusable.
    virtual bool AnalyzeReply(STransaction* transaction) = 0;

    int32_t GetSubType() const { return m_subType; }
    const std::string& GetModel() const { return m_model; }
    int32_t GetTypeCode() const { return m_typeCode; }

    // Replaces bits start .. start + count - 1 of *byte by the low `count`
    // bits of value. Needs 0 <= start < 8, count >= 1, start + count <= 8; a
    // violation is reported and leaves the byte unchanged.
    static void WriteBitsInByte(uint8_t* byte, int32_t startBitPos, int32_t bitCount, uint32_t value);
    // Sets the bits of a 256-bit target mask (32 bytes, zeroed by the caller)
    // from a list of target numbers. 0xE0830000 for a null or empty list. A
    // first number of -1 or 0xFFFF sets all bits and outCount 255. Otherwise
    // outCount becomes 1 + the largest low 16 bits of the numbers; a number
    // 0..255 sets bit (n mod 8) of byte n / 8, others set nothing.
    static int32_t BuildTargetMask(const int32_t* numbers, int32_t count, uint8_t mask[32], uint16_t* outCount);
    // 8-bit wrapping sum (frame checksum).
    static uint8_t ByteSum(const uint8_t* bytes, size_t length);

protected:
    int32_t m_subType = 0;
    std::string m_model;
    int32_t m_typeCode = 0;
};
