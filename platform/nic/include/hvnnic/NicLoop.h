#pragma once
// An in-memory raw-Ethernet loop behind the Nic_ functions, for tests: a
// scripted adapter list, a sender that runs on a listed adapter, a record of
// every frame written, and a responder that answers written frames by
// queueing frames to read. Received frames pass the same address filter as
// on a real adapter. Install it with ScopedNicBackend.
#include "hvnnic/NicBackend.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace hvnnic {

struct NicLoopAdapter {
    std::string name;
    std::string description;
    uint16_t state = 0;
    bool queryFails = false;   // Nic_GetNetAdapterInfo refuses this index
};

class CNicLoop : public INicBackend {
public:
    using Frame = std::vector<uint8_t>;
    // Called (without the loop's lock) for every frame written.
    using Responder = std::function<void(const Frame& written, CNicLoop& loop)>;

    CNicLoop() = default;

    // Script
    void SetInstalled(bool installed);
    void SetAdapters(std::vector<NicLoopAdapter> adapters);
    void SetCountResult(int result);          // non-zero: counting fails
    void SetResponder(Responder responder);
    void SetClearReadCacheResult(int result); // negative: Nic_ClearReadCache fails
    void SetWriteResult(int result);          // negative: Nic_Write fails
    // Queues a frame as received; frames without the card addresses are
    // dropped as the capture filter would. Returns whether it was queued.
    bool PushFrame(const Frame& frame);

    // Observation
    std::vector<Frame> WrittenFrames() const;
    std::string RunningAdapter() const;       // empty when no sender runs
    int BlockFlag() const;
    std::vector<int> BlockFlagCalls() const;  // every value passed, in order
    std::vector<int> ReadTimeouts() const;    // time-out of every Nic_Read
    size_t QueuedFrames() const;
    int ClearReadCacheCalls() const;

    // INicBackend
    int DetectInstalled() override;
    int GetAdapterCount(int32_t* count, int refresh) override;
    int GetAdapterInfo(int index, char* name, int nameSize, char* description,
                       int descriptionSize, uint16_t* state) override;
    int SenderStart(const char* adapterName) override;
    int ClearSendCache() override;
    int SenderStop() override;
    int DestroyAllScreen() override;
    int IsSenderRunning() override;
    int SetBlockFlags(int block) override;
    int ClearReadCache() override;
    int Write(const uint8_t* frame, int length) override;
    // An empty queue: with the block flag set the loop sleeps the time-out on
    // the clock seam (instant under a virtual clock), then reports time-out.
    int Read(uint8_t* buffer, int32_t* length, int timeoutMs) override;

private:
    mutable std::mutex m_mutex;
    bool m_installed = true;
    std::vector<NicLoopAdapter> m_adapters;
    int m_countResult = 0;
    Responder m_responder;
    int m_clearResult = 0;
    int m_writeResult = 0;
    std::deque<Frame> m_queue;
    std::vector<Frame> m_written;
    std::string m_running;
    int m_block = 0;
    std::vector<int> m_blockCalls;
    std::vector<int> m_readTimeouts;
    int m_clearCalls = 0;
};

} // namespace hvnnic
