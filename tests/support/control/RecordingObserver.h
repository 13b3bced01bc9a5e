#pragma once
// An observer that keeps every event code it is told, in order.
#include <mutex>
#include <vector>

#include "VelmoraTQControl/ObserverPattern.h"

namespace tqtest {

class CRecordingObserver final : public CObserver {
public:
    void Update(int eventCode) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_codes.push_back(eventCode);
    }
    std::vector<int> Codes() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_codes;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_codes.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_codes;
};

} // namespace tqtest
