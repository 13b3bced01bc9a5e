// Protects the observer list every control carries: null ignored, no
// duplicate check, one detach per entry, attach order kept.
#include <gtest/gtest.h>

#include "VelmoraTQControl/ObserverPattern.h"
#include "support/control/RecordingObserver.h"

namespace {

// Several of these write to one shared log, which a separate record per observer could not
// replace: only a common log shows who was told first. The log is held by reference and must
// outlive the observer.
class OrderObserver final : public CObserver {
public:
    OrderObserver(std::vector<int>& log, int tag) : m_log(log), m_tag(tag) {}
    // Tag and code share one number, readable while codes stay below 100: tag 2 with event 3 gives
    // 203.
    void Update(int eventCode) override { m_log.push_back(m_tag * 100 + eventCode); }

private:
    std::vector<int>& m_log;
    int m_tag;
};

TEST(Subject, NullObserversAreIgnoredAndNotifyWithoutObserversDoesNothing)
{
    CSubject subject;
    subject.Attach(nullptr);
    subject.Detach(nullptr);
    subject.Notify(7);  // nobody listening: nothing to call

    tqtest::CRecordingObserver observer;
    subject.Detach(&observer);  // not attached: no change
    subject.Attach(&observer);
    // Had the null been stored, the next Notify would call through it.
    subject.Attach(nullptr);
    subject.Notify(5);
    EXPECT_EQ(observer.Codes(), (std::vector<int>{5}));
}

TEST(Subject, TwiceAttachedIsToldTwiceAndOneDetachRemovesOneEntry)
{
    CSubject subject;
    tqtest::CRecordingObserver observer;
    subject.Attach(&observer);
    subject.Attach(&observer);
    subject.Notify(51);
    EXPECT_EQ(observer.Codes(), (std::vector<int>{51, 51}));

    observer.Clear();
    subject.Detach(&observer);
    subject.Notify(42);
    EXPECT_EQ(observer.Codes(), (std::vector<int>{42}));

    observer.Clear();
    // Takes the second and last entry, so event 43 reaches nobody.
    subject.Detach(&observer);
    subject.Notify(43);
    EXPECT_TRUE(observer.Codes().empty());
}

TEST(Subject, ObserversAreToldInAttachOrder)
{
    CSubject subject;
    std::vector<int> log;
    OrderObserver first(log, 1), second(log, 2);
    // The observer tagged 2 goes in first and again last, so sorting by tag or merging duplicates
    // would give a different log.
    subject.Attach(&second);
    subject.Attach(&first);
    subject.Attach(&second);
    subject.Notify(3);
    EXPECT_EQ(log, (std::vector<int>{203, 103, 203}));
}

} // namespace
