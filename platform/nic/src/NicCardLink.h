#pragma once
// The sender's side of a virtual adapter: one connection to a card
// simulator. It behaves like a capture handle on a real adapter: written
// frames go to the simulator, frames it sends back wait to be read, frames
// without the card addresses or larger than an Ethernet frame are dropped.
// When the simulator goes away the adapter stays open and silent (as an
// adapter with its cable pulled); it reconnects on the next write once a
// simulator of the same name runs again.
#include <cstdint>
#include <string>

namespace hvnnic {

class CNicCardLink {
public:
    CNicCardLink() = default;
    ~CNicCardLink();
    CNicCardLink(const CNicCardLink&) = delete;
    CNicCardLink& operator=(const CNicCardLink&) = delete;

    // Connects to the simulator `name`; false when none of this user runs.
    bool Open(const std::string& name);
    void Close();
    bool IsOpen() const { return m_open; }

    // Sends one frame. When the simulator is behind, waits up to 1 s (real
    // time) for room; only then, or when no simulator is there, is the frame
    // lost (still 0, as a frame lost on the wire).
    int Write(const uint8_t* frame, int length);
    // One card frame into buffer (at most NIC_MAX_FRAME bytes); with block
    // set waits up to timeoutMs for it.
    int Read(uint8_t* buffer, int32_t* length, int timeoutMs, bool block);
    int ClearReadCache();

private:
    bool Reconnect();
    void Drop();

    std::string m_folder;
    int m_fd = -1;
    bool m_open = false;
};

} // namespace hvnnic
