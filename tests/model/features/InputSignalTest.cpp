// Input sources: detection merges that keep the operator's settings, the
// connected flag, absent sources, reset, comparison, copy and differences.
#include <gtest/gtest.h>

#include <functional>

#include "features/InputSignal.h"

namespace {

// Only the slot is required. A test that varies just the slot gets distinct sources, and the
// default type 2 keeps them apart from the -1 that absent answers carry.
SSignalMask Mask(int32_t slot, int32_t board = 1, int32_t sameBoard = 0, int32_t source = 0, int32_t type = 2)
{
    return SSignalMask{slot, board, sameBoard, source, type};
}

// Everything but mask and resolution stays at the struct's defaults, so two records built with the
// same arguments count as the same source in the same state.
SInputSourceInfo Source(const SSignalMask& mask, int32_t width = 1920, int32_t height = 1080)
{
    SInputSourceInfo s;
    s.sMask = mask;
    s.iResolutionWidth = width;
    s.iResolutionHeight = height;
    return s;
}

} // namespace

// A new source is stored whole; a known one takes only the detected state
// and keeps its settings; a change of interface type or protocol alone is none.
TEST(InputSignalTest, UpdateKeepsSettingsOfKnownSources)
{
    CInputSignal input;
    SInputSourceInfo first = Source(Mask(1));
    // The default EDID width is 1920, so 3840 marks the held record. The later update carries the
    // default, and reading 3840 after it shows that the EDID was not taken from the new record.
    first.sSignalEDID.width = 3840;
    EXPECT_TRUE(input.UpdateInputSource(first));
    EXPECT_EQ(input.GetSignalEDID(Mask(1)).width, 3840);

    SInputSourceInfo again = Source(Mask(1), 1280, 720);
    again.eInterfaceType = 9;
    // The resolution going from 1920 x 1080 to 1280 x 720 makes this a change, and the new
    // interface type 9 is stored along with it.
    EXPECT_TRUE(input.UpdateInputSource(again));
    EXPECT_EQ(input.GetSignalEDID(Mask(1)).width, 3840);
    EXPECT_EQ(input.GetSignalStatus(Mask(1)).iResolutionWidth, 1280);
    EXPECT_EQ(input.GetSignalStatus(Mask(1)).eInterfaceType, 9);

    // Copied from the last update so that the resolution matches what is held and only the two
    // kinds differ. The update is then dropped whole: the type stays 9 instead of 3 and the
    // protocol 0 instead of 4.
    SInputSourceInfo kindsOnly = again;
    kindsOnly.eInterfaceType = 3;
    kindsOnly.eNetworkProtocol = 4;
    EXPECT_FALSE(input.UpdateInputSource(kindsOnly));
    EXPECT_EQ(input.GetSignalStatus(Mask(1)).eInterfaceType, 9);
    EXPECT_EQ(input.GetSignalStatus(Mask(1)).eNetworkProtocol, 0);
}

// The full list replaces the sources, keeps the settings of survivors, takes
// the first of two equal masks and reports no change for the same list.
TEST(InputSignalTest, SourceListMergesDetection)
{
    CInputSignal input;
    // An empty list is no change only while nothing is held; at the end of this test the same call
    // removes two sources and returns true.
    EXPECT_FALSE(input.SetInputSources({}));
    EXPECT_TRUE(input.SetInputSources({Source(Mask(1)), Source(Mask(2)), Source(Mask(3))}));
    EXPECT_FALSE(input.SetInputSources({Source(Mask(1)), Source(Mask(2)), Source(Mask(3))}));
    // Both settings go to slot 2, the one source that the next list names again.
    SSignalBalance balance;
    balance.iBalance = 1;
    EXPECT_TRUE(input.SetSignalBalance(Mask(2), balance));
    EXPECT_TRUE(input.SetViewportRect(Mask(2), SViewportRect{1, 2, 3, 4}));

    // Two records for one mask with different sizes: 800 x 600 comes first and is kept. Three
    // entries therefore leave two sources, slots 2 and 4.
    SInputSourceInfo firstOfTwo = Source(Mask(2), 800, 600);
    SInputSourceInfo secondOfTwo = Source(Mask(2), 640, 480);
    EXPECT_TRUE(input.SetInputSources({firstOfTwo, secondOfTwo, Source(Mask(4))}));
    EXPECT_EQ(input.GetSignalMaskCount(), 2);
    EXPECT_EQ(input.GetSignalStatus(Mask(2)).iResolutionWidth, 800);
    // The incoming records carry default balance and crop, so 1 and 3 can only come from the
    // source held before the list arrived.
    EXPECT_EQ(input.GetSignalBalance(Mask(2)).iBalance, 1);
    EXPECT_EQ(input.GetViewportRect(Mask(2)).width, 3);
    EXPECT_FALSE(input.IsSignalConnected(Mask(1)));

    EXPECT_TRUE(input.SetInputSources({}));
    EXPECT_EQ(input.GetSignalMaskCount(), 0);
}

