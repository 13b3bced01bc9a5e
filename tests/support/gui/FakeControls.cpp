/*
 * Answers for the preference, processor, receiver and receiving-card operation controls from
 * scripted values, and keeps what the program asked them to do. Many card commands are listed
 * first and, if the scripted result is a success, applied to the attached card wall, so a later
 * read of the wall shows their effect. Each control's lists are guarded by its own m_mutex, and
 * the wall has a separate one; where both are held, the control's is taken first. Delays and gates
 * are passed with m_mutex free, so other calls can go on meanwhile. The call log is shared by the
 * whole process under its own lock.
 */
#include "support/gui/FakeControls.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace tqtest {

namespace {
std::mutex g_logMutex;
std::vector<std::string> g_log;
bool g_recording = true;
} // namespace

void ControlCallLog::Add(const std::string& call)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    // Switched-off recording drops new calls but keeps those already logged; Clear is what empties
    // the log.
    if (g_recording)
        g_log.push_back(call);
}

void ControlCallLog::SetRecording(bool on)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_recording = on;
}

std::vector<std::string> ControlCallLog::Calls()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_log;
}

int ControlCallLog::CountOf(const std::string& call)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    // The whole text must match here, in contrast to CallsOf, which takes a prefix.
    return static_cast<int>(std::count(g_log.begin(), g_log.end(), call));
}

std::vector<std::string> ControlCallLog::CallsOf(const std::string& prefix)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<std::string> out;
    for (const std::string& c : g_log) {
        // A logged call shorter than the prefix doesn't match, and an empty prefix matches each
        // call. Matches keep the order in which they were logged.
        if (c.compare(0, prefix.size(), prefix) == 0)
            out.push_back(c);
    }
    return out;
}

void ControlCallLog::Clear()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.clear();
}

bool CFakePreferenceControl::GetUseEnglish()
{
    Record("GetUseEnglish");
    return useEnglish;
}

void CFakePreferenceControl::SetLanguage(bool english, bool keepStored)
{
    Record("SetLanguage");
    // The requested language is noted in either case, so a test can see a switch that left the
    // stored preference alone. With keepStored set, GetUseEnglish goes on answering the old value.
    lastLanguage = english ? 1 : 0;
    if (!keepStored)
        useEnglish = english;
}

bool CFakePreferenceControl::SetDefaultNetworkMode(bool on)
{
    Record("SetDefaultNetworkMode");
    // The comparison has to come before the assignment, or the setter would always report no
    // change. Setting true twice from false returns true, then false.
    const bool changed = networkMode != on;
    networkMode = on;
    return changed;
}

bool CFakePreferenceControl::GetDefaultNetworkMode()
{
    Record("GetDefaultNetworkMode");
    return networkMode;
}

void CFakePreferenceControl::OverrideNetworkModeForRun(bool on)
{
    Record("OverrideNetworkModeForRun");
    // This writes the same field as SetDefaultNetworkMode, so the getter answers the override from
    // here on, and setting the default to that same value then reports no change.
    networkMode = on;
}

bool CFakePreferenceControl::GetUseFahrenheit()
{
    Record("GetUseFahrenheit");
    return useFahrenheit;
}

void CFakePreferenceControl::SetUseFahrenheit(bool on)
{
    Record("SetUseFahrenheit");
    useFahrenheit = on;
}

bool CFakePreferenceControl::SetShowBackView(bool on)
{
    Record("SetShowBackView");
    const bool changed = showBackView != on;
    showBackView = on;
    return changed;
}

bool CFakePreferenceControl::GetShowBackView()
{
    Record("GetShowBackView");
    return showBackView;
}

bool CFakePreferenceControl::SetMoveMode(int32_t mode)
{
    Record("SetMoveMode");
    const bool changed = moveMode != mode;
    moveMode = mode;
    return changed;
}

int32_t CFakePreferenceControl::GetMoveMode()
{
    Record("GetMoveMode");
    return moveMode;
}

bool CFakePrcBasicControl::DetectProcessors()
{
    Record("DetectProcessors");
    // The gate comes after the record and before the result is read, so a detectResult set while
    // the call waits there is the one returned.
    detectGate.Pass();
    return detectResult;
}

bool CFakePrcBasicControl::StartSimulators(int32_t count)
{
    Record("StartSimulators");
    std::lock_guard<std::mutex> lock(m_mutex);
    // The requested count is kept even when startResult is false.
    m_starts.push_back(count);
    return startResult;
}

std::vector<int32_t> CFakePrcBasicControl::SimulatorStarts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_starts;
}

void CFakePrcBasicControl::SetLinkInfo(const QUuid& id, const SPrcNetworkParam& link)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_links[id] = link;
}

SPrcNetworkParam CFakePrcBasicControl::GetDeviceLinkInfo(const QUuid& id)
{
    Record("GetDeviceLinkInfo");
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_links.find(id);
    // A processor without scripted link data gets a default record and no error.
    return it == m_links.end() ? SPrcNetworkParam() : it->second;
}

void CFakePrcListControl::SetTree(bool networkTree, const std::vector<SProcessorNode>& nodes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Slot 1 holds the network tree and slot 0 the other one; setting one leaves the other as it
    // is.
    m_trees[networkTree ? 1 : 0] = nodes;
}

