#pragma once
// Per-pixel rules of the coefficient edits, shared by the region operations
// and the previews of the coefficient classes and open to clients that edit
// single records. Every word ends in 0..65535; the matrix rules also keep
// each column's sum (the three rows of one output channel) at most 65535.
// Each call does nothing when a record pointer is null.
#include "TQHVNDevice/CoefMask.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>

// Gains chosen by a mask byte: g = mask->pGain[maskByte]. A gain rule
// multiplies each word by g; a product above 65535 is brought back to the
// top. The matrix forms scale the whole column of an overflowing word and
// finally limit every column to a sum of 65535.
TQHVNDEVICE_EXPORT void ApplyBrightGain(S3WordCoef* coef, uint8_t maskByte, const SCoefMask* mask);
TQHVNDEVICE_EXPORT void ApplyVirtualBrightGain(S4WordCoef* coef, uint8_t maskByte, const SCoefMask* mask);
TQHVNDEVICE_EXPORT void ApplyChromaGain(S9WordCoef* coef, uint8_t maskByte, const SCoefMask* mask);
TQHVNDEVICE_EXPORT void ApplyVirtualChromaGain(S12WordCoef* coef, uint8_t maskByte, const SCoefMask* mask);

// Adds deltas given as fractions of full scale (1.0 = 65535): three for the
// gains, nine (row by row) for the matrix. Null deltas change nothing.
TQHVNDEVICE_EXPORT void AddBrightDelta(S3WordCoef* coef, const float* deltas);
TQHVNDEVICE_EXPORT void AddChromaDelta(S9WordCoef* coef, const float* deltas);
// Adds integer deltas to the three words of one matrix column (0..2; any
// other column changes nothing). The deltas are scaled down together where
// a word or the column sum would leave 0..65535, so the column keeps the
// direction of its change.
TQHVNDEVICE_EXPORT void AddChromaColumnDelta(S9WordCoef* coef, int32_t delta0, int32_t delta1, int32_t delta2,
                                             int32_t column);

// The per-pixel rule of ScaleCoef: every word times the factor (saturated);
// the matrix forms then scale down every column whose sum exceeds 65535.
TQHVNDEVICE_EXPORT void ScaleBrightCoef(S3WordCoef* coef, float factor);
TQHVNDEVICE_EXPORT void ScaleVirtualBrightCoef(S4WordCoef* coef, float factor);
TQHVNDEVICE_EXPORT void ScaleChromaCoef(S9WordCoef* coef, float factor);
TQHVNDEVICE_EXPORT void ScaleVirtualChromaCoef(S12WordCoef* coef, float factor);

// The mask-only preview row of the chroma classes: bits 48-55 of
// image2[first] .. image2[first + count - 1] become mask->pMask at the same
// positions (the mask has the image's geometry). Nothing for a null image,
// mask record or mask.
TQHVNDEVICE_EXPORT void WriteChromaMaskRow(uint64_t* image2, const SCoefMask* mask, int64_t first, int32_t count);
