#include "processor/v/ProcessorVInfo.h"

#include "processor/v/HwProcessorInfo.h"

CProcessorVInfo::CProcessorVInfo() : m_analyser(this) {}

CProcessorVInfo::~CProcessorVInfo() { ClearDevices(); }

int32_t CProcessorVInfo::AddDevice(uint32_t processor)
{
    if (m_processors.count(processor) != 0)
        return 0;
    m_processors.emplace(processor, std::make_unique<CHwProcessorInfo>());
    return 1;
}

void CProcessorVInfo::ClearDevices() { m_processors.clear(); }

CHwProcessorInfo* CProcessorVInfo::FindHwProcessor(uint32_t processor)
{
    const auto it = m_processors.find(processor);
    return it == m_processors.end() ? nullptr : it->second.get();
}

CHwProcessorInfo* CProcessorVInfo::GetFirstHwProcessor()
{
    return m_processors.empty() ? nullptr : m_processors.begin()->second.get();
}
