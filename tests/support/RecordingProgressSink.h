#pragma once
// A progress sink that records every call it receives and can be told to ask
// for cancellation (from the start, or once a number of progress reports has
// arrived).
#include "TQHVNDevice/ProgressRange.h"

#include <cstdint>
#include <vector>

namespace tqtest {

class CRecordingProgressSink : public IProgressSink {
public:
    enum class Kind { Started, Progress, Notify, Finished, CancelAsked };
    struct Call {
        Kind kind;
        uint32_t id1;
        uint32_t id2;
        float fraction; // Progress
        int32_t value;  // Notify value, Finished result
    };

    void OnStarted(uint32_t id1, uint32_t id2) override { m_calls.push_back({Kind::Started, id1, id2, 0.0f, 0}); }
    void OnProgress(uint32_t id1, uint32_t id2, float fraction, int32_t) override
    {
        m_calls.push_back({Kind::Progress, id1, id2, fraction, 0});
    }
    void OnNotify(uint32_t id1, uint32_t id2, int32_t value, int32_t, int32_t, int32_t) override
    {
        m_calls.push_back({Kind::Notify, id1, id2, 0.0f, value});
    }
    void OnFinished(uint32_t id1, uint32_t id2, int32_t result, int32_t, int32_t) override
    {
        m_calls.push_back({Kind::Finished, id1, id2, 0.0f, result});
    }
    bool IsCoefCancelled(uint32_t id1, uint32_t id2, int32_t) override
    {
        m_calls.push_back({Kind::CancelAsked, id1, id2, 0.0f, 0});
        return m_cancel || (m_cancelAfter >= 0 && int32_t(Progress().size()) >= m_cancelAfter);
    }

    // Answers every cancel question with `cancel`.
    void SetCancel(bool cancel) { m_cancel = cancel; }
    // Asks to cancel once `reports` progress reports have arrived (-1: never).
    void CancelAfterProgress(int32_t reports) { m_cancelAfter = reports; }

    const std::vector<Call>& Calls() const { return m_calls; }
    std::vector<float> Progress() const
    {
        std::vector<float> out;
        for (const Call& c : m_calls)
            if (c.kind == Kind::Progress)
                out.push_back(c.fraction);
        return out;
    }
    std::vector<int32_t> Results() const
    {
        std::vector<int32_t> out;
        for (const Call& c : m_calls)
            if (c.kind == Kind::Finished)
                out.push_back(c.value);
        return out;
    }
    void Clear() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
    bool m_cancel = false;
    int32_t m_cancelAfter = -1;
};

} // namespace tqtest
