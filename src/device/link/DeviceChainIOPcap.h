#pragma once
// The raw-Ethernet connection: carries command transactions as whole card
// frames through the raw-Ethernet library's one sender. No thread of its own:
// Execute writes the request and reads the replies on the caller's thread and
// always finishes the transaction before it returns.
#include "link/DeviceChainIO.h"
#include "link/LinkWait.h"
#include "link/OwedAnswers.h"

#include <cstdint>
#include <vector>

class CDeviceChainIOPcap : public CDeviceChainIO {
public:
    // Bytes of the frame area (the largest frame one read delivers).
    static constexpr int32_t kFrameAreaSize = 2048;
    // Reply data of a block read (0x8083) starts here.
    static constexpr int32_t kBlockReplyOffset = 15;
    // One exchange reads at most this many frames (or twice the expected
    // replies, when more), so a peer that never stops sending cannot hold it.
    static constexpr int32_t kMaxFramesPerExchange = 1024;
    // Frames read one by one off the line before a request, at most.
    static constexpr int32_t kMaxFramesDrained = 4096;
    // After a block read watched for surplus is whole, the line is watched
    // this long for a frame of its answer more (SurplusFollows).
    static constexpr int32_t kSurplusQuietMs = 20;

    CDeviceChainIOPcap();
    ~CDeviceChainIOPcap() override;

    // Connected exactly while the library's sender runs.
    bool IsConnected() override;
    // Synchronous; returns false (the transaction is finished). A request
    // asked again after it was given up waits at least as long as the
    // link's answers have been seen to take (LinkWait.h).
    bool Execute(STransaction* transaction) override;
    int32_t FitWait(int32_t requestedMs) override;
    // Applies the reply rules of the transaction's command to the frame in
    // the frame area; true ends the exchange.
    bool HandleReply(STransaction* transaction);

    // Answers that came after their request was given up (each once).
    uint64_t GetLateCount() override;
    // Answers that fit neither their request nor one given up: a frame of
    // another type where a card's answer was awaited.
    uint64_t GetGarbledCount() override;

private:
    // Before a request that waits: frames still on the line are no answer
    // to it. Answers owed to requests given up are read off and counted;
    // before a request whose answer looks like one owed, until it is due.
    int DropEarlierFrames(STransaction& next);
    // Whether the request asks one card for its record.
    static bool IsCardQuery(STransaction& t);
    // Whether the frame in the frame area answers a card query for another
    // card than the one the request names (a late or doubled answer).
    bool AnswersAnotherCard(STransaction& t) const;
    bool Matches(const std::vector<uint16_t>& conditions) const;
    // True when a frame of the answer of `t` (one no owed answer takes)
    // comes within kSurplusQuietMs of the last one read.
    bool SurplusFollows(STransaction& t);
    // Settles an owed answer with the frame in the frame area; a late one
    // raises the link's wait. False when it fits none.
    bool SettleOwed();
    // Appends a reply of `replyLength` bytes: frame bytes from `offset`
    // (as many as arrived, at most replyLength), the rest zero.
    void StoreReply(STransaction* transaction, int32_t offset, int32_t replyLength);

    uint8_t m_frame[kFrameAreaSize];
    int32_t m_frameLength = 0;
    owed::COwedAnswers m_owed;   // guarded by m_execMutex
    linkwait::CLinkWait m_wait;  // guarded by m_execMutex
    uint64_t m_garbled = 0;
};
