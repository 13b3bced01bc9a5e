#pragma once
// The J9 small-card layouts of a screen: one layout per J9 card (addressed by
// sender, sender port and J9 index), eight ports per layout, the small cards
// chained on each port and the small-card types a layout may use. Each
// object owns the objects in its lists; nothing here takes a lock.
//
// Stored form (one block for all layouts, little-endian, field by field; the
// keeper of the block stores the layout count and byte length beside it):
// layout header 349 bytes, eight port records (72 bytes + 77 per card), then
// 109 bytes per small-card type.
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>
#include <memory>
#include <vector>

#pragma pack(push, 1)
// One small-card type as the parameter model hands it to the layouts.
struct SJ9SmallCardTypeInfo {
    int32_t type = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t unused = 0;
    char name[32] = {};
};
#pragma pack(pop)
static_assert(sizeof(SJ9SmallCardTypeInfo) == 45, "SJ9SmallCardTypeInfo is a packed 45-byte record");

enum ESortType { J9_SORT_ROW = 0, J9_SORT_COLUMN = 1 };
enum EAlignType { J9_ALIGN_TOP = 0, J9_ALIGN_BOTTOM = 1, J9_ALIGN_LEFT = 2, J9_ALIGN_RIGHT = 3 };

class TQHVNDEVICE_EXPORT CJ9OneSmallCardLayoutInfo {
public:
    static constexpr int kFieldCount = 9;
    static int GetSmallCardLayoutParamLen(int field);
    static int GetOneSmallCardBufLen() { return 77; }

    uint16_t GetSmallCardIndex() const { return m_index; }
    void SetSmallCardIndex(uint16_t v) { m_index = v; }
    uint8_t GetFlags() const { return m_flags; }
    void SetFlags(uint8_t v) { m_flags = v; }
    bool IsInited() const { return m_flags & 0x01; }
    void SetIsInited(bool on) { m_flags = on ? uint8_t(m_flags | 0x01) : uint8_t(m_flags & ~0x01); }
    bool IsSelected() const { return m_flags & 0x02; }
    void SetIsSelected(bool on) { m_flags = on ? uint8_t(m_flags | 0x02) : uint8_t(m_flags & ~0x02); }
    uint8_t GetRotationType() const { return m_rotation; }
    void SetRotationType(uint8_t v) { m_rotation = v; }
    uint16_t GetX() const { return m_x; }
    void SetX(uint16_t v) { m_x = v; }
    uint16_t GetY() const { return m_y; }
    void SetY(uint16_t v) { m_y = v; }
    uint16_t GetWidth() const { return m_width; }
    void SetWidth(uint16_t v) { m_width = v; }
    uint16_t GetHeight() const { return m_height; }
    void SetHeight(uint16_t v) { m_height = v; }
    uint8_t GetSmallCardType() const { return m_type; }
    void SetSmallCardType(uint8_t v) { m_type = v; }

    void Copy(const CJ9OneSmallCardLayoutInfo* src);
    int SaveOneSmallCardToBuffer(unsigned char* buf, int room) const;
    int LoadOneSmallCardFromBuffer(const unsigned char* buf, int room);

private:
    uint16_t m_index = 0;
    uint8_t m_flags = 0;
    uint8_t m_rotation = 0;
    uint16_t m_x = 0;
    uint16_t m_y = 0;
    uint16_t m_width = 64;
    uint16_t m_height = 64;
    uint8_t m_type = 0;
    uint8_t m_reserved[64] = {};
};

class TQHVNDEVICE_EXPORT CJ9LayoutOneSmallCardTypeInfo {
public:
    static constexpr int kFieldCount = 6;
    static int GetOneSmallCardTypeParamLen(int field);
    static int GetOneSmallCardTypeBufLen() { return 109; }

    int GetSmallCardType() const { return m_type; }
    void SetSmallCardType(int v) { m_type = v; }
    int GetWidth() const { return m_width; }
    void SetWidth(int v) { m_width = v; }
    int GetHeight() const { return m_height; }
    void SetHeight(int v) { m_height = v; }
    uint8_t GetFlags() const { return m_flags; }
    void SetFlags(uint8_t v) { m_flags = v; }
    bool IsInited() const { return m_flags & 0x01; }
    void SetIsInited(bool on) { m_flags = on ? uint8_t(m_flags | 0x01) : uint8_t(m_flags & ~0x01); }
    void SetName(const char* src, int len);
    void GetName(char* dst, int len) const;

