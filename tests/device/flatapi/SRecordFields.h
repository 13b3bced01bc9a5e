/*
 * Compares each flat record with the matching record of an S operation, one overload per pair of
 * types. A test calls SameFields with the flat record; it wraps the matching overload in a check
 * built by As, which runs the comparison on the operation's record. The expectations are
 * non-fatal, so one run reports each field that differs, with the operation's value printed first.
 */
#pragma once
// The S operations' records carry the fields of the flat records taken by
// value, whatever either layout: each pair compared field by field.
#include <gtest/gtest.h>

#include "FlatFixture.h"

namespace flattest {

inline void ExpectSameFields(const SSSetRealtimeBrightColorTemp& f, const SSRealtimeColor& r)
{
    EXPECT_EQ(r.brightness, f.brightness);
    EXPECT_EQ(r.red, f.red);
    EXPECT_EQ(r.green, f.green);
    EXPECT_EQ(r.blue, f.blue);
    EXPECT_EQ(r.colourTemperature, f.colourTemperature);
    EXPECT_EQ(r.gamma, f.gamma);
}

inline void ExpectSameFields(const SSSetIPAddr& f, const SSIpAddr& r)
{
    EXPECT_EQ(r.mode, f.mode);
    EXPECT_EQ(r.address, f.address);
    EXPECT_EQ(r.value8, f.value8);
    EXPECT_EQ(r.value12, f.value12);
}

inline void ExpectSameFields(const SSSetBrightness& f, const SSBrightness& r)
{
    EXPECT_EQ(r.linear, f.linear);
    EXPECT_EQ(r.percent, f.percent);
}

inline void ExpectSameFields(const SSSetColorTemperature& f, const SSColorTemperature& r)
{
    EXPECT_EQ(r.gamma, f.gamma);
    EXPECT_EQ(r.red, f.red);
    EXPECT_EQ(r.green, f.green);
    EXPECT_EQ(r.blue, f.blue);
    EXPECT_EQ(r.fourth, f.fourth);
    EXPECT_EQ(r.colourTemperature, f.colourTemperature);
}

inline void ExpectSameFields(const SSSetRTCBeginTime& f, const SSRtcTime& r)
{
    EXPECT_EQ(r.year, f.year);
    EXPECT_EQ(r.month, f.month);
    EXPECT_EQ(r.day, f.day);
    EXPECT_EQ(r.dayOfWeek, f.dayOfWeek);
    EXPECT_EQ(r.hour, f.hour);
    EXPECT_EQ(r.minute, f.minute);
    EXPECT_EQ(r.second, f.second);
}

inline void ExpectSameFields(const SSSetTestMode& f, const SSTestMode& r)
{
    EXPECT_EQ(r.mode, f.mode);
    EXPECT_EQ(r.valueA, f.valueA);
    EXPECT_EQ(r.valueB, f.valueB);
}

inline void ExpectSameFields(const SSSetSeamColorEnable& f, const SSSeamColor& r)
{
    EXPECT_EQ(r.enable, f.enable);
    EXPECT_EQ(r.value2, f.value2);
    EXPECT_EQ(r.value4, f.value4);
    EXPECT_EQ(r.value8, f.value8);
    EXPECT_EQ(r.value10, f.value10);
    EXPECT_EQ(r.value12, f.value12);
    EXPECT_EQ(r.value14, f.value14);
}

inline void ExpectSameFields(const SSSetSeamCrosshairsCoordinate& f, const SSSeamCrosshairs& r)
{
    EXPECT_EQ(r.enable, f.enable);
    EXPECT_EQ(r.value2, f.value2);
    EXPECT_EQ(r.byte4, f.byte4);
    // Streaming the index makes a failure name the element that differs.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.values[i], f.values[i]) << i;
}

// The operation's record (of type Op) carries the fields of `flat`.
template <typename Op, typename Flat>
SArgCheck SameFields(const Flat& flat)
{
    // Capturing by copy keeps the check usable after the caller's record is gone. An overload for
    // a new pair belongs above this template: ordinary lookup sees only names declared before it,
    // and argument-dependent lookup searches only the namespaces of the argument types.
    return As<Op>([flat](const Op& r) { ExpectSameFields(flat, r); });
}

} // namespace flattest
