#pragma once
// The receiving-card parameter keeper: one parameter set held for programs
// that have no parameter model of their own (the flat C functions). It loads
// the set from a parameter file, a card or a shutter-sync folder, saves it to
// a file or to cards, reads and changes the cabinet settings, turns LED
// resistances into current registers, sends the smart data swap, reads and
// sends module current gains, builds packet lists and timed command lists
// and writes them as a receiver command file.
//
// The device manager makes the one keeper on first request and keeps it
// until it goes; callers borrow it. Everything runs on the caller's thread;
// calls on the keeper must not overlap. Results are 0 or a failure code
// (0xE083xxxx, E_FAIL) unless an operation says otherwise.
//
// Cards are named by (sender, port, card) as IReceiverOP names them.
//
// Receiver command file (GetCommandFromFile): one record a command, no
// header: bytes FF FE, the payload length L (big-endian 16 bits), the L
// payload bytes, L again. Written under a temporary name beside the target
// and renamed over it once complete.
//
// The interface crosses the library boundary: its slot order is fixed, the
// destructor pair after SendModuleCurrentGain. The records are laid out with
// natural alignment, little-endian; their sizes are pinned for 64 bits.
#include <cstddef>
#include <cstdint>

#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/RcvTimedCommand.h"

// The basic values of the kept set (GetRcvBasicParam).
struct SRcvBasicParamInfo {
    int32_t moduleWidth;
    int32_t moduleHeight;
    int32_t maxWidth;
    int32_t maxHeight;
    int32_t scanMode;
    int32_t grayValue;
    double dclk;
    int32_t refreshFrequency;
    float brightEfficiency;
    // 0 no split, 1 split in two, 2 split in two alternately; a split code
    // the keeper does not know leaves the caller's value.
    int32_t splitMode;
    int32_t outputCount;
    uint8_t dataSwap[128];
};

// A card's basic parameters read back from the set it keeps
// (ReadbackRcvBasicParam): the values above, then the driver chip's name
// (UTF-8, cut before a character that would not fit; not terminated when
// it fills the 64 bytes).
struct SRcvBasicParamInfoEx {
    SRcvBasicParamInfo basic;
    char chipName[64];
};

// Cabinet settings (SetCabinetSettingParam): the maximum size (low 16 bits
// each), the split mode (0, 1 or 2; another value means no split), the
// output count (16 or 32; another value leaves the outputs as they are) and
// the first 128 entries of the data-swap table.
struct SCabinetSettingParam {
    int32_t maxWidth;
    int32_t maxHeight;
    int32_t splitMode;
    int32_t outputCount;
    uint8_t dataSwap[128];
};

// The smart-setting data swap: its value (0..255; a negative one counts as
// 0) and whether it is on.
struct SSmartSwapSetting {
    int32_t value;
    uint8_t enable;
};

// A shutter-synchronised parameter file chosen by frame rate from the
// folder's "FrameRateParam.cfg" (InitParamFromShutterSyncFile). Mode 2 looks
// up by the video frame rate and retunes the chip registers to it; the
// other modes look up by the shutter frame rate and angle.
struct SShutterSyncInitParam {
    const char* folder;
    int32_t mode;
    float videoFrameRate;
    float shutterFrameRate;
    float shutterAngle;   // degrees
    int32_t reserved;     // passed along, not read
    uint8_t useAngle;     // 0: the lookup takes 360 degrees
};

// The gamma settings of a shutter-synchronised wall and the packet list
// that carries them (GetShutterSyncData). depthBits: bit 0 the 8-bit, bit 1
// the 10-bit, bit 2 the 12-bit HDR settings get hdrValue; the command
// manager picks its depth by the same bits and its gamma family by
// `family` (see CRcvCommandManager::GetShutterSyncData).
struct SShutterSyncDataParam {
    int32_t syncOption;
    uint8_t gradix;            // not 0: screen shake on, 6 bits
    uint8_t gammaCalibration;
    float gamma;
    int32_t hdrValue;
    int32_t depthBits;
    int32_t family;
    float maxGreyScale;        // factor of the maximum grey values
    uint8_t** buffers;         // as SRcvCommandPackList
    int32_t* sizes;
    int32_t count;
};

static_assert(sizeof(SRcvBasicParamInfo) == 176 && offsetof(SRcvBasicParamInfo, dclk) == 24 &&
                  offsetof(SRcvBasicParamInfo, dataSwap) == 48,
              "SRcvBasicParamInfo layout");
static_assert(sizeof(SCabinetSettingParam) == 144, "SCabinetSettingParam layout");
static_assert(sizeof(SSmartSwapSetting) == 8, "SSmartSwapSetting layout");
static_assert(sizeof(void*) != 8 || (sizeof(SShutterSyncInitParam) == 32 &&
                                     offsetof(SShutterSyncInitParam, useAngle) == 28),
              "SShutterSyncInitParam layout");
static_assert(sizeof(void*) != 8 || (sizeof(SShutterSyncDataParam) == 56 &&
                                     offsetof(SShutterSyncDataParam, buffers) == 32),
              "SShutterSyncDataParam layout");

