#pragma once
// One raw card frame waiting to be sent: the 12 fixed address bytes, then the
// content (frame type, serial number, the type's data). The packet builders
// make lists of these; the sender hands each to the command path as command
// 0x8082 with the content only, so the analyser of the connection in use
// rebuilds the frame.
#include <cstdint>
#include <memory>

class CSendControl {
public:
    // Copies contentLength bytes of content behind the fixed addresses.
    // A null content with a non-zero length leaves the content zero.
    CSendControl(const uint8_t* content, uint32_t contentLength);
    virtual ~CSendControl();

    CSendControl(const CSendControl&) = delete;
    CSendControl& operator=(const CSendControl&) = delete;

    uint8_t* GetBuffer() { return m_pFrame.get(); }
    const uint8_t* GetBuffer() const { return m_pFrame.get(); }
    uint32_t GetLength() const { return m_length; }

    std::unique_ptr<uint8_t[]> m_pFrame;
    uint32_t m_length = 0;   // content length + 12
    uint8_t m_param2 = 255;  // SendCmd's param2 when the frame is sent
    int32_t m_target = 0;    // SendCmd's target when the frame is sent
};
