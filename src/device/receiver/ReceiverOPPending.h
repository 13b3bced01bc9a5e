#pragma once
// The table of card operations that answer 0xE0830002 (not offered) and do
// nothing else: empty, since CReceiverOP builds every operation of both
// interfaces. A slot added to the interfaces before its work gets a row here.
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