class IRcvParamKeeper {
public:
    // Loads a parameter file into the kept set (a file that does not load
    // leaves the set as it was), then converts its module data.
    virtual int32_t LoadFromFile(const char* path) = 0;
    // Reads the set stored on one card: its parameter record and the
    // extended backups the card announces. 0xE0830000 for a -1 in the
    // target, 0xE0830001 without card operations, 0xE0831221 when the card
    // does not answer; a record that does not load leaves the set as it was.
    virtual int32_t RcvParamInitFromRcv(int32_t sender, int32_t port, int32_t card) = 0;
    virtual int32_t SaveToFile(const char* path) = 0;
    virtual int32_t GetShowChipTypeName(char* buffer, int32_t size) = 0;
    virtual int32_t GetShowDecodingTypeName(char* buffer, int32_t size) = 0;
    virtual uint8_t GetScanMode() = 0;
    virtual uint16_t GetMaxWidth() = 0;
    virtual uint16_t GetMaxHeight() = 0;
    virtual double GetShowDclk() = 0;
    virtual uint32_t GetShowRefreshFreq() = 0;
    virtual int32_t GetShowGrayValue() = 0;
    virtual float GetShowBrightEffic() = 0;
    virtual int32_t GetRcvBasicParam(SRcvBasicParamInfo* info) = 0;
    virtual int32_t SetCabinetSettingParam(const SCabinetSettingParam* param) = 0;
    // Sends the smart-setting record to the target (an enable of 0 sends the
    // switched-off record); 0 once sent, whatever the cards answer.
    virtual int32_t EnableSmartSettingDataSwap(int32_t sender, int32_t port, int32_t card,
                                               SSmartSwapSetting setting) = 0;
    virtual int32_t DisableSmartSettingDataSwap(int32_t sender, int32_t port, int32_t card) = 0;
    virtual int32_t RcvParamInitFromFile(const char* path) = 0;
    virtual int32_t InitParamFromShutterSyncFile(const SShutterSyncInitParam* param) = 0;
    // DP5525 chips only: the current registers for the LED resistances in
    // ohms (all greater than 0); always 0.
    virtual int32_t RcvParamSetResistance(int32_t red, int32_t green, int32_t blue) = 0;
    // Sends the set to the cards, and saves it there unless sendOnly: every
    // card (sender -1), the cards of one port (cards null, count 0) or the
    // listed cards of one port. The parameter operation's refusals hold (a
    // send-only to listed cards sends nothing: 0xE0830000).
    virtual int32_t RcvParamSaveToDevice(int32_t sender, int32_t port, const int32_t* cards, int32_t count,
                                         uint8_t sendOnly) = 0;
    // Loads the parameter file and writes its save list as a receiver
    // command file; 0xE0830012 when the command file cannot be written (no
    // file is left then).
    virtual int32_t GetCommandFromFile(const char* paramPath, const char* commandPath) = 0;
    virtual int32_t GetShutterSyncData(SShutterSyncDataParam* param) = 0;
    virtual int32_t GetSendCMDData(SRcvCommandPackList* list) = 0;
    virtual int32_t GetSaveCMDData(SRcvSaveCmdRequest* request) = 0;
    virtual int32_t GetCaliSwitchCMDData(SRcvSwitchCmdRequest* request) = 0;
    virtual int32_t GetGammaCaliCMDData(SRcvSwitchCmdRequest* request) = 0;
    virtual int32_t GetGradixSwitchCMDData(SRcvSwitchCmdRequest* request) = 0;
    virtual int32_t GetSeamSwitchCMDData(SRcvSwitchCmdRequest* request) = 0;
    virtual int32_t SetGammaSeperateFlag(bool separate) = 0;
    virtual int32_t GetShutterSyncSwitchCMDData(SRcvShutterSyncSwitchRequest* request) = 0;
    // The highest frame rate the module data path carries with the kept set.
    virtual int32_t CalMaxFrameRate() = 0;
    // Module current gains as gain codes: read back (values decoded for the
    // set's driver chip) and sent (the record's values encoded in place).
    // 0xE0830001 without card operations, E_FAIL when the card operation fails.
    virtual int32_t ReadbackModuleCurrentGain(int32_t sender, int32_t port, int32_t card, uint8_t moduleA,
                                              uint8_t moduleB, SModuleCurrentGain* gain) = 0;
    virtual int32_t SendModuleCurrentGain(int32_t sender, int32_t port, int32_t card, uint8_t moduleA,
                                          uint8_t moduleB, SModuleCurrentGain* gain) = 0;
    virtual ~IRcvParamKeeper() {}
    virtual int32_t GetColorBlockCMDData(SRcvColorBlockRequest* request) = 0;
    virtual int32_t GetModuleColorBlockCMDData(SRcvModuleColorBlockRequest* request) = 0;
    // flags[0]: the gamma-exponent-adjust flag where the chip's own gamma
    // calculation offers it, else 1; flags[1]: 1 unless the chip's own gamma
    // table is in use.
    virtual int32_t GetGammaAdjustFlags(uint8_t* flags) = 0;
    // Gives the set a new video frame rate and retunes its chip registers; 0.
    virtual int32_t ApplyVideoFrameRate(int32_t frameRate) = 0;
};
