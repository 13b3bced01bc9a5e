#pragma once
// The coefficient-set file: two to five coefficient objects of one size kept
// in one file, each region stored like a class coefficient file (168-byte
// header, tile stream). The file header is region 0's header plus the
// region count (offset 40), the positions of the headers of regions 1 to 4
// (offset 41) and the five 16-bit region ids (offset 57).
#include "tqcommon/Guid.h"

#include <cstdint>
#include <vector>

class CColorCorrectCoef;
class CCaliBuf;
struct SCoefPoint;
struct SRect;

namespace tqcoef {

constexpr size_t kMaxSetRegions = 5;

// The tile store of any coefficient object (null without one).
CCaliBuf* TileStoreOf(CColorCorrectCoef* object);

// Saves the objects, whole (rect null) or one rectangle of each. E_POINTER
// for a null path or an object without a tile store; 0xE0830000 for id and
// object lists that differ in length, fewer than two or more than five
// objects, an id outside 0..65535, objects of different sizes or tile
// counts, or a rectangle that is empty or not inside the objects. The file
// is written whole or not at all.
int32_t SaveCoefSet(const char* path, const GUID& magic, const std::vector<int32_t>& ids,
                    const std::vector<CColorCorrectCoef*>& objects, const SRect* rect, int32_t openFailure);

// Loads region i into object i at the origin; every region is checked
// before the first is placed. 0xE0830000 with more regions than objects,
// 0xE0830010 for a region count above five or a region position outside
// the file.
int32_t LoadCoefSet(const char* path, std::vector<uint32_t>* ids, const std::vector<CColorCorrectCoef*>& objects,
                    const SCoefPoint* origin);

// Loads the region with `id` into `buf` at the origin; E_FAIL when no region has it.
int32_t LoadCoefSetRegion(const char* path, CCaliBuf* buf, int32_t id, const SCoefPoint* origin);

// Region 0's width and height and the region ids of a set file with `magic`.
int32_t ReadCoefSetHeader(const char* path, const GUID& magic, int32_t* width, int32_t* height,
                          std::vector<uint32_t>* ids);

} // namespace tqcoef
