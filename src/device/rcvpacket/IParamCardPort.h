#pragma once
// What the basic-parameter writer needs of the receiving-card operations:
// the command path and card store it borrows, the progress report of its
// long-operation kind, and the card commands of a parameter save. The card
// operations object implements it; the writer knows nothing else of it.
#include <cstdint>

class CDeviceSetIO;
class IReceiverInfo;

class IParamCardPort {
public:
    virtual CDeviceSetIO* DeviceSetIO() const = 0;
    virtual IReceiverInfo* ReceiverInfo() const = 0;
    // Stores the progress of a long-operation kind and tells the observer.
    virtual void ReportKindProgress(int32_t kind, float fraction) = 0;

    virtual int32_t WriteParamAreaEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* data,
                                     int32_t length, uint8_t copyFlag) = 0;
    virtual int32_t WriteRegisters(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address,
                                   const uint8_t* bytes, int32_t count) = 0;
    virtual int32_t WriteRegisters134(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address,
                                      const uint8_t* bytes, int32_t count) = 0;
    virtual int32_t SendCommand135(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t WriteRegisters137(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address,
                                      const uint8_t* bytes, int32_t count) = 0;
    virtual int32_t SendCommand138(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t SaveToFlash(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* flag) = 0;
    virtual int32_t SendBlockCommand35(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block) = 0;
    virtual int32_t SendCommand102(int32_t scIndex, int32_t portIndex, uint8_t value) = 0;
    // The same for one card of the port.
    virtual int32_t SendCommand102To(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    // A page of a flash image went out to the cards (256 bytes), kept for
    // their read-back.
    virtual void NoteSentPage(uint8_t block, uint8_t page, const uint8_t* bytes) = 0;

protected:
    ~IParamCardPort() = default;
};
