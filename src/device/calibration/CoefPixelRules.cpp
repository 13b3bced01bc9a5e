// The stand-alone per-pixel rules: null-tolerant forms of the word rules
// that the region operations and previews run on tile records.
#include "TQHVNDevice/CoefPixelRules.h"

#include "calibration/CoefTileOps.h"
#include "calibration/CoefWordRules.h"

using namespace tqcoef;

namespace {

// Shared body of the four gain rules. The mask byte indexes pGain directly, so the table must
// reach every byte value passed in; pMask is not needed here.
template <class Rec>
void Gain(Rec* coef, uint8_t maskByte, const SCoefMask* mask, int32_t columns)
{
    if (!coef || !mask || !mask->pGain)
        return;
    // Words are 16 bits, so a nine-word record gives 9, provided it holds nothing but its words.
    constexpr int32_t words = int32_t(sizeof(Rec) / 2);
    GainWords(coef->w, words, columns, mask->pGain[maskByte]);
}

template <class Kind>
void Scale(typename Kind::Record* coef, float factor)
{
    if (!coef)
        return;
    // ScaleRecord works on a record's bytes as a tile holds them, hence the round trip through a
    // local buffer.
    uint8_t bytes[sizeof(typename Kind::Record)];
    StoreRecord(bytes, *coef);
    CCoefTiles<Kind>::ScaleRecord(bytes, factor);
    *coef = LoadRecord<typename Kind::Record>(bytes);
}

} // namespace

void ApplyBrightGain(S3WordCoef* coef, uint8_t maskByte, const SCoefMask* mask) { Gain(coef, maskByte, mask, 0); }
void ApplyVirtualBrightGain(S4WordCoef* coef, uint8_t maskByte, const SCoefMask* mask)
{
    Gain(coef, maskByte, mask, 0);
}
// Three columns per matrix row here, four in the virtual form; 0 marks plain gains.
void ApplyChromaGain(S9WordCoef* coef, uint8_t maskByte, const SCoefMask* mask) { Gain(coef, maskByte, mask, 3); }
void ApplyVirtualChromaGain(S12WordCoef* coef, uint8_t maskByte, const SCoefMask* mask)
{
    Gain(coef, maskByte, mask, 4);
}

void AddBrightDelta(S3WordCoef* coef, const float* deltas)
{
    if (coef && deltas)
        BrightDeltaWords(coef->w, deltas);
}

// Reads nine deltas, one per matrix word, where the brightness form reads three.
void AddChromaDelta(S9WordCoef* coef, const float* deltas)
{
    if (coef && deltas)
        ChromaDeltaWords(coef->w, deltas);
}

void AddChromaColumnDelta(S9WordCoef* coef, int32_t delta0, int32_t delta1, int32_t delta2, int32_t column)
{
    if (!coef || column < 0 || column > 2)
        return;
    ChromaColumnDeltaWords(coef->w, delta0, delta1, delta2, column);
}

void ScaleBrightCoef(S3WordCoef* coef, float factor) { Scale<SBrightKind>(coef, factor); }
void ScaleVirtualBrightCoef(S4WordCoef* coef, float factor) { Scale<SVirtualBrightKind>(coef, factor); }
void ScaleChromaCoef(S9WordCoef* coef, float factor) { Scale<SChromaKind>(coef, factor); }
void ScaleVirtualChromaCoef(S12WordCoef* coef, float factor) { Scale<SVirtualChromaKind>(coef, factor); }

// Image and mask share the index, so both need the same geometry. A count of 0 or less writes
// nothing.
void WriteChromaMaskRow(uint64_t* image2, const SCoefMask* mask, int64_t first, int32_t count)
{
    if (!image2 || !mask || !mask->pMask || first < 0)
        return;
    // Only bits 48 to 55 change: mask byte 0x80 turns a top lane of 0x1234 into 0x1280. Widening
    // to 64 bits must come before the shift.
    for (int64_t i = first; i < first + count; ++i)
        image2[i] = (image2[i] & ~(uint64_t(0xFF) << 48)) | (uint64_t(mask->pMask[i]) << 48);
}
