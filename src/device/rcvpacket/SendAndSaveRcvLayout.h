#pragma once
// Builds the area packs of one sender's output port from the cabinet
// layout: card by card, the rectangle each card of the port's chain takes
// from the port's picture. Made on the caller's stack around the layout; it
// holds nothing but the pointer.
#include "TQHVNDevice/RcvLayout.h"

#include <cstdint>

class CSendAndSaveRcvLayout {
public:
    // Area pack: 1284 bytes (kind 0x02 in byte 0, written by the caller),
    // byte 3 the sequence number, 128 card records of 10 bytes from byte 4:
    // left, top, right, bottom as big-endian 16-bit values, then 2 zero
    // bytes.
    static constexpr size_t kAreaPackBytes = 1284;
    static constexpr int kRecordsPerPack = 128;
    static constexpr size_t kRecordBytes = 10;
    // Output-offset record: 69 bytes, the card number (big-endian 16-bit)
    // at 3, its 64 bytes of output-offset data from 5.
    static constexpr size_t kOffsetRecordBytes = 69;

    explicit CSendAndSaveRcvLayout(CRcvLayout* layout) : m_pLayout(layout) {}

    // The port's cards in chain order, repeated by the port's repeat count;
    // a pack's unused slots repeat its own records. count: capacity in
    // packs in, packs filled out. With relative set the rectangles are taken
    // from the port's origin. An empty port gives one pack of 128 default
    // records (none when relative or without room). 0, or 0xE0830001 for a
    // null argument.
    int GetRcvAreaPack(unsigned char* packs, int* count, int yOffset, uint8_t sender, uint8_t port, bool relative);
    // The same from the last card of the chain to the first, always from
    // the port's bound; an empty port gives no pack.
    int GetRcvAreaPackReversed(unsigned char* packs, int* count, int yOffset, uint8_t sender, uint8_t port,
                               bool relative);
    // Output-offset records of the port's cards that are in use (and, unless
    // validOnly, carry output-offset data), in layout order; count: room in
    // records in, records written out. The reversed form numbers the cards
    // from the end of the chain. 0, or 0xE0830001 for a null argument.
    int GetOutputOffsetPack(unsigned char* records, uint16_t* count, bool validOnly, uint8_t sender, uint8_t port);
    int GetOutputOffsetPackReversed(unsigned char* records, uint16_t* count, bool validOnly, uint8_t sender,
                                    uint8_t port);

private:
    int BuildAreaPacks(unsigned char* packs, int* count, int yOffset, uint8_t sender, uint8_t port, bool relative,
                       bool reversed);
    int BuildOffsetRecords(unsigned char* records, uint16_t* count, bool validOnly, uint8_t sender, uint8_t port,
                           bool reversed);

    CRcvLayout* m_pLayout;
};
