#include "support/FakeReceiverUpgrade.h"

#include <algorithm>

#include "tqcommon/Clock.h"

namespace tqtest {

void CFakeReceiverUpgrade::Record(const char* name)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_calls.emplace_back(name);
}

void CFakeReceiverUpgrade::SetUpdateRecords(int32_t port, std::vector<SRcvUpdateInfo> records, int32_t result)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_records[port] = {std::move(records), result};
}

void CFakeReceiverUpgrade::SetUpgradeResult(int32_t result)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_upgradeResult = result;
}

void CFakeReceiverUpgrade::OnUpgrade(std::function<void()> action)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_onUpgrade = std::move(action);
}

void CFakeReceiverUpgrade::OnProgramRead(ProgramRead read)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_onProgramRead = std::move(read);
}

std::vector<std::pair<int32_t, int32_t>> CFakeReceiverUpgrade::UpdateQueries() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_queries;
}

std::vector<CFakeReceiverUpgrade::SUpgradeCall> CFakeReceiverUpgrade::Upgrades() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_upgrades;
}

std::vector<std::string> CFakeReceiverUpgrade::CallNames() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_calls;
}

void CFakeReceiverUpgrade::QueueUpdateAnswers(int32_t port,
                                              std::vector<std::pair<std::vector<SRcvUpdateInfo>, int32_t>> answers)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_queued[port].assign(answers.begin(), answers.end());
}

void CFakeReceiverUpgrade::SetUpdateWaitMs(int32_t ms)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_updateWaitMs = ms;
}

int32_t CFakeReceiverUpgrade::DetectUpdateInfo(int32_t scIndex, int32_t portIndex, SRcvUpdateQuery& query)
{
    Record("DetectUpdateInfo");
    int32_t wait = 0;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        wait = m_updateWaitMs;
    }
    if (wait > 0)
        tq::SleepMs(wait);
    std::lock_guard<std::mutex> guard(m_mutex);
    m_queries.emplace_back(scIndex, portIndex);
    std::pair<std::vector<SRcvUpdateInfo>, int32_t> answer;
    auto queued = m_queued.find(portIndex);
    if (queued != m_queued.end() && !queued->second.empty()) {
        answer = queued->second.front();
        queued->second.pop_front();
    } else {
        const auto found = m_records.find(portIndex);
        if (found == m_records.end()) {
            query.count = 0;
            return 0;
        }
        answer = found->second;
    }
    const std::vector<SRcvUpdateInfo>& records = answer.first;
    const int32_t n = std::min<int32_t>(query.count, int32_t(records.size()));
    if (query.entries)
        std::copy(records.begin(), records.begin() + n, query.entries);
    query.count = n;
    return answer.second;
}

int32_t CFakeReceiverUpgrade::QuickUpgradeRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                              SQuickUpgradeRcvParam& param)
{
    Record("QuickUpgradeRcv");
    SUpgradeCall call;
    call.link = scIndex;
    call.port = portIndex;
    call.card = rcvIndex;
    call.flags = param.flags;
    call.progressSink = param.progress != nullptr;
    if (param.image)
        call.image.assign(param.image, param.image + param.length);
    call.singleSend = param.singleSend;
    call.startFirst = param.startFirst;
    call.progressTotal = param.progressTotal;
    call.phaseHoldMs = param.phaseHoldMs;
    for (int32_t i = 0; param.cards && i < param.cardCount; ++i)
        call.cards.push_back(SListedCard{param.cards[i].position, param.cards[i].portIndex, param.cards[i].rcvIndex});
    std::function<void()> action;
    int32_t result = 0;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_upgrades.push_back(std::move(call));
        action = m_onUpgrade;
        result = m_upgradeResult;
    }
    if (action)
        action();
    return result;
}

int32_t CFakeReceiverUpgrade::SlowUpgradeRcv(int32_t, int32_t, int32_t, SSlowUpgradeRcvParam&)
{
    Record("SlowUpgradeRcv");
    return 0;
}

int32_t CFakeReceiverUpgrade::QuickReadRcvUpgradeProgram(int32_t, int32_t portIndex, int32_t rcvIndex,
                                                         SQuickReadRcvUpgradeProgramParam& param)
{
    Record("QuickReadRcvUpgradeProgram");
    ProgramRead read;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        read = m_onProgramRead;
    }
    if (read)
        return read(portIndex, rcvIndex, param);
    param.length = 0;
    return 0;
}

int32_t CFakeReceiverUpgrade::ReadRcvUpgradeProgram(int32_t, int32_t, int32_t, SReadRcvUpgradeProgramParam&)
{
    Record("ReadRcvUpgradeProgram");
    return 0;
}

int32_t CFakeReceiverUpgrade::UpgradeModuleProgram(int32_t, int32_t, int32_t, uint8_t, uint8_t,
                                                   SUpgradeModuleProgramParam&)
{
    Record("UpgradeModuleProgram");
    return 0;
}

int32_t CFakeReceiverUpgrade::WriteFontToRcv(int32_t, int32_t, int32_t, SWriteFontToRcvParam&)
{
    Record("WriteFontToRcv");
    return 0;
}

int32_t CFakeReceiverUpgrade::WriteFontOrLogoToRcvLcd(int32_t, int32_t, int32_t, SWriteFontOrLogoToRcvLcdParam&)
{
    Record("WriteFontOrLogoToRcvLcd");
    return 0;
}

int32_t CFakeReceiverUpgrade::OtherRcvFirmwareUpgrade(int32_t, int32_t, int32_t, SOtherRcvFirmwareUpgradeParam&)
{
    Record("OtherRcvFirmwareUpgrade");
    return 0;
}

} // namespace tqtest
