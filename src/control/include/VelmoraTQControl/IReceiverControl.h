#pragma once
// The receiving cards behind the current processor as the views read them:
// status records copied out of the model. The operations are declared as far
// as the views use them yet; the rest of the control follows them in this
// order. g_pReceiverControl stays null until the control is built, and every
// caller treats a null control as "no cards".
#include <cstdint>

#include <QList>

#include "tqcommon/DevicesDataDefine.h"

class IReceiverControl {
public:
    // Empties the list, then appends every card of the current processor:
    // ports by ascending global index, cards by ascending index. The result
    // is the number of records (0 without a current processor).
    virtual int32_t GetRcvList(QList<SReceiverStatus>& list) = 0;

protected:
    ~IReceiverControl() = default;
};
