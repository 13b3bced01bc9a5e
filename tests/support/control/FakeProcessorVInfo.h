/*
 * Serves a hand-filled list of processors through the V-family information interface. A reader
 * goes from GetCount and GetIdByIndex to a key, and with that key Find leads it to the basic
 * record and the port records. The pointers handed out point into the list itself, so the list
 * must not grow or shrink while a caller still holds one. Nothing here locks, so a test fills the
 * list before another thread reads it.
 */
#pragma once
// The V-family information of a device set for control tests: processors a
// test lists (key, basic-information record, net-port records); the walk
// reads them as the library's own object would hand them out. Every other
// slot answers empty.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TQHVNDevice/IProcessorVInfo.h"

namespace tqtest {

struct SFakeVProcessor {
    uint32_t key = 0;
    SVBasicInfo basic{};
    // Runs in step with `missing`: the port getter checks an index against this vector alone and
    // then reads both, so a port added by hand needs its flag added too.
    std::vector<SNetPortRecord> ports;  // by absolute port index; a gap is a port without information
    std::vector<bool> missing;          // true: that index answers null

    // A processor of `type` named `name` with `portCount` ports whose
    // records are {slot 24, board 128, absolute index i, online}.
    static SFakeVProcessor Make(uint32_t key, uint32_t type, const std::string& name, uint32_t portCount)
    {
        SFakeVProcessor p;
        p.key = key;
        p.basic.modelCode = type;
        // Copies no more than the field holds and writes no terminator of its own; a shorter name
        // is ended by the zeros that `basic` starts with, while one that fills the field has no
        // zero after it.
        std::memcpy(p.basic.name, name.data(), std::min(name.size(), sizeof p.basic.name));
        // The port count a reader finds in the basic record; it does not follow later changes to
        // `ports`.
        p.basic.values[5] = portCount;
        for (uint32_t i = 0; i < portCount; ++i) {
            SNetPortRecord r{};
            r.slot = 24;
            r.boardType = 128;
            // Equal to the record's place in the vector, so asking for port i gives a record that
            // names i.
            r.absPort = i;
            r.online = 1;
            p.ports.push_back(r);
            // A test flips a flag afterwards to make a gap: with four ports and missing[2] set,
            // port 2 answers null, ports 0, 1 and 3 still answer, and the count stays 4.
            p.missing.push_back(false);
        }
        return p;
    }
};

class CFakeProcessorVInfo final : public IProcessorVInfo {
public:
    std::vector<SFakeVProcessor> processors;

    int32_t GetCount() override { return static_cast<int32_t>(processors.size()); }
    int32_t GetIdByIndex(int32_t position) override
    {
        // A position outside the list answers 0, which is also the default key, so a listed
        // processor needs a nonzero key to be told apart. With keys 7 and 9, positions 0, 1 and 2
        // give 7, 9 and 0.
        return position >= 0 && position < GetCount() ? static_cast<int32_t>(processors[size_t(position)].key) : 0;
    }
    const SVBasicInfo* GetProcessorBasicInfo(uint32_t processor) override
    {
        const SFakeVProcessor* p = Find(processor);
        return p ? &p->basic : nullptr;
    }
    const SNetPortRecord* GetNetPortInfoByAbsPortIndex(uint32_t processor, int32_t port) override
    {
        const SFakeVProcessor* p = Find(processor);
        // The order matters: a negative port is refused before the cast to size_t would turn it
        // into a huge index, and the size is checked before `missing` is read.
        if (!p || port < 0 || size_t(port) >= p->ports.size() || p->missing[size_t(port)])
            return nullptr;
        return &p->ports[size_t(port)];
    }