void CFakePrcListControl::GetProcessorsOfTree(bool networkTree, std::vector<SProcessorNode>& nodes)
{
    Record("GetProcessorsOfTree");
    std::lock_guard<std::mutex> lock(m_mutex);
    nodes = m_trees[networkTree ? 1 : 0];
}

bool CFakePrcListControl::GetProcessor(const QUuid& id, SProcessorNode& node)
{
    Record("GetProcessor");
    std::lock_guard<std::mutex> lock(m_mutex);
    // Slot 0 is searched first, so a processor listed in both trees is answered from there. The
    // caller's node is untouched when neither tree has it.
    for (const std::vector<SProcessorNode>& tree : m_trees) {
        for (const SProcessorNode& held : tree) {
            if (held.id == id) {
                node = held;
                return true;
            }
        }
    }
    return false;
}

void CFakeReceiverControl::SetTypeName(int32_t type, const QString& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_typeNames.insert(type, name);
}

QString CFakeReceiverControl::GetRcvTypeName(int32_t type)
{
    Record("GetRcvTypeName");
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_typeNames.value(type, QStringLiteral("Unknown"));
}

int32_t CFakeReceiverControl::GetRcvCount(int32_t port)
{
    Record("GetRcvCount");
    // Once the wall holds a card, it alone decides and cardCount is ignored. With an empty wall,
    // cardCount answers just the query for the total (negative port), and a single port has 0.
    if (wall.Count(-1) > 0)
        return wall.Count(port);
    return port < 0 ? int32_t(cardCount) : 0;
}

bool CFakeReceiverControl::GetRcvInfo(int32_t port, int32_t card, SReceiverStatus& status)
{
    Record("GetRcvInfo");
    // Only wall cards have a record; the plain cards that GetRcvList makes up from cardCount
    // aren't found here.
    return port >= 0 && wall.Find(port, card, status);
}

int32_t CFakeReceiverControl::ReadModuleUIDs(int32_t port, int32_t card)
{
    Record("ReadModuleUIDs");
    // The hook runs before the modules are counted and with no lock held here, so it may edit the
    // wall and the count will reflect that.
    if (moduleReadHook)
        moduleReadHook("ReadModuleUIDs", port, card);
    return AnsweredModules(port, card);
}

// Both module reads use this to work out how many modules replied. The result is -1 when the wall
// has no such card, which keeps a missing card distinct from one whose modules are all silent.
int32_t CFakeReceiverControl::AnsweredModules(int32_t port, int32_t card) const
{
    SReceiverStatus status;
    if (port < 0 || !wall.Find(port, card, status))
        return -1;
    int32_t valid = 0;
    for (const auto& entry : status.moduleInfos)
        valid += entry.second.bValid ? 1 : 0;
    // Silent modules are subtracted from the valid ones, with 0 as the floor: 8 valid and 2 silent
    // give 6, 3 valid and 5 silent give 0.
    return std::max(0, valid - unansweredModules.load());
}

int32_t CFakeReceiverControl::ReadModuleCurrentGains(int32_t port, int32_t card)
{
    Record("ReadModuleCurrentGains");
    if (moduleReadHook)
        moduleReadHook("ReadModuleCurrentGains", port, card);
    return AnsweredModules(port, card);
}

bool CFakeReceiverControl::IsFCCLChip(int32_t chipType)
{
    Record("IsFCCLChip");
    for (int32_t code : {21, 22, 23, 26, 53, 58, 59, 215}) {
        if (chipType == code)
            return true;
    }
    return false;
}

bool CFakeReceiverControl::IsFCCLChipSpecial(int32_t chipType)
{
    Record("IsFCCLChipSpecial");
    // These three codes are also in the IsFCCLChip list, so a special chip passes both tests. A
    // change to one list has to keep that relation.
    return chipType == 26 || chipType == 53 || chipType == 58;
}

bool CFakeReceiverControl::IsXMChip(int32_t chipType)
{
    Record("IsXMChip");
    // Besides the two fixed codes a test can add one of its own through extraXMChip.
    return chipType == 114 || chipType == 269 || chipType == extraXMChip;
}

int32_t CFakeReceiverControl::GetRcvList(QList<SReceiverStatus>& list)
{
    ControlCallLog::Add("Receiver.GetRcvList");
    // The assignment drops whatever the caller's list held, also when the wall is empty and plain
    // cards are made up below.
    list = wall.Cards();
    if (!list.isEmpty())
        return list.size();
    // The count is read once, so the returned number matches the list even if a test changes
    // cardCount meanwhile. A cardCount of 3 gives cards 0, 1 and 2 on port 0.
    const int n = cardCount;
    for (int i = 0; i < n; ++i) {
        SReceiverStatus card;
        card.sPortMask.globalPortIndex = 0;
        card.index = i;
        list.append(card);
    }
    return n;
}

void CFakeRcvOpControl::SetAdapters(const std::vector<SNetAdapterInfo>& adapters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_adapters = adapters;
}

void CFakeRcvOpControl::ApplyNetworkMode(bool on)
{
    Record("ApplyNetworkMode");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modes.push_back(on);
}

void CFakeRcvOpControl::SetNextAdapters(const std::vector<SNetAdapterInfo>& adapters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The list waits here until the next refresh, while GetNetAdapterList goes on answering the
    // old one.
    m_next = adapters;
    m_hasNext = true;
}

