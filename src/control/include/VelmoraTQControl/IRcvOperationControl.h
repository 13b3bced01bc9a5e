#pragma once
// The receiving cards of the current processor as the views reach them: the
// PC's network adapters and the network-interface mode, and detection of the
// cards. The control keeps no observer list; callers read the models after
// an operation returns.
//
// The order of the operations is the contract with the GUI libraries: do
// not reorder. Operations of the control that no view calls yet are added
// at their places in that order. The control is never deleted through this
// interface.
#include <cstdint>
#include <map>
#include <vector>

#include <QUuid>

#include "VelmoraTQModel/INetAdapterData.h"
#include "tqcommon/DevicesDataDefine.h"

// Cards found behind a processor: per output port, per index on the port.
using RcvStatusPortMap = std::map<SOutputMask, std::map<int32_t, SReceiverStatus>>;

class IRcvOperationControl {
public:
    // Network-interface mode on or off: resets the device manager's search
    // mode and clears the processors of the models. Nothing when unchanged.
    virtual void ApplyNetworkMode(bool on) = 0;
    // Rereads the adapters into the adapter model; true when the list changed.
    virtual bool RefreshNetAdapterList() = 0;
    // Whether the current adapter has a link; running card workers stop when not.
    virtual void SetNetAdapterConnected(bool connected) = 0;
    // The adapter model's list as the last refresh stored it.
    virtual void GetNetAdapterList(std::vector<SNetAdapterInfo>& adapters) = 0;
    // Makes the adapter current and moves the sender to it when it differs.
    virtual void SetCurNetAdapter(const SNetAdapterInfo& adapter) = 0;
    // Network-interface mode: detects the cards reachable on the current
    // adapter (a placeholder processor stands in when none is current).
    virtual void DetectReceiversDirect() = 0;
    // Detects the cards behind the processor. With `collectOnly` the records
    // go into `cards` (cleared first) and nothing else happens; otherwise the
    // models are refreshed, module states read and `cards` left empty.
    virtual void DetectReceivers(QUuid processorId, RcvStatusPortMap* cards, bool collectOnly) = 0;
    // Clears the receiver-status model of the current processor.
    virtual void ClearRcvStatus() = 0;
    // True when no firmware upgrade and no cabinet configuration runs, or
    // every card of the running one has finished.
    virtual bool IsOperationFinished() = 0;

protected:
    ~IRcvOperationControl() = default;
};
