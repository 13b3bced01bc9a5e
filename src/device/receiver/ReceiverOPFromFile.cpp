// Parameter sets and layouts moved between files and the cards without the
// application's models: a parameter file sent to the listed cards and kept
// there, a layout file sent (and kept on request), and one card's basic
// parameters read back from the set it keeps.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IRcvParamKeeper.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvLayout.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "rcvpacket/BasicParamSendAndWriter.h"
#include "rcvpacket/RcvLayoutSendAndWriter.h"
#include "rcvpacket/RcvParamKeeper.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kModeSendAndSave = 3;
constexpr uint32_t kLayoutModeSave = 1;
constexpr int32_t kHostTypeDirect = 8;
constexpr int32_t kStoredParamBytes = 28672;
constexpr int kDepth10 = 2;

bool AllZero(const std::vector<uint8_t>& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// A file that left its gamma table empty gets the calculated one.
void FillEmptyGamma(CHWParamRcvGeneral& set)
{
    if (set.GetVideoSoureBit() == kDepth10) {
        std::vector<uint8_t> table(CHWParamRcvGeneral::kGammaTable10Bytes, 0);
        set.Get10bitGammaTable(table.data());
        if (AllZero(table))
            set.Cal10BitGamaTable();
        return;
    }
    std::vector<uint8_t> table(CHWParamRcvGeneral::kGammaTable8Bytes, 0);
    set.Get8bitGammaTalbe(table.data());
    if (AllZero(table))
        set.CalGamaTable();
}

// At most `room` bytes of UTF-8 text, never ending inside a character.
size_t Utf8Cut(const std::string& text, size_t room)
{
    if (text.size() <= room)
        return text.size();
    size_t cut = room;
    // Step back over continuation bytes to the start of the cut character.
    while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

int32_t CReceiverOP::SaveBasicParamFromFile(const char* path, int32_t scIndex, int32_t portIndex, const int32_t* cards,
                                            int32_t count)
{
    if (!path || !cards)
        return hvn::E_NULL_ARG;
    auto set = std::make_unique<CHWParamRcvGeneral>(nullptr, nullptr);
    const int loaded = set->LoadFromFile(path);
    if (loaded != 0)
        return loaded;
    FillEmptyGamma(*set);
    SProgressRange range;
    range.id1 = kModeSendAndSave;
    range.id2 = 0;
    range.startPercent = 0;
    range.endPercent = 100;
    CBasicParamSendAndWriter writer(this);
    return writer.WriteBasicParam(set.get(), &range, scIndex, uint8_t(portIndex), cards, count, 0);
}

int32_t CReceiverOP::SaveRcvLayoutFromFile(const char* path, uint8_t save, uint8_t sendPortAreas)
{
    if (!path || !m_pDeviceInfo || !m_pProcessorInfo)
        return hvn::E_NULL_ARG;
    auto layout = std::make_unique<CRcvLayout>(nullptr);
    const int loaded = layout->LoadFromFile(path);
    if (loaded != 0)
        return loaded;
    SProgressRange range;
    range.id1 = kLayoutModeSave;
    range.id2 = 0;
    range.startPercent = 0;
    range.endPercent = 100;
    CRcvLayoutSendAndWriter writer(m_pProcessorOP, this, m_pDeviceInfo, m_pIO, m_pTable);
    writer.SetDirectMode(ManagerServices().GetHostType() == kHostTypeDirect);
    const bool sendOnly = (save ^ 1u) & 1u;
    return writer.SendAndWriteLayout(layout.get(), &range, m_pProcessorInfo->GetDeviceCount(), sendPortAreas != 0,
                                     sendOnly, true);
}

int32_t CReceiverOP::ReadbackRcvBasicParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                           SRcvBasicParamInfoEx* info)
{
    if (!info)
        return hvn::E_NULL_ARG;
    std::vector<uint8_t> block(kStoredParamBytes, 0);
    int32_t length = kStoredParamBytes;
    SStoredRecordBuffer buffer{block.data(), &length};
    const int32_t read = ReadStoredParam(scIndex, portIndex, rcvIndex, &buffer);
    if (read < 0)
        return read;
    CHWParamReceiver receiver;
    const int loaded =
        receiver.LoadFromBuffer(block.data(), (unsigned long)std::max(0, length), CHWParamReceiver::kLoadGeneral);
    // Filled whatever the load gave: a set that did not load reads as a new one.
    FillRcvBasicParam(receiver.rcvGeneral, info->basic);
    const std::string name = CHWParamRcvGeneral::GetChiNameByType(receiver.rcvGeneral.GetChipType());
    std::memcpy(info->chipName, name.data(), Utf8Cut(name, sizeof info->chipName));
    return loaded;
}
