// The input elements of the detection replies (info codes 0x01 to 0x0B),
// each written into the sub-record of the input its byte 5 names.
#include "processor/v/InputVideoInfo.h"

#include <cstring>
#include <mutex>

#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"

namespace {

using tq::ZeroPaddedBytes;

// Element sizes: what each fill reads at most.
constexpr size_t kNameSize = 72;
constexpr size_t kSignalSize = 28;
constexpr size_t kClipSize = 20;
constexpr size_t kEdidSize = 272;
constexpr size_t kSubtitleSize = 158;
constexpr size_t kLogoSize = 16;
constexpr size_t kColorSize = 32;
constexpr size_t kBalanceSize = 12;
constexpr size_t kExtASize = 100;
constexpr size_t kExtBSize = 348;
constexpr size_t kExtCSize = 268;

uint8_t Bit(uint32_t value, int bit) { return uint8_t((value >> bit) & 1); }

// Bytes 0-5: slot, board type, variant, port type, input number.
void WriteId(SInputVideoId& id, const ZeroPaddedBytes& e)
{
    id.slot = e.U16LE(0);
    id.boardType = e.U8(2);
    id.boardVariant = e.U8(3);
    id.portType = e.U8(4);
    id.input = e.U8(5);
}

int32_t MaxRate(uint8_t portType, uint8_t rateByte, int32_t current)
{
    switch (portType) {
    case 16:
        return (rateByte & 1) ? 300 : 165;
    case 17:
    case 32:
    case 35:
        return (rateByte & 1) ? 600 : 165;
    case 34:
        if (rateByte & 1)
            return 6;
        return (rateByte & 2) ? 12 : 3;
    default:
        return current;
    }
}

int32_t DepthFromBits(uint32_t bits) { return (bits & 1) ? 10 : (bits & 2) ? 12 : 8; }

} // namespace

// Looks the input up, then writes under the fill lock.
#define TQ_INPUT_FILL(Name, size, Part, body)                         \
    int32_t CInputVideoInfo::Name(const ZeroPaddedBytes& element)      \
    {                                                                  \
        const ZeroPaddedBytes e = element.Limit(size);                 \
        auto* r = Part(e.U8(5));                                       \
        if (!r)                                                        \
            return E_FAIL;                                             \
        std::lock_guard<std::mutex> lock(m_mutex);                     \
        WriteId(r->id, e);                                             \
        body;                                                          \
        return 0;                                                      \
    }

TQ_INPUT_FILL(SetNameElement, kNameSize, GetName, { e.Copy(8, r->name, sizeof r->name); })

TQ_INPUT_FILL(SetSignalElement, kSignalSize, GetSignal, {
    const uint8_t status = e.U8(6);
    r->statusBit0 = Bit(status, 0);
    r->numbered = Bit(status, 1) ? 0 : 1;
    r->maxRate = MaxRate(e.U8(4), e.U8(7), r->maxRate);
    r->noDelay = Bit(e.U8(8), 0);
    r->greyExpand = Bit(e.U8(8), 1);
    r->width = e.U16LE(13);
    r->height = e.U16LE(15);
    r->frameRate = e.U16LE(21);
    const uint8_t format = e.U8(23);
    r->bitDepth = DepthFromBits(format);
    r->formatCode = (format >> 2) & 3;
    r->formatBit4 = Bit(format, 4);
    r->formatBit5 = Bit(format, 5);
    r->formatBit7 = Bit(format, 7);
    r->extraBit0 = Bit(e.U8(24), 0);
    r->extraBit3 = Bit(e.U8(24), 3);
    RenumberTypeIndexes();
})

TQ_INPUT_FILL(SetClipElement, kClipSize, GetClip, {
    r->clipSwitch = Bit(e.U8(6), 0);
    for (int i = 0; i < 4; ++i)
        r->area[i] = e.U16LE(7 + 2 * size_t(i));
})

