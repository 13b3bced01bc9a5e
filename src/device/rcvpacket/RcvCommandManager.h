#pragma once
// Ready-made byte sequences of one receiving-card parameter set, for a caller
// that sends them itself (see TQHVNDevice/RcvTimedCommand.h for the records):
//   - packet lists: every parameter packet of the set copied into the
//     caller's slots, one packet a slot, in list order;
//   - timed command lists: control packs, each with the wait after it and a
//     progress flag, that save the set into the cards' flash and EEPROM,
//     switch calibration, gamma calibration, Gradix and seam correction, and
//     write the colour blocks of a card or of its modules.
// Nothing is sent and nothing is waited for. The switch lists change the
// parameter set first (a later list carries the change). Calls on one
// manager must not overlap.
//
// Results: 0; 0xE0830001 a null pointer in a request; 0xE0830000 a full
// list, a slot too small for its packet or a pack longer than an entry; or
// the failure of a pack builder or image getter. After a failure the
// request's count keeps its input value; what was written before stays.
//
// Progress: every timed list marks its entries against the sum of its own
// waits, so its last entry, and only that one, carries 1.
#include "TQHVNDevice/RcvParamImages.h"
#include "TQHVNDevice/RcvTimedCommand.h"
#include "rcvpacket/TimedCommandList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CHWParamRcvGeneral;
class CSendAndSaveRcvParam;
class IDeviceManager;

class CRcvCommandManager {
public:
    // Both are borrowed; a null one is reported as an internal fault (and
    // every list then fails with 0xE0830001).
    CRcvCommandManager(IDeviceManager* deviceManager, CHWParamRcvGeneral* param);
    virtual ~CRcvCommandManager();

    // --- packet lists -------------------------------------------------------
    int32_t GetSendCMDData(SRcvCommandPackList* list);
    // The packets a camera-synchronised wall needs after its frame rate
    // changed. depthBits: bit 2 the 12-bit gamma, else bit 1 the 10-bit,
    // else bit 0 the 8-bit tables; family: bit 1 HDR, else bit 2 HLG, else
    // bit 0 the standard tables, else no gamma.
    int32_t GetShutterSyncData(uint8_t** buffers, int32_t* sizes, int32_t* count, int32_t depthBits, int32_t family);
    // Stores the request's value as the shutter-sync switch byte and writes
    // the one shutter-sync packet into the request's first slot.
    int32_t GetShutterSyncSwitchCMDData(SRcvShutterSyncSwitchRequest* request);
    // Kept for the callers that set it (on at construction). The 8-bit gamma
    // packs go out as a parameter send gives them whatever it says: all
    // three in table order, so a list never carries a third of a table.
    int32_t SetGammaSeperateFlag(bool separate);
    // Copies one packet into the next slot (index *count) and counts it.
    static int32_t AppendPacket(const uint8_t* packet, int32_t length, uint8_t** buffers, int32_t* sizes,
                                int32_t freeSlots, int32_t* count);
    // Entries a data-remapping segment of the first detected card matching
    // (a, b, c) may hold (-1 matches any); 0 without such a card.
    int32_t GetDataRemappingCapacity(int32_t a, int32_t b, int32_t c);

    // --- timed command lists ------------------------------------------------
    int32_t GetSaveCMDData(SRcvSaveCmdRequest* request);
    int32_t GetCaliSwitchCMDData(SRcvSwitchCmdRequest* request);
    int32_t GetGammaCaliCMDData(SRcvSwitchCmdRequest* request);
    int32_t GetGradixSwitchCMDData(SRcvSwitchCmdRequest* request);
    int32_t GetSeamSwitchCMDData(SRcvSwitchCmdRequest* request);
    int32_t GetColorBlockCMDData(SRcvColorBlockRequest* request);
    int32_t GetModuleColorBlockCMDData(SRcvModuleColorBlockRequest* request);

