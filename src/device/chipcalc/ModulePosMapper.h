#pragma once
// Turns module positions read back from a receiving card (data group, scan
// line, order in the data chain) into pixels of the card's area, using the
// module geometry and pixel sequence of the card's parameter set.
//
// A mapper belongs to one operation on one thread: the pixel sequence is
// indexed on the first lookup and not read again. A thread keeps the index
// of the sequence it mapped with last and reuses it for an equal sequence.
#include <cstdint>
#include <vector>

class CHWParamRcvGeneral;

class CModulePosMapper {
public:
    explicit CModulePosMapper(CHWParamRcvGeneral* param);

    // Stores the area size and returns 1 when both sides are 1 to 511;
    // otherwise returns 0 and keeps the size it had.
    int SetSize(unsigned int width, unsigned int height);

    // y in the high 32 bits, x in the low 32; -1 when the entry cannot be
    // mapped. Any argument values are accepted.
    int64_t MapPoint(int group, int line, int order);

private:
    // Top-left pixel of the module holding the entry; false when the
    // geometry has no placement for it.
    bool ModuleOrigin(int group, long long module, long long& x0, long long& y0) const;
    // Index of the first sequence entry with this line and order number, -1
    // when there is none.
    int FindInSequence(int line, unsigned order);
    // Fills m_index from the parameter set's pixel sequence.
    void BuildIndex();

    CHWParamRcvGeneral* m_pParam;
    int m_nWidth = 0;
    int m_nHeight = 0;
    // (line << 16 | order) << 32 | entry index, sorted; set on first use.
    std::vector<uint64_t> m_index;
    bool m_bIndexed = false;
};
