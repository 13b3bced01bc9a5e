/*
 * Takes its callbacks in two steps: the record is copied into a public member under m_keep, then,
 * with the lock released, the same arguments go to CRecordingHost. The copy is therefore in place
 * before the base class sees the call. The copies are not kept per processor, so a later callback
 * for another id overwrites them. The picture comparisons work the other way round: they call the
 * base first and then answer from the tables a test filled, without taking m_keep.
 */
#include "support/RecordKeepingHost.h"

#include <algorithm>

namespace tqtest {

// The inner scope frees m_keep before the statement after the macro, so the lock is not held
// through the base call. The do/while makes it one statement that ends at the caller's semicolon.
// The assignment replaces the old value whole and merges nothing.
#define KEEP(member, value)                          \
    do {                                             \
        std::lock_guard<std::mutex> lock(m_keep);    \
        member = value;                              \
    } while (0)

void CRecordKeepingHost::OnPrcFirmwareInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& infos)
{
    KEEP(firmware, infos);
    CRecordingHost::OnPrcFirmwareInfos(id, infos);
}
void CRecordKeepingHost::OnPrcCapability(const std::string& id, const SPrcCapability& c)
{
    KEEP(capability, c);
    CRecordingHost::OnPrcCapability(id, c);
}
void CRecordKeepingHost::OnPrcVsyncFrameRate(const std::string& id, double hertz)
{
    KEEP(vsyncHertz, hertz);
    CRecordingHost::OnPrcVsyncFrameRate(id, hertz);
}
void CRecordKeepingHost::OnPrcNetwork(const std::string& id, const SPrcNetworkParam& n)
{
    KEEP(network, n);
    CRecordingHost::OnPrcNetwork(id, n);
}
void CRecordKeepingHost::OnPrcTemperature(const std::string& id, const std::vector<SSubBoardTemp>& t)
{
    KEEP(temps, t);
    CRecordingHost::OnPrcTemperature(id, t);
}
void CRecordKeepingHost::OnPrcProjectInfos(const std::string& id, const std::multimap<GUID, SProjectInfo>& p)
{
    KEEP(projects, p);
    CRecordingHost::OnPrcProjectInfos(id, p);
}
void CRecordKeepingHost::OnPrcCustomColorGamut(const std::string& id, const SPColorGamutInfo& g)
{
    KEEP(gamut, g);
    CRecordingHost::OnPrcCustomColorGamut(id, g);
}
void CRecordKeepingHost::OnPrcCurGenlockSource(const std::string& id, const SGenlockInfo& g)
{
    KEEP(genlock, g);
    CRecordingHost::OnPrcCurGenlockSource(id, g);
}
void CRecordKeepingHost::OnPrcCabinetRealMaxBright(const std::string& id, const std::map<uint32_t, int32_t>& b)
{
    KEEP(maxBright, b);
    CRecordingHost::OnPrcCabinetRealMaxBright(id, b);
}
void CRecordKeepingHost::OnPrcReferenceIn(const std::string& id, const SReferenceInInfo& r)
{
    KEEP(reference, r);
    CRecordingHost::OnPrcReferenceIn(id, r);
}
void CRecordKeepingHost::OnPrcInputSignals(const std::string& id, const std::vector<SInputSourceInfo>& i)
{
    KEEP(inputs, i);
    CRecordingHost::OnPrcInputSignals(id, i);
}
void CRecordKeepingHost::OnPrcOutputPorts(const std::string& id, const std::vector<SPortStatusInfo>& p)
{
    KEEP(ports, p);
    CRecordingHost::OnPrcOutputPorts(id, p);
}
void CRecordKeepingHost::OnPrcFibers(const std::string& id, const std::vector<SFiberStatusInfo>& f)
{
    KEEP(fibers, f);
    CRecordingHost::OnPrcFibers(id, f);
}
void CRecordKeepingHost::OnPrcReceivers(const std::string& id, const std::vector<SReceiverStatus>& r)
{
    KEEP(receivers, r);
    CRecordingHost::OnPrcReceivers(id, r);
}
void CRecordKeepingHost::OnPrcProjectFile(const std::string& id, const uint8_t* data, int32_t length,
                                          const SProjectFileFlags& flags)
{
    {
        // One lock covers both members, so the bytes and the flags stay a pair; two KEEP lines
        // would let another call write in between.
        std::lock_guard<std::mutex> lock(m_keep);
        // A zero or negative length gives an empty range, so data is not read: -1 leaves
        // projectFile empty, 5 copies five bytes. The base call below still gets the length as it
        // came.
        projectFile.assign(data, data + (length > 0 ? length : 0));
        projectFlags = flags;
    }
    CRecordingHost::OnPrcProjectFile(id, data, length, flags);
}
bool CRecordKeepingHost::Holds(const std::string& id) const
{
    return std::find(heldProcessors.begin(), heldProcessors.end(), id) != heldProcessors.end();
}
bool CRecordKeepingHost::CompareBkImage(const std::string& id, const std::string& text)
{
    // Called for the record only, as its answer is dropped. It runs before the lookup, so a
    // comparison for a processor that is not held is recorded too.
    CRecordingHost::CompareBkImage(id, text);
    // Holds is tested first, so operator[] adds no entry for an unknown id. A held id without a
    // text gets an empty one here, which equals only an empty text.
    return Holds(id) && bkImage[id] == text;
}
bool CRecordKeepingHost::CompareTestImage(const std::string& id, const std::string& text)
{
    CRecordingHost::CompareTestImage(id, text);
    return Holds(id) && testImage[id] == text;
}
bool CRecordKeepingHost::CompareFrameImages(const std::string& id, const std::vector<std::string>& texts,
                                            std::vector<bool>& same)
{
    CRecordingHost::CompareFrameImages(id, texts, same);
    // On this path `same` stays as the base call left it, so a caller must look at the result
    // before the flags.
    if (!Holds(id))
        return false;
    // Drops whatever the vector held so far, so that it ends with exactly one flag per entry of
    // texts.
    same.clear();
    const std::vector<std::string>& held = frameImages[id];
    // Held texts {a, b} against {a, x, c} give true, false, false: the index test turns the
    // missing third text into a mismatch instead of a read past the end. Held texts beyond the
    // last entry of texts are not looked at.
    for (size_t i = 0; i < texts.size(); ++i)
        same.push_back(i < held.size() && held[i] == texts[i]);
    // True says that the processor is held, even when no image matched.
    return true;
}
void CRecordKeepingHost::OnCabiParamPackAdd(const std::string& id, const uint8_t* data, int32_t length)
{
    {
        std::lock_guard<std::mutex> lock(m_keep);
        // Appends where the other callbacks replace. A zero or negative length still adds an empty
        // pack, so the number of packs matches the number of calls.
        packs.emplace_back(data, data + (length > 0 ? length : 0));
    }
    CRecordingHost::OnCabiParamPackAdd(id, data, length);
}
void CRecordKeepingHost::OnPrcHistoryLog(const std::string& id, const std::vector<std::string>& lines)
{
    KEEP(historyLog, lines);
    CRecordingHost::OnPrcHistoryLog(id, lines);
}
void CRecordKeepingHost::OnPrcTranscInfo(const std::string& id, const std::vector<SPrcTranscInfo>& t)
{
    KEEP(transceivers, t);
    CRecordingHost::OnPrcTranscInfo(id, t);
}
void CRecordKeepingHost::OnPrcSubBoardTemp(const std::string& id, const SSubBoardTemp& t)
{
    KEEP(subBoardTemp, t);
    CRecordingHost::OnPrcSubBoardTemp(id, t);
}
void CRecordKeepingHost::OnInputSourceUpdate(const std::string& id, const SInputSourceInfo& i)
{
    KEEP(inputUpdate, i);
    CRecordingHost::OnInputSourceUpdate(id, i);
}
void CRecordKeepingHost::OnOutputPortAdd(const std::string& id, const std::vector<SPortStatusInfo>& p)
{
    // The list becomes the ports of this call alone; it is not joined to what
    // OnOutputPrcPorts-style reports stored before.
    KEEP(ports, p);
    CRecordingHost::OnOutputPortAdd(id, p);
}
void CRecordKeepingHost::OnOutputPortMiss(const std::string& id, const std::vector<SOutputMask>& p)
{
    KEEP(missedPorts, p);
    CRecordingHost::OnOutputPortMiss(id, p);
}
void CRecordKeepingHost::OnReceiverUpdate(const std::string& id, const std::vector<SReceiverStatus>& r)
{
    KEEP(receivers, r);
    CRecordingHost::OnReceiverUpdate(id, r);
}
void CRecordKeepingHost::OnReceiverMiss(const std::string& id, const std::vector<SRcvCardKey>& r)
{
    KEEP(missedReceivers, r);
    CRecordingHost::OnReceiverMiss(id, r);
}
void CRecordKeepingHost::OnProjectNew(const std::string& id, const SProjectInfo& p)
{
    KEEP(projectEvent, p);
    CRecordingHost::OnProjectNew(id, p);
}
void CRecordKeepingHost::OnTaskProgress(const std::string& id, const STaskProgress& p)
{
    KEEP(task, p);
    CRecordingHost::OnTaskProgress(id, p);
}
void CRecordKeepingHost::OnPrcUpgradeAsyncReq(const std::string& id, const SPrcUpgradeInfo& b, int32_t progress,
                                              int32_t status)
{
    KEEP(upgrade, b);
    CRecordingHost::OnPrcUpgradeAsyncReq(id, b, progress, status);
}

#undef KEEP

} // namespace tqtest
