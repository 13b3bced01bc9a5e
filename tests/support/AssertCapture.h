/*
 * Installs its own sink for assert reports on construction, keeps a copy of each report under a
 * mutex, and puts the previous sink back on destruction, so nested captures must end in reverse
 * order.
 */
#pragma once
// Collects the consistency-check reports raised while it lives.
#include "tqcommon/Assert.h"

#include <mutex>
#include <vector>

namespace tqtest {

class AssertCapture {
public:
    AssertCapture()
    {
        m_old = tq::SetAssertSink([this](const tq::AssertReport& r) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reports.push_back(r);
        });
    }
    ~AssertCapture() { tq::SetAssertSink(m_old); }
    std::vector<tq::AssertReport> Reports() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    size_t Count() const { return Reports().size(); }

private:
    mutable std::mutex m_mutex;
    std::vector<tq::AssertReport> m_reports;
    tq::AssertSink m_old;
};

} // namespace tqtest