    // A flash image of the save list: the image record's bytes (data area
    // and trailer), the data area's size and the pages to write.
    struct SFlashImage {
        std::vector<uint8_t> bytes;
        size_t dataBytes = 0;
        int pages = 0;
    };

    // The SC6618 multi-register step takes at most this many packets (its
    // buffer holds no more, whatever the vendor library reports).
    static constexpr int kSC6618MultiMaxPacks = 16;

protected:
    // The image the save list writes into flash area `area` (9 gamma, 10
    // HDR gamma, 224 HLG 12-bit gamma, 215 HLG interpolation, 31 chip
    // registers, 7 main parameters, 58 gamma calibration, 57 route table,
    // 233 multi-module routes, 59 data-remapping sheet with `capacity`, 231
    // anti-pixel sequence, 214 and 28 the parameter backups, 232 shutter
    // sync), and the EEPROM image, from the parameter set's getters; the
    // getter's failure as it comes. Tests put other images in their place.
    virtual int GetFlashImage(int area, int32_t capacity, SFlashImage& image);
    virtual int GetEepromImage(SRcvParamBufForEeprom& image);

private:
    class CPacketList;

    // Packet-list steps.
    int AppendChipCustomPlus(CSendAndSaveRcvParam& b, CPacketList& out);
    int AppendDataSwap(CSendAndSaveRcvParam& b, CPacketList& out);
    int AppendBasic(CSendAndSaveRcvParam& b, CPacketList& out);
    int AppendGammaCalibration(CSendAndSaveRcvParam& b, CPacketList& out);
    // One gamma family (0 standard, 1 HDR, 2 HLG) at the depths the set's
    // depth code asks for.
    int AppendGammaFamily(CSendAndSaveRcvParam& b, int family, CPacketList& out);
    int AppendGammaDepth(CSendAndSaveRcvParam& b, int family, int bits, bool checkRoom, CPacketList& out);
    int AppendScanTable(CSendAndSaveRcvParam& b, CPacketList& out);
    int AppendChipRegisters(CSendAndSaveRcvParam& b, CPacketList& out);
    int AppendRegisterList(CSendAndSaveRcvParam& b, bool checkRoom, CPacketList& out);
    int AppendShutterSync(CSendAndSaveRcvParam& b, CPacketList& out);

    // Timed-list steps.
    int AppendSaveToFlash(int32_t card, int mask, rcvpacket::CTimedCommandList& list);
    int AppendCommand102(int32_t card, uint8_t value, rcvpacket::CTimedCommandList& list);
    int AppendRegisterWrite(uint8_t kind, uint8_t command, int32_t card, uint32_t address, const uint8_t* data,
                            uint32_t length, int wait, rcvpacket::CTimedCommandList& list);
    int AppendByteSwitch(int32_t card, uint32_t address, uint8_t value, rcvpacket::CTimedCommandList& list);
    // Writes P pages of an image into flash area n from byte offset o on,
    // after an erase of the area when asked.
    int AppendFlashAreaWrite(const SFlashImage& image, int area, int pages, int32_t card, int offset, bool erase,
                             rcvpacket::CTimedCommandList& list);
    int AppendFlashImage(int area, int32_t capacity, int32_t card, rcvpacket::CTimedCommandList& list);
    int AppendMainImage(int32_t card, rcvpacket::CTimedCommandList& list);
    int AppendEepromImage(int32_t card, rcvpacket::CTimedCommandList& list);
    int AppendCurrentInfo(int32_t card, rcvpacket::CTimedCommandList& list);
    int AppendSaveTrailer(int32_t card, rcvpacket::CTimedCommandList& list);
    int AppendCabinetSizeWrite(int32_t card, rcvpacket::CTimedCommandList& list);

    // Runs `build` over the request's entries and, on success, marks the
    // progress and stores the count.
    template <typename Request, typename Build>
    int32_t RunTimedList(Request* request, Build&& build);

    IDeviceManager* m_pDeviceManager;
    CHWParamRcvGeneral* m_pParam;
    bool m_separateGamma = true;
    rcvpacket::SWaitSums m_sums;
};
