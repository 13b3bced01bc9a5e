#pragma once
// The receiving-card layout manager (see TQHVNDevice/IRcvLayoutManager.h):
// the kept layout, owned; the card operations are the current device's,
// borrowed from the device manager for each call. No lock of its own.
#include "TQHVNDevice/IRcvLayoutManager.h"

#include <cstdint>
#include <memory>

class CRcvLayout;
class IDeviceManager;
class IReceiverOP;

class CRcvLayoutManager : public IRcvLayoutManager {
public:
    static constexpr int32_t kDefaultPortCount = 10;
    // Room of the stored layout read from a card.
    static constexpr int32_t kLayoutReadBytes = 65536;

    // The manager is borrowed; a null one is reported as an internal fault
    // (the card operations then answer as without a device).
    explicit CRcvLayoutManager(IDeviceManager* deviceManager);
    ~CRcvLayoutManager() override;
    CRcvLayoutManager(const CRcvLayoutManager&) = delete;
    CRcvLayoutManager& operator=(const CRcvLayoutManager&) = delete;

    int32_t InitFromRcv(int32_t sender, int32_t port) override;
    int32_t InitFromFile(const char* path) override;
    uint16_t GetRcvCount() override;
    int32_t GetRcvInfo(SRcvLayoutInfo* cards, int32_t* count) override;
    void Init(int32_t portCount) override;
    int32_t SetSenderInfo(const SLayoutSenderEntry* entries, int32_t count) override;
    int32_t SetRcvInfo(const SRcvLayoutInfo* cards, int32_t count) override;
    int32_t SaveToDevice(int32_t senderCount, uint8_t sendOnly, uint8_t sendPortAreas) override;
    int32_t SaveToFile(const char* path) override;
    bool IsSimpleStyle() override;
    int32_t GetRowCount() override;
    int32_t GetColCount() override;
    bool GetRcvShowRect(uint16_t card, SRect* rect) override;

    // The kept layout (null after a failed InitFromFile).
    CRcvLayout* Layout() const { return m_pLayout.get(); }

private:
    IReceiverOP* CardOperations() const;
    static std::unique_ptr<CRcvLayout> NewLayout(int32_t portCount);

    IDeviceManager* m_pDeviceManager;
    std::unique_ptr<CRcvLayout> m_pLayout;
};
