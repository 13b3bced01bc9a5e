#pragma once
// Helpers the gray-segment layouts share.
#include "chipcalc/scan/GraySegTable.h"

namespace tqscan {

// Clears every slot flag and the piece count of the bits from grayCount up.
void StartLayout(SGraySegTable* table, int grayCount);
// Gives a bit one piece in each listed slot (below the segment).
void SetPieces(SGraySegTable* table, int bit, const int* slots, int count);
// Gives a bit one full round: one piece in every sub-frame.
void SetFullRound(SGraySegTable* table, int bit);
// Applies "bit: slot slot; bit: slot" pieces.
void ApplyLayout(SGraySegTable* table, const char* layout);

} // namespace tqscan
