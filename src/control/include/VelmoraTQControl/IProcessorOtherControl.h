#pragma once
// The features of a Pelorin processor that have no control of their own:
// test pattern and its picture, blackout, freeze, the video network,
// genlock, frame multiplexing, shutter sync and 3D, the factory restore,
// the processor's history log and the bounding rectangle of its cabinets.
//
// A change goes to the processor first; only when the processor took the
// command (result 0 or more) is the same value stored in the model, and
// only when the model reports a change are the observers told. Switches
// (test pattern on/off and index, blackout, freeze), the bit depth and the
// shutter sync act on every selected processor that is online (the bit
// depth and the shutter sync only on those with a current project); the
// finer settings act on the current processor. Reads take the model only
// and answer the documented defaults without a processor.
//
// Event codes: 13 test pattern, 14 freeze, 15 blackout or its fade time,
// 17 video network, genlock, synchronisation, 3D, frame multiplexing or a
// frame image, 18 the forbidden vertical-sync switch.
//
// The order of the operations is the contract with the other controls: do
// not reorder.
#include <cstdint>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/ITestPattern.h"

class CObserver;

// The picture format of the test pattern and its restrict flag, as the
// processor numbers them.
struct STestPatternFormat {
    int32_t PictureFormat = 1;
    bool PictureRestrict = true;
};

// Which parts of its configuration a processor keeps when it restores its
// factory settings.
struct SRestoreFactoryOption {
    bool save_ip = false;
    bool save_edid = false;
    bool save_layout = false;
};

// The genlock record and one multiplexed frame, under the names the
// control's callers use.
using SGenlockSource = SGenlockInfo;
using SFrameMultiplexing = SFrameInfo;

