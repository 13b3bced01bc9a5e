#pragma once
// What the calibration transfer needs of the receiving-card operations: the
// flash-block and save commands of a coefficient send, the detection it
// waits on, the cards' correction switch it asks after a send, and the
// progress report of the picture send. The card
// operations object implements it; the transfer knows nothing else of it.
#include <cstdint>

struct SQuickDetectRcvsParam;
struct SRcvCardRecord;

class ICaliCardPort {
public:
    // The long-operation kind the picture send reports its progress under.
    static constexpr int32_t kOpPicture = 16;

    // Stores the progress of a long-operation kind and tells the observer.
    virtual void ReportKindProgress(int32_t kind, float fraction) = 0;

    virtual int32_t DetectAll(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param) = 0;
    virtual int32_t DetectOne(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvCardRecord** record) = 0;
    virtual int32_t SendBlockCommand35(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block) = 0;
    virtual int32_t WriteRcvBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                                  const uint8_t* data) = 0;
    virtual int32_t SaveToFlash(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* flag) = 0;
    virtual int32_t SendCommand102(int32_t scIndex, int32_t portIndex, uint8_t value) = 0;
    virtual int32_t GetEnableCorrect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;

protected:
    ~ICaliCardPort() = default;
};
