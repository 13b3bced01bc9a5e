// The modules behind the simulated cards, in-process with hand-laid packs:
// the erase sizes and page reads of module memory, packs to modules the card
// does not have, and the state section that keeps module memory.
#include "CardChain.h"
#include "CardModules.h"

#include "TQHVNDevice/CardPacks.h"
#include "hvnnic/NicFrame.h"

#include <gtest/gtest.h>

using Bytes = std::vector<uint8_t>;

namespace {

// A kind-15 module pack to card 0: command, module, sector, page, a page body.
Bytes ModuleFrame(uint8_t command, uint8_t index, uint8_t group, uint8_t sector, uint8_t page, uint8_t fill = 0)
{
    Bytes f(12 + 128 + (command == 133 ? 256 : 0), 0);
    hvnnic::WriteCardAddresses(f.data());
    uint8_t* p = f.data() + 12;
    p[0] = 15;
    p[5] = command;
    p[7] = index;
    p[8] = group;
    p[9] = sector;
    p[10] = page;
    if (command == 133)
        std::fill(p + 12, p + 12 + 256, fill);
    return f;
}

std::vector<cardsim::Frame> HandleModules(cardsim::CCardChain& chain, const Bytes& frame)
{
    return chain.HandleFrame(frame.data(), frame.size());
}

cardsim::CCardChain Chain()
{
    cardsim::SChainShape s;
    s.cards = 1;
    s.modules = 4;
    return cardsim::CCardChain("modules", s);
}

} // namespace

// 237 erases the 16 pages that hold (sector, page), 35 the whole sector;
// 0x44 reads four pages from (sector, page); packs to a module the card does
// not have change nothing and count as errors.
TEST(CardModules, EraseSizesAndReads)
{
    cardsim::CCardChain chain = Chain();
    HandleModules(chain, ModuleFrame(52, 16, 0, 0, 0));
    for (uint8_t page : {0, 15, 16, 40})
        HandleModules(chain, ModuleFrame(133, 16, 0, 0x10, page, uint8_t(page + 1)));
    HandleModules(chain, ModuleFrame(133, 16, 0, 0x11, 0, 0x77));
    HandleModules(chain, ModuleFrame(237, 16, 0, 0x10, 5));   // pages 0-15 of sector 0x10
    auto modules = cardsim::LoadModules(chain.Card(0));
    const cardsim::SSimModule& m = modules.at(cardsim::ModuleKey(16, 0));
    EXPECT_EQ(3u, m.pages.size());
    EXPECT_EQ(0xFF, m.ReadPage(0x1000)[0]);
    EXPECT_EQ(17, m.ReadPage(0x1010)[0]);

    const auto replies = HandleModules(chain, ModuleFrame(0x44, 16, 0, 0x10, 0x0F));
    ASSERT_EQ(1u, replies.size());
    ASSERT_EQ(size_t(15 + 1024), replies[0].size());
    EXPECT_EQ(0x09, replies[0][12]);
    EXPECT_EQ(0xFF, replies[0][15]);             // page 15: erased
    EXPECT_EQ(17, replies[0][15 + 256]);         // page 16
    EXPECT_EQ(0xFF, replies[0][15 + 3 * 256]);   // page 18

    HandleModules(chain, ModuleFrame(35, 16, 0, 0x10, 0));   // the whole sector 0x10
    modules = cardsim::LoadModules(chain.Card(0));
    EXPECT_EQ(1u, modules.at(cardsim::ModuleKey(16, 0)).pages.size());

    const uint32_t errors = chain.Card(0).frameErrors;
    HandleModules(chain, ModuleFrame(52, 5, 0, 0, 0));          // no module 5
    HandleModules(chain, ModuleFrame(133, 5, 0, 0x10, 0, 1));
    EXPECT_TRUE(HandleModules(chain, ModuleFrame(0x44, 5, 0, 0x10, 0)).empty());
    Bytes shortPack = ModuleFrame(133, 16, 0, 0x10, 0, 1);
    shortPack.resize(12 + 200);                          // the page body cut
    HandleModules(chain, shortPack);
    EXPECT_EQ(errors + 4, chain.Card(0).frameErrors);
    EXPECT_EQ(1u, cardsim::LoadModules(chain.Card(0)).at(cardsim::ModuleKey(16, 0)).pages.size());
}

// The section keeps paths, parameter areas and pages; damaged sections are
// refused and the card's modules start empty.
TEST(CardModules, StateSectionRoundTripAndRefusals)
{
    cardsim::CCardChain chain = Chain();
    HandleModules(chain, ModuleFrame(52, 1, 0, 0, 0));
    HandleModules(chain, ModuleFrame(133, 1, 0, 0xF3, 2, 0x5A));
    const cardsim::SSimCard saved = chain.Card(0);
    cardsim::SSimCard loaded;
    ASSERT_TRUE(cardsim::LoadCard(cardsim::SaveCard(saved), loaded));
    auto modules = cardsim::LoadModules(loaded);
    ASSERT_EQ(4u, modules.size());
    EXPECT_TRUE(modules.at(cardsim::ModuleKey(1, 0)).pathOn);
    EXPECT_EQ(0x5A, modules.at(cardsim::ModuleKey(1, 0)).ReadPage(0xF302)[100]);
    EXPECT_FALSE(modules.at(cardsim::ModuleKey(0, 0)).pathOn);

    const Bytes section = saved.sections.at(cardsim::kSectionModules);
    std::map<uint16_t, cardsim::SSimModule> out;
    ASSERT_TRUE(cardsim::ParseModuleSection(section, out));
    Bytes cut(section.begin(), section.end() - 1);
    Bytes longer = section;
    longer.push_back(0);
    Bytes manyPages = section;
    manyPages[4 + 4 + 256] = 0xFF;   // the first module's page count
    manyPages[4 + 4 + 256 + 1] = 0xFF;
    for (const Bytes& bad : {cut, longer, manyPages, Bytes{1, 2}}) {
        EXPECT_FALSE(cardsim::ParseModuleSection(bad, out));
        cardsim::SSimCard damaged = saved;
        damaged.sections[cardsim::kSectionModules] = bad;
        for (const auto& [key, module] : cardsim::LoadModules(damaged))
            EXPECT_TRUE(module.pages.empty() && !module.pathOn) << key;
    }
}

// Modules in groups: 64 modules in eight groups are eight module indices
// (positions 0 to 7: modules 0, 16, 1, 17, 2, 18, 3, 19) in each group, a
// group a row of the card, a module a column of it.
TEST(CardModules, GroupsHoldTheSameIndicesOneRowEach)
{
    cardsim::SChainShape s;
    s.cards = 1;
    s.modules = 64;
    s.moduleGroups = 8;
    cardsim::CCardChain chain("groups", s);
    const std::vector<cardsim::SModulePlace> places = cardsim::ModulePlaces(chain.Card(0));
    ASSERT_EQ(places.size(), 64u);
    const int indices[8] = {0, 16, 1, 17, 2, 18, 3, 19};
    for (size_t m = 0; m < places.size(); ++m) {
        SCOPED_TRACE(m);
        const cardsim::SModulePlace& p = places[m];
        EXPECT_EQ(p.index, indices[m % 8]);
        EXPECT_EQ(p.group, int(m / 8));
        EXPECT_EQ(p.x, int(m % 8) * 16);
        EXPECT_EQ(p.y, int(m / 8) * 16);
        EXPECT_EQ(p.width, 16);
        EXPECT_EQ(p.height, 16);
    }
}
