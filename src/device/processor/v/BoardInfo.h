#pragma once
// One board (slot) of a V processor: its descriptor, the objects keeping its
// inputs, outputs, program versions and ports, and its sensor (0xF1) and
// extra (0xF2) entries. Routes the board-level reply elements and the
// board-type port lists to the right object. No lock of its own: built,
// updated and filled on the detecting thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "TQHVNDevice/ProcessorVRecords.h"
#include "tqcommon/ZeroPaddedBytes.h"

class CInputVideoInfo;
class COutputVideoInfo;
class CProgramVersionInfo;
class COutputNetPortInfo;
struct SVPortListEntry;

// One sensor entry of a board.
struct SVSensorEntry {
    uint8_t kind;  // 1, 2, else 0
    uint8_t byte;
    uint16_t value;
    uint8_t flagA;
    uint8_t flagB;
};
static_assert(sizeof(SVSensorEntry) == 6, "sensor entry is 6 bytes");

// One extra entry of a board.
struct SVBoardExtraEntry {
    uint32_t number;
    uint8_t flagA;
    uint32_t value1;
    uint8_t flagB;
    uint32_t value2;
    uint16_t value3;
    uint16_t value4;
};
static_assert(sizeof(SVBoardExtraEntry) == 24, "extra entry is 24 bytes");

class CBoardInfo {
public:
    static constexpr size_t kSensorWireSize = 16;
    static constexpr size_t kExtraWireSize = 14;
    static constexpr uint32_t kClassInput = 4;
    static constexpr uint32_t kClassOutput = 5;

    explicit CBoardInfo(const SBoardDescriptor& descriptor);
    virtual ~CBoardInfo();
    CBoardInfo(const CBoardInfo&) = delete;
    CBoardInfo& operator=(const CBoardInfo&) = delete;

    void Update(const SBoardDescriptor& descriptor);
    // Clears the inputs, outputs, program versions and sensor entries; the
    // ports, the extra entries and the counts stay.
    void Reset();
    const SBoardDescriptor& Descriptor() const { return m_descriptor; }

    int32_t SetSensorCount(uint8_t count);
    int32_t SetExtraCount(uint8_t count);
    // `count` wire entries of 16 (sensor) or 14 (extra) bytes; nothing beyond
    // them is read. 0xE0830001 (entries unchanged) for null or a count <= 0.
    int32_t SetSensorEntries(const uint8_t* entries, int32_t count);
    int32_t SetExtraEntries(const uint8_t* entries, int32_t count);
    uint32_t GetSensorCount() const { return m_sensorCount; }
    uint32_t GetExtraCount() const { return m_extraCount; }
    int32_t GetSensorEntryCount() const { return static_cast<int32_t>(m_sensors.size()); }
    const SVSensorEntry* GetSensorEntry(int32_t position) const;
    int32_t GetExtraEntryCount() const { return static_cast<int32_t>(m_extras.size()); }
    const SVBoardExtraEntry* GetExtraEntry(int32_t position) const;

    // Inputs of an input board, outputs of an output board, else 0.
    int32_t GetVideoCount() const;

    // Board-level elements: info codes 0x01 to 0x0B, 0x90 and 0x91.
    int32_t ReceiveElement(uint8_t infoCode, const tq::ZeroPaddedBytes& element);
    // `count` 32-byte program entries (info code 0xF0).
    int32_t ReceiveVersions(const uint8_t* entries, int32_t count);
    // A board-type port list (info codes 0x63 and 0x64).
    int32_t ReceiveTypeList(const SVPortListEntry& entry);

    CInputVideoInfo* Inputs() { return m_inputs.get(); }
    COutputVideoInfo* Outputs() { return m_outputs.get(); }
    CProgramVersionInfo* Versions() { return m_versions.get(); }
    COutputNetPortInfo* Ports() { return m_ports.get(); }

private:
    SBoardDescriptor m_descriptor;
    uint32_t m_spare = 0;
    uint32_t m_sensorCount = 0;
    uint32_t m_extraCount = 0;
    std::unique_ptr<COutputVideoInfo> m_outputs;
    std::unique_ptr<CInputVideoInfo> m_inputs;
    std::unique_ptr<CProgramVersionInfo> m_versions;
    std::unique_ptr<COutputNetPortInfo> m_ports;
    std::vector<SVSensorEntry> m_sensors;
    std::vector<SVBoardExtraEntry> m_extras;
};
