#pragma once
// The card operations whose work is built by later changes. Until then each
// of these slots answers 0xE0830002 (not offered) and does nothing else.
// CReceiverOP derives from this table and overrides what it builds; when an
// operation is built, its row leaves this table and the test that lists it.
// One row serves both interfaces where IReceiverUpgrade names the same
// operation.
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/IReceiverUpgrade.h"
#include "tqcommon/ResultCodes.h"

#define TQ_RCV_PENDING(name, params)                                                                                   \
    int32_t name params override { return hvn::E_NOT_OFFERED; }

class CReceiverOPPending : public IReceiverOP, public IReceiverUpgrade {
public:
};

#undef TQ_RCV_PENDING
