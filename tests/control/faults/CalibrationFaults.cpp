// Protects the calibration windows' coefficient writes and reads while the
// cards' answers are lost, late, garbled or doubled, in both modes. A cell
// writes one card a cabinet brightness file and one of its modules a file,
// then reads both back as an operator checks a write: each write told done
// leaves the card holding its files' values at their places (the module's
// rows each closed by its CRC-32), each read told done gives files of what
// the card holds (both decoded from the card's state file), a read told
// failed gives no reason that the card holds no calibration data while it
// holds its image (a module its rows with their checks), the card's other
// module and the other cards keep what they held, and once the fault is
// off the same writes and reads are right. One module of one card keeps a
// cell short.
#include "AwaitedFaults.h"
#include "CoefOperations.h"
#include "FaultCell.h"

#include <cstdlib>
#include <iostream>
#include <set>

namespace {

using faults::CFaultOperation;
using selection::CCoefRead;
using selection::CScene;
using selection::COperation;
using selection::ESelection;
using selection::PlaceOf;

std::vector<std::string> AlsoWrong(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The modules' state-file section ("MODM").
constexpr uint32_t kModuleSection = 0x4D444F4D;
// Card memory block 3, where a card keeps its cabinet image.
constexpr uint8_t kCabinetImageBlock = 3;

class CCalibrationOperation : public CFaultOperation {
public:
    ESelection Selection() const override { return ESelection::AMiddleCardAlone; }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        for (COperation* operation : {static_cast<COperation*>(m_cabinetWrite.get()), static_cast<COperation*>(m_moduleWrite.get()),
                                      static_cast<COperation*>(m_cabinetRead.get()), static_cast<COperation*>(m_moduleRead.get())}) {
            operation->results.clear();
            ASSERT_NO_FATAL_FAILURE(operation->Run(scene, selected));
        }
        for (const SRcvCardKey& key : selected)
            results[key] = Told(*m_cabinetWrite, key) && Told(*m_moduleWrite, key) && Told(*m_cabinetRead, key) &&
                           Told(*m_moduleRead, key);
    }
    // The card holds its files, and the files read hold what it holds.
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return Wrong(key, before, after, true, true, true, true);
    }
    // Each of the four bears out what it told, and a read that failed
    // claims nothing of the card's data that the card does not bear out.
    std::vector<std::string> Untrue(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                    const cardsim::SSimCard& after, bool) override
    {
        std::vector<std::string> wrong = Wrong(key, before, after, Told(*m_cabinetWrite, key),
                                               Told(*m_moduleWrite, key), Told(*m_cabinetRead, key),
                                               Told(*m_moduleRead, key));
        if (ReasonsAwaited())
            return wrong;
        if (!Told(*m_cabinetWrite, key))
            wrong = AlsoWrong(wrong, Named("cabinet write", m_cabinetWrite->ReasonsAgainst(key, ModulesTaken(before, after), after)));
        if (!Told(*m_moduleWrite, key))
            wrong = AlsoWrong(wrong, Named("module write", m_moduleWrite->ReasonsAgainst(key, before, after)));
        if (!Told(*m_cabinetRead, key))
            wrong = AlsoWrong(wrong, Named("cabinet read", m_cabinetRead->ReasonsAgainst(key, after)));
        if (!Told(*m_moduleRead, key))
            wrong = AlsoWrong(wrong, Named("module read", m_moduleRead->ReasonsAgainst(key, after)));
        return wrong;
    }

