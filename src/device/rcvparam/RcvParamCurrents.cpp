// Parameter set: drive currents and the current-bright adjustment record.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "TQHVNDevice/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int CHWParamRcvGeneral::GetCurrentBrightParam(unsigned char* buffer, int length) const
{
    if (!buffer || length < kCurrentBrightParamBytes)
        return hvn::E_BAD_ARG;
    std::memcpy(buffer, currentBrightParam, kCurrentBrightParamBytes);
    return 0;
}

int CHWParamRcvGeneral::SetCurrentBrightParam(const unsigned char* buffer, int length)
{
    if (!buffer || length < kCurrentBrightParamBytes)
        return hvn::E_BAD_ARG;
    std::memcpy(currentBrightParam, buffer, kCurrentBrightParamBytes);
    return 0;
}


// --- current-bright adjustment and temperature code -------------------------

namespace {

// Offsets of the fields in the 150-byte current-bright record.
constexpr int kRecA = 0;   // ten 16-bit values
constexpr int kRecB = 20;  // ten bytes
constexpr int kRecC = 30;  // ten groups of three bytes
constexpr int kRecD = 120; // ten groups of three bytes

} // namespace

bool CHWParamRcvGeneral::IsSupportCurrentBrightAdj() const
{
    return m_customID == 30 && (GetChipType() == 200 || GetChipTypeEx() == 241);
}

void CHWParamRcvGeneral::UpdateCurrentBrightSendData()
{
    if (currentBrightSendData.size() < size_t(kCurrentBrightBufBytes))
        return;
    uint8_t* out = currentBrightSendData.data();
    const uint8_t* rec = currentBrightParam;
    for (int i = 0; i < 10; ++i) {
        out[2 * i] = rec[kRecA + 2 * i]; // low byte of a[i]
        out[20 + i] = rec[kRecB + i];
        out[32 + 2 * i] = rec[kRecC + 3 * i];
        out[33 + 2 * i] = rec[kRecC + 3 * i + 1];
        out[52 + i] = rec[kRecC + 3 * i + 2];
        for (int k = 0; k < 3; ++k)
            out[128 + 3 * i + k] = rec[kRecD + 3 * i + k];
    }
}

void CHWParamRcvGeneral::ResetBrightCurrentParam()
{
    for (std::vector<uint8_t>* buf : {&currentBrightSendData, &currentBrightBufB, &currentBrightBufC})
        std::fill(buf->begin(), buf->end(), uint8_t(0));
    currentBrightAdjLevel = 0;
    currentBrightAdjMode = 0;
}

unsigned short CHWParamRcvGeneral::GetTemperatureSendData(float t)
{
    // Negative factors have no code: they count as 0.
    long long v = t > 0.0f ? std::llround(double(t) * 4096.0) : 0;
    if (v > 4095)
        v = 4095;
    return uint16_t((((v >> 4) & 0xFF) << 8) | ((v << 4) & 0xFF));
}