bool CFakeRcvOpControl::RefreshNetAdapterList()
{
    Record("RefreshNetAdapterList");
    std::lock_guard<std::mutex> lock(m_mutex);
    // Without a waiting list the scripted flag is the answer, and the adapters stay the same.
    if (!m_hasNext)
        return adapterListChanged;
    // The waiting list is used once; a second refresh falls back to the scripted flag.
    m_hasNext = false;
    // The change is worked out before m_adapters is overwritten, so a waiting list equal to the
    // current one reports false.
    const bool changed = m_next != m_adapters;
    m_adapters = m_next;
    return changed;
}

void CFakeRcvOpControl::SetNetAdapterConnected(bool connected)
{
    Record("SetNetAdapterConnected");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connected.push_back(connected);
}

void CFakeRcvOpControl::GetNetAdapterList(std::vector<SNetAdapterInfo>& list)
{
    Record("GetNetAdapterList");
    std::lock_guard<std::mutex> lock(m_mutex);
    list = m_adapters;
}

void CFakeRcvOpControl::SetCurNetAdapter(const SNetAdapterInfo& adapter)
{
    Record("SetCurNetAdapter");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_current = adapter;
    m_hasCurrent = true;
    // Each choice is added to the names, so a test can follow the sequence, while m_current keeps
    // the latest adapter.
    m_currentNames.push_back(adapter.name);
}

bool CFakeRcvOpControl::GetCurNetAdapter(SNetAdapterInfo& adapter)
{
    Record("GetCurNetAdapter");
    std::lock_guard<std::mutex> lock(m_mutex);
    // Before the first choice the caller's adapter is left as it was and the result is false.
    if (m_hasCurrent)
        adapter = m_current;
    return m_hasCurrent;
}

void CFakeRcvOpControl::DetectReceiversDirect()
{
    Record("DetectReceiversDirect");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The detection is counted before the gate, so a test can see that it has started while it
        // is still held there. The inner block frees the mutex first; otherwise detections() would
        // wait as long as the gate does.
        ++m_detections;
    }
    detectGate.Pass();
}

void CFakeRcvOpControl::DetectReceivers(QUuid processorId,
                                        RcvStatusMap* cards, bool collectOnly)
{
    Record("DetectReceivers");
    (void)collectOnly;
    // The map is optional. When given, it comes back empty, as this fake delivers no cards through
    // it.
    if (cards)
        cards->clear();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The processor id is stored by this variant only; DetectReceiversDirect raises the same
        // counter but leaves the id from an earlier call.
        m_lastProcessor = processorId;
        ++m_detections;
    }
    detectGate.Pass();
}

void CFakeRcvOpControl::ClearRcvStatus() { Record("ClearRcvStatus"); }

bool CFakeRcvOpControl::IsOperationFinished()
{
    Record("IsOperationFinished");
    return operationFinished;
}

std::vector<CFakeRcvOpControl::SModuleWrite> CFakeRcvOpControl::ModuleWrites() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_moduleWrites;
}

void CFakeRcvOpControl::ClearModuleWrites()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_moduleWrites.clear();
}

int32_t CFakeRcvOpControl::ReadRcvChipType()
{
    Record("ReadRcvChipType");
    return chipType;
}

int32_t CFakeRcvOpControl::ReadCabinetCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                                               const SCaliCoefFileOption& option, double progressSpan)
{
    Record("ReadCabinetCaliCoef");
    SCoefRead read;
    read.card = card;
    read.cardSize = cardSize;
    read.target = target;
    read.option = option;
    read.step = progressSpan;
    return CoefRead(read);
}

int32_t CFakeRcvOpControl::ReadModuleCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                                              const SModuleCoefRegion& module, const SCaliCoefFileOption& option,
                                              double progressSpan)
{
    Record("ReadModuleCaliCoef");
    SCoefRead read;
    read.module = true;
    read.card = card;
    read.cardSize = cardSize;
    read.target = target;
    read.region = module;
    read.option = option;
    read.step = progressSpan;
    return CoefRead(read);
}

// Both coefficient reads end here. The read is listed, its result is taken from the coefReadResult
// callback, and for a result of 0 or more a small text file is written to the target.
int32_t CFakeRcvOpControl::CoefRead(SCoefRead read)
{
    QCoreApplication* app = QCoreApplication::instance();
    // This notes whether the read blocks the thread of the application object. Without an
    // application object it is false.
    read.guiThread = app && QThread::currentThread() == app->thread();
    if (coefReadMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(int(coefReadMs)));
    int number = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Numbers start at 0 and come from the length of the list, so ClearCoefReads starts them
        // again. Taking the number and adding the entry under one lock keeps numbers unique across
        // threads.
        number = int(m_coefReads.size());
        m_coefReads.push_back(read);
    }
    // The callback runs with the mutex free, so it may call CoefReads or other methods of this
    // control. Without a callback the read succeeds with 0.
    const int32_t result = coefReadResult ? coefReadResult(number, read) : 0;
    // A failed read creates no file, and one already at the target is left alone.
    if (result < 0)
        return result;
    QFile file(read.target);
    // A target that can't be opened gives -1 although the callback allowed the read, and the read
    // is already listed by then.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    const SCaliCoefFileOption& o = read.option;
    // The file has the serial on its first line and six flag digits on the second, so a test can
    // tell from the content which options were passed. With just bChroma and bNormal set, the
    // second line is 100001.
    file.write(QByteArray::fromStdString(o.strSN) + '\n');
    file.write(QByteArray::number(int(o.bChroma)) + QByteArray::number(int(o.bLowBright)) +
               QByteArray::number(int(o.bHighLayer)) + QByteArray::number(int(o.bFCCL)) +
               QByteArray::number(int(o.bReserved)) + QByteArray::number(int(o.bNormal)) + '\n');
    return result;
}

