// Protects the calibration windows' coefficient writes and reads while the
// cards' answers are lost or doubled, in both modes. A cell writes one card
// a cabinet brightness file and one file a module, then reads both back as
// an operator checks a write: each write told done leaves the card holding
// its files' values at their places, each read told done gives files of
// what the card holds (both decoded from the card's state file), the other
// cards keep what they held, and once the fault is off the same writes and
// reads are right.
//
// The four share one start of the simulators, on one card: a cell costs
// some 9 s (network-interface mode, 40 % of the answers lost) and 7 s
// (processor mode, every answer doubled). The other faults strike a long
// transfer as these do or as no answer at all (which the firmware
// update's cells cover); they are left out for the suite's time.
#include "CoefOperations.h"
#include "FaultCell.h"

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
        for (COperation* operation : {m_cabinetWrite.get(), m_moduleWrite.get(), static_cast<COperation*>(m_cabinetRead.get()),
                                      static_cast<COperation*>(m_moduleRead.get())}) {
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
    // Each of the four bears out what it told.
    std::vector<std::string> Untrue(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                    const cardsim::SSimCard& after, bool) override
    {
        return Wrong(key, before, after, Told(*m_cabinetWrite, key), Told(*m_moduleWrite, key),
                     Told(*m_cabinetRead, key), Told(*m_moduleRead, key));
    }

private:
    std::vector<std::string> Wrong(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after, bool cabinetWrite, bool moduleWrite,
                                   bool cabinetRead, bool moduleRead)
    {
        std::vector<std::string> wrong;
        // Each write's check, what the other write takes left to that one.
        if (cabinetWrite) {
            cardsim::SSimCard modulesTaken = before;
            const auto modules = after.sections.find(kModuleSection);
            if (modules != after.sections.end())
                modulesTaken.sections[kModuleSection] = modules->second;
            wrong = AlsoWrong(wrong, Named("cabinet write", m_cabinetWrite->Check(key, modulesTaken, after)));
        }
        if (moduleWrite) {
            cardsim::SSimCard imageTaken = before;
            selection::TakeBlock(imageTaken, after, kCabinetImageBlock);
            wrong = AlsoWrong(wrong, Named("module write", m_moduleWrite->Check(key, imageTaken, after)));
        }
        if (cabinetRead)
            wrong = AlsoWrong(wrong, Named("cabinet read", m_cabinetRead->FilesAgainst(key, after)));
        if (moduleRead)
            wrong = AlsoWrong(wrong, Named("module read", m_moduleRead->FilesAgainst(key, after)));
        return wrong;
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
    std::unique_ptr<COperation> m_cabinetWrite = selection::MakeBrightnessCoefWrite();
    std::unique_ptr<COperation> m_moduleWrite = selection::MakeModuleCoefWrite();
    std::unique_ptr<CCoefRead> m_cabinetRead = selection::MakeBrightnessCoefRead();
    std::unique_ptr<CCoefRead> m_moduleRead = selection::MakeModuleCoefRead();
};

} // namespace

// Lost answers in network-interface mode, doubled ones through the
// processor (its lost card frames are the relay suites').
FAULT_CELL(DropForty, Network, Calibration)
FAULT_CELL(Doubled, Processor, Calibration)