    void Copy(const CJ9LayoutOneSmallCardTypeInfo* src);
    int SaveOneSmallCardTypeToBuffer(unsigned char* buf, int room) const;
    int LoadOneSmallCardTypeFromBuffer(const unsigned char* buf, int room);

private:
    int32_t m_type = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t m_flags = 0;
    char m_name[32] = {};
    uint8_t m_reserved[64] = {};
};

class TQHVNDEVICE_EXPORT CJ9OnePortLayoutInfo {
public:
    static constexpr int kFieldCount = 3;
    static constexpr int kHeaderBytes = 72;
    static int GetOnePortLayoutParamLen(int field);

    CJ9OnePortLayoutInfo() = default;
    CJ9OnePortLayoutInfo(const CJ9OnePortLayoutInfo&) = delete;
    CJ9OnePortLayoutInfo& operator=(const CJ9OnePortLayoutInfo&) = delete;

    int GetJ9PortIndex() const { return m_portIndex; }
    void SetJ9PortIndex(int v) { m_portIndex = v; }
    int GetSmallCardCount() const { return m_cardCount; }
    void SetSmallCardCount(int v) { m_cardCount = v; }
    int GetOnePortSmallCardCount() const { return int(m_cards.size()); }
    CJ9OneSmallCardLayoutInfo* QureyOneSmallCardLayoutInfo(int pos) const;

    void SetSelectAllCard(bool on);
    void AddSmallCardInfo(const CJ9OneSmallCardLayoutInfo* card);
    void DeleteOnePortSmallCardInfo() { m_cards.clear(); }
    void Copy(const CJ9OnePortLayoutInfo* src);
    void DeleteSelectedSmallCardInfo();
    void DeleteOneSmallCardInfo(int index);
    void BatchAddSmallCard(const CJ9OneSmallCardLayoutInfo* tmpl, int route, int x, int y, int rows, int cols);
    void SortByIndex();
    // Reverses the chain order (the card at position i gets index n - 1 - i).
    void Reverse();
    void SwapCards(CJ9OnePortLayoutInfo& other) { m_cards.swap(other.m_cards); }

    int GetOnePortLayoutBufLen() const { return kHeaderBytes + 77 * GetOnePortSmallCardCount(); }
    int SaveOnePortLayoutToBuffer(unsigned char* buf, int room);
    int LoadOnePortLayoutFromBuffer(const unsigned char* buf, int room);

private:
    int32_t m_cardCount = 0;
    int32_t m_portIndex = 0;
    uint8_t m_reserved[64] = {};
    std::vector<std::unique_ptr<CJ9OneSmallCardLayoutInfo>> m_cards;
};

class TQHVNDEVICE_EXPORT CJ9OneLayoutInfo {
public:
    static constexpr int kPortCount = 8;
    static constexpr int kFieldCount = 10;
    static constexpr int kHeaderBytes = 349;
    static int GetJ9LayoutParamLen(int field);

    CJ9OneLayoutInfo();
    CJ9OneLayoutInfo(const CJ9OneLayoutInfo&) = delete;
    CJ9OneLayoutInfo& operator=(const CJ9OneLayoutInfo&) = delete;

    int GetSenderIndex() const { return m_sender; }
    void SetSenderIndex(int v) { m_sender = v; }
    int GetSenderPortIndex() const { return m_senderPort; }
    void SetSenderPortIndex(int v) { m_senderPort = v; }
    int GetJ9Index() const { return m_j9; }
    void SetJ9Index(int v) { m_j9 = v; }
    int GetWidth() const { return m_width; }
    void SetWidth(int v) { m_width = v; }
    int GetHeight() const { return m_height; }
    void SetHeight(int v) { m_height = v; }
    int GetPortCount() const { return m_portCount; }
    void SetPortCount(int v) { m_portCount = v; }
    int GetSmallCardTypeCount() const { return m_typeCount; }
    void SetSmallCardTypeCount(int v) { m_typeCount = v; }
    uint8_t GetFlags() const { return m_flags; }
    bool IsInited() const { return m_flags & 0x01; }
    void SetIsInited(bool on) { m_flags = on ? uint8_t(m_flags | 0x01) : uint8_t(m_flags & ~0x01); }
    void SetFileName(const char* src, int len);
    void GetFileName(char* dst, int len) const;