std::vector<CFakeRcvOpControl::SCoefRead> CFakeRcvOpControl::CoefReads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_coefReads;
}

void CFakeRcvOpControl::ClearCoefReads()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_coefReads.clear();
}

// The single-module writes and the all-modules gain write pass through here. The write is listed,
// may be made to fail by its number, and is otherwise applied to matching modules on the wall. The
// result is false when there is no wall, card or matching module.
bool CFakeRcvOpControl::ModuleWrite(SModuleWrite write)
{
    if (moduleWriteMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(int(moduleWriteMs)));
    CFakeCardWall* wall = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int number = int(m_moduleWrites.size());
        m_moduleWrites.push_back(write);
        // The number counts from 0 since the last ClearModuleWrites, so failModuleWrite = 2 fails
        // the third write. That write stays in the list but doesn't reach the wall, and a negative
        // value fails none.
        if (number == failModuleWrite)
            return false;
        // The pointer is copied so that the wall is edited after m_mutex is free.
        wall = m_pWall;
    }
    bool found = false;
    if (wall) {
        wall->EditCard(write.port, write.card, [&](SReceiverStatus& status) {
            for (auto& entry : status.moduleInfos) {
                SPModuleInfo& module = entry.second;
                if (module.jxIndex != write.jxIndex || module.inIndex != write.inIndex)
                    continue;
                // A null serial marks a gain write, and any other serial replaces the module's id.
                // The two kinds share one record type, so this test is what separates them.
                if (write.serial.isNull())
                    module.gain = write.gain;
                else
                    module.id = write.serial.toStdString();
                found = true;
            }
        });
    }
    return found;
}

bool CFakeRcvOpControl::WriteModuleUID(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                       const QString& serial)
{
    Record("WriteModuleUID");
    SModuleWrite write;
    write.port = port;
    write.card = card;
    write.jxIndex = jxIndex;
    write.inIndex = inIndex;
    // A null serial is turned into a non-null one, since ModuleWrite would otherwise take the call
    // for a gain write.
    write.serial = serial.isNull() ? QStringLiteral("") : serial;
    return ModuleWrite(write);
}

bool CFakeRcvOpControl::WriteModuleCurrentGain(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                               const SPModuleGain& gain)
{
    Record("WriteModuleCurrentGain");
    SModuleWrite write;
    write.port = port;
    write.card = card;
    write.jxIndex = jxIndex;
    write.inIndex = inIndex;
    // The serial stays at its default, by which ModuleWrite knows that the gain is meant.
    write.gain = gain;
    return ModuleWrite(write);
}

bool CFakeRcvOpControl::WriteAllModuleCurrentGain(int32_t port, int32_t card, const SPModuleGain& gain)
{
    Record("WriteAllModuleCurrentGain");
    CFakeCardWall* wall = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wall = m_pWall;
    }
    SReceiverStatus status;
    if (!wall || !wall->Find(port, card, status)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // With no wall or no such card, a single entry with both module indexes at -1 is listed,
        // so the attempt still leaves a trace.
        m_moduleWrites.push_back(SModuleWrite{port, card, -1, -1, QString(), gain, true});
        return false;
    }
    bool all = true;
    // The loop runs over a copy of the card's record, because ModuleWrite takes the wall's lock
    // for each module itself. A card without modules lists nothing and gives true.
    for (const auto& entry : status.moduleInfos) {
        SModuleWrite write{port, card, entry.second.jxIndex, entry.second.inIndex, QString(), gain, true};
        // ModuleWrite stands on the left of && so that it is called even after a failure. If the
        // second of three modules fails, all three are still written and listed, and the result is
        // false.
        all = ModuleWrite(write) && all;
    }
    return all;
}

void CFakeRcvOpControl::UseWall(CFakeCardWall* wall)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the pointer is kept, so the wall must live as long as this control may use it. Null
    // detaches it.
    m_pWall = wall;
}

void CFakeRcvOpControl::ClearCableError()
{
    Record("ClearCableError");
    std::lock_guard<std::mutex> lock(m_mutex);
    // The wall's lock is taken inside m_mutex here. A wall callback must therefore not call a
    // method of this control that locks m_mutex, or two threads could block each other.
    if (m_pWall)
        m_pWall->ClearCableErrors();
}

SOutputMask CFakeRcvOpControl::GetPortInfo(int32_t port)
{
    Record("GetPortInfo");
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pWall ? m_pWall->PortMask(port) : SOutputMask{0, 0, 0, port};
}

