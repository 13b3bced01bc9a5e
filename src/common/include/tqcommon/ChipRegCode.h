#pragma once
// Conversions between driver-IC register bytes and physical values.
#include <cstdint>

// k*a + b - 8c (16c) for the smallest k >= 1 that makes it 0 or more. With a
// of 0 and a negative start no such k exists: the result is then b - 8c
// (b - 16c) unchanged, never an endless loop.
int32_t CalcWrappedIndex8(uint8_t a, uint8_t b, uint8_t c);
int32_t CalcWrappedIndex16(uint8_t a, uint8_t b, uint8_t c);
uint8_t FloatToRegCode6(float x);
float RegCode6ToFloat(uint8_t code);
float CalcClockRatio(const uint8_t* registers);
int32_t SumChipRegTimes(const uint8_t* registers);
void ResetChipRegDefaults(uint8_t* block);
