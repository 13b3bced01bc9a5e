/*
 * Keeps a sending card's settings as plain values and exchanges them with the outside as one block
 * image. The setters store at once, some after narrowing or recoding the argument, and the getters
 * return the stored code. SaveToBuffer and LoadFromBuffer walk the members in one shared order, so
 * a field added to one must be added to the other and to kBlockLength. The EDID data and optionK
 * stay in the object: a save leaves them out and a load keeps them.
 */
#pragma once
// The parameters of one sending card: six output-port rectangles and the
// per-card settings, turned into a fixed 105-byte block and back.
#include "TQHVNDevice/TQHVNDeviceExport.h"
#include "edid/EdidBlock.h" // SEdidBlock: the 128-byte EDID block of the card's input

#include <cstdint>

class TQHVNDEVICE_EXPORT CHWParamSendingCard {
public:
    static constexpr int kPortCount = 6;
    // Both directions depend on this number: a save needs that much room and a load that many
    // bytes, though longer buffers are accepted too.
    static constexpr int kBlockLength = 105;

    CHWParamSendingCard();

    // Rectangle of port 0..5 as top, height, left, width (16 bits each,
    // lowest first). Other indexes are reported and ignored (0 is read).
    void SetPortArea(int index, uint64_t rect);
    uint64_t GetPortArea(int index) const;

    // The same for each object, so a caller may allocate before filling in any setting.
    int GetBufferLength() const { return kBlockLength; }
    int SaveToBuffer(unsigned char* buffer, int size) const;
    // Reads a block; a failed check leaves the object unchanged.
    int LoadFromBuffer(const unsigned char* buffer, int size);

    void SetFrameRate(uint8_t value) { frameRate = value; }
    uint8_t GetFrameRate() const { return frameRate; }
    void SetDateTime(uint64_t value) { dateTime = value; }
    uint64_t GetDateTime() const { return dateTime; }
    void SetColorDepth(uint8_t value) { colorDepth = value; }
    uint8_t GetColorDepth() const { return colorDepth; }
    void SetBackupPortMask(uint8_t value) { backupPortMask = value; }
    uint8_t GetBackupPortMask() const { return backupPortMask; }
    // Bits 0 to 2 of one shared byte are switched singly; the other bits keep what a load or an
    // earlier call put there.
    void SetOptionBit0(bool on) { SetBit(0, on); }
    void SetOptionBit1(bool on) { SetBit(1, on); }
    void SetOptionBit2(bool on) { SetBit(2, on); }
    uint8_t GetOptionByte() const { return optionBits; }
    // Takes a mode number, not a bit pattern, and returns false for numbers above 2.
    bool SetModeBits(uint8_t mode);
    uint8_t GetModeByte() const { return modeBits; }
    // Cut to 48 bits because the block has 6 bytes for it. Without the mask the object would hold
    // bits that vanish on a save and load.
    void SetLinkBytes(uint64_t value) { linkBytes = value & 0xFFFFFFFFFFFFull; }
    uint64_t GetLinkBytes() const { return linkBytes; }
    void SetWords(unsigned short a, unsigned short b)
    {
        wordA = a;
        wordB = b;
    }
    unsigned short GetWordA() const { return wordA; }
    unsigned short GetWordB() const { return wordB; }
    void SetOptionB(bool on) { optionB = on ? 1 : 0; }
    uint8_t GetOptionB() const { return optionB; }
    void SetOptionC(bool on) { optionC = on ? 1 : 0; }
    uint8_t GetOptionC() const { return optionC; }
    // The code runs against the argument: on is stored as 0 and off as 3. The initial 0 therefore
    // means on.
    void SetOptionJ(bool on) { optionJ = on ? 0 : 3; }
    uint8_t GetOptionJ() const { return optionJ; }
    // On is stored as 2 and off as 1, so the initial 1 means off and 0 is not produced here.
    void SetOptionM(bool on) { optionM = on ? 2 : 1; }
    uint8_t GetOptionM() const { return optionM; }
    uint8_t SetOptionA(uint8_t v) { return optionA = v; }
    uint8_t GetOptionA() const { return optionA; }
    uint8_t SetOptionD(uint8_t v) { return optionD = v; }
    uint8_t GetOptionD() const { return optionD; }
    uint8_t SetOptionE(uint8_t v) { return optionE = v; }
    uint8_t SetOptionF(uint8_t v) { return optionF = v; }
    uint8_t GetOptionF() const { return optionF; }
    uint8_t SetOptionG(uint8_t v) { return optionG = v; }
    uint8_t GetOptionG() const { return optionG; }
    uint8_t SetOptionH(uint8_t v) { return optionH = v; }
    uint8_t GetOptionH() const { return optionH; }
    uint8_t SetOptionI(uint8_t v) { return optionI = v; }
    uint8_t GetOptionI() const { return optionI; }
    // This value is not part of the block, so it has to be set again on an object filled from a
    // buffer.
    uint8_t SetOptionK(uint8_t v) { return optionK = v; }
    uint8_t GetOptionK() const { return optionK; }
    uint8_t SetOptionL(uint8_t v) { return optionL = v; }
    uint8_t GetOptionL() const { return optionL; }
    uint8_t SetOptionN(uint8_t v) { return optionN = v; }
    uint8_t GetOptionN() const { return optionN; }
    uint8_t SetOptionO(uint8_t v) { return optionO = v; }
    uint8_t GetOptionO() const { return optionO; }
    const SEdidBlock& GetEdid() const { return edid; }
    void SetEdid(const SEdidBlock& value) { edid = value; }

private:
    // The bit number must be 0 to 7, as the result is cut back to one byte; the callers above pass
    // 0 to 2.
    void SetBit(int bit, bool on);

    uint64_t portArea[kPortCount] = {};
    uint8_t optionA = 1;
    uint8_t optionB = 0;
    uint8_t optionC = 0;
    uint8_t frameRate = 60;
    uint8_t optionD = 0;
    uint8_t optionE = 0;
    uint64_t linkBytes = 0;
    uint16_t wordA = 0;
    uint16_t wordB = 0;
    uint8_t optionF = 0;
    // The constructor replaces this 0 by a stamp whose top byte is 1.
    uint64_t dateTime = 0;
    uint8_t optionG = 0;
    uint8_t colorDepth = 0;
    uint8_t optionBits = 0;
    uint8_t optionH = 0;
    uint8_t modeBits = 0;
    uint8_t optionI = 0;
    uint8_t optionJ = 0;
    uint8_t optionL = 0;
    uint8_t optionM = 1;
    uint8_t optionN = 0;
    uint8_t backupPortMask = 0;
    uint8_t optionO = 0;
    uint8_t optionK = 0;
    SEdidBlock edid;
};