void CFakeRcvOpControl::SetProgress(const SRcvCardKey& card, float value, int32_t result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A card enters the order list the first time only, while its value is overwritten each time.
    // Setting A, B and A again lists A, B, with A's latest value.
    if (m_progress.count(card) == 0)
        m_progressCards.push_back(card);
    m_progress[card] = SProgress{value, result};
}

void CFakeRcvOpControl::ClearProgress()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progressCards.clear();
    m_progress.clear();
    // The config and upgrade faults go too, so a test has to set them after this call.
    m_cardFaults.clear();
    m_upgradeFaults.clear();
}

void CFakeRcvOpControl::SetConfigCardFault(const SRcvCardKey& card, int32_t fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cardFaults[card] = fault;
}

int32_t CFakeRcvOpControl::GetConfigCardFault(const SRcvCardKey& card)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_cardFaults.find(card);
    // A card without a scripted fault answers 0.
    return it == m_cardFaults.end() ? 0 : it->second;
}

void CFakeRcvOpControl::SetUpgradeCardFault(const SRcvCardKey& card, int32_t fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_upgradeFaults[card] = fault;
}

int32_t CFakeRcvOpControl::GetUpgradeCardFault(const SRcvCardKey& card)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_upgradeFaults.find(card);
    return it == m_upgradeFaults.end() ? 0 : it->second;
}

void CFakeRcvOpControl::GetRcvProgressList(std::vector<SRcvCardKey>& cards)
{
    Record("GetRcvProgressList");
    std::lock_guard<std::mutex> lock(m_mutex);
    cards = m_progressCards;
}

float CFakeRcvOpControl::GetRcvProgressValue(const SRcvCardKey& card)
{
    Record("GetRcvProgressValue");
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_progress.find(card);
    // A card with no entry counts as finished, with value 1.0 here and result 0 in
    // GetRcvOperationResult.
    return it == m_progress.end() ? 1.0f : it->second.value;
}

int32_t CFakeRcvOpControl::GetRcvOperationResult(const SRcvCardKey& card)
{
    Record("GetRcvOperationResult");
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_progress.find(card);
    return it == m_progress.end() ? 0 : it->second.result;
}

int32_t CFakeRcvOpControl::GetOperationState()
{
    Record("GetOperationState");
    return operationState;
}

int32_t CFakeRcvOpControl::GetConfigPackageFault()
{
    Record("GetConfigPackageFault");
    return configPackageFault;
}

int32_t CFakeRcvOpControl::GetConfigStep()
{
    Record("GetConfigStep");
    return configStep;
}

int32_t CFakeRcvOpControl::CheckConfigPackage(const SCabinetParam&)
{
    Record("CheckConfigPackage");
    return checkedPackageFault;
}

bool CFakeRcvOpControl::GetParamPackageCardSize(const SCabinetParam&, int32_t& width, int32_t& height)
{
    Record("GetParamPackageCardSize");
    // If either side is 0 the package has no known size: the result is false and the caller's
    // width and height stay as they were.
    if (packageCardSize.first == 0 || packageCardSize.second == 0)
        return false;
    width = packageCardSize.first;
    height = packageCardSize.second;
    return true;
}

std::vector<bool> CFakeRcvOpControl::appliedModes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modes;
}

std::vector<bool> CFakeRcvOpControl::connectedReports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connected;
}

QUuid CFakeRcvOpControl::lastDetectedProcessor() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastProcessor;
}

SNetAdapterInfo CFakeRcvOpControl::currentAdapter() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}

std::vector<std::string> CFakeRcvOpControl::currentAdapterNames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentNames;
}

int CFakeRcvOpControl::detections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_detections;
}

// --- the side panel's card commands and long operations ---------------------

std::vector<CFakeRcvOpControl::SCardCommand> CFakeRcvOpControl::CardCommands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

void CFakeRcvOpControl::ClearCardCommands()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands.clear();
}

// Maps the pattern number sent to a card to the mode its status record shows. Patterns 14 to 21
// move up by one, so 14 is recorded as 15 and 21 as 22, pattern 22 becomes the cycle mode, and
// others stay the same.
int32_t CFakeRcvOpControl::RecordedTestMode(int32_t pattern)
{
    if (pattern == 22)
        return enTest_Cycle_patterns;
    if (pattern >= 14 && pattern <= 21)
        return pattern + 1;
    return pattern;
}

void CFakeRcvOpControl::SetFirmwarePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_firmwarePath = path;
}

void CFakeRcvOpControl::SetSerialReadBack(const std::string& serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serialReadBack = serial;
}

void CFakeRcvOpControl::AddCommand(SCardCommand command)
{
    // The name is recorded before the command is moved into the list, after which its text can't
    // be relied on.
    Record(command.name.c_str());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands.push_back(std::move(command));
}

// Applies one change to each named card on the wall. Callers must not hold m_mutex, which is taken
// here for the pointer. Cards the wall doesn't have are skipped without a sign, and each card is
// locked separately, so a reader may see some changed and others not yet.
void CFakeRcvOpControl::EditCards(const std::vector<SRcvCardKey>& cards,
                                  const std::function<void(SReceiverStatus&)>& change)
{
    CFakeCardWall* wall = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wall = m_pWall;
    }
    if (!wall)
        return;
    for (const SRcvCardKey& card : cards)
        wall->Edit(card.sPortMask.globalPortIndex, card.index, change);
}

