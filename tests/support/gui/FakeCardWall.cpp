/*
 * Generates a regular wall of card records and serves lookups and edits on the stored list. Make
 * and Module are plain generators; their cards take effect once passed to SetCards. A card is
 * found by its global port index together with its position on the string. The list is read and
 * changed under one mutex, and getters hand out copies.
 */
#include "support/gui/FakeCardWall.h"

namespace tqtest {

SPModuleInfo CFakeCardWall::Module(int jxIndex, bool valid)
{
    SPModuleInfo module;
    module.jxIndex = jxIndex;
    module.inIndex = 0;
    module.bValid = valid;
    module.vardenKQSID = 0;
    // Index 7 gives offset 448, and index 8 starts again at 0.
    module.offsetX = 64 * (jxIndex % 8);  // eight modules side by side
    module.offsetY = 0;
    module.width = 64;
    module.height = 64;
    return module;
}

QList<SReceiverStatus> CFakeCardWall::Make(int ports, int cardsPerPort, int modules)
{
    QList<SReceiverStatus> cards;
    // Cards come out port by port, so the list index is p * cardsPerPort + c: with four cards per
    // port, card 2 of port 1 is at index 6.
    for (int p = 0; p < ports; ++p) {
        for (int c = 0; c < cardsPerPort; ++c) {
            SReceiverStatus s;
            s.sPortMask = SOutputMask{1, 2, p % 4, p};
            s.index = c;
            s.type = 33;
            s.sSerialNum = "SN-" + std::to_string(p) + "-" + std::to_string(c);
            s.iFPGAVersionMain = 4;
            s.iFPGAVersionSub = c;
            s.bTemperatureValid = true;
            s.dTemperature = 40.0 + c;
            s.bHumidityValid = true;
            s.dHumidity = 45.0;
            s.uiErrorFrameCount = uint32_t(c);
            s.uiFrameSum = 1000000u * uint32_t(p + 1);
            s.voltageInfos[3] = SPVoltageInfo{0, 3, true, 5.0};
            for (int m = 0; m < modules; ++m)
                s.moduleInfos[m] = Module(m, true);
            // The card is as wide as its modules in one row, so three modules give 192 x 64.
            s.width = 64 * modules;
            s.height = 64;
            cards.append(s);
        }
    }
    return cards;
}

void CFakeCardWall::SetCards(const QList<SReceiverStatus>& cards)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cards = cards;
}

QList<SReceiverStatus> CFakeCardWall::Cards() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cards;
}

int CFakeCardWall::Count(int port) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const SReceiverStatus& s : m_cards) {
        // A negative port counts the whole wall.
        if (port < 0 || s.sPortMask.globalPortIndex == port)
            ++n;
    }
    return n;
}

bool CFakeCardWall::Find(int port, int card, SReceiverStatus& status) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const SReceiverStatus& s : m_cards) {
        if (s.sPortMask.globalPortIndex == port && s.index == card) {
            status = s;
            return true;
        }
    }
    return false;
}

bool CFakeCardWall::EditCard(int port, int card, const std::function<void(SReceiverStatus&)>& edit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (SReceiverStatus& s : m_cards) {
        if (s.sPortMask.globalPortIndex == port && s.index == card) {
            // The callback runs with the wall's lock held, so it must not call the wall again,
            // which would deadlock.
            edit(s);
            return true;
        }
    }
    return false;
}

SOutputMask CFakeCardWall::PortMask(int port) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const SReceiverStatus& s : m_cards) {
        if (s.sPortMask.globalPortIndex == port)
            return s.sPortMask;
    }
    // The asked port is kept in the fallback record, so the result names that port even without
    // cards.
    return SOutputMask{0, 0, 0, port};
}

void CFakeCardWall::ClearCableErrors()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the error counter is reset; the frame total uiFrameSum keeps its value.
    for (SReceiverStatus& s : m_cards)
        s.uiErrorFrameCount = 0;
}

bool CFakeCardWall::Edit(int port, int card, const std::function<void(SReceiverStatus&)>& change)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (SReceiverStatus& s : m_cards) {
        if (s.sPortMask.globalPortIndex == port && s.index == card) {
            // The lock is held here as in EditCard, so the same limit applies to the callback.
            change(s);
            return true;
        }
    }
    return false;
}

} // namespace tqtest
