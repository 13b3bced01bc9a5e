#pragma once
// The data-remapping sheet of a receiving card: for every pixel column of a
// line in video order, the data position that carries it, cut into segments
// the card can hold. Built from a parameter set's scan layout, void points
// and void columns, or copied from the set's custom sheet. A builder serves
// one request and never changes the parameter set.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <cstdint>
#include <vector>

class CDataRemappingSheetBuilder {
public:
    static constexpr int kMaxEntries = 2048;
    static constexpr int kDataBytes = 2 * kMaxEntries;
    static constexpr int kPacks = 64;
    static constexpr int kEntriesPerPack = 256;
    // A value position that carries no pixel.
    static constexpr uint16_t kVoid = 0xFFFF;
    // A value no build wrote: matches no column and is not void.
    static constexpr uint16_t kUnset = 0xFFFE;

    CDataRemappingSheetBuilder();
    ~CDataRemappingSheetBuilder();
    CDataRemappingSheetBuilder(const CDataRemappingSheetBuilder&) = delete;
    CDataRemappingSheetBuilder& operator=(const CDataRemappingSheetBuilder&) = delete;

    void SetParams(CHWParamRcvGeneral* params) { m_params = params; }
    // Entries one segment may hold (0: no limit known).
    void SetCapacity(int capacity) { m_capacity = capacity; }

    void CopyCustomSheet();
    void BuildFromScan();

    int GetMode() const { return m_mode; }
    int GetSegmentLength() const { return m_segmentLength; }
    int GetLastSegmentLength() const { return m_lastSegmentLength; }
    int GetMaxWidth() const { return m_maxWidth; }
    int GetTotalLength() const { return m_totalLength; }
    // Bytes of the entries in use.
    int GetDataLength() const { return 2 * m_totalLength; }
    const uint8_t* GetData() const { return m_data; }
    int GetSegmentCount() const { return m_segmentCount; }
    int GetSameScanFlag() const { return m_sameScanFlag; }
    int GetInterleave() const { return m_interleave; }

    // Header.
    void InitHeader();
    void InitInterleave();
    void InitMode();
    void CheckFirstColumnScan();
    void InitMaxWidth();
    void InitTotalLength();
    void InitSegmentLength();
    void InitLastSegmentLength();
    void InitSegmentCount();

    // Computed sheet or identity.
    bool CanRemapFromScan();
    bool IsLineInterleaveUniform();

    // Anti-pixel sequence of the parameters.
    void LoadAntiPixelSequence();
    // The y of data position 0 and the last position of one scan line on it.
    void GetFirstLineRange(int& line, int& last);

    // Value list: value k is the video column that data position k carries.
    void BuildValues();
    void BuildLineValues(std::vector<uint16_t>& values);
    void BuildInterleavedValues(std::vector<uint16_t>& values);
    void BuildSplitValues(std::vector<uint16_t>& values);
    void BuildVerticalValues(std::vector<uint16_t>& values);
    void GetModuleOrder(std::vector<int>& order, bool byRow);
    int RankColumn(int k);
    int RankRow(int k);

    // Void columns and void points.
    uint16_t ToRealColumn(uint16_t value);
    void ToRealColumns(uint16_t* values);
    void RemoveVoidColumns(uint16_t* values) { ToRealColumns(values); }
    int GetRealColumn(int value) { return m_params ? ToRealColumn(uint16_t(value)) : 0; }
    int CountVoidColumns(int first, int last);
    int GetVoidColumnCount(int first, int last) { return m_params ? CountVoidColumns(first, last) : 0; }
    int CountVoidPoints(int first, int last);

    // Entries.
    void FillSheet(const uint16_t* values);
    void WriteSheet(const uint16_t* values) { FillSheet(values); }
    void FillIdentity();
    void FillSegment(const uint16_t* values, int start, int end, int& cursor);
    void WriteSegment(const uint16_t* values, int start, int end, int& cursor)
    {
        if (values)
            FillSegment(values, start, end, cursor);
    }
    int FindValue(const uint16_t* values, int value) const;
    void WriteEntry(uint16_t value, int position);

private:
    struct SAntiEntry {
        bool isVoid;
        int x;
        int y;
    };
    bool IsHorizontal() const;
    bool IsVertical() const;
    SAntiEntry AntiEntry(int position) const;
    const SPixelSequence* Sequence(int index) const;
    // The split and vertical builds: c values per module column or row of
    // the module order, segment by segment.
    void AppendByModuleOrder(std::vector<uint16_t>& values, bool vertical);
    // Segment s's first entry and length.
    int SegmentLength(int s) const;
    // Cached per request: the column half of the anti-void-line data and the
    // one-line anti-pixel sequence of total values.
    const std::vector<uint8_t>& VoidColumns();
    const std::vector<uint16_t>& OneLineValues();
    bool IsVoidColumn(int position);

    CHWParamRcvGeneral* m_params = nullptr;
    int m_capacity = 0;

    uint8_t m_mode = 0;
    uint16_t m_segmentLength = 0;
    uint16_t m_lastSegmentLength = 0;
    uint16_t m_maxWidth = 0;
    uint16_t m_totalLength = 0;
    uint8_t m_data[kDataBytes] = {};

    std::vector<SAntiPixelSequencePack> m_packs;
    int m_packCount = 0;
    bool m_packsLoaded = false;
    int m_segmentCount = 1;
    int m_sameScanFlag = 0;
    int m_interleave = 16;

    std::vector<uint8_t> m_voidColumns;
    std::vector<uint16_t> m_oneLine;
    bool m_oneLineLoaded = false;
};
