#pragma once
// The card loaders' interface for tests of code that only talks to
// IReceiverUpgrade: the update records each port reports, and what a fast
// upgrade was asked for (with its image and card list copied out, since the
// caller's buffers go when the call returns). Every slot is recorded by
// name; the loaders the tests do not script answer 0 and do nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TQHVNDevice/IReceiverUpgrade.h"

namespace tqtest {

class CFakeReceiverUpgrade final : public IReceiverUpgrade {
public:
    // One card of a fast upgrade's card list.
    struct SListedCard {
        int32_t position = 0;
        int32_t port = 0;
        int32_t card = 0;
    };
    struct SUpgradeCall {
        int32_t link = 0;
        int32_t port = 0;
        int32_t card = 0;
        uint32_t flags = 0;
        bool progressSink = false;
        std::vector<uint8_t> image;
        uint8_t singleSend = 0;
        uint8_t startFirst = 0;
        int32_t progressTotal = 0;
        int32_t phaseHoldMs = 0;
        std::vector<SListedCard> cards;
    };

    // What DetectUpdateInfo reports for the port: the records (as many as
    // the caller has room for) and its result.
    void SetUpdateRecords(int32_t port, std::vector<SRcvUpdateInfo> records, int32_t result = 0);
    // The next readings of the port answer these in turn (records and
    // result), then what SetUpdateRecords set.
    void QueueUpdateAnswers(int32_t port, std::vector<std::pair<std::vector<SRcvUpdateInfo>, int32_t>> answers);
    // Every reading takes this long first (the clock's sleep).
    void SetUpdateWaitMs(int32_t ms);
    // What QuickUpgradeRcv answers; `action` runs during it.
    void SetUpgradeResult(int32_t result);
    void OnUpgrade(std::function<void()> action);
    // What QuickReadRcvUpgradeProgram does for (port, card): fills the
    // request's buffer and length and answers (0 and nothing read unless
    // set).
    using ProgramRead = std::function<int32_t(int32_t port, int32_t card, SQuickReadRcvUpgradeProgramParam& param)>;
    void OnProgramRead(ProgramRead read);

    // (link, port) of every DetectUpdateInfo, in order.
    std::vector<std::pair<int32_t, int32_t>> UpdateQueries() const;
    std::vector<SUpgradeCall> Upgrades() const;
    std::vector<std::string> CallNames() const;

    int32_t DetectUpdateInfo(int32_t scIndex, int32_t portIndex, SRcvUpdateQuery& query) override;
    int32_t QuickUpgradeRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                            SQuickUpgradeRcvParam& param) override;
    int32_t SlowUpgradeRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSlowUpgradeRcvParam& param) override;
    int32_t QuickReadRcvUpgradeProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                       SQuickReadRcvUpgradeProgramParam& param) override;
    int32_t ReadRcvUpgradeProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                  SReadRcvUpgradeProgramParam& param) override;
    int32_t UpgradeModuleProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                 uint8_t moduleB, SUpgradeModuleProgramParam& param) override;
    int32_t WriteFontToRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SWriteFontToRcvParam& param) override;
    int32_t WriteFontOrLogoToRcvLcd(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    SWriteFontOrLogoToRcvLcdParam& param) override;
    int32_t OtherRcvFirmwareUpgrade(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    SOtherRcvFirmwareUpgradeParam& param) override;

private:
    void Record(const char* name);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::map<int32_t, std::pair<std::vector<SRcvUpdateInfo>, int32_t>> m_records;
    std::map<int32_t, std::deque<std::pair<std::vector<SRcvUpdateInfo>, int32_t>>> m_queued;
    int32_t m_updateWaitMs = 0;
    std::vector<std::pair<int32_t, int32_t>> m_queries;
    int32_t m_upgradeResult = 0;
    std::function<void()> m_onUpgrade;
    ProgramRead m_onProgramRead;
    std::vector<SUpgradeCall> m_upgrades;
};

} // namespace tqtest
