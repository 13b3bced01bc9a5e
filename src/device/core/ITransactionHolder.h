#pragma once
// What holds a command transaction between the send and its completion: a
// chain that accepted it (CDeviceChainIO). A transaction that its sender
// lets go while a holder still has it hands itself back through
// CancelTransaction; after that call returns the holder's threads never
// touch the transaction again.
class STransaction;

class ITransactionHolder {
public:
    virtual void CancelTransaction(STransaction* transaction) = 0;

protected:
    ~ITransactionHolder() = default;
};
