// The V operations object: settings of one video input, addressed by its
// 6-byte input address.
#include <cstring>
#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "tqcommon/ByteWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kOptionFlags = 2;
constexpr uint32_t kAllProcessors = 0xFFFFFFFFu;

uint8_t OneIf(uint8_t value) { return value != 0 ? 1 : 0; }

Bytes Word(uint16_t value) { return Bytes{uint8_t(value), uint8_t(value >> 8)}; }

template <size_t N>
Bytes Raw(const uint8_t (&bytes)[N])
{
    return Bytes(bytes, bytes + N);
}

template <size_t N>
Bytes Raw(const char (&bytes)[N])
{
    return Bytes(reinterpret_cast<const uint8_t*>(bytes), reinterpret_cast<const uint8_t*>(bytes) + N);
}

} // namespace

int32_t CProcessorVOP::NamedInput(uint32_t processor, const void* record, int32_t slot, int32_t input, uint32_t cmd,
                                  const Bytes& tail, int32_t valueCheck)
{
    if (!m_pV)
        return hvn::E_NO_DEVICE_OBJECT;
    if (!record)
        return hvn::E_NULL_ARG;
    uint8_t address[6];
    if (const int32_t rc = InputAddress(processor, slot, input, address))
        return rc;
    if (valueCheck != 0)
        return valueCheck;
    Bytes payload(address, address + sizeof address);
    payload.insert(payload.end(), tail.begin(), tail.end());
    return SendPayload(processor, cmd, payload);
}

int32_t CProcessorVOP::InputOption(uint32_t processor, const void* record, int32_t slot, int32_t input,
                                   EAllInputs kind, bool all, uint32_t cmd, uint8_t sub, const Bytes& tail)
{
    if (!record)
        return hvn::E_NULL_ARG;
    uint8_t address[6] = {};
    if (kind != EAllInputs::None && processor == kAllProcessors) {
        // Every processor: no look-up; the address names every input or none.
        std::memset(address, all ? 0xFF : 0x00, sizeof address);
    } else {
        if (!m_pV)
            return hvn::E_NULL_ARG;
        if (kind == EAllInputs::SkipLookup && all) {
            std::memset(address, 0xFF, sizeof address);
        } else {
            if (const int32_t rc = InputAddress(processor, slot, input, address))
                return rc;
            if (kind == EAllInputs::AfterLookup && all)
                std::memset(address, 0xFF, sizeof address);
        }
    }
    Bytes payload(address, address + sizeof address);
    payload.insert(payload.end(), tail.begin(), tail.end());
    return SendPayload(processor, cmd, payload, sub, kOptionFlags);
}

// ---- named input settings ---------------------------------------------------------

int32_t CProcessorVOP::SetInputVideoName(uint32_t processor, const SVInputName* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0401, r ? Raw(r->name) : Bytes());
}

