/*
 * Gives a test two groups of fields: those it fills beforehand to steer the comparisons, and those
 * it reads afterwards to see what was reported. The overrides write the second group under m_keep,
 * which is private, so a test should read them once the callbacks that write them are over. No
 * copy carries the processor id; with several processors the last caller wins.
 */
#pragma once
// A recording host that also keeps copies of the records the Pelorin link
// hands over (the last one of each kind, per operation), and answers the
// three picture comparisons from per-processor tables of the texts it
// "holds". Every call is still recorded by CRecordingHost.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TQHVNDevice/PrcStatusRecords.h"
#include "support/RecordingHost.h"

namespace tqtest {

class CRecordKeepingHost : public CRecordingHost {
public:
    // The host's stored picture texts per processor identity; a processor
    // absent from `heldProcessors` is not in the host's model.
    std::map<std::string, std::string> bkImage;
    // Independent of bkImage: a text set in one table has no effect on the other comparison.
    std::map<std::string, std::string> testImage;
    // Compared by position, entry i with text i of the call, so the order matters.
    std::map<std::string, std::vector<std::string>> frameImages;
    // Looked up first by the three comparisons. An id that has texts in the tables but is not
    // listed here still compares as different.
    std::vector<std::string> heldProcessors;

    // Copies of the last records received.
    SPrcCapability capability;
    std::vector<SPrcFirmwareInfo> firmware;
    SPrcNetworkParam network;
    std::vector<SSubBoardTemp> temps;
    std::multimap<GUID, SProjectInfo> projects;
    SPColorGamutInfo gamut;
    SGenlockInfo genlock;
    std::map<uint32_t, int32_t> maxBright;
    SReferenceInInfo reference;
    std::vector<SInputSourceInfo> inputs;
    // Written by both OnPrcOutputPorts and OnOutputPortAdd, so it shows whichever came last.
    std::vector<SPortStatusInfo> ports;
    std::vector<SFiberStatusInfo> fibers;
    // Written by both OnPrcReceivers and OnReceiverUpdate, each replacing the whole list.
    std::vector<SReceiverStatus> receivers;
    // A copy of the bytes, so it can be read after the callback has returned. It is set together
    // with projectFlags.
    std::vector<uint8_t> projectFile;
    SProjectFileFlags projectFlags;
    // The exception to keeping the last one: holds an entry per OnCabiParamPackAdd call, oldest
    // first, for all processors together. Clear it between steps when a test counts packs.
    std::vector<std::vector<uint8_t>> packs;
    std::vector<std::string> historyLog;
    std::vector<SPrcTranscInfo> transceivers;
    SSubBoardTemp subBoardTemp;
    SInputSourceInfo inputUpdate;
    // Filled by OnOutputPortMiss, which does not take the missed ports out of `ports`.
    std::vector<SOutputMask> missedPorts;
    std::vector<SRcvCardKey> missedReceivers;
    STaskProgress task;
    SProjectInfo projectEvent;
    // Lacks the progress and status of the request, which are only passed on to CRecordingHost.
    SPrcUpgradeInfo upgrade;
    // Stays 0.0 until a rate is reported, so a reported zero looks the same as no report.
    double vsyncHertz = 0.0;

    void OnPrcFirmwareInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& infos) override;
    void OnPrcCapability(const std::string& id, const SPrcCapability& c) override;
    void OnPrcVsyncFrameRate(const std::string& id, double hertz) override;
    void OnPrcNetwork(const std::string& id, const SPrcNetworkParam& n) override;
    void OnPrcTemperature(const std::string& id, const std::vector<SSubBoardTemp>& t) override;
    void OnPrcProjectInfos(const std::string& id, const std::multimap<GUID, SProjectInfo>& p) override;
    void OnPrcCustomColorGamut(const std::string& id, const SPColorGamutInfo& g) override;
    void OnPrcCurGenlockSource(const std::string& id, const SGenlockInfo& g) override;
    void OnPrcCabinetRealMaxBright(const std::string& id, const std::map<uint32_t, int32_t>& b) override;
    void OnPrcReferenceIn(const std::string& id, const SReferenceInInfo& r) override;
    void OnPrcInputSignals(const std::string& id, const std::vector<SInputSourceInfo>& i) override;
    void OnPrcOutputPorts(const std::string& id, const std::vector<SPortStatusInfo>& p) override;
    void OnPrcFibers(const std::string& id, const std::vector<SFiberStatusInfo>& f) override;
    void OnPrcReceivers(const std::string& id, const std::vector<SReceiverStatus>& r) override;
    void OnPrcProjectFile(const std::string& id, const uint8_t* data, int32_t length,
                          const SProjectFileFlags& flags) override;
    bool CompareBkImage(const std::string& id, const std::string& text) override;
    bool CompareTestImage(const std::string& id, const std::string& text) override;
    bool CompareFrameImages(const std::string& id, const std::vector<std::string>& texts,
                            std::vector<bool>& same) override;
    void OnCabiParamPackAdd(const std::string& id, const uint8_t* data, int32_t length) override;
    void OnPrcHistoryLog(const std::string& id, const std::vector<std::string>& lines) override;
    void OnPrcTranscInfo(const std::string& id, const std::vector<SPrcTranscInfo>& t) override;
    void OnPrcSubBoardTemp(const std::string& id, const SSubBoardTemp& t) override;
    void OnInputSourceUpdate(const std::string& id, const SInputSourceInfo& i) override;
    void OnOutputPortAdd(const std::string& id, const std::vector<SPortStatusInfo>& p) override;
    void OnOutputPortMiss(const std::string& id, const std::vector<SOutputMask>& p) override;
    void OnReceiverUpdate(const std::string& id, const std::vector<SReceiverStatus>& r) override;
    void OnReceiverMiss(const std::string& id, const std::vector<SRcvCardKey>& r) override;
    void OnProjectNew(const std::string& id, const SProjectInfo& p) override;
    void OnTaskProgress(const std::string& id, const STaskProgress& p) override;
    void OnPrcUpgradeAsyncReq(const std::string& id, const SPrcUpgradeInfo& b, int32_t progress,
                              int32_t status) override;

private:
    // Reads heldProcessors without m_keep, so fill that list before callbacks can run on another
    // thread.
    bool Holds(const std::string& id) const;
    // Guards the writes to the kept copies, not the picture tables.
    std::mutex m_keep;
};

} // namespace tqtest
