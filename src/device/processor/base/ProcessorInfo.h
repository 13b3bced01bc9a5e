#pragma once
// Base of the processor information objects of every family. It keeps a
// copy of the device link it was built for and the device's detect-data
// block (borrowed from the device information), answers the media-player
// accessors from that block, and gives the defaults every family overrides
// where it knows better.
//
// A family class derives from this and from its family interface, overrides
// its own view getter, ClearDetectData (its clear-all) and GetPortRect.
#include <cstdint>

#include "TQHVNDevice/IProcessorInfo.h"

class CDeviceChainIO;
struct SDeviceLink;

class CProcessorInfo : public IProcessorInfo {
public:
    // `detectData` is the device's detect-data block (kDetectDataSize bytes,
    // may be null); it must outlive this object.
    CProcessorInfo(const SDeviceLink& link, const uint8_t* detectData);

    IProcessorSInfo* GetProcessorSInfo() override { return nullptr; }
    IProcessorZInfo* GetProcessorZInfo() override { return nullptr; }
    IProcessorVInfo* GetProcessorVInfo() override { return nullptr; }
    void ClearDetectData() override {}
    int32_t GetDeviceCount() override { return 0; }
    int32_t GetPortCountById(int32_t) override { return 0; }
    bool IsPortOnline(int32_t, int32_t) override { return false; }
    uint8_t GetIsUSBConnected() override;
    int32_t GetSerial(char* text, int32_t size) override;
    int32_t GetIPAddr(char* text, int32_t size) override;
    int32_t GetType(char* text, int32_t size) override;
    int32_t GetName(char* text, int32_t size) override;
    int32_t GetVersionString(char* text, int32_t size) override;
    int32_t GetVersion() override;
    int32_t GetDetectPortCount() override;

    ~CProcessorInfo() override = default;

    int32_t GetIndexById(int32_t) override { return 0; }
    int32_t GetIdByIndex(int32_t) override { return 0; }
    bool IsPortOnlineById(int32_t, int32_t) override { return false; }
    int32_t GetReservedA() override { return 0; }
    int32_t GetReservedB() override { return 0; }
    void GetPortRect(int32_t, int32_t, int32_t*, int32_t*, int32_t*, int32_t*) override {}
    uint8_t GetCommonFlag(int32_t) override { return 0; }
    int32_t GetReservedC() override { return 0; }

    // Offsets of the media-player fields in the detect-data block.
    static constexpr int32_t kPlayerNameOffset = 0;
    static constexpr int32_t kPlayerNameSize = 256;
    static constexpr int32_t kPlayerAddressOffset = 288;
    static constexpr int32_t kPlayerAddressSize = 16;
    static constexpr int32_t kPlayerModelOffset = 304;
    static constexpr int32_t kPlayerModelSize = 16;
    static constexpr int32_t kPlayerSerialOffset = 320;
    static constexpr int32_t kPlayerSerialSize = 32;
    static constexpr int32_t kPlayerVersionOffset = 352;
    static constexpr int32_t kPlayerVersionSize = 16;
    // The discovery's default-address flag: set when the player answered
    // from its USB-network address.
    static constexpr int32_t kPlayerUsbFlagOffset = 369;

protected:
    bool IsPlayer() const { return m_subType == 1 && m_pDetectData != nullptr; }
    // Copies the player text of a detect-data field when it is terminated
    // inside the field and fits `size` with its terminator (0); otherwise an
    // empty text. Non-players: nothing copied.
    int32_t CopyPlayerText(int32_t offset, int32_t fieldSize, char* text, int32_t size) const;

    bool m_altClass = false;
    int32_t m_deviceClass = 0;
    int32_t m_processorType = 0;
    int32_t m_subType = 0;
    int32_t m_typeCode = 0;
    CDeviceChainIO* m_pChain = nullptr;
    const uint8_t* m_pDetectData = nullptr;
};
