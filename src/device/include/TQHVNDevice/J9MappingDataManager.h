#pragma once
// The J9 layouts of one screen and their conversion into one protocol layout
// per J9 card: the big-endian image that tells the card which small card
// sits on which of its ports, where, in which order and with which size.
//
// Image of one J9 card (GetBufferLength = 1024 + 16 per small card): eight
// big-endian u16 card counts, bytes 16..1023 left as the caller filled them,
// then 16 bytes per small card, ports 0..7 (7..0 for a backup copy).
#include "TQHVNDevice/J9LayoutInfo.h"
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>
#include <memory>
#include <vector>

class TQHVNDEVICE_EXPORT CProtocolJ9SmallCardLayoutInfo {
public:
    static constexpr int kImageBytes = 16;

    uint8_t GetSmallCardType() const { return m_type; }
    void SetSmallCardType(uint8_t v) { m_type = v; }
    uint8_t GetPortNumber() const { return m_port; }
    void SetPortNumber(uint8_t v) { m_port = v; }
    uint32_t GetPosition() const { return m_position; }
    void SetPosition(uint32_t v) { m_position = v; }
    uint16_t GetHeight() const { return m_height; }
    void SetHeight(uint16_t v) { m_height = v; }
    uint16_t GetWidth() const { return m_width; }
    void SetWidth(uint16_t v) { m_width = v; }
    // y in bits 0-12, x in bits 16-28, rotation type in bits 30-31.
    static uint32_t PositionWord(int x, int y, int rotation);

    void CopyFrom(const CProtocolJ9SmallCardLayoutInfo* src);
    int GetBufferLength() const { return kImageBytes; }
    int SaveToBuffer(unsigned char* out, int size) const;

private:
    uint8_t m_type = 0;
    uint8_t m_port = 0xFF;
    uint8_t m_reservedA[2] = {};
    uint32_t m_position = 0;
    uint16_t m_height = 0;
    uint16_t m_width = 0;
    uint8_t m_reservedB[4] = {};
};

class TQHVNDEVICE_EXPORT CProtocalJ9PortLayoutInfo {
public:
    int GetPortNumber() const { return m_port; }
    void SetPortNumber(int v) { m_port = v; }
    int GetCount() const { return int(m_records.size()); }
    CProtocolJ9SmallCardLayoutInfo* GetRecord(int n) const;
    int GetBufferLength() const { return CProtocolJ9SmallCardLayoutInfo::kImageBytes * GetCount(); }
    void Add(const CProtocolJ9SmallCardLayoutInfo* record);
    void Clear() { m_records.clear(); }
    void CopyFrom(const CProtocalJ9PortLayoutInfo* src);
    int SaveToBuffer(unsigned char* buf, int size) const;

private:
    int32_t m_port = 0;
    std::vector<std::unique_ptr<CProtocolJ9SmallCardLayoutInfo>> m_records;
};

class TQHVNDEVICE_EXPORT CProtocalJ9OneLayoutInfo {
public:
    static constexpr int kCountBytes = 16;
    static constexpr int kRecordsOffset = 1024;

    int GetSenderIndex() const { return m_sender; }
    void SetSenderIndex(int v) { m_sender = v; }
    int GetPortIndex() const { return m_port; }
    void SetPortIndex(int v) { m_port = v; }
    int GetJ9Index() const { return m_j9; }
    void SetJ9Index(int v) { m_j9 = v; }
    uint8_t GetBackupFlag() const { return m_backup; }
    void SetBackupFlag(uint8_t v) { m_backup = v; }
    void Reset();
    int GetPortCount() const { return int(m_ports.size()); }
    CProtocalJ9PortLayoutInfo* GetPort(int n) const;
    int GetBufferLength() const;
    int WritePortCounts(unsigned char* buf, int size) const;
    int SaveToBuffer(unsigned char* buf, int size) const;
    void CopyFrom(const CProtocalJ9OneLayoutInfo* src);

private:
    int32_t m_sender = -1;
    int32_t m_port = -1;
    int32_t m_j9 = -1;
    uint8_t m_backup = 0;
    std::vector<std::unique_ptr<CProtocalJ9PortLayoutInfo>> m_ports;
};

class TQHVNDEVICE_EXPORT CProtocolLayoutList {
public:
    int GetCount() const { return int(m_entries.size()); }
    CProtocalJ9OneLayoutInfo* GetItem(int n) const;
    void Clear() { m_entries.clear(); }
    void Add(const CProtocalJ9OneLayoutInfo* entry);
    void AddBackupCopy(const CProtocalJ9OneLayoutInfo* entry, int port);
    CProtocalJ9OneLayoutInfo* Find(int sender, int port, int j9) const;
    void CopyFrom(const CProtocolLayoutList* src);

private:
    std::vector<std::unique_ptr<CProtocalJ9OneLayoutInfo>> m_entries;
};

// Holder of a screen's J9 layouts. Created and attached to the receiving-card
// layout by whoever sends J9 layouts; the layout only borrows it.
class TQHVNDEVICE_EXPORT CJ9MappingDataManager {
public:
    CJ9MappingDataManager();
    ~CJ9MappingDataManager();
    CJ9MappingDataManager(const CJ9MappingDataManager&) = delete;
    CJ9MappingDataManager& operator=(const CJ9MappingDataManager&) = delete;

    int GetJ9Count() const;
    void DeleteAllJ9Info();
    void DeleteJ9Info(int sender, int port, int j9);
    int GetJ9LayoutInfoBufLen() const;
    int LoadJ9LayoutInfoFromBlock(const unsigned char* block, int count, int length);
    int SaveJ9LayoutInfoToBlock(unsigned char* block);
    CJ9AllLayoutManager* GetJ9AllLayoutManager() const { return m_layouts.get(); }
    CProtocolLayoutList* GetProtocalJ9AllLayoutManger() const { return m_protocol.get(); }
    void Copy(const CJ9MappingDataManager* src);
    int J9LayoutDataConversion();
    static void CopyJ9Info(CJ9OneLayoutInfo* layout, CProtocalJ9OneLayoutInfo* entry);
    static void CopyPortInfo(const CJ9OnePortLayoutInfo* port, CProtocalJ9PortLayoutInfo* record);
    static void CopySmallCardInfo(const CJ9OneSmallCardLayoutInfo* card, CProtocolJ9SmallCardLayoutInfo* rec);

private:
    std::unique_ptr<CJ9AllLayoutManager> m_layouts;
    std::unique_ptr<CProtocolLayoutList> m_protocol;
};