bool CFakeRcvOpControl::DetectOneReceiver(int32_t port, int32_t card)
{
    AddCommand({"DetectOneReceiver", {SRcvCardKey{SOutputMask{0, 0, 0, port}, card}}, 0.0, 0.0, {}});
    // This uses up one scripted loss per call without going below 0, also with several threads. A
    // failed exchange reloads lost and tries again. With detectOneLost at 2, the first two calls
    // return false and the third gives detectOneAnswers.
    for (int lost = detectOneLost.load(); lost > 0;) {
        if (detectOneLost.compare_exchange_weak(lost, lost - 1))
            return false;
    }
    return detectOneAnswers;
}

int32_t CFakeRcvOpControl::CheckRcvUpgrade(uint32_t& imageSize)
{
    AddCommand({"CheckRcvUpgrade", {}, 0.0, 0.0, {}});
    // The size is set whatever checkResult is, so a caller gets it from a failing check as well.
    imageSize = checkSize;
    return checkResult;
}

void CFakeRcvOpControl::SetUnconnectedCard(const std::optional<SRcvCardKey>& card)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unconnected = card;
}

bool CFakeRcvOpControl::GetUnconnectedCard(SRcvCardKey& card)
{
    Record("GetUnconnectedCard");
    std::lock_guard<std::mutex> lock(m_mutex);
    // The caller's card is written only when one is scripted; an empty optional makes the call
    // return false.
    if (m_unconnected)
        card = *m_unconnected;
    return m_unconnected.has_value();
}

std::string CFakeRcvOpControl::GetRcvFirmwarePath(uint32_t typeKey, const QUuid& packId)
{
    // The type key goes into the first number and the pack id into the text. Neither affects the
    // answer, which is the one scripted path.
    AddCommand({"GetRcvFirmwarePath", {}, double(typeKey), 0.0, packId.toString().toStdString()});
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firmwarePath;
}

void CFakeRcvOpControl::StartRcvUpgrade(const uint8_t* image, uint32_t size)
{
    // The image is copied with its length into the command text, so zero bytes are kept and the
    // caller may free its buffer afterwards. A null image gives an empty text, but the size is
    // still noted.
    AddCommand({"StartRcvUpgrade", {}, double(size), 0.0,
                image ? std::string(reinterpret_cast<const char*>(image), size) : std::string()});
}

int32_t CFakeRcvOpControl::SendRcvPreUpgradePack(int32_t linkId, uint16_t target)
{
    AddCommand({"SendRcvPreUpgradePack", {}, double(linkId), double(target), {}});
    return 0;
}

void CFakeRcvOpControl::StartCabinetConfig(const SCabinetParam& cabinet, bool sendParamAndLayout)
{
    // The flag for parameters and layout is stored as 1.0 or 0.0 in the second number, and the
    // first holds the type key.
    AddCommand({"StartCabinetConfig", {}, double(cabinet.paramID), sendParamAndLayout ? 1.0 : 0.0,
                cabinet.paramName});
}

bool CFakeRcvOpControl::UpdateUpgradeProgress()
{
    Record("UpdateUpgradeProgress");
    // The upgrade and the config progress share this one flag, so a test can't script them apart.
    return progressChanged;
}

bool CFakeRcvOpControl::UpdateConfigProgress()
{
    Record("UpdateConfigProgress");
    return progressChanged;
}

int32_t CFakeRcvOpControl::WriteCabinetSN(int32_t port, int32_t card, const QString& serial)
{
    const std::vector<SRcvCardKey> keys{SRcvCardKey{SOutputMask{0, 0, 0, port}, card}};
    AddCommand({"WriteCabinetSN", keys, 0.0, 0.0, serial.toStdString()});
    const int32_t result = serialResult;
    if (result >= 0) {
        std::string stored = serial.toStdString();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A scripted read-back serial takes the place of the written one, which lets a test
            // produce a card that reports something else than it was sent. The inner block ends
            // before EditCards, which locks the same mutex and would deadlock.
            if (!m_serialReadBack.empty())
                stored = m_serialReadBack;
        }
        EditCards(keys, [&stored](SReceiverStatus& s) { s.sSerialNum = stored; });
    }
    return result;
}

int32_t CFakeRcvOpControl::SetRcvTestMode(const std::vector<SRcvCardKey>& cards, int32_t mode, float frameRate)
{
    // Here the gate comes before the record, so a command waiting at it is not yet listed. This
    // differs from the detections, which are counted first.
    settingGate.Pass();
    AddCommand({"SetRcvTestMode", cards, double(mode), double(frameRate), {}});
    const int32_t result = TakeSettingResult(cards);
    if (result >= 0) {
        EditCards(cards, [mode, frameRate](SReceiverStatus& s) {
            // The command list keeps the mode as sent, but the wall gets the recorded form: mode
            // 14 is listed as 14 and shown on the card as 15.
            s.eRcvTestMode = ERcvTestMode(RecordedTestMode(mode));
            s.fTestModeFrameRate = frameRate;
        });
    }
    return result;
}