    std::string Told(const SRcvCardKey& key) const override
    {
        std::string told;
        const std::pair<const char*, bool> steps[] = {{"cabinet write", Told(*m_cabinetWrite, key)},
                                                      {"module write", Told(*m_moduleWrite, key)},
                                                      {"cabinet read", Told(*m_cabinetRead, key)},
                                                      {"module read", Told(*m_moduleRead, key)}};
        for (const auto& [name, done] : steps)
            told += std::string(told.empty() ? "" : ", ") + name + (done ? " done" : " failed");
        const QString reason = m_cabinetWrite->Reason(key);
        return told + (reason.isEmpty() ? "" : "; the cabinet write's reason: " + reason.toStdString());
    }

private:
    std::vector<std::string> Wrong(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after, bool cabinetWrite, bool moduleWrite,
                                   bool cabinetRead, bool moduleRead)
    {
        std::vector<std::string> wrong;
        // Each write's check, what the other write takes left to that one.
        if (cabinetWrite)
            wrong = AlsoWrong(wrong, Named("cabinet write", m_cabinetWrite->Check(key, ModulesTaken(before, after), after)));
        if (moduleWrite) {
            cardsim::SSimCard imageTaken = before;
            selection::TakeBlock(imageTaken, after, kCabinetImageBlock);
            wrong = AlsoWrong(wrong, Named("module write", m_moduleWrite->Check(key, imageTaken, after)));
        }
        if (cabinetRead && !Awaited("cabinet read", "The cabinet read's files are not checked"))
            wrong = AlsoWrong(wrong, Named("cabinet read", m_cabinetRead->FilesAgainst(key, after)));
        if (moduleRead)
            wrong = AlsoWrong(wrong, Named("module read", m_moduleRead->FilesAgainst(key, after)));
        return wrong;
    }
    // `before` with the modules as `after` holds them: what the cabinet
    // write leaves to the module write.
    static cardsim::SSimCard ModulesTaken(const cardsim::SSimCard& before, const cardsim::SSimCard& after)
    {
        cardsim::SSimCard taken = before;
        const auto modules = after.sections.find(kModuleSection);
        if (modules != after.sections.end())
            taken.sections[kModuleSection] = modules->second;
        return taken;
    }
    // Whether the check of the failed writes' and reads' reasons waits on a mend in
    // this cell.
    static bool ReasonsAwaited() { return Awaited("reasons", "The failed writes' and reads' reasons are not checked"); }
    // Whether one check of the cell ("Calibration: <check>") waits on a mend
    // (TQ_FAULTS_ALL=1 runs it all the same); said once a check.
    static bool Awaited(const std::string& check, const std::string& what)
    {
        const ::testing::TestInfo* cell = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string awaited = faults::AwaitedFault(cell->test_suite_name(), "Calibration: " + check);
        const char* runAll = std::getenv("TQ_FAULTS_ALL");
        if (awaited.empty() || (runAll && *runAll && std::string(runAll) != "0"))
            return false;
        static std::set<std::string> said;
        if (said.insert(check).second)
            std::cout << what << ": they await the mend of: " << awaited << "\n";
        return true;
    }
    static std::vector<std::string> Named(const std::string& name, std::vector<std::string> lines)
    {
        for (std::string& line : lines)
            line = name + ": " + line;
        return lines;
    }
    static bool Told(const COperation& operation, const SRcvCardKey& key)
    {
        for (const auto& [card, told] : operation.results) {
            if (PlaceOf(card) == PlaceOf(key))
                return told;
        }
        return false;
    }
    std::unique_ptr<selection::CCoefWrite> m_cabinetWrite = selection::MakeBrightnessCoefWrite();
    std::unique_ptr<selection::CCoefWrite> m_moduleWrite = selection::MakeModuleCoefWrite(1);
    std::unique_ptr<CCoefRead> m_cabinetRead = selection::MakeBrightnessCoefRead();
    std::unique_ptr<CCoefRead> m_moduleRead = selection::MakeModuleCoefRead(1);
};

