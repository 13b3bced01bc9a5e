// Per-board state of a V processor: inputs and outputs sized by the port
// list, output elements, output and net ports by position, program versions.
#include "processor/v/InputVideoInfo.h"
#include "processor/v/OutputNetPortInfo.h"
#include "processor/v/OutputVideoInfo.h"
#include "processor/v/ProgramVersionInfo.h"
#include "processor/v/VPortList.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

SBoardDescriptor Descriptor(uint32_t slot, uint32_t type, uint32_t variant, uint32_t boardClass)
{
    SBoardDescriptor d{};
    d.boardClass = boardClass;
    d.boardType = type;
    d.boardVariant = variant;
    d.present = 1;
    d.slot = slot;
    return d;
}

SVPortListEntry Entry(uint8_t boardType, const Bytes& pairs)
{
    SVPortListEntry e;
    e.boardType = boardType;
    e.count = int32_t(pairs.size() / 2);
    e.pairs = pairs.data();
    return e;
}

} // namespace

// The port list sizes the inputs; the same count keeps what the elements filled in.
TEST(InputVideoInfo, PortListKeepsOrReplacesInputs)
{
    CInputVideoInfo inputs;
    const Bytes pairs = {32, 0, 32, 1, 16, 2, 34, 3};
    ASSERT_EQ(inputs.SetPortList(Descriptor(3, 0x11, 1, 4), Entry(0x11, pairs)), 0);
    ASSERT_EQ(inputs.GetCount(), 4);
    const SInputVideoRecord* third = inputs.GetRecord(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->id.slot, 3);
    EXPECT_EQ(third->id.boardType, 0x11);
    EXPECT_EQ(third->id.boardVariant, 1);
    EXPECT_EQ(third->id.portType, 16);
    EXPECT_EQ(third->id.input, 2);

    std::strcpy(inputs.GetName(2)->name, "Camera");
    inputs.GetSignal(2)->width = 1920;
    inputs.GetRecord(2)->id.typeIndex = 5;
    // Same count from another board descriptor: the fields stay, the identification is rewritten.
    ASSERT_EQ(inputs.SetPortList(Descriptor(4, 0x10, 0, 4), Entry(0x10, pairs)), 0);
    EXPECT_EQ(inputs.GetRecord(2), third);
    EXPECT_STREQ(inputs.GetName(2)->name, "Camera");
    EXPECT_EQ(inputs.GetSignal(2)->width, 1920);
    EXPECT_EQ(third->id.slot, 4);
    EXPECT_EQ(third->id.typeIndex, 5);

    // Another count: zeroed inputs.
    ASSERT_EQ(inputs.SetPortList(Descriptor(4, 0x10, 0, 4), Entry(0x10, {32, 0, 32, 1})), 0);
    ASSERT_EQ(inputs.GetCount(), 2);
    EXPECT_EQ(inputs.GetName(2), nullptr);
    EXPECT_EQ(inputs.GetName(1)->name[0], 0);
    EXPECT_EQ(inputs.GetSignal(1)->width, 0);
}

// A list without pairs is refused and the inputs stay; a look-up of an unknown input adds nothing.
TEST(InputVideoInfo, RefusalsAndLookUpsChangeNothing)
{
    CInputVideoInfo inputs;
    const Bytes pairs = {32, 0, 32, 1, 32, 2, 32, 3};
    ASSERT_EQ(inputs.SetPortList(Descriptor(3, 0x11, 0, 4), Entry(0x11, pairs)), 0);
    SVPortListEntry empty = Entry(0x11, pairs);
    empty.count = 0;
    EXPECT_EQ(inputs.SetPortList(Descriptor(3, 0x11, 0, 4), empty), hvn::E_NO_PAIRS);
    SVPortListEntry noPairs = Entry(0x11, pairs);
    noPairs.pairs = nullptr;
    EXPECT_EQ(inputs.SetPortList(Descriptor(3, 0x11, 0, 4), noPairs), hvn::E_NO_PAIRS);
    EXPECT_EQ(inputs.GetCount(), 4);
    EXPECT_EQ(inputs.GetName(7), nullptr);
    EXPECT_EQ(inputs.GetExtC(-1), nullptr);
    EXPECT_EQ(inputs.GetCount(), 4);
}

