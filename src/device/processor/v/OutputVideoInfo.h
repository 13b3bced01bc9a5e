#pragma once
// What a processor last reported about each video output of one board:
// one record per output number, created by the port list of a video output
// board and filled by the signal (0x90) and name (0x91) elements. Look-ups
// never insert; the lock serialises the element fills and Clear.
#include <cstddef>
#include <cstdint>

#include "TQHVNDevice/ProcessorVRecords.h"
#include "processor/v/VideoPortRecords.h"
#include "tqcommon/ZeroPaddedBytes.h"

class COutputVideoInfo : public CVideoPortRecords<SOutputVideoRecord> {
public:
    static constexpr size_t kSignalElementSize = 16;
    static constexpr size_t kNameElementSize = 72;

    void SetOutputCount(int32_t count) { SetCount(count); }
    // Port type of the first pair 160 or 161: sizes the outputs and writes
    // each leading identification; 130: drops the outputs; else nothing.
    // 0xE0830248 without pairs or with a count of 0 or less.
    int32_t SetPortList(const SBoardDescriptor& board, const SVPortListEntry& entry);
    // One element each (bytes past its end read as zero). Output not held:
    // E_FAIL for the signal, 0xE0830254 for the name.
    int32_t SetSignalElement(const tq::ZeroPaddedBytes& element);
    int32_t SetNameElement(const tq::ZeroPaddedBytes& element);

    SOutputVideoSignal* GetSignal(int32_t output);
    SOutputVideoName* GetName(int32_t output);
};