int32_t CFakeRcvOpControl::SetBeaconEnable(const std::vector<SRcvCardKey>& cards, bool on)
{
    settingGate.Pass();
    AddCommand({"SetBeaconEnable", cards, on ? 1.0 : 0.0, 0.0, {}});
    const int32_t result = TakeSettingResult(cards);
    // A negative result leaves the cards unchanged, though the command is already listed.
    if (result >= 0)
        EditCards(cards, [on](SReceiverStatus& s) { s.bBeaconEnable = on; });
    return result;
}

bool CFakeRcvOpControl::SetRcvCaliMode(const std::vector<SRcvCardKey>& cards, ERcvCaliMode mode, uint8_t source)
{
    settingGate.Pass();
    // The source is kept in the command only; the card's record takes just the mode.
    AddCommand({"SetRcvCaliMode", cards, double(mode), double(source), {}});
    const int32_t result = TakeSettingResult(cards);
    if (result >= 0)
        EditCards(cards, [mode](SReceiverStatus& s) { s.eRcvCaliMode = mode; });
    return result >= 0;
}

int32_t CFakeRcvOpControl::SetCurBrightness(const std::vector<SRcvCardKey>& cards, float ratio)
{
    brightnessGate.Pass();
    AddCommand({"SetCurBrightness", cards, double(ratio), 0.0, {}});
    // Brightness has its own result, apart from settingResult, which the other card settings use.
    const int32_t result = brightnessResult;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The number of cards is kept for GetCardWriteFaults, which reports on the latest write.
        m_lastWriteCards = int32_t(cards.size());
    }
    // There are three outcomes: a success stores the new ratio, a failure with
    // brightnessLeftUnknown marks the cards NaN for "not known", and any other failure keeps the
    // old values. ReadBackBrightness later fills in the NaN cards.
    if (result >= 0)
        EditCards(cards, [ratio](SReceiverStatus& s) { s.curBrightness = ratio; });
    else if (brightnessLeftUnknown)
        EditCards(cards, [](SReceiverStatus& s) { s.curBrightness = std::numeric_limits<float>::quiet_NaN(); });
    return result;
}

void CFakeRcvOpControl::GetBrightnessFaults(int32_t& refused, int32_t& unanswered, int32_t& different)
{
    refused = brightnessFaults[0];
    unanswered = brightnessFaults[1];
    different = brightnessFaults[2];
}

// Gives the scripted result of a card setting and notes how many cards it was for. It locks
// m_mutex itself, so callers must not hold it.
int32_t CFakeRcvOpControl::TakeSettingResult(const std::vector<SRcvCardKey>& cards)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastWriteCards = int32_t(cards.size());
    return settingResult;
}

void CFakeRcvOpControl::SetWriteFaults(const SCardWriteFaults& faults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writeFaults = faults;
}

void CFakeRcvOpControl::GetCardWriteFaults(SCardWriteFaults& faults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    faults = m_writeFaults;
    // The card count comes from the latest write and overrides the one in the scripted faults.
    faults.cards = m_lastWriteCards;
}

int32_t CFakeRcvOpControl::ReadBackBrightness(const std::vector<SRcvCardKey>& cards)
{
    ++readBacks;
    AddCommand({"ReadBackBrightness", cards, 0.0, 0.0, {}});
    CFakeCardWall* wall = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wall = m_pWall;
    }
    int32_t unknown = 0;
    // Both scripted values are read once before the loop, so the cards of one read-back are
    // treated alike.
    const float ratio = readBackRatio;
    const bool answers = readBackAnswers;
    for (const SRcvCardKey& card : cards) {
        if (!wall)
            break;
        wall->Edit(card.sPortMask.globalPortIndex, card.index, [&](SReceiverStatus& s) {
            // Cards with a known brightness are left alone. With three cards, two of them NaN, and
            // answers on, those two get the ratio and the result is 0; with answers off they stay
            // NaN and the result is 2.
            if (!std::isnan(s.curBrightness))
                return;
            if (answers)
                s.curBrightness = ratio;
            else
                ++unknown;
        });
    }
    return unknown;
}

void CFakeRcvOpControl::InitRcvProgress() { AddCommand({"InitRcvProgress", {}, 0.0, 0.0, {}}); }

} // namespace tqtest

namespace tqtest {

void CFakeRcvOpControl::DistortModuleWrite(int port, int card, int jxIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The entry has no inIndex, so it covers the modules at that jxIndex whatever their inIndex. A
    // write doesn't use it up, and later ones are distorted as well.
    m_distorted.push_back({port, card, jxIndex});
}

void CFakeRcvOpControl::LoseModuleWrite(int port, int card, int jxIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lost.push_back({port, card, jxIndex});
}

std::vector<CFakeRcvOpControl::SFileCall> CFakeRcvOpControl::imports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_imports;
}

std::vector<CFakeRcvOpControl::SFileCall> CFakeRcvOpControl::exports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_exports;
}

std::vector<CFakeRcvOpControl::SCardCommand> CFakeRcvOpControl::CardCommandsNamed(const std::string& name) const
{
    std::vector<SCardCommand> named;
    // The list comes from CardCommands, which takes the lock itself, so this method must not lock.
    // The search then runs on a copy.
    for (const SCardCommand& command : CardCommands()) {
        if (command.name == name)
            named.push_back(command);
    }
    return named;
}

int CFakeRcvOpControl::gamutDetections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_gamutDetections;
}