// Masks that differ only in the same-board index are two sources, whose
// records still compare equal.
TEST(InputSignalTest, SameBoardIndexSeparatesSourcesButNotRecords)
{
    CInputSignal input;
    // The third argument is the same-board index. It is part of the key under which a source is
    // found, so the second update adds a source instead of changing the first.
    input.UpdateInputSource(Source(Mask(1, 1, 0)));
    input.UpdateInputSource(Source(Mask(1, 1, 1)));
    EXPECT_EQ(input.GetSignalMaskCount(), 2);

    CInputSignal left;
    CInputSignal right;
    left.UpdateInputSource(Source(Mask(1, 1, 0)));
    right.UpdateInputSource(Source(Mask(1, 1, 1)));
    // One source on each side, with index 0 against index 1, and still equal. What breaks equality
    // below is the number of sources, one against two.
    EXPECT_TRUE(left.IsEqual(&right));
    right.UpdateInputSource(Source(Mask(1, 1, 2)));
    EXPECT_FALSE(left.IsEqual(&right));
    EXPECT_FALSE(left.IsEqual(nullptr));
}

// A lost signal clears resolution and ST 2110 state, keeps frame rate, HDR
// state and settings.
TEST(InputSignalTest, DisconnectClearsDetectedPicture)
{
    CInputSignal input;
    SInputSourceInfo s = Source(Mask(1));
    // Each field checked after the disconnect starts away from zero or false, so a cleared field
    // and a kept one cannot be mistaken for each other.
    s.dFrameRate = 50.0;
    s.iMaxCLL = 400;
    s.iCurSFP = 2;
    s.bRJ45Connected = true;
    s.eNetworkProtocol = 3;
    s.sSFP1.bConnected = true;
    s.bPTPSync = true;
    s.iSyncYear = 2024;
    s.sColorAdjust.dHue = 7;
    input.UpdateInputSource(s);

    // A fresh record counts as connected, so the first call is a change and the repeat is not.
    EXPECT_TRUE(input.SetSignalConnected(Mask(1), false));
    EXPECT_FALSE(input.SetSignalConnected(Mask(1), false));
    const SInputSourceInfo held = input.GetInputSource(Mask(1));
    EXPECT_FALSE(held.bConnected);
    EXPECT_EQ(held.iResolutionWidth, 0);
    EXPECT_EQ(held.iResolutionHeight, 0);
    EXPECT_EQ(held.iCurSFP, 0);
    EXPECT_FALSE(held.bRJ45Connected);
    EXPECT_EQ(held.eNetworkProtocol, 0);
    EXPECT_FALSE(held.sSFP1.bConnected);
    EXPECT_FALSE(held.bPTPSync);
    EXPECT_EQ(held.iSyncYear, 0);
    EXPECT_EQ(held.dFrameRate, 50.0);
    EXPECT_EQ(held.iMaxCLL, 400);
    EXPECT_EQ(held.sColorAdjust.dHue, 7);
    EXPECT_TRUE(input.SetSignalConnected(Mask(1), true));
}

