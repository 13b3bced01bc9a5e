// View parameters: defaults and setters, the background picture, and the
// copy, compare and difference list the device object builds undo from.
#include <gtest/gtest.h>

#include <cstring>

#include "VelmoraTQModel/PackedValue.h"
#include "features/ViewParam.h"

using tqmodel::HighHalf;
using tqmodel::LowHalf;
using tqmodel::PackPair;

namespace {

std::vector<uint8_t> Picture(uint8_t fill, size_t length) { return std::vector<uint8_t>(length, fill); }

// Codes keep the order of the list and are not sorted, so comparing the result also checks the
// order in which differences were emitted.
std::vector<int32_t> Codes(const SDeviceCommandList& list)
{
    std::vector<int32_t> codes;
    for (const SDeviceCommand& c : list)
        codes.push_back(c.code);
    return codes;
}

} // namespace

// Defaults, the view-scaling floor and the packed pairs.
TEST(ViewParamTest, DefaultsAndSetters)
{
    CViewParam view;
    // A canvas size is one packed value with the width in the low half and the height in the high
    // half, here 8192 by 2160.
    EXPECT_EQ(LowHalf(view.GetCanvasSize()), 8192);
    EXPECT_EQ(HighHalf(view.GetCanvasSize()), 2160);
    EXPECT_EQ(view.GetCanvasSelectItem(), 0);
    EXPECT_EQ(view.GetGridInfo().drawColorA, 255);
    EXPECT_EQ(view.GetGridInfo().iSpacing, 64);
    EXPECT_TRUE(view.GetCanvasEditEnable());
    EXPECT_EQ(view.GetViewScaling(), 0.5);
    EXPECT_EQ(view.GetBackgroundInfo().dZoomRatio, 1.0);

    // A value this close to zero is replaced by 0.5. The result tells whether the stored value
    // changed: here 0.5 stays 0.5, so false. After the 0.75 below, the same input goes from 0.75
    // back to 0.5 and returns true.
    EXPECT_FALSE(view.SetViewScaling(0.00005));
    EXPECT_TRUE(view.SetViewScaling(0.75));
    // The step from 0.75 is 0.0000005, which is too small to count as a change.
    EXPECT_FALSE(view.SetViewScaling(0.7500005));
    EXPECT_TRUE(view.SetViewScaling(0.00005));
    EXPECT_EQ(view.GetViewScaling(), 0.5);

    // The negative low half checks that its sign does not spill into the high half: -10 and 20
    // must both come back intact.
    EXPECT_TRUE(view.SetViewStartPos(PackPair(-10, 20)));
    EXPECT_EQ(LowHalf(view.GetViewStartPos()), -10);
    EXPECT_EQ(HighHalf(view.GetViewStartPos()), 20);
    EXPECT_TRUE(view.SetCanvasSize(PackPair(3840, 2160)));
    EXPECT_FALSE(view.SetCanvasSize(PackPair(3840, 2160)));

    SBackgroundInfo info;
    info.name = "wall.png";
    EXPECT_TRUE(view.SetBackgroundInfo(info));
    // Only the zoom differs, by 0.0000005, so the whole info still counts as unchanged.
    info.dZoomRatio = 1.0000005;
    EXPECT_FALSE(view.SetBackgroundInfo(info));

    view.Reset();
    EXPECT_EQ(view.GetViewScaling(), 0.5);
    EXPECT_EQ(LowHalf(view.GetCanvasSize()), 8192);
    EXPECT_TRUE(view.GetBackgroundInfo().name.empty());
}

// The background picture: refused whole when too long, stored once, and a
// reference taken before a reset still reads the old bytes.
TEST(ViewParamTest, BackgroundPicture)
{
    CViewParam view;
    EXPECT_FALSE(view.SetBackgroundPicture(nullptr, 0));
    EXPECT_EQ(view.GetBackgroundPictureSize(), 0);

    // Zero bytes are still content: the first call reports a change from no picture, and the
    // repeat with equal bytes does not.
    const std::vector<uint8_t> picture = Picture(0x00, 16);  // all zero bytes
    EXPECT_TRUE(view.SetBackgroundPicture(picture.data(), picture.size()));
    EXPECT_FALSE(view.SetBackgroundPicture(picture.data(), picture.size()));
    EXPECT_NE(view.GetBackgroundPictureDigest(), "d41d8cd98f00b204e9800998ecf8427e");
    const std::string digest = view.GetBackgroundPictureDigest();

    // One byte over the limit is enough for refusal. The checks below show that the 16-byte
    // picture and its digest stay in place, with no truncation.
    const std::vector<uint8_t> tooLong(size_t(kMaxStoredPictureBytes) + 1, 0x11);
    EXPECT_FALSE(view.SetBackgroundPicture(tooLong.data(), tooLong.size()));
    EXPECT_EQ(view.GetBackgroundPictureSize(), 16);
    EXPECT_EQ(view.GetBackgroundPictureDigest(), digest);

    // This copy shares ownership of the buffer, so Reset drops only the object's own reference.
    const SharedBytes held = view.GetBackgroundPictureData();
    view.Reset();
    EXPECT_EQ(view.GetBackgroundPictureData(), nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, picture);
}

