#pragma once
// The FPGA and ARM program entries one board reported (version block, info
// code 0xF0), each kind in element order. Each list's lock guards its
// clearing; loads run on the detecting thread, readers after detection.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "TQHVNDevice/ProcessorVRecords.h"

class CProgramVersionInfo {
public:
    static constexpr size_t kElementSize = 32;
    static constexpr int32_t kKindFPGA = 1;
    static constexpr int32_t kKindARM = 2;

    CProgramVersionInfo();
    virtual ~CProgramVersionInfo();
    CProgramVersionInfo(const CProgramVersionInfo&) = delete;
    CProgramVersionInfo& operator=(const CProgramVersionInfo&) = delete;

    // 1 when the list was already empty, else clears it and returns 0.
    virtual int32_t ClearFPGAVersions();
    virtual int32_t ClearARMVersions();
    // Replaces both lists by the `count` 32-byte elements (nothing beyond
    // them is read); elements of another kind are dropped. Always 0.
    virtual int32_t LoadVersions(const uint8_t* elements, int32_t count);
    virtual int32_t GetFPGAVersionCount();
    virtual const SProgramVersionEntry* GetFPGAVersion(int32_t entry);
    virtual int32_t GetARMVersionCount();
    virtual const SProgramVersionEntry* GetARMVersion(int32_t entry);

private:
    std::vector<std::unique_ptr<SProgramVersionEntry>> m_fpga;
    std::vector<std::unique_ptr<SProgramVersionEntry>> m_arm;
    std::mutex m_fpgaMutex;
    std::mutex m_armMutex;
};
