// Protects the cabinet property edits beyond the common shape: a type's
// pixel size taken from the cabinet library, else from the layout's entry,
// else 128 x 128; positions named by lower-case texts reach the model and a
// malformed text is skipped there but still sent; an empty string-index map
// sends nothing; a colour space for a type the layout lacks is sent but not
// stored, and tells nobody.
#include <gtest/gtest.h>

#include "CabinetScene.h"
#include "VelmoraTQModel/PackedValue.h"

namespace {

using tqtest::CCabinetScene;

// Runs each source of the size in a fresh scene, so that no case sees a type assigned by the one
// before.
TEST(CabinetEdits, TypeSizeComesFromTheLibraryElseTheLayoutElseTheDefault)
{
    struct Case {
        uint32_t type;
        int32_t width;
        int32_t height;
    };
    // The sizes differ from one another, so a wrong source shows: 320 x 160 comes from the
    // library, 250 x 125 from the layout's entry, 128 x 128 from neither.
    const Case cases[] = {{CCabinetScene::kLibraryType, 320, 160},
                          {CCabinetScene::kLayoutType, 250, 125},
                          {CCabinetScene::kUnknownType, 128, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CCabinetScene s;
        s.control.SetCabinetParamType({s.d, s.e}, c.type);
        ASSERT_EQ(s.device.pelorin.Calls().size(), 1u);
        // The recorded arguments are the processor's id and then the payload, hence index 1 here
        // and in the tests below.
        const auto sent = std::get<1>(*s.device.pelorin.Calls()[0].Args<GUID, SPrcCabinetsParamType>());
        EXPECT_EQ(sent.cabinetIds, (std::vector<std::string>{CCabinetScene::Text(s.d), CCabinetScene::Text(s.e)}));
        EXPECT_EQ(sent.typeId, int32_t(c.type));
        EXPECT_EQ(sent.width, c.width);
        EXPECT_EQ(sent.height, c.height);
        // The model must end up with the same type and size that were sent, for both cabinets of
        // the list.
        for (const QUuid& id : {s.d, s.e}) {
            const SCabinetInfo stored = s.Model(id);
            EXPECT_EQ(stored.ParamType, c.type);
            EXPECT_EQ(stored.Width, c.width);
            EXPECT_EQ(stored.Height, c.height);
        }
        // Two cabinets changed by one call still make one event.
        EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});
    }
}

TEST(CabinetEdits, PositionsGoAsTheyAreAndTheModelSkipsWhatIsNoId)
{
    CCabinetScene s;
    // The same id in lower case: the model has to find the cabinet by the id's value, not by
    // comparing texts.
    const QString lower = QString::fromStdString(CCabinetScene::Text(s.b)).toLower();
    // Two malformed entries stand before the valid one for c, so the test also shows that a bad
    // entry does not end the loop. The third is the start of a real id closed by "G", which is no
    // hex digit; it must not be taken for c.
    const QList<SCabinetPosition> positions{{lower.toStdString(), 700, 80},
                                            {"not-an-id", 1, 2},
                                            {CCabinetScene::Text(s.c).substr(0, 34) + "G", 3, 4},
                                            {CCabinetScene::Text(s.c), -10, 20}};
    const SCabinetInfo untouched = s.Model(s.a);
    s.control.SetCabinetPositions(positions);
    ASSERT_EQ(s.device.pelorin.Calls().size(), 1u);
    const auto sent = std::get<1>(*s.device.pelorin.Calls()[0].Args<GUID, std::vector<SPrcIdPosition>>());
    ASSERT_EQ(sent.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The texts go out as given: the lower-case one is not normalised and the malformed ones
        // are not dropped.
        EXPECT_EQ(sent[i].id, positions[int(i)].cabinetId);
        EXPECT_EQ(sent[i].positionX, positions[int(i)].x);
        EXPECT_EQ(sent[i].positionY, positions[int(i)].y);
    }
    EXPECT_EQ(s.Model(s.b).PositonX, 700);
    EXPECT_EQ(s.Model(s.b).PositonY, 80);
    EXPECT_EQ(s.Model(s.c).PositonX, -10);
    EXPECT_EQ(s.Model(s.a).PositonX, untouched.PositonX);
    // A malformed text must not add a cabinet to the layout either.
    EXPECT_EQ(s.layout->GetCabinetCount(), 5);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});
}