    uint32_t GetCurrentScreenGroup(uint32_t) override { return 0; }
    uint8_t GetDeviceFlag(int32_t) override { return 0; }
    double GetPortUsePercent(int32_t, int32_t, int32_t) override { return 0.0; }
    // Stays 0 even for a listed processor with ports; their number is given only by its basic
    // record.
    int32_t GetPortCount(int32_t, int32_t) override { return 0; }
    bool IsPortOnline(int32_t, int32_t) override { return false; }
    int32_t GetBoardSlotNumIndex(uint32_t, int32_t*, int32_t*, int32_t) override { return 0; }
    int32_t GetBoardVideoCount(uint32_t, int32_t) override { return 0; }
    // The name getters report an empty text through `length`, which must point to a real integer,
    // and leave the character buffer untouched.
    void GetTypeName(int32_t, char*, int32_t* length) override { *length = 0; }
    void GetHwTypeName(uint32_t, char*, int32_t* length) override { *length = 0; }
    void GetTypeNameAndVersion(int32_t, char*, int32_t* length) override { *length = 0; }
    int32_t GetFPGAVersionCount(uint32_t, int32_t) override { return 0; }
    int32_t GetARMVersionCount(uint32_t, int32_t) override { return 0; }
    void GetPortName(int32_t, int32_t, char*, int32_t* length) override { *length = 0; }
    uint8_t GetScreenLockState() override { return 0; }
    SPortArea GetPortArea(int32_t, int32_t) override { return SPortArea{}; }
    const SVPortGroupRecord* GetPortGroupInfo(uint32_t) override { return nullptr; }
    const SBoardDescriptor* GetBoardMark(uint32_t, int32_t) override { return nullptr; }
    const SOutputPortRecord* GetOutputPortInfo(uint32_t, int32_t) override { return nullptr; }
    const SProgramVersionEntry* GetFPGAVersionInfo(uint32_t, int32_t, int32_t) override { return nullptr; }
    const SProgramVersionEntry* GetARMVersionInfo(uint32_t, int32_t, int32_t) override { return nullptr; }
    const SScreenGroupColor* GetScreenGroupColorInfo(uint32_t, int32_t) override { return nullptr; }
    const SScreenState* GetScreenStateInfo(uint32_t, int32_t) override { return nullptr; }
    const SScreenGroupOutputSplice* GetScreenGroupOutputSpliceInfo(uint32_t, int32_t) override { return nullptr; }
    const SVOtherInfo* GetProcessorOtherInfo(uint32_t) override { return nullptr; }
    const SInputVideoName* GetInputVideoName(uint32_t, int32_t, int32_t) override { return nullptr; }
    const SInputVideoSignal* GetInputVideoSignalInfo(uint32_t, int32_t, int32_t) override { return nullptr; }
    const SInputVideoClip* GetInputVideoClipInfo(uint32_t, int32_t, int32_t) override { return nullptr; }
    const SInputVideoEdid* GetInputVideoEDIDInfo(uint32_t, int32_t, int32_t) override { return nullptr; }
    const SInputVideoSubtitle* GetInputVideoSubtitleInfo(uint32_t, int32_t, int32_t) override { return nullptr; }
    const SInputVideoLogo* GetInputVideoLogoInfo(uint32_t, int32_t, int32_t) override { return nullptr; }
    const SInputVideoColor* GetInputVideoColorInfo(uint32_t, int32_t, int32_t) override { return nullptr; }
    const SOutputVideoSignal* GetOutputVideoSignalInfo(uint32_t, int32_t, int32_t) override { return nullptr; }
    const SOutputVideoName* GetOutputVideoNameInfo(uint32_t, int32_t, int32_t) override { return nullptr; }
    int32_t GetIsEffectiveScene(uint32_t, int32_t, int32_t) override { return 0; }
    const char* GetScreenGroupSceneNameInfo(uint32_t, int32_t, int32_t) override { return nullptr; }
    const SScreenGroupSceneList* GetScreenGroupSceneTotalInfo(uint32_t, int32_t) override { return nullptr; }

private:
    // The first match wins: a second processor with the same key is still counted and listed by
    // position, but its records are never reached.
    const SFakeVProcessor* Find(uint32_t key) const
    {
        for (const SFakeVProcessor& p : processors)
            if (p.key == key)
                return &p;
        return nullptr;
    }
};

} // namespace tqtest