// Masks not held: getters give the absent values, setters refuse and create nothing.
TEST(InputSignalTest, AbsentSourcesAnswerDefaults)
{
    CInputSignal input;
    input.UpdateInputSource(Source(Mask(1)));
    // Slot 9 is looked up while slot 1 is held, so these answers come from a failed lookup and not
    // from an empty object.
    const SSignalMask absent = Mask(9);

    // The single getters and the whole record disagree for an absent source: a 0 x 0 crop with
    // type 0 here, but 1920 x 1080 with type 3 in the record below. Code that swaps one for the
    // other changes what it sees.
    EXPECT_EQ(input.GetViewportRect(absent).width, 0);
    EXPECT_EQ(input.GetViewportRect(absent).height, 0);
    EXPECT_EQ(input.GetViewportType(absent), 0);
    const SInputSourceInfo record = input.GetInputSource(absent);
    // The signal type -1 is what tells a record that is not held from a real one; its other fields
    // look like an ordinary source.
    EXPECT_EQ(record.sMask.eSignalType, -1);
    EXPECT_EQ(record.ViewportRect.width, 1920);
    EXPECT_EQ(record.ViewportRect.height, 1080);
    EXPECT_EQ(record.eViewportType, 3);
    EXPECT_EQ(input.GetSignalEDID(absent).SelectIndex, 2);
    EXPECT_EQ(input.GetSignalEDIDRange(absent).iMaxPixels, 16777216);
    EXPECT_EQ(input.GetSignalColorAdjust(absent).dBlackLevel, 100);
    EXPECT_EQ(input.GetSignalBalance(absent).iBalance, 8);
    EXPECT_DOUBLE_EQ(input.GetSignalColorspace(absent).whiteTargetX, 0.3127);
    EXPECT_FALSE(input.IsSignalConnected(absent));
    // An absent source still reports a width of 1920, so the resolution cannot be used to test
    // whether a source is held.
    EXPECT_EQ(input.GetSignalStatus(absent).iResolutionWidth, 1920);
    // With one source held only index 0 is valid: 1 is the first index past the end, -1 lies below
    // the range and 1000 far beyond it.
    for (int32_t index : {-1, 1, 1000})
        EXPECT_EQ(input.GetSignalMaskAt(index).eSignalType, -1) << index;

    // The lambdas only run in the loop below. A failure prints the position in this list, from 0
    // for the EDID setter to 13 for the removal, so inserting an entry shifts the numbers after
    // it.
    const std::vector<std::function<bool()>> setters = {
        [&] { return input.SetSignalEDID(absent, SSignalEDID{1, 1, 1.0, 1, 1}); },
        [&] { return input.SetSignalEDIDRange(absent, SSignalEDIDRange{1, 1, 1}); },
        [&] { return input.SetSignalFormat(absent, SSignalFormat{1, 1}); },
        [&] { return input.SetSignalColorAdjust(absent, SColorAdjustInfo{1, 1, 1, 1}); },
        [&] { return input.SetSignalHightlight(absent, SColorHighlight{1, 1, 1}); },
        [&] { return input.SetSignalShadow(absent, SColorShadow{1, 1, 1}); },
        [&] { return input.SetSignalBalance(absent, SSignalBalance{1, 1, 1}); },
        [&] { return input.SetSignalLowLatency(absent, true); },
        [&] { return input.SetSignalColorspace(absent, SInputColorSpace{1}); },
        [&] { return input.SetViewportRect(absent, SViewportRect{1, 1, 1, 1}); },
        [&] { return input.SetViewportType(absent, 1); },
        [&] { return input.SetSignalCropSwitch(absent, true); },
        [&] { return input.SetSignalConnected(absent, false); },
        [&] { return input.RemoveInputSource(absent); },
    };
    for (size_t i = 0; i < setters.size(); ++i)
        EXPECT_FALSE(setters[i]()) << "setter " << i;
    // Called apart from the table with no result checked; the count of 1 afterwards shows that
    // neither this call nor the setters added a source.
    input.SetSignalStatus(absent, SInputSourceStatus());
    EXPECT_EQ(input.GetSignalMaskCount(), 1);
}

// Setters compare doubles within 1e-6 and the rest exactly.
TEST(InputSignalTest, SettersReportRealChanges)
{
    CInputSignal input;
    input.UpdateInputSource(Source(Mask(1)));
    // The defaults are 100. Offsets of 0.0000005 are below the tolerance, while 100.00001 is off
    // by ten times the tolerance and counts as a change.
    EXPECT_FALSE(input.SetSignalHightlight(Mask(1), SColorHighlight{100.0000005, 100.0, 99.9999995}));
    EXPECT_TRUE(input.SetSignalHightlight(Mask(1), SColorHighlight{100.00001, 100.0, 100.0}));
    // Only the frame rate is off, by 0.0000005, so nothing changes. The next call differs in the
    // last integer alone, 0 to 1, and that is enough.
    EXPECT_FALSE(input.SetSignalEDID(Mask(1), SSignalEDID{1920, 1080, 60.0000005, 2, 0}));
    EXPECT_TRUE(input.SetSignalEDID(Mask(1), SSignalEDID{1920, 1080, 60.0, 2, 1}));
    SInputColorSpace space;
    space.bHDMInfoframe = false;
    EXPECT_TRUE(input.SetSignalColorspace(Mask(1), space));
    EXPECT_FALSE(input.SetSignalColorspace(Mask(1), space));
    EXPECT_TRUE(input.SetReferenceIn(SReferenceIn{true, 59.94}));
    EXPECT_FALSE(input.SetReferenceIn(SReferenceIn{true, 59.9400005}));
    SGlobalHDRInfo hdr;
    // The gain alone is within the tolerance of its default 1.0. Once the flag differs too, the
    // whole struct counts as changed.
    hdr.dPQGain = 1.0000005;
    EXPECT_FALSE(input.SetGlobalHDRInfo(hdr));
    hdr.bPQAutoBrighten = true;
    EXPECT_TRUE(input.SetGlobalHDRInfo(hdr));
}

