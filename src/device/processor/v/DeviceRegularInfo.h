#pragma once
// The processor-level information of one V processor: the marks, the index
// and the records the processor-level reply blocks fill, and the few
// processor-wide options. Both start zeroed; the blocks replace their
// records (the port groups and the options only in part).
#include <cstdint>
#include <vector>

#include "TQHVNDevice/ProcessorVRecords.h"

struct SRegularInfo {
    uint8_t reachable;    // answered its last basic query
    uint8_t infoOnly;     // never set: every processor takes commands
    uint8_t flag;
    int32_t processorIndex;
    SVRegularRecord regular;
    SVSimpleInfo simple;
    SVBasicInfo basic;
    SVNetInfo net;
    SVSyncInfo vsync;
    SVExtraInfo extra;
    SVPortGroupRecord portGroups;
    SVRegularExtraInfo regularExtra;
};

class CDeviceRegularInfo : public SRegularInfo {
public:
    CDeviceRegularInfo() : SRegularInfo() {}
    virtual ~CDeviceRegularInfo() = default;
};

class CDeviceOtherInfo {
public:
    CDeviceOtherInfo() : m_options() {}
    virtual ~CDeviceOtherInfo() = default;

    // Nothing reports these values: the list stays empty.
    int32_t GetCount() const { return static_cast<int32_t>(m_values.size()); }
    uint32_t GetValue(int32_t position) const
    {
        return position >= 0 && size_t(position) < m_values.size() ? m_values[size_t(position)] : 0xFFFFFFFFu;
    }
    SVOtherInfo& Options() { return m_options; }

private:
    std::vector<uint32_t> m_values;
    SVOtherInfo m_options;
};
