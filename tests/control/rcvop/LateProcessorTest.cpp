// Protects what a card detection tells of a V processor that answers late,
// end to end on a test network: the simulated V processor (three cards on
// port 1) in the second of two namespaces, answering every datagram late,
// the real device library, model and controls in the first. Its port
// queries wait 50 ms and are asked again, three times in all, each taking
// the late answer to the one before: 60 ms late, its cards are detected. Later than that (400 ms) the processor is listed, but it
// describes no port, no card is detected, and the detection says the
// processor did not answer in time. Answering at once, its cards are
// detected and nothing is said. Skipped when not root.
#include <gtest/gtest.h>

#include "ProcessorModeScene.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"

namespace rcvop_e2e_vlate {

using rcvop_e2e::ProcessorModeEndToEnd;

class LateProcessor : public ProcessorModeEndToEnd {
protected:
    void TearDown() override
    {
        ForgetProcessorsAndLinks();
        ProcessorModeEndToEnd::TearDown();
    }

    // Each run finds the processor afresh (a processor found before keeps
    // the ports it described).
    static void ForgetProcessorsAndLinks()
    {
        ForgetProcessors();
        if (IDeviceManager* manager = GetHwDeviceManager())
            manager->DisconnectAllDevice();
    }
};

TEST_F(LateProcessor, ALateProcessorIsListedAndToldAsNotAnsweringItsCardQueries)
{
    struct Row {
        const char* late;   // the simulator's switch, none for an answer at once
        size_t cards;
        int32_t fault;
    } rows[] = {
        {nullptr, 3, IRcvOperationControl::enDetectionAnswered},
        {"--late=60", 3, IRcvOperationControl::enDetectionAnswered},
        {"--late=400", 0, IRcvOperationControl::enDetectionUnanswered},
        {nullptr, 3, IRcvOperationControl::enDetectionAnswered},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.late ? r.late : "at once");
        ForgetProcessorsAndLinks();
        m_processor = QUuid();
        std::vector<std::string> arguments = {"--chain=1:3", "--modules=0"};
        if (r.late)
            arguments.push_back(r.late);
        ASSERT_TRUE(StartSim(arguments));
        EXPECT_EQ(FindCards(1).size(), r.cards) << m_vsim.Log();
        EXPECT_FALSE(m_processor.isNull()) << "the processor is listed";
        EXPECT_EQ(control->GetDetectionFault(), r.fault);
        ASSERT_EQ(m_vsim.Stop(), 0) << m_vsim.Log();
    }
}

} // namespace rcvop_e2e_vlate