// The chroma write of one card, as the chroma calibration window writes a
// cabinet file: told written only where the card holds the file's both
// images; a failure's reason (the row's tool tip) true of the card.
class CChromaCoefWriteOperation : public CFaultOperation {
public:
    ESelection Selection() const override { return ESelection::AMiddleCardAlone; }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        m_write->results.clear();
        ASSERT_NO_FATAL_FAILURE(m_write->Run(scene, selected));
        results = m_write->results;
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return m_write->Check(key, before, after);
    }
    std::vector<std::string> Untrue(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                    const cardsim::SSimCard& after, bool told) override
    {
        return told ? Check(key, before, after) : m_write->ReasonsAgainst(key, before, after);
    }
    std::string Told(const SRcvCardKey& key) const override { return m_write->Reason(key).toStdString(); }

private:
    std::unique_ptr<selection::CCoefWrite> m_write = selection::MakeChromaCoefWrite();
};

} // namespace

// One row a fault and mode; a cell costs some 5 s (garbled answers, in
// network-interface mode) to 13.5 s (every answer lost, through the
// processor), most of it the two detections and the time-outs of the
// answers that do not come.
#define CALIBRATION_CELL(FAULT, MODE)                                                                                 \
    TEST_F(Faulty##FAULT##MODE, Calibration)                                                                         \
    {                                                                                                                \
        CCalibrationOperation operation;                                                                            \
        ::faults::RunFaultCell(*this, operation, ::faults::EFault::FAULT);                                          \
    }
#define CALIBRATION_ROWS(FAULT) CALIBRATION_CELL(FAULT, Network) CALIBRATION_CELL(FAULT, Processor)
// The chroma write's row, under the same faults.
#define CHROMA_CELL(FAULT, MODE) FAULT_CELL(FAULT, MODE, ChromaCoefWrite)
#define CHROMA_ROWS(FAULT) CHROMA_CELL(FAULT, Network) CHROMA_CELL(FAULT, Processor)

// The faults that strike the transfers each in a way of its own, in both
// modes: answers late past the transfers' waits, garbled, every one lost.
CALIBRATION_ROWS(LateLong)
CALIBRATION_ROWS(Corrupt)
CALIBRATION_ROWS(AllLost)
CHROMA_ROWS(Corrupt)
CHROMA_ROWS(AllLost)
// Lost answers in network-interface mode (the writes retry a lost answer,
// the reads give up), doubled ones through the processor.
CALIBRATION_CELL(DropForty, Network)
CALIBRATION_CELL(Doubled, Processor)
CHROMA_CELL(DropForty, Network)
CHROMA_CELL(Doubled, Processor)
// Requests lost, doubled and garbled on their way, in both modes: the
// image's rows go out unanswered, and only the read-back finds a row the
// card did not take, took twice or took damaged.
CALIBRATION_ROWS(RequestsLost)
CALIBRATION_ROWS(RequestsDoubled)
CALIBRATION_ROWS(RequestsGarbled)
CHROMA_ROWS(RequestsLost)
CHROMA_ROWS(RequestsDoubled)
CHROMA_ROWS(RequestsGarbled)
// Answers garbled in their data: the reads' files must hold what the card
// holds, in both modes.
CALIBRATION_ROWS(PayloadGarbled)
// Not run, for the suite's time (each would add some 5 to 14 s; each runs
// and holds when written in as the rows above):
// - answers lost at the lower rate, and lost card answers through the
//   processor: the same lost answers as the higher rate in network-
//   interface mode, and the lossy relay's suites lose card frames through
//   the processor;
// - answers 150 ms late: they come within every wait of the transfers, which
//   end as on a clean line, only slower;
// - doubled answers in network-interface mode: the raw link's handling of a
//   doubled answer is the detection cells' and its own tests';
// - the chroma write under answers 800 ms late (some 25 s a mode): its
//   answers are those of the cabinet write of the rows above, only more;
//   the chroma rows keep the faults that strike its second image apart
//   (garbled, lost, and every request fault);
// - the cards from the last selected on falling silent: a calibration
//   transfer asks one card at a time, and a silent card is to it what a
//   card whose every answer is lost is (the rows above);
// - one faulty card among healthy ones: the transfer works on one card,
//   the faulty one, which meets lost requests and answers as the rows of
//   lost requests and of lost answers have them.
