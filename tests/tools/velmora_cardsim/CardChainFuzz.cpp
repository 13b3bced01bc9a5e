// Fuzz entry point of the card simulator: one input is one frame from the
// wire, handed to a fresh chain, then again for one card alone or all but
// one; the same bytes also go to the state-file
// loader, and a state it accepts must save and load back to itself and
// keep its module memory and flash areas within bounds.
#include "CardChain.h"
#include "CardFlashAreas.h"
#include "CardModules.h"
#include "CardProgram.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cardsim::SChainShape shape;
    shape.cards = 2;
    cardsim::CCardChain chain("fuzz", shape);
    for (const cardsim::Frame& f : chain.HandleFrame(data, size)) {
        if (f.size() < 13 || f.size() > 2048)
            __builtin_trap();
    }
    // The data a request carries lie inside it; a frame for one card alone
    // (or all but one) answers with that card's frames only, each naming
    // data inside itself.
    size_t at = 0;
    size_t bytes = 0;
    if (cardsim::CCardChain::RequestData(data, size, at, bytes) && (bytes == 0 || at > size || bytes > size - at))
        __builtin_trap();
    cardsim::SReach reach;
    reach.which = size % 2 == 0 ? cardsim::SReach::Only : cardsim::SReach::AllBut;
    reach.card = 1;
    std::vector<cardsim::SAnswerFrom> from;
    const std::vector<cardsim::Frame> answers = chain.HandleFrame(data, size, reach, &from);
    if (from.size() != answers.size())
        __builtin_trap();
    for (size_t i = 0; i < answers.size(); ++i) {
        if (!reach.Includes(from[i].card) || from[i].dataAt > answers[i].size()
            || from[i].dataBytes > answers[i].size() - from[i].dataAt)
            __builtin_trap();
    }
    cardsim::SSimCard card;
    if (cardsim::LoadCard(std::vector<uint8_t>(data, data + size), card)) {
        const std::vector<uint8_t> saved = cardsim::SaveCard(card);
        cardsim::SSimCard again;
        if (!cardsim::LoadCard(saved, again) || cardsim::SaveCard(again) != saved)
            __builtin_trap();
        // Module memory kept in the state: a section that parses is kept
        // within its bounds, any other leaves the modules empty.
        size_t pages = 0;
        for (const auto& entry : cardsim::LoadModules(card))
            pages += entry.second.pages.size();
        if (pages > cardsim::kMaxModulePages)
            __builtin_trap();
        // Flash areas kept in the state stay within what a card holds.
        size_t areaBytes = 0;
        for (const auto& entry : cardsim::LoadFlashAreas(card))
            areaBytes += entry.second.size();
        if (areaBytes > cardsim::kMaxFlashAreaBytes)
            __builtin_trap();
        // The save order and a flash read through the program areas.
        if (cardsim::AreaSaveOrder(card).size() > cardsim::kMaxFlashAreas)
            __builtin_trap();
        if (cardsim::ReadCardFlash(card, cardsim::SProgramOptions{}, 0x400000 - 512, 2048).size() != 2048)
            __builtin_trap();
    }
    return 0;
}