// The board is destroyed with its records held: they go with it (checked under ASan).
TEST(InputVideoInfo, DestroyedWithRecordsHeld)
{
    auto inputs = std::make_unique<CInputVideoInfo>();
    const Bytes pairs = {32, 0, 32, 1};
    ASSERT_EQ(inputs->SetPortList(Descriptor(3, 0x11, 0, 4), Entry(0x11, pairs)), 0);
    inputs.reset();
    auto outputs = std::make_unique<COutputVideoInfo>();
    const Bytes videoPairs = {160, 0};
    ASSERT_EQ(outputs->SetPortList(Descriptor(7, 0xA0, 0, 5), Entry(0xA0, videoPairs)), 0);
    ASSERT_EQ(outputs->GetCount(), 1);
    outputs.reset();
}

namespace {

Bytes SignalElement(uint8_t output, uint8_t switchByte, uint8_t state)
{
    Bytes e(16, 0);
    e[0] = 7;
    e[2] = 0xA0;
    e[3] = 2;
    e[4] = 160;
    e[5] = output;
    e[6] = switchByte;
    e[7] = state;
    return e;
}

Bytes NameElement(uint8_t output, const char* name)
{
    Bytes e(72, 0);
    e[0] = 7;
    e[2] = 0xA0;
    e[4] = 160;
    e[5] = output;
    std::memcpy(e.data() + 8, name, std::strlen(name));
    return e;
}

} // namespace

// Output port lists by the first port type; signal and name elements by output number.
TEST(OutputVideoInfo, PortListAndElements)
{
    COutputVideoInfo outputs;
    const SBoardDescriptor board = Descriptor(7, 0xA0, 2, 5);
    const Bytes pairs = {160, 0, 160, 1, 160, 2, 160, 3};
    ASSERT_EQ(outputs.SetPortList(board, Entry(0xA0, pairs)), 0);
    ASSERT_EQ(outputs.GetCount(), 4);
    EXPECT_EQ(outputs.GetRecord(3)->id.output, 3);
    EXPECT_EQ(outputs.GetRecord(3)->id.boardVariant, 2);

    const Bytes on = SignalElement(1, 0x01, 1);
    ASSERT_EQ(outputs.SetSignalElement(tq::ZeroPaddedBytes(on.data(), on.size())), 0);
    EXPECT_EQ(outputs.GetSignal(1)->outputSwitch, 1);
    EXPECT_EQ(outputs.GetSignal(1)->state, 1);
    EXPECT_EQ(outputs.GetSignal(1)->id.slot, 7);
    EXPECT_EQ(outputs.GetSignal(1)->id.output, 1);
    // State byte 2 is no state: the switch changes, the state stays.
    const Bytes odd = SignalElement(1, 0x00, 2);
    ASSERT_EQ(outputs.SetSignalElement(tq::ZeroPaddedBytes(odd.data(), odd.size())), 0);
    EXPECT_EQ(outputs.GetSignal(1)->outputSwitch, 0);
    EXPECT_EQ(outputs.GetSignal(1)->state, 1);

    const Bytes name = NameElement(2, "LED wall left");
    ASSERT_EQ(outputs.SetNameElement(tq::ZeroPaddedBytes(name.data(), name.size())), 0);
    EXPECT_STREQ(outputs.GetName(2)->name, "LED wall left");

    // Same count: signal and name kept.
    ASSERT_EQ(outputs.SetPortList(board, Entry(0xA0, pairs)), 0);
    EXPECT_EQ(outputs.GetSignal(1)->state, 1);
    EXPECT_STREQ(outputs.GetName(2)->name, "LED wall left");

    // Elements for an output not held.
    const Bytes far = NameElement(9, "x");
    EXPECT_EQ(outputs.SetNameElement(tq::ZeroPaddedBytes(far.data(), far.size())), hvn::E_OUTPUT_NOT_HELD);
    const Bytes farSignal = SignalElement(9, 1, 1);
    EXPECT_EQ(outputs.SetSignalElement(tq::ZeroPaddedBytes(farSignal.data(), farSignal.size())), E_FAIL);
    EXPECT_EQ(outputs.GetCount(), 4);

    // A short element reads zeros past its end: output 0, switch off.
    const Bytes cut(on.begin(), on.begin() + 6);
    Bytes cutZero = cut;
    cutZero[5] = 0;
    ASSERT_EQ(outputs.SetSignalElement(tq::ZeroPaddedBytes(cutZero.data(), cutZero.size())), 0);
    EXPECT_EQ(outputs.GetSignal(0)->state, 0);

    // Port type 128 changes nothing, 130 drops the outputs; both give 0.
    EXPECT_EQ(outputs.SetPortList(board, Entry(0xA0, {128, 0})), 0);
    EXPECT_EQ(outputs.GetCount(), 4);
    EXPECT_EQ(outputs.SetPortList(board, Entry(0xA0, {130, 0})), 0);
    EXPECT_EQ(outputs.GetCount(), 0);
    EXPECT_EQ(outputs.SetPortList(board, SVPortListEntry{}), hvn::E_NO_PAIRS);
}