    int GetPortLayoutInfoCount() const { return kPortCount; }
    CJ9OnePortLayoutInfo* QureyPortLayoutInfo(int port) const;
    CJ9OneSmallCardLayoutInfo* QureySmallCardLayoutInfo(int port, int pos) const;
    void DeleteOnePortLayoutInfo(int port);
    void DeleteAllPortLayoutInfo();
    void DeleteSelectedCardInfo();

    int GetSmallCardTypeInfoCount() const { return int(m_types.size()); }
    CJ9LayoutOneSmallCardTypeInfo* QureySmallCardTypeInfo(int n) const;
    void AddSmallCardTypeInfo(const CJ9LayoutOneSmallCardTypeInfo* type);
    void DeleteAllSmallCardTypeInfo() { m_types.clear(); }
    void InitSmallCardTypeInfo(const SJ9SmallCardTypeInfo* records, int n);
    static void CopySmallCardType(CJ9OneSmallCardLayoutInfo* card, const CJ9LayoutOneSmallCardTypeInfo* type);

    void SetSelecteAll();
    void SetSelecteNone();
    void SetPortSelected(int port);
    void SetCardSelected(int port, int pos, bool on);
    bool IsCardSelected(int port, int pos) const;
    bool IsSelecteAll() const;
    void SelectCardByRect(SRect r);
    CJ9OneSmallCardLayoutInfo* GetFirstSelectSmallCard() const;
    int GetSelectedSmallCardCardCount() const;
    int GetAllSmallCardCount() const;

    void GetSmallCardRectSize(int& w, int& h) const;
    void GetPortRectSize(int port, int& w, int& h) const;

    void BatchAddSmallCard(int typePos, int port, int rotation, int route, int x, int y, int rows, int cols);
    bool SelectedSmallCardSort(ESortType t);
    bool SelectedSmallCardAlign(EAlignType t);
    void SetPortReverse(int port);
    void SetPortExchange(int portA, int portB);

    void Copy(const CJ9OneLayoutInfo* src);

    int GetOneJ9LayoutInfoBufLen() const;
    int SaveOneJ9LayoutInfoToBuffer(unsigned char* buf, int room);
    int LoadOneJ9LayoutInfoFromBuffer(const unsigned char* buf, int room);

private:
    void InitPortLayoutInfo();
    // The initialised cards of all ports, ports 0..7, each port in list order.
    std::vector<CJ9OneSmallCardLayoutInfo*> InitedCards(bool selectedOnly) const;

    int32_t m_sender = -1;
    int32_t m_senderPort = -1;
    int32_t m_j9 = -1;
    int32_t m_width = 64;
    int32_t m_height = 64;
    uint8_t m_flags = 0;
    int32_t m_portCount = kPortCount;
    int32_t m_typeCount = 0;
    char m_fileName[256] = {};
    uint8_t m_reserved[64] = {};
    std::vector<std::unique_ptr<CJ9OnePortLayoutInfo>> m_ports;
    std::vector<std::unique_ptr<CJ9LayoutOneSmallCardTypeInfo>> m_types;
};

class TQHVNDEVICE_EXPORT CJ9AllLayoutManager {
public:
    CJ9AllLayoutManager() = default;
    ~CJ9AllLayoutManager() { DeleteAllJ9LayoutInfo(); }
    CJ9AllLayoutManager(const CJ9AllLayoutManager&) = delete;
    CJ9AllLayoutManager& operator=(const CJ9AllLayoutManager&) = delete;

    int GetJ9LayoutInfoCount() const { return int(m_layouts.size()); }
    CJ9OneLayoutInfo* QureyJ9LayoutInfo(int n) const;
    CJ9OneLayoutInfo* QureyJ9LayoutInfo(int sender, int port, int j9) const;
    CJ9OneLayoutInfo* GetJ9LayoutInfo(int sender, int port, int j9, int width, int height);
    void AddJ9LayoutInfo(const CJ9OneLayoutInfo* info);
    void DeleteOneJ9LayoutInfo(int sender, int port, int j9);
    void DeleteAllJ9LayoutInfo() { m_layouts.clear(); }
    void Copy(const CJ9AllLayoutManager* other);

    int GetJ9LayoutInfoBufLen() const;
    int SaveJ9LayoutInfoToBlock(unsigned char* block);
    int LoadJ9LayoutInfoFromBlock(const unsigned char* block, int count, int length);

private:
    std::vector<std::unique_ptr<CJ9OneLayoutInfo>> m_layouts;
};
