// The S-family operations, one row per flat function: distinct values,
// bytes narrowed, records taken by value copied field by field into the
// operation's records, records taken by address passed on as they are.
#include <memory>

#include "FlatFixture.h"
#include "SRecordFields.h"

namespace flattest {

// Fills the by-value records first, then builds rows whose lambdas hold copies of them, so the
// rows stay usable after the locals here are gone. What goes by address lives in the shared SData
// instead, because Same needs an object that keeps its address until the row has run.
std::vector<SOpRow> FlatFixture::ProcessorSRows()
{
    struct SData {
        uint8_t name[21] = {};
        uint8_t camera[29] = {};
        // This record and those below have no initialiser of their own, but make_shared
        // value-initialises SData, which zeroes them first. Their rows look only at the addresses.
        SSSetDMXParam dmx;
        SSSetPictureAdjust picture;
        SSSetPrcPortArea areas;
        SSSetPeriodBrightTable table;
        SSSetPeriodBrightTable readBack;
        SSSendEDIDParam edid;
        // Handed to HVNProcessorSResetFactory, whose row expects the index 47 alone at the slot:
        // the pointer must be dropped. It points into its own SData, so a copied SData would still
        // point at the original's name.
        void* unused = &name;
    };
    // Captured by copy in the rows that need it, so the storage lives as long as one of those
    // lambdas does.
    auto d = std::make_shared<SData>();
    // A local copy of the pointer, so that lambdas can capture it by value; the list itself is not
    // copied and must outlive the rows.
    const int* list = sList;

    // The braces zero whatever the assignments below leave out. The values within a record differ,
    // so two swapped fields show up as a mismatch.
    SSSetRealtimeBrightColorTemp realtime{};
    // 0.625 is 5/8, which a float holds exactly, so no rounding can blur the comparison.
    realtime.brightness = 0.625f;
    realtime.red = 0x11;
    realtime.green = 0x22;
    realtime.blue = 0x33;
    // Two different bytes, so a value cut to one byte or with its bytes swapped is noticed.
    realtime.colourTemperature = 0x4455;
    realtime.gamma = 0x66;
    SSSetIPAddr ip{};
    ip.mode = 0x12;
    ip.address = 0x0A0B0C0D;
    ip.value8 = 0x1A1B1C1D;
    ip.value12 = 0x2A2B2C2D;
    SSSetBrightness brightness{};
    brightness.linear = 0x13;
    brightness.percent = 57;
    SSSetColorTemperature colour{};
    colour.gamma = 0x14;
    colour.red = 0x24;
    colour.green = 0x34;
    colour.blue = 0x44;
    colour.fourth = 0x54;
    // 6502 is 0x1966, too large for a byte: a narrowed copy would arrive as 0x66.
    colour.colourTemperature = 6502;
    SSSetRTCBeginTime time{};
    time.year = 2031;
    time.month = 4;
    time.day = 17;
    time.dayOfWeek = 5;
    time.hour = 13;
    time.minute = 42;
    time.second = 58;
    SSSetTestMode test{};
    test.mode = 0x15;
    test.valueA = 0x1234;
    test.valueB = 0x5678;
    SSSetSeamColorEnable seam{};
    seam.enable = 0x16;
    seam.value2 = 0x0102;
    seam.value4 = 0x0304;
    seam.value8 = 0x0506;
    seam.value10 = 0x0708;
    seam.value12 = 0x090A;
    seam.value14 = 0x0B0C;
    SSSetSeamCrosshairsCoordinate cross{};
    cross.enable = 0x17;
    cross.value2 = 0x1112;
    cross.byte4 = 0x13;
    // Gives the elements 0x2100 to 0x2104, so a shifted, repeated or skipped element differs from
    // its expected value.
    for (int i = 0; i < 5; ++i)
        cross.values[i] = uint16_t(0x2100 + i);

    // The byte arguments carry a different high byte, so 0x302 must arrive as 0x02 and 0x605 as
    // 0x05. DetectAll takes nothing from its caller, yet its slot must see a 1 that the flat
    // function supplies. The processor indices differ from row to row, which exposes a call that
    // ended up with another row's expectation.
    return {
        {"HVNProcessorSDetectAll", [] { return HVNProcessorSDetectAll(); }, "DetectAll", {At<uint8_t>(1)}},
        {"HVNProcessorSDetectOne", [] { return HVNProcessorSDetectOne(41); }, "DetectOne", {Val<int32_t>(41)}},
        {"HVNProcessorSSetRealtimeBrightColorTemp", [realtime] { return HVNProcessorSSetRealtimeBrightColorTemp(42, realtime); },
         "SetRealtimeBrightColorTemp",
         {Val<int32_t>(42), SameFields<SSRealtimeColor>(realtime)}},
        {"HVNProcessorSSetScreenShowOnOrOff", [] { return HVNProcessorSSetScreenShowOnOrOff(43, 0x101); },
         "SetScreenShowOnOrOff", {Val<int32_t>(43), Val<uint8_t>(0x01)}},
        {"HVNProcessorSSetBanAllPortOutput", [] { return HVNProcessorSSetBanAllPortOutput(44, 0x302); },
         "SetBanAllPortOutput", {Val<int32_t>(44), Val<uint8_t>(0x02)}},
        {"HVNProcessorSSetScreenLocked", [] { return HVNProcessorSSetScreenLocked(-1, 0x403); }, "SetScreenLocked",
         {Val<int32_t>(-1), Val<uint8_t>(0x03)}},
        {"HVNProcessorSSetName", [d] { return HVNProcessorSSetName(45, d->name); }, "SetName",
         {Val<int32_t>(45), Same(d->name)}},
        {"HVNProcessorSSetDMXParam", [d, list] { return HVNProcessorSSetDMXParam(list, 2, &d->dmx); }, "SetDMXParam",
         {Same(list), Val<int32_t>(2), Same(&d->dmx)}},
        {"HVNProcessorSSetIPAddr", [list, ip] { return HVNProcessorSSetIPAddr(list, 3, ip); }, "SetIPAddr",
         {Same(list), Val<int32_t>(3), SameFields<SSIpAddr>(ip)}},
        {"HVNProcessorSSetLayoutFromProcessor", [] { return HVNProcessorSSetLayoutFromProcessor(46, 0x504); },
         "SetLayoutFromProcessor", {Val<int32_t>(46), Val<uint8_t>(0x04)}},
        {"HVNProcessorSSetBrightness", [list, brightness] { return HVNProcessorSSetBrightness(list, 1, brightness); },
         "SetBrightness", {Same(list), Val<int32_t>(1), SameFields<SSBrightness>(brightness)}},
        {"HVNProcessorSSetColorTemperature", [list, colour] { return HVNProcessorSSetColorTemperature(list, 2, colour); },
         "SetColorTemperature", {Same(list), Val<int32_t>(2), SameFields<SSColorTemperature>(colour)}},
        {"HVNProcessorSSetEnablePeriodBrightAdj", [list] { return HVNProcessorSSetEnablePeriodBrightAdj(list, 3, 0x605); },
         "SetEnablePeriodBrightAdj", {Same(list), Val<int32_t>(3), Val<uint8_t>(0x05)}},
        {"HVNProcessorSSetPictureAdjust", [d, list] { return HVNProcessorSSetPictureAdjust(list, 1, &d->picture); },
         "SetPictureAdjust", {Same(list), Val<int32_t>(1), Same(&d->picture)}},
        {"HVNProcessorSSaveSettings", [list] { return HVNProcessorSSaveSettings(list, 2); }, "SaveSettings",
         {Same(list), Val<int32_t>(2)}},
        {"HVNProcessorSResetFactory", [d] { return HVNProcessorSResetFactory(47, d->unused); }, "ResetFactory",
         {Val<int32_t>(47)}},
        {"HVNProcessorSSetRTCBeginTime", [time] { return HVNProcessorSSetRTCBeginTime(48, time); }, "SetRTCBeginTime",
         {Val<int32_t>(48), SameFields<SSRtcTime>(time)}},
        {"HVNProcessorSSetTestMode", [test] { return HVNProcessorSSetTestMode(49, test); }, "SetTestMode",
         {Val<int32_t>(49), SameFields<SSTestMode>(test)}},
        {"HVNProcessorSSetCameraCorrect", [d] { return HVNProcessorSSetCameraCorrect(50, d->camera); },
         "SetCameraCorrect", {Val<int32_t>(50), Same(d->camera)}},
        {"HVNProcessorSSetSeamColorEnable", [seam] { return HVNProcessorSSetSeamColorEnable(51, seam); },
         "SetSeamColorEnable", {Val<int32_t>(51), SameFields<SSSeamColor>(seam)}},
        {"HVNProcessorSSetSeamCrosshairsCoordinate", [cross] { return HVNProcessorSSetSeamCrosshairsCoordinate(52, cross); },
         "SetSeamCrosshairsCoordinate", {Val<int32_t>(52), SameFields<SSSeamCrosshairs>(cross)}},
        {"HVNProcessorSSetPrcPortArea", [d] { return HVNProcessorSSetPrcPortArea(53, &d->areas); }, "SetPrcPortArea",
         {Val<int32_t>(53), Same(&d->areas)}},
        {"HVNProcessorSSetPeriodBrightTable", [d] { return HVNProcessorSSetPeriodBrightTable(54, &d->table); },
         "SetPeriodBrightTable", {Val<int32_t>(54), Same(&d->table)}},
        {"HVNProcessorSGetPeriodBrightTable", [d] { return HVNProcessorSGetPeriodBrightTable(55, &d->readBack); },
         "GetPeriodBrightTable", {Val<int32_t>(55), Same(&d->readBack)}},
        {"HVNProcessorSSendEDIDParam", [d] { return HVNProcessorSSendEDIDParam(56, &d->edid); }, "SendEDIDParam",
         {Val<int32_t>(56), Same(&d->edid)}},
    };
}

} // namespace flattest
