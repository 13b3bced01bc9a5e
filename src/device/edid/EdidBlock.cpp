#include "edid/EdidBlock.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Truncates a float towards zero into a 64-bit integer; values that are not
// finite or do not fit become 0 (they only arise from inputs refused earlier).
int64_t TruncToInt64(float v)
{
    if (!std::isfinite(v) || v >= 9.2e18f || v <= -9.2e18f)
        return 0;
    return static_cast<int64_t>(v);
}

// Truncation into a narrow unsigned field keeps the low bits, as a plain
// integer conversion of the truncated value would.
uint16_t TruncU16(float v) { return static_cast<uint16_t>(TruncToInt64(v)); }
uint8_t TruncU8(float v) { return static_cast<uint8_t>(TruncToInt64(v)); }

bool IsUsableRate(float rate) { return std::isfinite(rate) && rate > 0.0f; }

const SStandardMode kStandardModes[kStandardModeCount] = {
    {800, 256, 40, 128, 0, 600, 28, 1, 4, 0, 3},
    {1024, 320, 24, 136, 0, 768, 38, 3, 6, 0, 0},
    {1280, 520, 96, 112, 0, 960, 40, 1, 3, 0, 3},
    {1280, 408, 48, 112, 0, 1024, 42, 1, 3, 0, 3},
    {1366, 426, 70, 143, 0, 768, 30, 3, 3, 0, 3},
    {1400, 464, 88, 144, 0, 1050, 39, 3, 4, 0, 2},
    {1440, 464, 80, 152, 0, 900, 34, 3, 6, 0, 2},
    {1600, 200, 24, 80, 0, 900, 100, 1, 3, 0, 3},
    {1680, 560, 104, 176, 0, 1050, 39, 3, 6, 0, 2},
    {1920, 280, 88, 44, 0, 1080, 45, 4, 5, 0, 3},
    {1920, 160, 48, 32, 0, 1200, 35, 3, 6, 0, 1},
    {2048, 202, 26, 80, 0, 1152, 48, 1, 3, 0, 3},
    {800, 160, 48, 32, 0, 600, 36, 3, 4, 0, 1},
};

// Horizontal and vertical blanking of a mode: from the table when the mode is
// there (rate truncated), else from the CVT calculation.
void ModeBlanking(int32_t width, int32_t height, float rate, bool normalBlanking,
                  int64_t& hBlank, int64_t& vBlank)
{
    const int row = FindStandardMode(width, height, static_cast<int32_t>(TruncToInt64(rate)));
    if (row >= 0) {
        hBlank = kStandardModes[row].hBlank;
        vBlank = kStandardModes[row].vBlank;
        return;
    }
    const SCvtTiming t = CalcCvtTiming(width, height, rate, false, !normalBlanking, false);
    hBlank = t.hBlank;
    vBlank = t.vBlank;
}

} // namespace

SEdidBlock::SEdidBlock() { std::memset(bytes, 0, sizeof(bytes)); }

bool SEdidBlock::Create(int32_t width, int32_t height, float rate)
{
    std::memset(bytes, 0, sizeof(bytes));
    if (width < 1 || height < 1 || !IsUsableRate(rate))
        return false;
    FillFixedFields(width, height);
    SetDetailedTiming(width, height, rate);
    return true;
}

