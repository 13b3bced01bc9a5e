#pragma once
// The processors of one V-family device: one record per processor that
// detection found, keyed by processor index (ascending). Only AddDevice adds
// entries and only ClearDevices and the destructor remove them; look-ups
// never insert. No lock of its own: detection and readers are serialised by
// their callers (the device manager's lock, or the detecting thread).
#include <cstdint>
#include <map>
#include <memory>

#include "processor/v/AnalyzeDetectInfo.h"

class CHwProcessorInfo;

class CProcessorVInfo {
public:
    CProcessorVInfo();
    virtual ~CProcessorVInfo();
    CProcessorVInfo(const CProcessorVInfo&) = delete;
    CProcessorVInfo& operator=(const CProcessorVInfo&) = delete;

    // 1 when a record was added, 0 when the index was already held.
    int32_t AddDevice(uint32_t processor);
    void ClearDevices();
    int32_t GetCount() const { return static_cast<int32_t>(m_processors.size()); }

    CHwProcessorInfo* FindHwProcessor(uint32_t processor);
    // The record of the lowest index held; null when none.
    CHwProcessorInfo* GetFirstHwProcessor();
    CAnalyzeDetectInfo& GetDetectAnalyser() { return m_analyser; }

private:
    std::map<uint32_t, std::unique_ptr<CHwProcessorInfo>> m_processors;
    CAnalyzeDetectInfo m_analyser;
};