int32_t CProcessorVOP::SetInputVideoClipSwitch(uint32_t processor, const SVInputByte* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0402, Bytes{r ? OneIf(r->value) : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoClip(uint32_t processor, const SVInputClip* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0403, r ? Raw(r->area) : Bytes());
}

uint16_t CProcessorVOP::EdidFlagWord(uint32_t bitDepth, uint32_t m, uint8_t enabled, uint32_t mode)
{
    uint16_t flags = 0;
    if (bitDepth == 10)
        flags |= 1u << 0;
    if (bitDepth == 12)
        flags |= 1u << 1;
    if (m == 1)
        flags |= 1u << 8;
    if (enabled != 0)
        flags |= 1u << 11;
    if (mode == 1)
        flags |= 1u << 12;
    if (mode == 2)
        flags |= 1u << 13;
    return flags;
}

int32_t CProcessorVOP::SetInputVideoEDID(uint32_t processor, const SVInputEdid* r)
{
    if (!r)
        return NamedInput(processor, r, 0, 0, 0x0404, {});
    const SVInputEdid e = *r;
    uint16_t flags = EdidFlagWord(e.bitDepth, e.m, e.switch5, e.mode);
    for (int i = 0; i < 4; ++i)
        if (e.switches[i] != 0)
            flags |= uint16_t(1u << (2 + i));
    tq::ByteWriter w(266);
    w.U16LE(e.a);
    w.Bytes(e.b, sizeof e.b);
    w.U16LE(flags);
    w.Fill(0, 2);
    int32_t check = 0;
    if (e.mode == 1) {
        if (e.d > 0xFF || e.e > 0xFF)
            check = hvn::E_VALUE_TOO_WIDE;
        w.Bytes(e.c, sizeof e.c);
        w.U8(static_cast<uint8_t>(e.d));
        w.U8(static_cast<uint8_t>(e.e));
        w.Bytes(e.f, sizeof e.f);
        w.U32LE(e.g);
    }
    w.Fill(0, 266 - w.Size());
    return NamedInput(processor, r, e.slot, e.input, 0x0404, w.Data(), check);
}

int32_t CProcessorVOP::SetInputVideoNoDelay(uint32_t processor, const SVInputByte* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0405, Bytes{r ? r->value : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoGrayExpand(uint32_t processor, const SVInputByte* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0406, Bytes{r ? r->value : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoSubtitleParam(uint32_t processor, const SVInputSubtitle* r)
{
    if (!r)
        return NamedInput(processor, r, 0, 0, 0x0420, {});
    tq::ByteWriter w(140);
    w.U8(uint8_t(OneIf(r->switches[0]) | (OneIf(r->switches[1]) << 1) | (OneIf(r->switches[2]) << 2)));
    w.Bytes(r->g, sizeof r->g);
    w.U32LE(r->h);
    w.U16LE(r->j);
    w.U8(OneIf(r->switch4));
    w.Fill(0, 4);
    w.Bytes(r->k, sizeof r->k);
    return NamedInput(processor, r, r->slot, r->input, 0x0420, w.Data());
}

int32_t CProcessorVOP::SetInputVideoSubtitleCoordinate(uint32_t processor, const SVInputPosition* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0421, r ? Raw(r->position) : Bytes());
}

int32_t CProcessorVOP::SetInputVideoSubtitleSwitch(uint32_t processor, const SVInputByte* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0422, Bytes{r ? OneIf(r->value) : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoLogoCoordinate(uint32_t processor, const SVInputPosition* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0430, r ? Raw(r->position) : Bytes());
}

int32_t CProcessorVOP::SetInputVideoLogoSwitch(uint32_t processor, const SVInputByte* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0431, Bytes{r ? OneIf(r->value) : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoBright(uint32_t processor, const SVInputValue16* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0440, Word(r ? r->value : 0));
}

int32_t CProcessorVOP::SetInputVideoColorTemperatureSwitch(uint32_t processor, const SVInputByte* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0441, Bytes{r ? r->value : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoColorTemperature(uint32_t processor, const SVInputValue16* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0442, Word(r ? r->value : 0));
}

int32_t CProcessorVOP::SetInputVideoColorRed(uint32_t processor, const SVInputValue16* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0443, Word(r ? r->value : 0));
}

int32_t CProcessorVOP::SetInputVideoColorGreen(uint32_t processor, const SVInputValue16* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0444, Word(r ? r->value : 0));
}

int32_t CProcessorVOP::SetInputVideoColorBlue(uint32_t processor, const SVInputValue16* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0445, Word(r ? r->value : 0));
}

int32_t CProcessorVOP::SetInputVideoHue(uint32_t processor, const SVInputValue16* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0446, Word(r ? r->value : 0));
}

int32_t CProcessorVOP::SetInputVideoSaturation(uint32_t processor, const SVInputValue16* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0447, Word(r ? r->value : 0));
}

int32_t CProcessorVOP::SetInputVideoLuminanceCompensation(uint32_t processor, const SVInputValue16* r)
{
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0448, Word(r ? r->value : 0));
}

int32_t CProcessorVOP::SetInputVideoContrast(uint32_t processor, const SVInputContrast* r)
{
    const uint32_t value = r ? r->value : 0;
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x0449, Word(uint16_t(value)),
                      value > 0xFFFF ? hvn::E_VALUE_TOO_WIDE : 0);
}

int32_t CProcessorVOP::SetInputVideoBalance(uint32_t processor, const SVInputBalance* r)
{
    Bytes tail;
    if (r)
        tail = {uint8_t(r->values[0]), uint8_t(r->values[1]), uint8_t(r->values[2])};
    return NamedInput(processor, r, r ? r->slot : 0, r ? r->input : 0, 0x044A, tail);
}

// ---- input option groups -------------------------------------------------------------