TQ_INPUT_FILL(SetEdidElement, kEdidSize, GetEdid, {
    r->valueA = e.U16LE(6);
    r->valueB[0] = e.U16LE(8);
    r->valueB[1] = e.U16LE(10);
    const uint16_t flags = e.U16LE(12);
    r->bitDepth = DepthFromBits(flags);
    r->bit8Value = Bit(flags, 8);
    r->bit11Switch = Bit(flags, 11);
    r->mode = Bit(flags, 12) ? 1 : Bit(flags, 13) ? 2 : 0;
    r->bit14Switch = Bit(flags, 14);
    if (r->mode != 1) {
        e.Copy(16, r->data, sizeof r->data);
    } else {
        // Mode 1: C (4 x 16 bits), D (2 x 32 bits from one byte each),
        // E (4 x 16 bits), F (32 bits); the bytes after them stay.
        uint8_t* d = r->data;
        for (int i = 0; i < 4; ++i)
            tq::StoreU16LE(d + 2 * i, e.U16LE(16 + 2 * size_t(i)));
        tq::StoreU32LE(d + 8, e.U8(24));
        tq::StoreU32LE(d + 12, e.U8(25));
        for (int i = 0; i < 4; ++i)
            tq::StoreU16LE(d + 16 + 2 * i, e.U16LE(26 + 2 * size_t(i)));
        tq::StoreU32LE(d + 24, e.U32LE(34));
    }
})

TQ_INPUT_FILL(SetSubtitleElement, kSubtitleSize, GetSubtitle, {
    const SInputVideoId id = r->id;
    std::memset(r, 0, sizeof *r);
    r->id = id;
    r->subtitleSwitch = Bit(e.U8(6), 0);
    r->x = e.U16LE(7);
    r->y = e.U16LE(9);
    r->switch1 = Bit(e.U8(13), 0);
    r->switch2 = Bit(e.U8(13), 1);
    r->switch3 = Bit(e.U8(13), 2);
    e.Copy(14, r->textG, sizeof r->textG);
    r->valueH[0] = e.U16LE(78);
    r->valueH[1] = e.U16LE(80);
    r->valueJ = e.U16LE(82);
    r->switch4 = Bit(e.U8(84), 0);
    e.Copy(94, r->textK, sizeof r->textK);
})

TQ_INPUT_FILL(SetLogoElement, kLogoSize, GetLogo, {
    r->logoSwitch = Bit(e.U8(6), 0);
    r->x = e.U16LE(12);
    r->y = e.U16LE(14);
})

TQ_INPUT_FILL(SetColorElement, kColorSize, GetColor, {
    r->brightness = e.U16LE(6);
    r->colorTemperatureSwitch = Bit(e.U8(8), 0);
    r->colorTemperature = e.U16LE(9);
    r->red = e.U16LE(11);
    r->green = e.U16LE(13);
    r->blue = e.U16LE(15);
    r->hue = e.U16LE(21);
    r->saturation = e.U16LE(23);
    r->luminanceCompensation = int16_t(e.U16LE(25));
    r->contrast = e.U16LE(27);
})

TQ_INPUT_FILL(SetBalanceElement, kBalanceSize, GetBalance, {
    for (int i = 0; i < 3; ++i)
        r->values[i] = e.U8(6 + size_t(i));
})

TQ_INPUT_FILL(SetExtAElement, kExtASize, GetExtA, {
    r->enabled = e.U8(6) != 0 ? 1 : 0;
    r->value1 = e.U8(7);
    r->value2 = e.U16LE(8);
    for (int i = 0; i < 6; ++i)
        r->values[i] = e.U16LE(16 + 2 * size_t(i));
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 3; ++j)
            r->entries[i][j] = e.U16LE(28 + 6 * size_t(i) + 2 * size_t(j));
})

TQ_INPUT_FILL(SetExtBElement, kExtBSize, GetExtB, {
    r->enabled = e.U8(6) != 0 ? 1 : 0;
    r->value = e.U8(7);
    for (size_t g = 0; g < 4; ++g) {
        const size_t at = 12 + 84 * g;
        r->lists[g].count = e.U8(at);
        for (size_t p = 0; p < 20; ++p) {
            r->lists[g].points[p][0] = e.U16LE(at + 4 + 4 * p);
            r->lists[g].points[p][1] = e.U16LE(at + 6 + 4 * p);
        }
    }
})

TQ_INPUT_FILL(SetExtCElement, kExtCSize, GetExtC, {
    r->value1 = e.U8(6);
    r->value2 = e.U16LE(7);
    r->value3 = e.U8(9);
    e.Copy(12, r->area1, sizeof r->area1);
    e.Copy(140, r->area2, sizeof r->area2);
})

#undef TQ_INPUT_FILL

void CInputVideoInfo::RenumberTypeIndexes()
{
    int32_t previousPortType = 0;
    int32_t counter = 0;
    for (auto& entry : m_records) {
        SInputVideoRecord& record = *entry.second;
        if (!record.signal.numbered) {
            record.id.typeIndex = 0;
            continue;
        }
        if (record.id.portType == previousPortType) {
            record.id.typeIndex = counter++;
        } else {
            record.id.typeIndex = 0;
            counter = 1;
            previousPortType = record.id.portType;
        }
    }
}
