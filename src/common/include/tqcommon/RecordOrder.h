#pragma once
// The orders in which device information objects keep their record lists.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tqcommon/OwnedPtrs.h"

// The three keys by which the receiving-card information finds a record.
struct SRcvRecordKey {
    uint32_t port = 0; // compared unsigned
    int32_t card = 0;
    int32_t third = 0;
};

// Receiving-card record order: port, then card index, then the third key.
inline bool RcvRecordLess(const SRcvRecordKey& a, const SRcvRecordKey& b)
{
    if (a.port != b.port)
        return a.port < b.port;
    if (a.card != b.card)
        return a.card < b.card;
    return a.third < b.third;
}

// S-family processor record order: the 32-bit identifier, compared signed.
inline bool PrcRecordLess(int32_t a, int32_t b) { return a < b; }

// Keeps an owned list sorted by a signed 32-bit identifier with unique ids:
// a record whose id the list holds takes the held record's place (the held
// one is destroyed); any other record is appended and the list re-sorted.
template <typename T, typename IdOf>
void InsertOrReplaceById(std::vector<T*>& list, T* record, IdOf idOf)
{
    if (!record)
        return;
    const int32_t id = idOf(*record);
    for (auto& held : list) {
        if (held && idOf(*held) == id) {
            DestroyOwned(held);
            held = record;
            return;
        }
    }
    list.push_back(record);
    std::sort(list.begin(), list.end(), [&](const T* a, const T* b) {
        if (!a || !b)
            return a != nullptr && b == nullptr; // null positions last
        return PrcRecordLess(idOf(*a), idOf(*b));
    });
}