int32_t CFakeRcvOpControl::DetectColorGamut()
{
    Record("DetectColorGamut");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The pass is counted before the gate, so a test can see it has begun while it is held
        // there.
        ++m_gamutDetections;
    }
    gamutGate.Pass();
    return gamutReadUnanswered.load();
}

bool CFakeRcvOpControl::DetectCabinetColorGamut(const SRcvCardKey& card)
{
    Record("DetectCabinetColorGamut");
    (void)card;
    return gamutReadAnswers.load();
}

bool CFakeRcvOpControl::WriteCabinetColorGamut(int32_t port, int32_t card, const SPColorGamutInfo& origin,
                                               const SPColorGamutInfo& after)
{
    Record("WriteCabinetColorGamut");
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pWall || !gamutWriteResult)
        return false;
    // The result also tells whether the wall has the card. The change touches just the card's own
    // gamut and not that of its modules.
    return m_pWall->Edit(port, card, [&](SReceiverStatus& s) {
        s.origin = origin;
        s.after = after;
    });
}

bool CFakeRcvOpControl::WriteModuleColorGamut(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                              const SPModuleInfo& module)
{
    Record("WriteModuleColorGamut");
    // The gate is passed before the lock, so a held write doesn't block the rest of the control.
    moduleWriteGate.Pass();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pWall || !gamutWriteResult)
        return false;
    const bool distorted = std::find(m_distorted.begin(), m_distorted.end(),
                                     std::vector<int>{port, card, jxIndex}) != m_distorted.end();
    // A lost write returns false and leaves the wall alone, even if the same module is also marked
    // as distorted.
    if (std::find(m_lost.begin(), m_lost.end(), std::vector<int>{port, card, jxIndex}) != m_lost.end())
        return false;
    bool found = false;
    m_pWall->Edit(port, card, [&](SReceiverStatus& s) {
        for (auto& entry : s.moduleInfos) {
            SPModuleInfo& m = entry.second;
            if (m.jxIndex == jxIndex && m.inIndex == inIndex) {
                m.origin = module.origin;
                m.after = module.after;
                // A distorted write still reports success, but the stored origin.rx is 0.001
                // higher than what was sent. Only comparing the wall with the sent values shows
                // it.
                if (distorted)
                    m.origin.rx += 0.001f;
                found = true;
            }
        }
    });
    // The result comes from found and not from Edit, which would also be true for a card that
    // lacks the module.
    return found;
}

int32_t CFakeRcvOpControl::SendLinkCommand(int32_t linkId, void* argument)
{
    Record("SendLinkCommand");
    (void)linkId;
    (void)argument;
    return 0;
}

bool CFakeRcvOpControl::ImportColorGamut(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after)
{
    Record("ImportColorGamut");
    return Import(path, origin, after, false);
}

bool CFakeRcvOpControl::ImportWholeColorGamut(const QString& path, SPColorGamutInfo& origin,
                                              SPColorGamutInfo& after)
{
    Record("ImportWholeColorGamut");
    return Import(path, origin, after, true);
}

int32_t CFakeRcvOpControl::GetGamutImportFault()
{
    Record("GetGamutImportFault");
    return gamutImportFault;
}

int32_t CFakeRcvOpControl::GetDetectionFault()
{
    Record("GetDetectionFault");
    return detectionFault;
}

void CFakeRcvOpControl::GetDetectionAnswerFaults(int32_t& late, int32_t& garbled)
{
    Record("GetDetectionAnswerFaults");
    // Both counts are scripted separately from detectionFault, so a test sets each of the three
    // itself.
    late = detectionLate;
    garbled = detectionGarbled;
}

void CFakeRcvOpControl::SetDetectionGaps(const std::vector<SRcvCardKey>& silent, int32_t unanswered)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_detectionSilent = silent;
    m_detectionUnanswered = unanswered;
}

void CFakeRcvOpControl::GetDetectionGaps(std::vector<SRcvCardKey>& silent, int32_t& unanswered)
{
    Record("GetDetectionGaps");
    std::lock_guard<std::mutex> lock(m_mutex);
    silent = m_detectionSilent;
    unanswered = m_detectionUnanswered;
}

// Both gamut imports end here, and whole tells them apart in the record. The entry holds the
// caller's values from before the call, as it is made before they change.
bool CFakeRcvOpControl::Import(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after, bool whole)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_imports.push_back(SFileCall{path, origin, after, whole});
    // A whole import needs both flags, a plain one just importResult. With importResult true and
    // wholeImportResult false, ImportColorGamut succeeds and ImportWholeColorGamut fails.
    if (!importResult || (whole && !wholeImportResult)) {
        // A failed import alters origin.rx but not after, so a caller that uses the values without
        // checking the result shows up in a test.
        origin.rx = 0.5f;
        return false;
    }
    origin = importOrigin;
    after = importAfter;
    return true;
}

bool CFakeRcvOpControl::ExportColorGamut(const QString& path, const SPColorGamutInfo& origin,
                                         const SPColorGamutInfo& after)
{
    Record("ExportColorGamut");
    std::lock_guard<std::mutex> lock(m_mutex);
    // The call is listed whatever exportResult says. No file is written here, so a test checks the
    // export through exports().
    m_exports.push_back(SFileCall{path, origin, after});
    return exportResult;
}

} // namespace tqtest
