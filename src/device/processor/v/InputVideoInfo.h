#pragma once
// What a processor last reported about each video input of one board: one
// record per input number, created by the board's port list and filled in
// place by the input elements of the detection replies. Look-ups never
// insert. The lock serialises the element fills and Clear; the port list
// and the getters run on the detecting thread without it.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "TQHVNDevice/ProcessorVRecords.h"

struct SVPortListEntry;

class CInputVideoInfo {
public:
    CInputVideoInfo();
    virtual ~CInputVideoInfo();
    CInputVideoInfo(const CInputVideoInfo&) = delete;
    CInputVideoInfo& operator=(const CInputVideoInfo&) = delete;

    // Holds exactly inputs 0 .. count - 1: an equal count keeps the records,
    // another one replaces them all by zeroed records.
    void SetInputCount(int32_t count);
    void Clear();
    // Sizes the inputs by the entry and writes each leading identification.
    // 0xE0830248 (inputs untouched) without pairs or with a count of 0 or less.
    int32_t SetPortList(const SBoardDescriptor& board, const SVPortListEntry& entry);

    int32_t GetCount() const { return static_cast<int32_t>(m_inputs.size()); }
    SInputVideoRecord* GetRecord(int32_t input);
    SInputVideoName* GetName(int32_t input);
    SInputVideoSignal* GetSignal(int32_t input);
    SInputVideoClip* GetClip(int32_t input);
    SInputVideoEdid* GetEdid(int32_t input);
    SInputVideoSubtitle* GetSubtitle(int32_t input);
    SInputVideoLogo* GetLogo(int32_t input);
    SInputVideoColor* GetColor(int32_t input);
    SInputVideoBalance* GetBalance(int32_t input);
    SInputVideoExtA* GetExtA(int32_t input);
    SInputVideoExtB* GetExtB(int32_t input);
    SInputVideoExtC* GetExtC(int32_t input);

    // Taken by the element fills around their writes.
    std::mutex& FillMutex() { return m_mutex; }

private:
    std::map<int32_t, std::unique_ptr<SInputVideoRecord>> m_inputs;
    std::mutex m_mutex;
};