// Reset returns every source's settings: board type 45 gets a 4096 x 2160
// EDID, the crop follows the detected resolution unless that is 0 x 0.
TEST(InputSignalTest, ResetReturnsSettings)
{
    CInputSignal input;
    // Three sources for three cases of the reset: board type 45, no detected resolution, and a
    // detected 1280 x 720 on another board type.
    input.UpdateInputSource(Source(Mask(1, 45), 3840, 2160));
    input.UpdateInputSource(Source(Mask(2, 3), 0, 0));
    input.UpdateInputSource(Source(Mask(3, 3), 1280, 720));
    // The EDID is spoiled first so that 4096 x 2160 must come from the reset. It follows the board
    // type, not the 3840 x 2160 detected on this source.
    input.SetSignalEDID(Mask(1, 45), SSignalEDID{1, 1, 1.0, 1, 1});
    input.SetViewportRect(Mask(2, 3), SViewportRect{5, 6, 7, 8});
    input.SetViewportType(Mask(3, 3), 1);
    input.SetSignalLowLatency(Mask(3, 3), true);
    input.SetSignalLayerLayoutType(2);
    SGlobalHDRInfo hdr;
    hdr.eHDRFormat = 4;
    input.SetGlobalHDRInfo(hdr);
    input.SetReferenceIn(SReferenceIn{true, 50.0});

    input.Reset();
    const SSignalEDID edid = input.GetSignalEDID(Mask(1, 45));
    EXPECT_EQ(edid.width, 4096);
    EXPECT_EQ(edid.height, 2160);
    EXPECT_EQ(edid.SelectIndex, 0);
    EXPECT_EQ(edid.frameRate, 60.0);
    // Nothing was detected on slot 2, so its crop keeps the operator's width 7, while slot 3 gets
    // the full detected picture.
    EXPECT_EQ(input.GetViewportRect(Mask(2, 3)).width, 7);
    EXPECT_EQ(input.GetViewportRect(Mask(3, 3)).width, 1280);
    EXPECT_EQ(input.GetViewportRect(Mask(3, 3)).height, 720);
    EXPECT_EQ(input.GetViewportType(Mask(3, 3)), 3);
    EXPECT_FALSE(input.GetSignalLowLatency(Mask(3, 3)));
    EXPECT_EQ(input.GetSignalLayerLayoutType(), 6);
    EXPECT_EQ(input.GetGlobalHDRInfo().eHDRFormat, 1);
    // The reset leaves the reference input and the list of sources as they were.
    EXPECT_TRUE(input.GetReferenceIn().bConnected);
    EXPECT_EQ(input.GetSignalMaskCount(), 3);
}