// Equality ignores the group-name flag, view scaling and start position;
// every other difference gives its code, in code order, with the other
// side's values.
TEST(ViewParamTest, DifferencesInCodeOrder)
{
    CViewParam mine;
    CViewParam other;
    other.SetViewScaling(2.0);
    other.SetViewStartPos(PackPair(5, 5));
    other.SetShowGroupName(true);
    EXPECT_TRUE(mine.IsEqual(&other));
    SDeviceCommandList list;
    // The group-name flag is reported as 61 although IsEqual has just returned true, so equality
    // does not imply an empty list. Scaling and start position give no code at all.
    mine.GetDifferences(&other, list);
    EXPECT_EQ(Codes(list), (std::vector<int32_t>{61}));
    EXPECT_FALSE(mine.IsEqual(nullptr));

    CViewParam alpha;
    SGridInfo grid;
    // Only the alpha differs from the default 255, which is enough to break equality and give 58.
    grid.drawColorA = 10;
    alpha.SetGridInfo(grid);
    EXPECT_FALSE(mine.IsEqual(&alpha));
    list.clear();
    mine.GetDifferences(&alpha, list);
    ASSERT_EQ(Codes(list), (std::vector<int32_t>{58}));
    const auto* gridBlock = list[0].As<SGridCommand>();
    ASSERT_NE(gridBlock, nullptr);
    // Starting from -1 means that a 0 can only come from the block. memcpy reads the four bytes at
    // offset 12 without aliasing or alignment trouble.
    int32_t at12 = -1;
    std::memcpy(&at12, reinterpret_cast<const uint8_t*>(gridBlock) + 12, 4);
    EXPECT_EQ(at12, 0);
    EXPECT_EQ(gridBlock->iSpacing, 64);

    // Grid and group name stay at their defaults, so 58 and 61 must be missing from the list.
    CViewParam all;
    all.SetCanvasSelectItem(3);
    SBackgroundInfo info;
    info.bShow = true;
    info.dZoomRatio = 1.5;
    info.offsetX = -4;
    all.SetBackgroundInfo(info);
    const std::vector<uint8_t> picture = Picture(0x42, 100);
    all.SetBackgroundPicture(picture.data(), picture.size());
    all.SetHDREnable(true);
    all.SetCanvasEditEnable(false);
    list.clear();
    mine.GetDifferences(&all, list);
    ASSERT_EQ(Codes(list), (std::vector<int32_t>{54, 55, 56, 59, 60}));
    EXPECT_EQ(list[0].As<SCanvasCommand>()->canvasSelectItem, 3);
    // The canvas block carries the size too, although only the selected item changed.
    EXPECT_EQ(list[0].As<SCanvasCommand>()->width, 8192);
    EXPECT_EQ(list[1].As<SBackgroundCommand>()->bShow, 1);
    // The zoom travels as an integer in tenths: 1.5 becomes 15.
    EXPECT_EQ(list[1].As<SBackgroundCommand>()->zoomRatioTimes10, 15);
    EXPECT_EQ(list[1].As<SBackgroundCommand>()->offsetX, -4);
    const auto* pictureBlock = list[2].As<SPictureCommand>();
    ASSERT_NE(pictureBlock, nullptr);
    EXPECT_EQ(pictureBlock->length, 100);
    // Comparing pointers shows that the command shares the buffer and does not copy the bytes.
    EXPECT_EQ(pictureBlock->picture, all.GetBackgroundPictureData());
    EXPECT_EQ(*list[3].As<bool>(), true);
    EXPECT_EQ(*list[4].As<bool>(), false);

    // The payload keeps the picture alive after its owner lets go.
    all.Reset();
    // pictureBlock points into the payload held by the list, so this read has to come before the
    // list is cleared.
    EXPECT_EQ(*pictureBlock->picture, picture);

    // The other side without a picture: code 57, no payload.
    CViewParam withPicture;
    withPicture.SetBackgroundPicture(picture.data(), picture.size());
    list.clear();
    // The direction matters: the argument is the target state, so a picture on the calling side
    // alone gives the removal code.
    withPicture.GetDifferences(&mine, list);
    ASSERT_EQ(Codes(list), (std::vector<int32_t>{57}));
    EXPECT_EQ(list[0].payload, nullptr);
    EXPECT_FALSE(withPicture.IsEqual(&mine));
}

// A copy shares the picture buffer and leaves the view scaling and start
// position of the target alone.
TEST(ViewParamTest, CopySharesThePicture)
{
    CViewParam source;
    CViewParam target;
    const std::vector<uint8_t> picture = Picture(0x42, 1000);
    source.SetBackgroundPicture(picture.data(), picture.size());
    source.SetCanvasSize(PackPair(100, 200));
    source.SetViewScaling(3.0);
    source.SetShowGroupName(true);
    // Set before the copy, so that finding 7 afterwards proves CopyTo left it alone.
    target.SetViewStartPos(PackPair(7, 8));

    source.CopyTo(&target);
    // A null target must simply be tolerated; there is no result to check.
    source.CopyTo(nullptr);
    EXPECT_TRUE(target.IsEqual(&source));
    EXPECT_EQ(target.GetBackgroundPictureData(), source.GetBackgroundPictureData());
    EXPECT_EQ(target.GetBackgroundPictureDigest(), source.GetBackgroundPictureDigest());
    // Checked separately because IsEqual ignores this flag.
    EXPECT_TRUE(target.GetShowGroupName());
    // Still the target's default, not the source's 3.0.
    EXPECT_EQ(target.GetViewScaling(), 0.5);
    EXPECT_EQ(LowHalf(target.GetViewStartPos()), 7);

    // Equal lengths with other bytes are not equal.
    CViewParam changed;
    // Canvas size, group name and picture length match the source, and equality ignores the
    // differing view scaling, so only the bytes, 0x43 against 0x42, can make the two unequal.
    const std::vector<uint8_t> other = Picture(0x43, 1000);
    changed.SetBackgroundPicture(other.data(), other.size());
    changed.SetCanvasSize(PackPair(100, 200));
    changed.SetShowGroupName(true);
    EXPECT_FALSE(changed.IsEqual(&source));
}