TEST(CabinetEdits, StringIndexesGoInKeyOrderAndAnEmptyMapSendsNothing)
{
    CCabinetScene s;
    // Unlike an empty add or delete list, which still goes out as a command, an empty map ends the
    // call before anything is sent.
    s.control.SetCabinetStringIndexes({});
    EXPECT_TRUE(s.device.pelorin.Calls().empty());
    EXPECT_TRUE(s.observer.Codes().empty());

    // The map sorts by id and the order written here need not be its key order, so the check below
    // walks the map itself beside the sent list. The -1 is stored like any other index.
    const CabinetStringIndexMap indexes{{s.a, 3}, {s.d, 0}, {s.e, -1}};
    s.control.SetCabinetStringIndexes(indexes);
    const auto sent = std::get<1>(*s.device.pelorin.Calls().at(0).Args<GUID, std::vector<SPrcIdInt>>());
    ASSERT_EQ(sent.size(), 3u);
    auto it = indexes.cbegin();
    for (const SPrcIdInt& e : sent) {
        EXPECT_EQ(e.id, CCabinetScene::Text(it.key()));
        EXPECT_EQ(s.Model(it.key()).LayoutIndex, it.value());
        ++it;
    }
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});
}

TEST(CabinetEdits, ColourSpaceOfATypeTheLayoutLacksIsSentButNotStored)
{
    CCabinetScene s;
    SParamColorSpace space;
    space.eColorSpaceSelected = 3;
    space.achievaleWhiteX = 0.3;
    // The processor accepts this, but the layout has no entry for the type to store it in.
    s.control.SetUsedParamColorSpace(CCabinetScene::kUnknownType, space);
    ASSERT_EQ(s.device.pelorin.CountOf("SetUsedParamColorSpace"), 1u);
    // Reading a type without an entry gives a default colour space; 0 and not the 3 just sent
    // shows that nothing was kept.
    EXPECT_EQ(s.control.GetUsedParamColorSpace(CCabinetScene::kUnknownType).eColorSpaceSelected, 0);
    EXPECT_TRUE(s.observer.Codes().empty());

    // The same value for a type the layout does hold, as the counterpart: stored and announced
    // with event 45.
    s.control.SetUsedParamColorSpace(CCabinetScene::kLibraryType, space);
    const SParamColorSpace stored = s.control.GetUsedParamColorSpace(CCabinetScene::kLibraryType);
    EXPECT_EQ(stored.eColorSpaceSelected, 3);
    EXPECT_DOUBLE_EQ(stored.achievaleWhiteX, 0.3);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{45});
}

TEST(CabinetEdits, SingleCabinetEditsNameOneCabinet)
{
    CCabinetScene s;
    // These values must differ from what the scene gave b, because these edits tell the observers
    // just when the model changes. Were one equal, an event would be missing from the five
    // expected at the end.
    s.control.SetCabinetBelongLayer(s.b, s.upper);
    s.control.SetCabinetLocked(s.b, true);
    s.control.SetCabinetZOrder(s.b, 6);
    s.control.SetCabinetStringIndex(s.b, 8);
    s.control.SetCabinetPosition(s.b, QPoint(-5, 7));
    const auto calls = s.device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 5u);
    const std::string text = CCabinetScene::Text(s.b);
    // The payload shapes differ although one cabinet is meant: layer and lock carry a list of ids
    // with one value, the z-order a single pair, string index and position a list with one entry.
    const auto& layer = std::get<1>(*calls[0].Args<GUID, SPrcCabinetsText>());
    EXPECT_EQ(layer.cabinetIds, std::vector<std::string>{text});
    EXPECT_EQ(layer.text, CCabinetScene::Text(s.upper));
    const auto& lock = std::get<1>(*calls[1].Args<GUID, SPrcCabinetsFlag>());
    EXPECT_EQ(lock.cabinetIds, std::vector<std::string>{text});
    EXPECT_TRUE(lock.value);
    const auto& z = std::get<1>(*calls[2].Args<GUID, SPrcIdInt>());
    EXPECT_EQ(z.id, text);
    EXPECT_EQ(z.value, 6);
    const auto& index = std::get<1>(*calls[3].Args<GUID, std::vector<SPrcIdInt>>());
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].value, 8);
    const auto& position = std::get<1>(*calls[4].Args<GUID, std::vector<SPrcIdPosition>>());
    ASSERT_EQ(position.size(), 1u);
    EXPECT_EQ(position[0].positionX, -5);
    EXPECT_EQ(position[0].positionY, 7);

    // Read after all five edits, so it also shows that a later edit does not undo an earlier one.
    const SCabinetInfo stored = s.Model(s.b);
    EXPECT_EQ(stored.BelongLayer, ToGuid(s.upper));
    EXPECT_TRUE(stored.LockOnOff);
    EXPECT_EQ(stored.ZOrder, 6);
    EXPECT_EQ(stored.LayoutIndex, 8);
    EXPECT_EQ(stored.PositonX, -5);
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{4, 4, 4, 4, 4}));
}

} // namespace
