// Feeds arbitrary request messages to the simulated processor: three bytes
// of command id, one byte of exchange mode, then the message. Whatever the
// bytes, it answers or stays silent and its state stays within its limits.
#include "SimProcessor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static velmorasim::CSimProcessor* processor = [] {
        auto* p = new velmorasim::CSimProcessor;
        GUID id;
        id.Data1 = 0x0BADF00D;
        p->OpenInMemory(9099, velmorasim::kModelTypeLarge, id);
        return p;
    }();
    if (size < 4)
        return 0;
    const uint32_t id = uint32_t(data[0]) << 16 | uint32_t(data[1]) << 8 | data[2];
    const uint16_t mode = uint16_t(1 + (data[3] & 1));
    const velmorasim::SHandled h = processor->Handle(id, mode, data + 4, size - 4);
    if (h.answer && mode != 1)
        std::abort();  // nothing is answered to a posted command
    const velmorasim::SSimState& s = processor->State();
    if (s.log.size() > velmorasim::CSimProcessor::kMaxLogLines || s.projects.size() > 64 || s.packs.size() > 64)
        std::abort();
    const velmorasim::SScreenState& screen = processor->Screen();
    using Screen = velmorasim::CSimScreenCommands;
    if (screen.layers.size() > Screen::kMaxLayers || screen.groups.size() > Screen::kMaxGroups
        || screen.cabinets.size() > Screen::kMaxCabinets || screen.signalLayers.size() > 16
        || screen.signalCuts.size() > Screen::kMaxSignalKeys || screen.colorSpaces.size() > Screen::kMaxColorSpaces)
        std::abort();
    using Health = velmorasim::CSimHealthCommands;
    const velmorasim::SSimHealthState& health = s.health.State();
    if (health.inputs.size() > Health::kMaxInputAlerts || health.mailReceivers.size() > Health::kMaxMailReceivers
        || s.picture.State().settings.size() > velmorasim::CSimPictureCommands::kMaxSettings)
        std::abort();
    const size_t seamBytes = size_t(velmorasim::kSimCardWidth) * size_t(velmorasim::kSimCardHeight);
    for (const velmorasim::SSimCard& card : s.receivers.State().cards)
        if (!card.vrax.seams.empty() && card.vrax.seams.size() != seamBytes)
            std::abort();
    return 0;
}
