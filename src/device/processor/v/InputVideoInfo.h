#pragma once
// What a processor last reported about each video input of one board: one
// record per input number, created by the board's port list and filled in
// place by the input elements of the detection replies. Look-ups never
// insert. The lock serialises the element fills and Clear; the port list
// and the getters run on the detecting thread without it.
#include <cstdint>

#include "TQHVNDevice/ProcessorVRecords.h"
#include "processor/v/VideoPortRecords.h"
#include "tqcommon/ZeroPaddedBytes.h"

class CInputVideoInfo : public CVideoPortRecords<SInputVideoRecord> {
public:
    // Holds exactly inputs 0 .. count - 1: an equal count keeps the records,
    // another one replaces them all by zeroed records.
    void SetInputCount(int32_t count) { SetCount(count); }
    // Sizes the inputs by the entry and writes each leading identification.
    // 0xE0830248 (inputs untouched) without pairs or with a count of 0 or less.
    int32_t SetPortList(const SBoardDescriptor& board, const SVPortListEntry& entry);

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

    // Element fills of the detection replies (info codes 0x01 to 0x0B), one
    // element each; bytes past the element's end read as zero. E_FAIL
    // (nothing changed) when the input of byte 5 is not held.
    int32_t SetNameElement(const tq::ZeroPaddedBytes& element);
    int32_t SetSignalElement(const tq::ZeroPaddedBytes& element);
    int32_t SetClipElement(const tq::ZeroPaddedBytes& element);
    int32_t SetEdidElement(const tq::ZeroPaddedBytes& element);
    int32_t SetSubtitleElement(const tq::ZeroPaddedBytes& element);
    int32_t SetLogoElement(const tq::ZeroPaddedBytes& element);
    int32_t SetColorElement(const tq::ZeroPaddedBytes& element);
    int32_t SetBalanceElement(const tq::ZeroPaddedBytes& element);
    int32_t SetExtAElement(const tq::ZeroPaddedBytes& element);
    int32_t SetExtBElement(const tq::ZeroPaddedBytes& element);
    int32_t SetExtCElement(const tq::ZeroPaddedBytes& element);

private:
    // Numbers the inputs of each run of equal port types (lock held).
    void RenumberTypeIndexes();
};
