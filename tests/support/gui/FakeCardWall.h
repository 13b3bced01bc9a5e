#pragma once
// A small in-memory wall of receiving cards and their modules, as the fakes
// of the receiver and receiving-card operation controls answer it: the card
// list, one card's record, the port records the cards hang on and the
// cable-error counters the clear trigger zeroes. The test sets or edits the
// cards; calls may come from pool threads.
#include "tqcommon/DevicesDataDefine.h"

#include <QList>

#include <functional>
#include <mutex>

namespace tqtest {

class CFakeCardWall {
public:
    // Ports x cards, each card with `modules` valid modules. Card c of port
    // p hangs on the port record {1, 2, p % 4, p} (slot 1, board type 2),
    // string position c; serial "SN-p-c", FPGA 4.c, type 33, temperature
    // 40 + c °C, humidity 45, a valid key-3 voltage of 5 V, error count c,
    // total 1000000 x (p + 1).
    static QList<SReceiverStatus> Make(int ports, int cardsPerPort, int modules);
    static SPModuleInfo Module(int jxIndex, bool valid);

    void SetCards(const QList<SReceiverStatus>& cards);
    QList<SReceiverStatus> Cards() const;
    int Count(int port) const;
    // The card at port and string position; false when the wall has none.
    bool Find(int port, int card, SReceiverStatus& status) const;
    // Changes the card at port and string position in place; false when
    // the wall has none.
    bool EditCard(int port, int card, const std::function<void(SReceiverStatus&)>& edit);
    // The port record of the wall's cards on that port; {0, 0, 0, port}
    // when none hangs there.
    SOutputMask PortMask(int port) const;
    // Every card's error counter back to 0.
    void ClearCableErrors();
    // Changes the card at port and string position; false when the wall
    // has none.
    bool Edit(int port, int card, const std::function<void(SReceiverStatus&)>& change);

private:
    mutable std::mutex m_mutex;
    QList<SReceiverStatus> m_cards;
};

} // namespace tqtest