void SEdidBlock::FillFixedFields(int32_t width, int32_t height)
{
    static const uint8_t kHead[54] = {
        0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, // header
        0x7B, 0xDE,                                     // manufacturer id
        0x00, 0x00,                                     // product code
        0x01, 0x01, 0x01, 0x01,                         // serial number
        0x00, 0x1B,                                     // week, year (1990 + 27)
        0x01, 0x03,                                     // version 1.3
        0x81,                                           // digital input
        0x00, 0x00,                                     // image size not given
        0x78,                                           // gamma 2.20
        0x0A,                                           // RGB, preferred timing in descriptor 1
        0xC0, 0x01, 0xAF, 0x50, 0x30, 0xB6, 0x23, 0x0D, 0x50, 0x54, // colour characteristics
        0x01, 0x00, 0x00,                               // established timings: 800 x 600 at 60 Hz
        0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, // standard timings: all slots empty
        0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    };
    std::memcpy(bytes, kHead, sizeof(kHead));

    // Descriptor 2: display serial number "000".
    static const uint8_t kSerial[18] = {0x00, 0x00, 0x00, 0xFF, 0x00, 0x30, 0x30, 0x30, 0x0A,
                                        0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    std::memcpy(bytes + 72, kSerial, sizeof(kSerial));

    // Descriptor 3: display name, no terminator, unused bytes stay 0.
    static const uint8_t kNameHead[5] = {0x00, 0x00, 0x00, 0xFC, 0x00};
    std::memcpy(bytes + 90, kNameHead, sizeof(kNameHead));
    char name[kEdidNameLength + 1];
    const int length = FormatEdidName(name, sizeof(name), width, height);
    std::memset(bytes + 95, 0, kEdidNameLength);
    std::memcpy(bytes + 95, name, static_cast<size_t>(length));

    // Descriptor 4: range limits 23-120 Hz, 30-153 kHz, up to 170 MHz.
    static const uint8_t kRange[18] = {0x00, 0x00, 0x00, 0xFD, 0x00, 0x17, 0x78, 0x1E, 0x99,
                                       0x11, 0x00, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    std::memcpy(bytes + 108, kRange, sizeof(kRange));

    bytes[126] = 0x00; // no extension block
}

void SEdidBlock::SetDetailedTiming(int32_t width, int32_t height, float rate)
{
    const SCvtTiming timing = CalcCvtTiming(width, height, rate, false, true, false);
    FillTimingDescriptor(width, height, rate, timing);
}

void SEdidBlock::FillTimingDescriptor(int32_t width, int32_t height, float rate, const SCvtTiming& t)
{
    uint8_t* d = bytes + 54;
    const int64_t pixels = (int64_t(width) + t.hBlank) * (int64_t(height) + t.vBlank);
    const int64_t clockHz = TruncToInt64(static_cast<float>(pixels) * rate);
    const uint16_t clock10k = static_cast<uint16_t>(clockHz / 10000);
    const uint32_t w = static_cast<uint32_t>(width);
    const uint32_t h = static_cast<uint32_t>(height);

    d[0] = uint8_t(clock10k);
    d[1] = uint8_t(clock10k >> 8);
    d[2] = uint8_t(w);
    d[3] = uint8_t(t.hBlank);
    d[4] = uint8_t((((w >> 8) & 0x0F) << 4) | ((t.hBlank >> 8) & 0x0F));
    d[5] = uint8_t(h);
    d[6] = uint8_t(t.vBlank);
    d[7] = uint8_t((((h >> 8) & 0x0F) << 4) | ((t.vBlank >> 8) & 0x0F));
    d[8] = uint8_t(t.hFrontPorch);
    d[9] = uint8_t(t.hSync);
    d[10] = uint8_t(((t.vFrontPorch & 0x0F) << 4) | (t.vSync & 0x0F));
    d[11] = uint8_t((((t.hFrontPorch >> 8) & 0x03) << 6) | (((t.hSync >> 8) & 0x03) << 4) |
                    (((t.vFrontPorch >> 4) & 0x03) << 2) | ((t.vSync >> 4) & 0x03));
    std::memset(d + 12, 0, 5);
    d[17] = uint8_t(0x18 | (t.syncPolarity << 1));
    UpdateChecksum();
}

void SEdidBlock::UpdateChecksum()
{
    unsigned sum = 0;
    for (int i = 0; i < kEdidBlockSize - 1; ++i)
        sum += bytes[i];
    bytes[kEdidBlockSize - 1] = uint8_t((256 - (sum % 256)) % 256);
}

int FormatEdidName(char* buffer, size_t size, int32_t width, int32_t height)
{
    if (!buffer || size == 0)
        return 0;
    char text[40];
    const int n = std::snprintf(text, sizeof(text), "LED%5dX%d", int(width), int(height));
    size_t length = n > 0 ? static_cast<size_t>(n) : 0;
    if (length > size - 1)
        length = size - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

SCvtTiming CalcCvtTiming(int32_t width, int32_t height, float rate, bool interlaced,
                         bool reducedBlanking, bool margins)
{
    SCvtTiming t;
    if (width < 1 || height < 1 || !IsUsableRate(rate))
        return t;

    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);

    // 1. Width rounded to the character cell.
    const float hRnd = std::floor((W + 7.0f) / 8.0f) * 8.0f;

    // 2. Aspect ratio decides the vertical sync width.
    static const float kAspect[5] = {4.0f / 3.0f, 16.0f / 9.0f, 16.0f / 10.0f, 5.0f / 4.0f, 15.0f / 9.0f};
    static const uint8_t kSync[5] = {4, 5, 6, 7, 7};
    uint8_t vSync = 10;
    for (int k = 0; k < 5; ++k) {
        if (hRnd == std::floor(H * kAspect[k] / 8.0f) * 8.0f) {
            vSync = kSync[k];
            break;
        }
    }
    const float minVBackPorch = static_cast<float>(vSync + 3);

    // 3. Lines per field.
    const float vLines = interlaced ? std::floor(H / 2.0f) : H;
    const float interlace = interlaced ? 0.5f : 0.0f;

    // 4. Margins.
    float marginH = 0.0f, marginV = 0.0f;
    if (margins) {
        marginH = std::floor(hRnd * 1.8f / 100.0f / 8.0f) * 8.0f;
        marginV = std::floor(vLines * 0.018f);
    }
    const float totalActive = hRnd + 2.0f * marginH;

    if (reducedBlanking) {
        const float lines = vLines + 2.0f * marginV;
        const float hPeriod = (1000000.0f / rate - 460.0f) / lines;
        if (!(lines > 0.0f) || !(hPeriod > 0.0f) || !std::isfinite(hPeriod))
            return SCvtTiming{};
        float vBlank = std::floor(460.0f / hPeriod) + 1.0f;
        if (vBlank < minVBackPorch + 6.0f) // at least G + 6, with G = vSync + 3
            vBlank = minVBackPorch + 6.0f;
        t.vBlank = TruncU16(vBlank);
        t.hBlank = 160;
        t.hFrontPorch = 48;
        t.hSync = 32;
        t.vFrontPorch = 3;
        t.vSync = vSync;
        t.syncPolarity = 1;
        return t;
    }

    const float lines = vLines + 2.0f * marginV + 3.0f + interlace;
    const float hPeriod = (1.0f / rate - 0.00055f) / lines * 1000000.0f;
    if (!(hPeriod > 0.0f) || !std::isfinite(hPeriod))
        return SCvtTiming{};
    float vSyncBackPorch = std::floor(550.0f / hPeriod) + 1.0f;
    if (vSyncBackPorch < minVBackPorch)
        vSyncBackPorch = minVBackPorch;
    float duty = 30.0f - 300.0f * hPeriod / 1000.0f;
    if (duty < 20.0f)
        duty = 20.0f;
    const float hBlank = std::floor(totalActive * duty / (100.0f - duty) / 16.0f) * 16.0f;
    const float hSync = std::floor((totalActive + hBlank) * 0.08f / 8.0f) * 8.0f;
    const float hFrontPorch = hBlank - hBlank / 2.0f - hSync;
    t.hBlank = TruncU16(hBlank);
    t.hSync = TruncU16(hSync);
    t.hFrontPorch = TruncU16(hFrontPorch);
    t.vBlank = TruncU16(3.0f + vSyncBackPorch);
    t.vFrontPorch = 3;
    t.vSync = TruncU8(vSync);
    t.syncPolarity = 2;
    return t;
}

int FindStandardMode(int32_t width, int32_t height, int32_t rate)
{
    if (width == 800 && height == 600) {
        if (rate == 60)
            return 0;
        if (rate == 120)
            return 12;
        return -1;
    }
    if (rate != 50 && rate != 60)
        return -1;
    for (int row = 1; row <= 11; ++row) {
        if (kStandardModes[row].hActive == width && kStandardModes[row].vActive == height)
            return row;
    }
    return -1;
}

const SStandardMode& StandardModeAt(int row)
{
    if (row < 0 || row >= kStandardModeCount)
        row = 0;
    return kStandardModes[row];
}

bool IsModeWithinPixelClock(int32_t width, int32_t height, float rate)
{
    int64_t hBlank = 0, vBlank = 0;
    ModeBlanking(width, height, rate, false, hBlank, vBlank);
    const int64_t pixels = (int64_t(width) + hBlank) * (int64_t(height) + vBlank);
    return TruncToInt64(static_cast<float>(pixels) * rate) <= 160000000;
}

float GetModePixelClock(int32_t width, int32_t height, float rate, bool normalBlanking)
{
    int64_t hBlank = 0, vBlank = 0;
    ModeBlanking(width, height, rate, normalBlanking, hBlank, vBlank);
    const int64_t pixels = (int64_t(width) + hBlank) * (int64_t(height) + vBlank);
    return static_cast<float>(pixels) * rate;
}
