#pragma once
// Holder of a coefficient object's tiled store: one CCaliOperation per pixel
// record type (S3WordCoef, S4WordCoef, S9WordCoef, S12WordCoef), owning one
// CCaliBuf or none. The store type is a template parameter so that the holder
// can be compiled and tested before and apart from the store; the coefficient
// model instantiates it with its default, CCaliBuf.
#include <type_traits>

class CCaliBuf;

template <typename TRecord, typename TBuf = CCaliBuf>
class CCaliOperation {
public:
    using RecordType = TRecord;

    CCaliOperation() = default;
    CCaliOperation(const CCaliOperation&) = delete;
    CCaliOperation& operator=(const CCaliOperation&) = delete;

    // Deletes the store through its virtual destructor when one is held.
    virtual ~CCaliOperation()
    {
        static_assert(sizeof(TBuf) > 0, "the store type must be complete where the holder is destroyed");
        static_assert(std::has_virtual_destructor<TBuf>::value, "the store is deleted through its base");
        delete m_pCaliBuf;
        m_pCaliBuf = nullptr;
    }

    TBuf* m_pCaliBuf = nullptr;
};