// Differences cover the sources both sides hold and carry the other side's
// settings as integers.
TEST(InputSignalTest, DifferencesCarryTheOtherSide)
{
    CInputSignal mine;
    CInputSignal other;
    mine.UpdateInputSource(Source(Mask(1)));
    other.UpdateInputSource(Source(Mask(1)));
    other.UpdateInputSource(Source(Mask(2)));
    SDeviceCommandList list;
    // Slot 2 exists only on the other side and yields no command, so an empty list does not mean
    // that both sides hold the same sources.
    mine.GetDifferences(&other, list);
    EXPECT_TRUE(list.empty());

    // The highlight is set before the EDID, yet the commands come out as 2, 6, 8: their order does
    // not follow the order of the setter calls.
    other.SetSignalHightlight(Mask(1), SColorHighlight{55.9, 100.0, 100.0});
    other.SetSignalEDID(Mask(1), SSignalEDID{3840, 2160, 59.94, 1, 10});
    SInputColorSpace space;
    // 0.3127 is already the default, so the quick set value is what makes the colour space differ;
    // the command still carries the white point with it.
    space.whiteTargetX = 0.3127;
    space.enQuickSet = 1;
    other.SetSignalColorspace(Mask(1), space);
    mine.GetDifferences(&other, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].code, 2);
    const auto* edid = list[0].As<SSignalEDIDCommand>();
    ASSERT_NE(edid, nullptr);
    // The rate travels as hundredths: 59.94 becomes 5994.
    EXPECT_EQ(edid->frameRateTimes100, 5994);
    EXPECT_EQ(edid->width, 3840);
    EXPECT_EQ(edid->mask.slotNum, 1);
    EXPECT_EQ(list[1].code, 6);
    const auto* highlight = list[1].As<SSignalRGBCommand>();
    ASSERT_NE(highlight, nullptr);
    // Fractions are cut off, not rounded: 55.9 is sent as 55.
    EXPECT_EQ(highlight->red, 55);
    EXPECT_EQ(highlight->green, 100);
    EXPECT_EQ(list[2].code, 8);
    // Coordinates are scaled by 10000 here, so 0.3127 becomes 3127; the dynamic gamut block scales
    // by 100000 instead.
    EXPECT_EQ(list[2].As<SSignalColorSpaceCommand>()->whiteTargetX, 3127);
    EXPECT_EQ(list[2].As<SSignalColorSpaceCommand>()->enQuickSet, 1);
    EXPECT_TRUE(list[2].As<SSignalColorSpaceCommand>()->bHDMInfoframe);
}

// A copy re-creates missing sources whole and gives held ones every setting
// the comparison looks at (so the two compare equal afterwards); the held
// source's detected state stays the processor's.
TEST(InputSignalTest, CopyGivesHeldSourcesEverySetting)
{
    CInputSignal source;
    CInputSignal target;
    SInputSourceInfo s = Source(Mask(1));
    // These settings differ from what the target starts with, for example EDID width 3840 against
    // 1920 and balance 4 against 8, so one that the copy skipped would fail a check below.
    s.sSignalEDID.width = 3840;
    s.sColorFormat = SSignalFormat{3, 2};
    s.sColorAdjust.dHue = 40;
    s.sColorHighlight.dRedHightlight = 12;
    s.sColorShadow.dBlueShadow = 7;
    s.sInputColorSpace.enQuickSet = 5;
    s.sBalance.iBalance = 4;
    s.bLowLatency = true;
    s.ViewportCropSwitch = true;
    s.ViewportRect = SViewportRect{1, 2, 300, 400};
    s.eViewportType = 1;
    source.UpdateInputSource(s);
    source.UpdateInputSource(Source(Mask(2)));
    target.UpdateInputSource(Source(Mask(1)));
    // Without this check the equality after the copy would prove nothing.
    ASSERT_FALSE(source.IsEqual(&target));

    source.CopyTo(&target);
    source.CopyTo(nullptr);
    EXPECT_TRUE(source.IsEqual(&target));
    const SInputSourceInfo copied = target.GetInputSource(Mask(1));
    EXPECT_EQ(copied.sSignalEDID.width, 3840);
    EXPECT_EQ(copied.sColorFormat.eColorFormat, 3);
    EXPECT_EQ(copied.sColorFormat.eQuanRange, 2);
    EXPECT_EQ(copied.sColorAdjust.dHue, 40);
    EXPECT_EQ(copied.sColorHighlight.dRedHightlight, 12);
    EXPECT_EQ(copied.sColorShadow.dBlueShadow, 7);
    EXPECT_EQ(copied.sInputColorSpace.enQuickSet, 5);
    EXPECT_EQ(copied.sBalance.iBalance, 4);
    EXPECT_TRUE(copied.bLowLatency);
    EXPECT_TRUE(copied.ViewportCropSwitch);
    EXPECT_EQ(copied.ViewportRect.width, 300);
    EXPECT_EQ(copied.eViewportType, 1);
    EXPECT_EQ(target.GetSignalMaskCount(), 2);

    // A held source whose detected state differs keeps its own.
    CInputSignal live;
    // The same mask with another detected size: the copy brings colour format 3 but leaves 640,
    // where the source has 1920.
    live.UpdateInputSource(Source(Mask(1), 640, 480));
    source.CopyTo(&live);
    EXPECT_EQ(live.GetSignalStatus(Mask(1)).iResolutionWidth, 640);
    EXPECT_EQ(live.GetSignalFormat(Mask(1)).eColorFormat, 3);
}
