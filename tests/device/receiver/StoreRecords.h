#pragma once
// New records for the card store tests, zeroed but for their keys.
#include "TQHVNDevice/ReceiverRecords.h"

#include <cstring>

namespace storetest {

inline SRcvCardRecord* NewCard(int32_t sc, int32_t port, int32_t rcv, int32_t type = 20)
{
    auto* r = new SRcvCardRecord;
    std::memset(r, 0, sizeof(*r));
    rcvcard::SetKeys(*r, sc, port, rcv);
    rcvcard::SetI32(*r, rcvcard::kTypeCode, type);
    return r;
}

// A card with its area set.
inline SRcvCardRecord* NewCardAt(int32_t sc, int32_t port, int32_t rcv, int32_t x, int32_t y, int32_t w, int32_t h)
{
    SRcvCardRecord* r = NewCard(sc, port, rcv);
    rcvcard::SetI32(*r, rcvcard::kX, x);
    rcvcard::SetI32(*r, rcvcard::kY, y);
    rcvcard::SetI32(*r, rcvcard::kWidth, w);
    rcvcard::SetI32(*r, rcvcard::kHeight, h);
    return r;
}

// A module-state or module-data record.
template <class Record>
Record* NewModule(int32_t sc, int32_t port, int32_t rcv)
{
    auto* r = new Record;
    r->scIndex = sc;
    r->portIndex = port;
    r->rcvIndex = rcv;
    return r;
}

} // namespace storetest
