#pragma once
// The receiving-card layout manager: one layout held for programs that have
// no layout model of their own (the flat C functions). It fills the layout
// from a card, a file or plain arrays of sender ports and cards and saves
// it to a file or to the cards.
//
// The device manager makes the one manager on first request and keeps it
// until it goes; callers borrow it. Everything runs on the caller's thread;
// calls on the manager must not overlap. After a failed InitFromFile the
// manager holds no layout until the next Init or InitFromFile: the
// operations then answer as they say for "no layout".
//
// The interface crosses the library boundary: its slot order is fixed, the
// destructor pair last.
#include <cstdint>

#include "TQHVNDevice/RcvLayoutTypes.h"

// One placed card: its sender, port and place on the port (card), and its
// rectangle. Stored as 16-bit values (the card index read back signed).
struct SRcvLayoutInfo {
    int32_t sender;
    int32_t port;
    int32_t card;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// One sender port and the area it covers.
struct SLayoutSenderEntry {
    int32_t sender;
    int32_t port;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

static_assert(sizeof(SRcvLayoutInfo) == 28, "SRcvLayoutInfo is seven 32-bit values");
static_assert(sizeof(SLayoutSenderEntry) == 24, "SLayoutSenderEntry is six 32-bit values");
static_assert(sizeof(SRect) == 16, "a show rectangle is four 32-bit values");

class IRcvLayoutManager {
public:
    // Reads the layout kept on card 0 of the port (0xE0830041 without card
    // operations, 0xE0830001 without a layout); a block that does not load
    // leaves the layout as it was.
    virtual int32_t InitFromRcv(int32_t sender, int32_t port) = 0;
    // 1 when the file loads into a new layout; else 0 and no layout.
    virtual int32_t InitFromFile(const char* path) = 0;
    // Placed cards (flag bit 0 set, bit 2 clear).
    virtual uint16_t GetRcvCount() = 0;
    // The placed cards in layout order: count is the room on entry and the
    // cards written on return. 0 (count untouched) when the room is smaller
    // than GetRcvCount or there is no layout; 1 when all were written.
    virtual int32_t GetRcvInfo(SRcvLayoutInfo* cards, int32_t* count) = 0;
    // A new, empty layout (not simple style, no automatic port areas) with
    // that many ports per sender.
    virtual void Init(int32_t portCount) = 0;
    // 1 when every entry was taken (count 0 changes nothing), else 0.
    virtual int32_t SetSenderInfo(const SLayoutSenderEntry* entries, int32_t count) = 0;
    // The layout's card table becomes `count` cards, entry i in card i; 1, or
    // 0 when the table cannot take that many.
    virtual int32_t SetRcvInfo(const SRcvLayoutInfo* cards, int32_t count) = 0;
    // Sends the layout to the cards and saves it there unless sendOnly
    // (the layout operation of kind 6, on the caller's thread).
    virtual int32_t SaveToDevice(int32_t senderCount, uint8_t sendOnly, uint8_t sendPortAreas) = 0;
    virtual int32_t SaveToFile(const char* path) = 0;
    // True also without a layout.
    virtual bool IsSimpleStyle() = 0;
    // Rows and columns of the grid (16 bits), 0xE0830001 without a layout.
    virtual int32_t GetRowCount() = 0;
    virtual int32_t GetColCount() = 0;
    // The rectangle of the n-th card in use: left, top, right, bottom.
    virtual bool GetRcvShowRect(uint16_t card, SRect* rect) = 0;
    virtual ~IRcvLayoutManager() {}
};
