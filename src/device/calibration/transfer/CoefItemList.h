#pragma once
// What each receiving card takes in a coefficient transfer: one card item per
// (port, card) with the byte length of the card's data and its area, and for
// a module-level transfer one module item per LED module of the card.
//
// A list owns its card items, a card item owns its module items. Lengths
// count the bytes the card keeps: pixels x bytes a pixel, for a module plus
// a 4-byte row check per row.
#include "TQHVNDevice/RcvLayoutTypes.h"

#include <cstdint>
#include <vector>

// One module of a card.
struct SModuleCoefItem {
    uint8_t idHigh = 0;   // first byte of the module id (module index)
    uint8_t idLow = 0;    // second byte (module group)
    SRect rect;           // in card pixels, right and bottom exclusive
    uint32_t length = 0;  // bytes of this module's data
};

// Module indexes a card's pacing record keeps apart (module indexes 0..31).
constexpr int32_t kModulePacingSlots = 32;

// One card.
struct SRcvCoefItem {
    uint8_t port = 0;
    uint16_t card = 0;
    int32_t length = 0;   // bytes of this card's data (card-level sends)
    SRect rect;           // the card's area from its own origin
    // Where the builders read the card's area in the coefficient object:
    // the area moved to the card's place by the placement rule (see
    // CaliDataIO::CardReadPlace); the area itself when the caller gave none.
    SRect source;
    std::vector<SModuleCoefItem*> m_itemMoudleDatas; // owned
    // Tick (ms) of the last module data pack sent to this card, by the
    // module's first id; 0 when none was sent.
    uint64_t m_lastSendTicks[kModulePacingSlots] = {};

    SRcvCoefItem() = default;
    SRcvCoefItem(const SRcvCoefItem&) = delete;
    SRcvCoefItem& operator=(const SRcvCoefItem&) = delete;
    ~SRcvCoefItem();

    // The module item with both ids, or null.
    SModuleCoefItem* FindModuleItem(int32_t idHigh, int32_t idLow) const;
    // Frees and removes every module item with both ids.
    void RemoveModuleItems(int32_t idHigh, int32_t idLow);
};

class CCCoefData {
public:
    CCCoefData() = default;
    CCCoefData(const CCCoefData&) = delete;
    CCCoefData& operator=(const CCCoefData&) = delete;
    ~CCCoefData() { Clear(); }

    // Index of the first card item of (port, card), -1 when none.
    int32_t FindItemIndex(int32_t port, int32_t card) const;
    // Replaces the card item of (port, card) (with its modules) by a new one
    // without modules, appended last, read at `source` (or at its area).
    void SetItem(int32_t port, int32_t card, const SRect& rect, int32_t length);
    void SetItem(int32_t port, int32_t card, const SRect& rect, int32_t length, const SRect& source);
    void SetItem2(int32_t port, int32_t card, const SRect& rect, int32_t length) { SetItem(port, card, rect, length); }
    // Adds a module to the card item of (port, card) (the last one when
    // several match; a new empty card item, appended, when none does); a
    // module item with the same ids goes first, so the new one is last.
    void AddModuleItem(int32_t port, int32_t card, int32_t idHigh, int32_t idLow, const SRect& rect,
                       uint32_t length);
    void AddModuleItem2(int32_t port, int32_t card, int32_t idHigh, int32_t idLow, const SRect& rect,
                        uint32_t length)
    {
        AddModuleItem(port, card, idHigh, idLow, rect, length);
    }
    // In every card item of (port, card): frees the module items with both ids.
    void RemoveModuleItems(int32_t port, int32_t card, int32_t idHigh, int32_t idLow);

    int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }
    // Null when out of range.
    SRcvCoefItem* GetItem(int32_t index) const;
    void Clear();

    // The largest card-item length (0 for an empty list) and the area of the
    // first item that has it (left untouched for an empty list).
    int32_t GetMaxItemLength(SRect* rect) const;
    // The largest module-item length over every card (0 when there is none)
    // and the area of the first module that has it.
    uint32_t GetMaxModuleLength(SRect* rect) const;

private:
    std::vector<SRcvCoefItem*> m_items; // owned
};