namespace {

Bytes NetPortElements(int count, uint16_t firstAbsPort)
{
    Bytes e(size_t(count) * 12, 0);
    for (int i = 0; i < count; ++i) {
        uint8_t* p = e.data() + i * 12;
        p[0] = 7;
        p[2] = 0x80;
        p[4] = 1;
        p[5] = uint8_t(firstAbsPort + i);
        p[6] = uint8_t((firstAbsPort + i) >> 8);
        p[9] = 0x33;
        p[10] = 0x05;  // online and flag 2
    }
    return e;
}

Bytes AreaElements(int count, uint16_t firstAbsPort)
{
    Bytes e(size_t(count) * 24, 0);
    for (int i = 0; i < count; ++i) {
        uint8_t* p = e.data() + i * 24;
        p[0] = 7;
        p[2] = 0x80;
        p[5] = uint8_t(firstAbsPort + i);
        p[7] = 100;           // x 100
        p[11] = 50;           // y 50
        p[15] = 0x80;         // width 640
        p[16] = 0x02;
        p[19] = 0xE0;         // height 480
        p[20] = 0x01;
    }
    return e;
}

} // namespace

// Identification and areas fill the two halves of the records held by position.
TEST(OutputNetPortInfo, HalvesMatchedByPosition)
{
    COutputNetPortInfo ports;
    const Bytes areas8 = AreaElements(8, 40);
    const Bytes list8 = NetPortElements(8, 20);
    ASSERT_EQ(ports.SetNetPortAreas(areas8.data(), 8), 0);
    ASSERT_EQ(ports.SetNetPortList(list8.data(), 8), 0);
    const SNetPortRecord* r = ports.FindNetPort(21);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->areaAbsPort, 41u);  // found by its first-half number
    EXPECT_EQ(r->x, 100);
    EXPECT_EQ(r->y, 50);
    EXPECT_EQ(r->width, 640);
    EXPECT_EQ(r->height, 480u);
    EXPECT_EQ(r->online, 1);
    EXPECT_EQ(r->flag1, 0);
    EXPECT_EQ(r->flag2, 1);
    EXPECT_EQ(r->value, 0x33u);
    EXPECT_EQ(ports.FindNetPort(41), nullptr);

    // Areas of 6 ports, then the list of 8 again: the areas are gone.
    const Bytes areas6 = AreaElements(6, 40);
    ASSERT_EQ(ports.SetNetPortAreas(areas6.data(), 6), 0);
    ASSERT_EQ(ports.SetNetPortList(list8.data(), 8), 0);
    r = ports.FindNetPort(21);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x, 0);
    EXPECT_EQ(r->areaAbsPort, 0u);
    EXPECT_EQ(r->online, 1);

    EXPECT_EQ(ports.SetNetPortList(nullptr, 3), hvn::E_NULL_ARG);
    EXPECT_EQ(ports.SetNetPortAreas(nullptr, 3), hvn::E_NULL_ARG);
    EXPECT_EQ(ports.SetNetPortList(list8.data(), -1), hvn::E_BAD_ARG);
    EXPECT_EQ(ports.GetNetPortCount(), 8);
}

