#pragma once
// What the firmware-upgrade and cabinet-configuration workers keep of each
// card beside the progress model: the upgrade's finishing state and
// progress, and the results of the configuration's flash writes. The
// progress operations copy them into the model's records.
#include <cstdint>
#include <string>

#include <QUuid>

namespace tqctl {

// The result code of a card write that failed.
constexpr int32_t kCardWriteFailed = int32_t(0x80000008u);
// The overall value of a card the configuration has finished.
constexpr int32_t kCardDone = 2;

struct SRcvCardResult {
    int32_t upgradeCheckState = -1;     // the upgrade's result for the card (0 confirmed)
    float upgradeCheckProgress = 0.0f;  // the upgrade's finishing progress 0..1
    int32_t upgradeFault = 0;           // why the upgrade did not confirm it (EUpgradeCardFault)
    int32_t overallState = -1;          // the cabinet parameter-id write
    int32_t resultCode = -1;            // the luminance write
    int32_t retryCount = 0;             // the cabinet parameter-id write, a second copy
    int32_t overallValue = 0;           // kCardDone once the card is configured
    int32_t configFault = 0;            // why the configuration failed it (EConfigCardFault), once known
};

// A card a worker meets that the records were not prepared for.
inline SRcvCardResult UnpreparedCardResult()
{
    SRcvCardResult entry;
    entry.retryCount = -1;
    return entry;
}

// Whose cards the results are. A card is named by its port and string
// position, which the cards of another processor (or adapter) share: a
// result is shown only for the cards it was made for. In processor mode
// that is the processor selected then, found again by its id or, once the
// processor list was rebuilt (which gives every processor a new id), by
// its address; in network-interface mode the adapter.
struct SCardsOwner {
    bool network = false;
    QUuid processor;
    uint32_t address = 0;
    std::string adapter;

    bool Same(const SCardsOwner& other) const
    {
        if (network != other.network)
            return false;
        if (network)
            return adapter == other.adapter;
        return processor == other.processor || (address != 0 && address == other.address);
    }
};

} // namespace tqctl
