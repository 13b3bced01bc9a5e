#pragma once
// The shared table of 45 value operations on coefficient words: row k holds
// operation k evaluated for every input value, so applying an operation to a
// word is one lookup (entry k x count + v). Entries are not clipped; users
// clip them to 0..65535. One table serves every coefficient object of its
// creator.
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>
#include <memory>

class TQHVNDEVICE_EXPORT CCaliOperationData {
public:
    static constexpr int32_t kOperationCount = 45;

    // Throws std::bad_array_new_length for a negative count.
    explicit CCaliOperationData(int32_t count);
    virtual ~CCaliOperationData();
    CCaliOperationData(const CCaliOperationData&) = delete;
    CCaliOperationData& operator=(const CCaliOperationData&) = delete;

    // Stores x; for k from 35 to 44 recomputes the pair of rows holding k with it.
    void SetParameter(int32_t k, float x);

    int32_t Entry(int32_t k, int32_t v) const { return m_pTable[size_t(k) * size_t(m_count) + size_t(v)]; }
    const int32_t* Table() const { return m_pTable.get(); }
    int32_t Count() const { return m_count; }
    float Parameter() const { return m_param; }

private:
    void BuildTable();
    void BuildParameterRows(int32_t first);

    std::unique_ptr<int32_t[]> m_pTable;
    int32_t m_count = 0;
    float m_param = 0.0f;
};
