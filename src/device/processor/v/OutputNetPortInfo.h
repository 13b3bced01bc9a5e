#pragma once
// The output ports (info code 0xA0) and net ports (0xA1 identification and
// online state, 0xA2 control areas) of one board, kept by position in the
// reported lists. The two net-port blocks fill the two halves of the same
// records; a block with another count than the list held starts the list
// afresh. No lock: filled on the detecting thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "TQHVNDevice/ProcessorVRecords.h"

struct SVPortListEntry;

class COutputNetPortInfo {
public:
    static constexpr size_t kOutputPortElementSize = 12;
    static constexpr size_t kNetPortElementSize = 12;
    static constexpr size_t kNetAreaElementSize = 24;
    static constexpr int32_t kMaxOutputPorts = 255;

    COutputNetPortInfo();
    virtual ~COutputNetPortInfo();
    COutputNetPortInfo(const COutputNetPortInfo&) = delete;
    COutputNetPortInfo& operator=(const COutputNetPortInfo&) = delete;

    void ClearOutputPorts();
    void ClearNetPorts();
    // Fibre boards (types 128, 134, 135): count zeroed output ports; E_FAIL
    // for any other board type.
    int32_t SetPortList(const SVPortListEntry& entry);
    // `elements` holds `count` elements of the block's element size; nothing
    // beyond them is read. 0xE0830001 for null elements, 0xE0830000 for a
    // negative count, E_FAIL for more than 255 output ports; nothing changes then.
    int32_t SetOutputPortList(const uint8_t* elements, int32_t count);
    int32_t SetNetPortList(const uint8_t* elements, int32_t count);
    int32_t SetNetPortAreas(const uint8_t* elements, int32_t count);

    // First record (in list order) with that number; null when none.
    SNetPortRecord* FindNetPort(uint32_t absPort);
    SOutputPortRecord* FindOutputPort(uint32_t port);

    int32_t GetOutputPortCount() const { return static_cast<int32_t>(m_outputPorts.size()); }
    int32_t GetNetPortCount() const { return static_cast<int32_t>(m_netPorts.size()); }
    SNetPortRecord* GetNetPortAt(int32_t position);

private:
    void ResizeNetPorts(int32_t count);

    std::map<int32_t, std::unique_ptr<SOutputPortRecord>> m_outputPorts;
    std::map<int32_t, std::unique_ptr<SNetPortRecord>> m_netPorts;
};