class VELMORATQCONTROL_EXPORT IProcessorOtherControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kEventTestPatternChanged = 13;
    static constexpr int kEventFreezeChanged = 14;
    static constexpr int kEventBlackoutChanged = 15;
    static constexpr int kEventNetworkChanged = 17;
    static constexpr int kEventVSyncSwitchChanged = 18;

    virtual void Attach(CObserver* observer) = 0;                                       // 0
    virtual void Detach(CObserver* observer) = 0;                                       // 1
    // The union of the current processor's cabinets; the null rectangle
    // without any.
    virtual QRect GetCabinetsRect() = 0;                                                // 2

    // --- test pattern, blackout, freeze ---
    // Each selected processor keeps its own pattern index.
    virtual void SetTestPatternMode(bool on) = 0;                                       // 3
    virtual bool GetTestPatternMode() = 0;                                              // 4
    virtual void SetTestpatternFormat(const STestPatternFormat& format) = 0;            // 5
    virtual STestPatternFormat GetTestpatternFormat() = 0;                              // 6
    virtual void SetAdjustment(const STestPatternAdjustment& adjustment) = 0;           // 7
    virtual STestPatternAdjustment GetAdjustment() = 0;                                 // 8
    // Red, green and blue go to the processor, the whole record (with its
    // alpha) to the model.
    virtual void SetCustomColor(const STestPatternColor& color) = 0;                    // 9
    // Of the selected processors; 0, 0, 0 with alpha 255 without one.
    virtual STestPatternColor GetCustomColor() = 0;                                     // 10
    // Each selected processor keeps its own on/off state.
    virtual void SetTestPatternIndex(int32_t index) = 0;                                // 11
    virtual int32_t GetTestPatternIndex() = 0;                                          // 12
    // The first non-empty picture of the selected processors, decoded; null
    // when none decodes.
    virtual QImage GetTestPatternPicture() = 0;                                         // 13
    // The first selected processor's stored bytes, also when empty.
    virtual QByteArray GetTestPatternPictureBytes() = 0;                                // 14
    // Sent and stored as JPEG; a null image sends an empty picture. A JPEG
    // longer than the model holds is refused before anything is sent.
    virtual void ImportPicture(const QImage& image) = 0;                                // 15
    virtual void SetBlackout(bool on) = 0;                                              // 16
    virtual bool GetBlackout() = 0;                                                     // 17
    // Seconds; the processor takes tenths (truncated).
    virtual void SetBlackoutFadeTime(double seconds) = 0;                               // 18
    virtual double GetBlackoutFadeTime() = 0;                                           // 19
    // Sent also to a processor whose device object has no freeze.
    virtual void SetFreeze(bool on) = 0;                                                // 20
    virtual bool GetFreeze() = 0;                                                       // 21

    // --- video network and genlock ---
    // Code 0, 1, 2 for 8, 10, 12 bits; a change rescales each processor's
    // custom test-pattern colour to the new depth.
    virtual void SetVideoNetworkBitDepth(int32_t code) = 0;                             // 22
    // Of the selected processors; 1 without one.
    virtual int32_t GetVideoNetworkBitDepth() = 0;                                      // 23
    virtual void SetAdditionalVideoDelay(int32_t delay) = 0;                            // 24
    virtual int32_t GetAdditionalVideoDelay() = 0;                                      // 25
    // The frame rate goes to the processor in thousandths (truncated).
    virtual void SetGenlockSource(const SGenlockSource& source) = 0;                    // 26
    virtual SGenlockSource GetGenlockSource() = 0;                                      // 27
    virtual void SetGenLockFrameMulti(int32_t multiple) = 0;                            // 28
    virtual int32_t GetGenLockFrameMulti() = 0;                                         // 29
    // The angle goes in millionths of a degree, the fraction in
    // hundred-thousandths of a percent (truncated).
    virtual void SetPhaseOffset(const SPhaseOffset& offset) = 0;                        // 30
    virtual SPhaseOffset GetPhaseOffset() = 0;                                          // 31
    virtual void SetFramerateMulti(const SFramerateMulti& multi) = 0;                   // 32
    // The current processor's record; mode 0, 1, 2 without one. Mode 4 ties
    // the multiplication to 3D.
    virtual SFramerateMulti GetFramerateMulti() = 0;                                    // 33

    // --- frame multiplexing, frame images, 3D, shutter sync ---
    // The alpha values are stored, not sent.
    virtual void SetFrameMultiplexing(const FrameInfoArray& frames) = 0;                // 34
    virtual FrameInfoArray GetFrameMultiplexing() = 0;                                  // 35
    // Frames 0 to 9; any other index sends and stores nothing.
    virtual void SetFrameImage(int32_t index, const QImage& image) = 0;                 // 36
    virtual QImage GetFrameImage(int32_t index) = 0;                                    // 37
    virtual QByteArray GetFrameImageBytes(int32_t index) = 0;                           // 38
    virtual void Set3DInfo(const S3DInfo& info) = 0;                                    // 39
    virtual S3DInfo Get3DInfo() = 0;                                                    // 40
    // Every selected processor with a current project gets the same record;
    // speed, angle and custom camera rate go in thousandths (rounded).
    virtual void SetShutterSync(const SShutterSync& sync) = 0;                          // 41
    virtual SShutterSync GetShutterSync() = 0;                                          // 42
    // Only the mode: each processor keeps its other shutter values.
    virtual void SetShutterSyncMode(int32_t mode) = 0;                                  // 43
    virtual void SetLowLatency(bool on) = 0;                                            // 44
    virtual bool GetLowLatency() = 0;                                                   // 45
    virtual void SetVirtualPixels(const SVirtualPixels& pixels) = 0;                    // 46
    virtual SVirtualPixels GetVirtualPixels() = 0;                                      // 47
    virtual void SetForbiddenVSyncSwitch(bool forbidden) = 0;                           // 48
    virtual bool GetForbiddenVSyncSwitch() = 0;                                         // 49

    // --- factory restore and history log ---
    // The processor's answer; the model follows when the processor reports.
    // E_FAIL without a current device.
    virtual int32_t RestoreFactory(const SRestoreFactoryOption& option) = 0;            // 50
    // Replaces the list with the current processor's log lines in stored
    // order; leaves it as it is without a processor.
    virtual void GetHistoryLog(QStringList& lines) = 0;                                 // 51
    // Writes the lines newest first, each ended by a line feed, as UTF-8;
    // an empty file without lines.
    virtual void ExportHistoryLog(const QString& path) = 0;                             // 52
};
