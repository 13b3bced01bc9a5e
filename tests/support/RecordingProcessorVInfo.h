/*
 * Answers processor queries from a few settable fields while logging what was asked. A test sets
 * the fields, passes the object to the code under test and then examines log. Value getters go
 * through the private Log helper, which logs first and then returns the prepared answer; the void
 * text getters call log.Add directly. One count serves many getters, so a test that needs
 * different answers must change it between calls.
 */
#pragma once
// A recording V-family information view: every slot logs its name and
// arguments (support/CallLog.h) into `log`. Address getters answer
// `address` (never read through), counts, flags and codes `count`, the
// port load `portUse`; the text getters write nothing.
#include <cstdint>

#include "TQHVNDevice/IProcessorVInfo.h"
#include "support/CallLog.h"

namespace tqtest {

// Being final, it is adapted through its public fields and not by overriding. No argument is
// checked: any processor, slot or index gets the same answer.
class CRecordingProcessorVInfo final : public IProcessorVInfo {
public:
    CCallLog log;
    // Null by default, and every pointer getter then returns null. Code that reads through a
    // result needs this to point to an object of the requested type, so change it before asking
    // for another type.
    const void* address = nullptr;
    // Converted to the return type of each getter that uses it: 3 comes back as 3 from GetCount
    // and as true from IsPortOnline.
    int32_t count = 0;
    // Returned just as set, with no range applied.
    double portUse = 0.0;