int32_t CProcessorVOP::SetInputVideoExtA1(uint32_t processor, const SVInputExtA1* r)
{
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::SkipLookup, r && r->all != 0,
                       0x044B, 1, Bytes{r ? r->value : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoExtA2(uint32_t processor, const SVInputValue16* r)
{
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::None, false, 0x044B, 2,
                       Word(r ? r->value : 0));
}

int32_t CProcessorVOP::SetInputVideoExtA3(uint32_t processor, const SVInputExtA3* r)
{
    Bytes tail;
    if (r) {
        tq::ByteWriter w(84);
        w.Bytes(r->p, sizeof r->p);
        w.Bytes(r->q, sizeof r->q);
        for (const auto& entry : r->entries)
            for (uint16_t v : entry)
                w.U16LE(v);
        tail = w.Take();
    }
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::SkipLookup, r && r->all != 0,
                       0x044B, 3, tail);
}

int32_t CProcessorVOP::SetInputVideoExtA4(uint32_t processor, const SVInputByte* r)
{
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::None, false, 0x044B, 4,
                       Bytes{r ? r->value : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoExtB1(uint32_t processor, int32_t slot, int32_t input, int32_t all)
{
    // Plain arguments: there is no record to miss; every processor always means every input.
    const bool everyInput = processor == kAllProcessors || all != 0;
    static const uint8_t kPresent = 1;
    return InputOption(processor, &kPresent, slot, input, EAllInputs::AfterLookup, everyInput, 0x044C, 1, {});
}

int32_t CProcessorVOP::SetInputVideoExtB2(uint32_t processor, const SVInputExtB2* r)
{
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::AfterLookup, r && r->all != 0,
                       0x044C, 2, Bytes{r ? uint8_t(r->value) : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoExtB3(uint32_t processor, const SVInputExtB3* r)
{
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::AfterLookup, r && r->all != 0,
                       0x044C, 3, Bytes{r ? r->value : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoExtB5(uint32_t processor, const SVInputExtB5* r)
{
    Bytes tail;
    if (r) {
        tq::ByteWriter w(1030);
        w.U8(r->value);
        w.Fill(0, 3);
        w.U16LE(r->value2);
        w.Bytes(r->s, sizeof r->s);
        tail = w.Take();
    }
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::AfterLookup, r && r->all != 0,
                       0x044C, 5, tail);
}

int32_t CProcessorVOP::SetInputVideoExtB4(uint32_t processor, const SVInputExtB4* r)
{
    Bytes tail;
    if (r) {
        tq::ByteWriter w(84);
        w.U16LE(r->value);
        w.Fill(0, 2);
        w.Bytes(r->r, sizeof r->r);
        tail = w.Take();
    }
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::AfterLookup, r && r->all != 0,
                       0x044C, 4, tail);
}

int32_t CProcessorVOP::SetInputVideoExtC1(uint32_t processor, int32_t slot, int32_t input)
{
    static const uint8_t kPresent = 1;
    return InputOption(processor, &kPresent, slot, input, EAllInputs::None, false, 0x044D, 1, {});
}

int32_t CProcessorVOP::SetInputVideoExtC2(uint32_t processor, const SVInputExtC2* r)
{
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::None, false, 0x044D, 2,
                       Bytes{r ? r->value : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoExtC3(uint32_t processor, const SVInputExtC3* r)
{
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::None, false, 0x044D, 3,
                       Word(r ? r->value : 0));
}

int32_t CProcessorVOP::SetInputVideoExtC6(uint32_t processor, const SVInputExtC6* r)
{
    Bytes tail;
    if (r) {
        tq::ByteWriter w(924);
        w.U8(r->p);
        w.Fill(0, 4);
        w.U8(r->q);
        w.Bytes(r->r, sizeof r->r);
        tail = w.Take();
    }
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::None, false, 0x044D, 6, tail);
}

int32_t CProcessorVOP::SetInputVideoExtC4(uint32_t processor, const SVInputExtC2* r)
{
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::None, false, 0x044D, 4,
                       Bytes{r ? r->value : uint8_t(0)});
}

int32_t CProcessorVOP::SetInputVideoExtC5(uint32_t processor, const SVInputExtC5* r)
{
    return InputOption(processor, r, r ? r->slot : 0, r ? r->input : 0, EAllInputs::None, false, 0x044D, 5,
                       r ? Raw(r->u) : Bytes());
}