// Output ports: 0xA0 elements by position, capped at 255; fibre port lists only.
TEST(OutputNetPortInfo, OutputPorts)
{
    COutputNetPortInfo ports;
    Bytes elements(2 * 12, 0);
    elements[0] = 9;
    elements[2] = 0x86;
    elements[3] = 1;
    elements[4] = 12;
    elements[7] = 1;
    elements[8] = 2;
    elements[9] = 3;
    elements[10] = 0xFF;
    elements[12 + 4] = 13;
    ASSERT_EQ(ports.SetOutputPortList(elements.data(), 2), 0);
    const SOutputPortRecord* p = ports.FindOutputPort(12);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->slot, 9u);
    EXPECT_EQ(p->boardType, 0x86u);
    EXPECT_EQ(p->boardVariant, 1u);
    EXPECT_EQ(p->value1, 1u);
    EXPECT_EQ(p->value2, 2u);
    EXPECT_EQ(p->value3, 3u);
    EXPECT_EQ(p->flag, 1);

    const Bytes many(300 * 12, 0);
    EXPECT_EQ(ports.SetOutputPortList(many.data(), 300), E_FAIL);
    EXPECT_EQ(ports.GetOutputPortCount(), 2);
    EXPECT_EQ(ports.FindOutputPort(12), p);
    EXPECT_EQ(ports.SetOutputPortList(nullptr, 2), hvn::E_NULL_ARG);

    const Bytes pairs = {128, 0, 128, 1, 128, 2};
    EXPECT_EQ(ports.SetPortList(Entry(129, pairs)), E_FAIL);
    EXPECT_EQ(ports.GetOutputPortCount(), 2);
    EXPECT_EQ(ports.SetPortList(Entry(135, pairs)), 0);
    EXPECT_EQ(ports.GetOutputPortCount(), 3);
    EXPECT_EQ(ports.FindOutputPort(12), nullptr);
}

namespace {

Bytes VersionElement(uint8_t kind, uint8_t number, uint8_t status)
{
    Bytes e(32, 0);
    e[0] = kind;
    e[1] = number;
    e[2] = status;
    e[3] = 0xA3;
    e[4] = 0x34;
    e[5] = 0x12;
    e[11] = 0x78;
    e[12] = 0x56;
    e[13] = 0x34;
    e[14] = 0x12;
    e[20] = 0xFE;
    e[21] = 0xFF;
    return e;
}

} // namespace

// Version elements are split by kind, in element order; a load replaces both lists.
TEST(ProgramVersionInfo, LoadSplitsByKind)
{
    CProgramVersionInfo versions;
    EXPECT_EQ(versions.ClearFPGAVersions(), 1);
    Bytes three;
    for (const Bytes& e : {VersionElement(1, 10, 0x0A), VersionElement(2, 20, 0), VersionElement(1, 30, 0x05)})
        three.insert(three.end(), e.begin(), e.end());
    ASSERT_EQ(versions.LoadVersions(three.data(), 3), 0);
    ASSERT_EQ(versions.GetFPGAVersionCount(), 2);
    ASSERT_EQ(versions.GetARMVersionCount(), 1);
    const SProgramVersionEntry* first = versions.GetFPGAVersion(0);
    EXPECT_EQ(first->number, 10);
    EXPECT_EQ(versions.GetFPGAVersion(1)->number, 30);
    EXPECT_EQ(versions.GetARMVersion(0)->number, 20);
    // 0x0A: bits 3 and 1.
    EXPECT_EQ(first->eraseFinished, 1);
    EXPECT_EQ(first->checkFinished, 0);
    EXPECT_EQ(first->checkPassed, 0);
    EXPECT_EQ(first->writeFinished, 1);
    // 0x05: bits 2 and 0.
    EXPECT_EQ(versions.GetFPGAVersion(1)->checkFinished, 1);
    EXPECT_EQ(versions.GetFPGAVersion(1)->checkPassed, 1);
    EXPECT_EQ(first->valueA, 0xA3);
    EXPECT_EQ(first->valueB, 0x1234);
    EXPECT_EQ(first->valueG, 0x12345678);
    EXPECT_EQ(first->valueJ, -2);
    EXPECT_EQ(versions.GetARMVersion(-1), nullptr);
    EXPECT_EQ(versions.GetARMVersion(1), nullptr);
    EXPECT_EQ(versions.ClearFPGAVersions(), 0);

    const Bytes arm = VersionElement(2, 40, 0);
    ASSERT_EQ(versions.LoadVersions(three.data(), 3), 0);
    ASSERT_EQ(versions.LoadVersions(arm.data(), 1), 0);
    EXPECT_EQ(versions.GetFPGAVersionCount(), 0);
    EXPECT_EQ(versions.GetARMVersionCount(), 1);

    const Bytes other = VersionElement(3, 1, 0);
    ASSERT_EQ(versions.LoadVersions(other.data(), 1), 0);
    EXPECT_EQ(versions.GetFPGAVersionCount(), 0);
    EXPECT_EQ(versions.GetARMVersionCount(), 0);
}