    // __func__ has to be written in the getter itself; inside Log it would name Log for every
    // call.
    int32_t GetCount() override { return Log(__func__, int32_t(count)); }
    int32_t GetIdByIndex(int32_t position) override { return Log(__func__, int32_t(count), position); }
    // A negative count wraps: -1 is returned as 4294967295.
    uint32_t GetCurrentScreenGroup(uint32_t processor) override { return Log(__func__, uint32_t(count), processor); }
    // Only the low eight bits remain: 300 is returned as 44 and -1 as 255.
    uint8_t GetDeviceFlag(int32_t processor) override { return Log(__func__, uint8_t(count), processor); }
    double GetPortUsePercent(int32_t processor, int32_t width, int32_t height) override { return Log(__func__, portUse, processor, width, height); }
    int32_t GetPortCount(int32_t position, int32_t raw) override { return Log(__func__, int32_t(count), position, raw); }
    // Any count other than 0 means online, negative ones included.
    bool IsPortOnline(int32_t position, int32_t port) override { return Log(__func__, count != 0, position, port); }
    // The count parameter hides the field of that name, so the answer needs this->count; plain
    // count would be the caller's pointer. This method writes through neither pointer.
    int32_t GetBoardSlotNumIndex(uint32_t processor, int32_t* slots, int32_t* count, int32_t boardClass) override { return Log(__func__, this->count, processor, slots, count, boardClass); }
    int32_t GetBoardVideoCount(uint32_t processor, int32_t slot) override { return Log(__func__, int32_t(count), processor, slot); }
    // With no answer to return, Log is not needed. The method leaves *length alone, so a caller
    // that reads it afterwards must have set it beforehand.
    void GetTypeName(int32_t reserved, char* text, int32_t* length) override { log.Add(__func__, reserved, text, length); }
    void GetHwTypeName(uint32_t processor, char* text, int32_t* length) override { log.Add(__func__, processor, text, length); }
    void GetTypeNameAndVersion(int32_t processor, char* text, int32_t* length) override { log.Add(__func__, processor, text, length); }
    int32_t GetFPGAVersionCount(uint32_t processor, int32_t slot) override { return Log(__func__, int32_t(count), processor, slot); }
    int32_t GetARMVersionCount(uint32_t processor, int32_t slot) override { return Log(__func__, int32_t(count), processor, slot); }
    void GetPortName(int32_t boardType, int32_t slotIndex, char* text, int32_t* length) override { log.Add(__func__, boardType, slotIndex, text, length); }
    uint8_t GetScreenLockState() override { return Log(__func__, uint8_t(count)); }
    // Returns a value-initialised area whatever the fields hold; no field sets this answer.
    SPortArea GetPortArea(int32_t processor, int32_t port) override { return Log(__func__, SPortArea{}, processor, port); }
    // The cast makes R the getter's own pointer type, as a const void* does not convert to it
    // implicitly. It does not check what address points to.
    const SVPortGroupRecord* GetPortGroupInfo(uint32_t processor) override { return Log(__func__, static_cast<const SVPortGroupRecord*>(address), processor); }
    const SVBasicInfo* GetProcessorBasicInfo(uint32_t processor) override { return Log(__func__, static_cast<const SVBasicInfo*>(address), processor); }
    const SBoardDescriptor* GetBoardMark(uint32_t processor, int32_t slot) override { return Log(__func__, static_cast<const SBoardDescriptor*>(address), processor, slot); }
    const SNetPortRecord* GetNetPortInfoByAbsPortIndex(uint32_t processor, int32_t port) override { return Log(__func__, static_cast<const SNetPortRecord*>(address), processor, port); }
    const SOutputPortRecord* GetOutputPortInfo(uint32_t processor, int32_t port) override { return Log(__func__, static_cast<const SOutputPortRecord*>(address), processor, port); }
    const SProgramVersionEntry* GetFPGAVersionInfo(uint32_t processor, int32_t slot, int32_t entry) override { return Log(__func__, static_cast<const SProgramVersionEntry*>(address), processor, slot, entry); }
    const SProgramVersionEntry* GetARMVersionInfo(uint32_t processor, int32_t slot, int32_t entry) override { return Log(__func__, static_cast<const SProgramVersionEntry*>(address), processor, slot, entry); }
    const SScreenGroupColor* GetScreenGroupColorInfo(uint32_t processor, int32_t group) override { return Log(__func__, static_cast<const SScreenGroupColor*>(address), processor, group); }
    const SScreenState* GetScreenStateInfo(uint32_t processor, int32_t group) override { return Log(__func__, static_cast<const SScreenState*>(address), processor, group); }
    const SScreenGroupOutputSplice* GetScreenGroupOutputSpliceInfo(uint32_t processor, int32_t group) override { return Log(__func__, static_cast<const SScreenGroupOutputSplice*>(address), processor, group); }
    const SVOtherInfo* GetProcessorOtherInfo(uint32_t processor) override { return Log(__func__, static_cast<const SVOtherInfo*>(address), processor); }
    const SInputVideoName* GetInputVideoName(uint32_t processor, int32_t slot, int32_t input) override { return Log(__func__, static_cast<const SInputVideoName*>(address), processor, slot, input); }
    const SInputVideoSignal* GetInputVideoSignalInfo(uint32_t processor, int32_t slot, int32_t input) override { return Log(__func__, static_cast<const SInputVideoSignal*>(address), processor, slot, input); }
    const SInputVideoClip* GetInputVideoClipInfo(uint32_t processor, int32_t slot, int32_t input) override { return Log(__func__, static_cast<const SInputVideoClip*>(address), processor, slot, input); }
    const SInputVideoEdid* GetInputVideoEDIDInfo(uint32_t processor, int32_t slot, int32_t input) override { return Log(__func__, static_cast<const SInputVideoEdid*>(address), processor, slot, input); }
    const SInputVideoSubtitle* GetInputVideoSubtitleInfo(uint32_t processor, int32_t slot, int32_t input) override { return Log(__func__, static_cast<const SInputVideoSubtitle*>(address), processor, slot, input); }
    const SInputVideoLogo* GetInputVideoLogoInfo(uint32_t processor, int32_t slot, int32_t input) override { return Log(__func__, static_cast<const SInputVideoLogo*>(address), processor, slot, input); }
    const SInputVideoColor* GetInputVideoColorInfo(uint32_t processor, int32_t slot, int32_t input) override { return Log(__func__, static_cast<const SInputVideoColor*>(address), processor, slot, input); }
    const SOutputVideoSignal* GetOutputVideoSignalInfo(uint32_t processor, int32_t slot, int32_t output) override { return Log(__func__, static_cast<const SOutputVideoSignal*>(address), processor, slot, output); }
    const SOutputVideoName* GetOutputVideoNameInfo(uint32_t processor, int32_t slot, int32_t output) override { return Log(__func__, static_cast<const SOutputVideoName*>(address), processor, slot, output); }
    int32_t GetIsEffectiveScene(uint32_t processor, int32_t group, int32_t scene) override { return Log(__func__, int32_t(count), processor, group, scene); }
    // A caller that treats the result as a string needs address to point to null-terminated text.
    const char* GetScreenGroupSceneNameInfo(uint32_t processor, int32_t group, int32_t scene) override { return Log(__func__, static_cast<const char*>(address), processor, group, scene); }
    const SScreenGroupSceneList* GetScreenGroupSceneTotalInfo(uint32_t processor, int32_t group) override { return Log(__func__, static_cast<const SScreenGroupSceneList*>(address), processor, group); }

private:
    // R is deduced from answer, which is why getters convert to their return type before the call.
    // The answer is taken by value, so it is fixed before the entry is logged. Arguments reach the
    // log in the order given; with none, as from GetCount, only the name is passed.
    template <typename R, typename... A>
    R Log(const char* name, R answer, const A&... args)
    {
        log.Add(name, args...);
        return answer;
    }
};

} // namespace tqtest
