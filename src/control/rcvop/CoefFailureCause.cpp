#include "rcvop/CoefFailureCause.h"

#include <string>
#include <vector>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/NetAdapter.h"
#include "tqcommon/ResultCodes.h"

namespace tqctl::coef {

namespace {

// The sender sends on an adapter the adapter list still holds.
bool SenderAdapterListed(IDeviceManager* manager)
{
    const std::string sender = manager->GetCurSenderName();
    if (sender.empty())
        return false;
    std::vector<SNetAdapter> adapters;
    manager->GetNetAdapters(adapters);
    for (const SNetAdapter& a : adapters) {
        if (a.path == sender)
            return true;
    }
    return false;
}

// The processor answers a query of its own. Only the V family is asked (its
// cards' frames are relayed in datagrams, which say nothing of who stayed
// silent); the links of the other families tell a processor that has gone
// by their codes.
bool ProcessorAnswers(IDeviceManager* manager, int32_t link, int32_t result)
{
    if (result == hvn::E_LINK_DOWN || result == hvn::E_NOTHING_WRITTEN_DOWN)
        return false;
    IProcessorVOP* v = manager->GetProcessorVOP();
    return !v || v->DetectSimpleInfo(uint32_t(link)) >= 0;
}

bool CardAnswers(const SCardOnLink& card)
{
    uint8_t value = 0;
    return card.op && card.op->GetEnableCorrect(card.link, card.port, card.card, &value) >= 0;
}

} // namespace

bool SenderAdapterGone(IDeviceManager* manager, bool networkMode)
{
    return networkMode && manager && !SenderAdapterListed(manager);
}

bool IsUnanswered(int32_t result)
{
    switch (result) {
    case E_FAIL:   // a raw-Ethernet read that timed out
    case hvn::E_REPLY_TIMEOUT:
    case hvn::E_REPLY_INCOMPLETE:
    case hvn::E_REPLY_MISMATCH:
    case hvn::E_NO_ANSWER:
    case hvn::E_CARD_NOT_FINISHED:
    case hvn::E_FLASH_NOT_CONFIRMED:
    case hvn::E_LINK_DOWN:
    case hvn::E_NOTHING_WRITTEN_DOWN:
    case hvn::E_SENDER_NOT_RUNNING:
        return true;
    default:
        return false;
    }
}

int32_t FailureCause(IDeviceManager* manager, bool networkMode, const SCardOnLink& card, int32_t result)
{
    if (result >= 0 || !manager || !IsUnanswered(result))
        return result;
    if (networkMode) {
        if (result == hvn::E_SENDER_NOT_RUNNING || !SenderAdapterListed(manager))
            return hvn::E_SENDER_NOT_RUNNING;
    } else if (!ProcessorAnswers(manager, card.link, result)) {
        return hvn::E_NO_PRC_ANSWER;
    }
    return CardAnswers(card) ? result : hvn::E_REPLY_TIMEOUT;
}

} // namespace tqctl::coef
