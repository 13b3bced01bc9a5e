// Parameter set: the driver-IC table, chip names and chip classification.
// Every chip-family question is answered by a classifier built on this set.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "TQHVNDevice/ResultCodes.h"
#include "chip/ChipTypeClassify.h"
#include "chip/ChipTypeTable.h"
#include "tqcommon/ByteWriter.h"

#include <algorithm>
#include <cstring>

// --- driver-IC table ----------------------------------------------------

int CHWParamRcvGeneral::GetChipTypeCount()
{
    return chiptable::kChipTypeCount;
}

SChipTypeItem* CHWParamRcvGeneral::GetChipType(int index)
{
    return chiptable::ItemAt(index);
}

int CHWParamRcvGeneral::FindClipType(int id)
{
    return chiptable::FindById(id);
}

int CHWParamRcvGeneral::FindChipName(const char* name)
{
    if (!name)
        return -1;
    return chiptable::FindByName(tq::Utf8ToUtf16(name));
}

void CHWParamRcvGeneral::InitChipName(int index, const char* name)
{
    if (!name)
        return;
    chiptable::SetName(index, tq::Utf8ToUtf16(name));
}

std::string CHWParamRcvGeneral::GetChiNameByType(int id)
{
    return chiptable::NameUtf8ById(id);
}

std::string CHWParamRcvGeneral::GetChipTypeName() const
{
    const unsigned short ex = GetChipTypeEx();
    return chiptable::NameUtf8ById(ex != 0 ? ex : GetChipType());
}

int CHWParamRcvGeneral::GetShowChipTypeName(char* buffer, int length) const
{
    if (!buffer || length < 0)
        return hvn::E_BAD_ARG;
    // Names are UTF-8 in memory; the copy takes at most `length` bytes and
    // writes no terminating NUL.
    const std::string name = GetChipTypeName();
    const size_t n = std::min(size_t(length), name.size());
    std::memcpy(buffer, name.data(), n);
    return 0;
}

namespace {

void EraseFirst(std::u16string& text, const std::u16string& part)
{
    const size_t pos = text.find(part);
    if (pos != std::u16string::npos)
        text.erase(pos, part.size());
}

} // namespace

std::string CHWParamRcvGeneral::GetSupportChipNames(const unsigned char* list, int count)
{
    // Without a byte length the list is trusted to hold `count` entries.
    return GetSupportChipNames(list, count, list ? size_t(-1) : 0);
}

std::string CHWParamRcvGeneral::GetSupportChipNames(const unsigned char* list, int count, size_t listBytes)
{
    std::u16string result;
    if (!list || count <= 0)
        return std::string();
    bool serialShown = false;
    size_t pos = 0;
    for (int entry = 0; entry < count; ++entry) {
        if (pos >= listBytes)
            break;
        int id = list[pos++];
        if (id == 0xFE) {
            if (listBytes - pos < 2)
                break;
            id = (int(list[pos]) << 8) | list[pos + 1];
            pos += 2;
        }
        const int index = chiptable::FindById(id);
        if (index < 0)
            continue;
        std::u16string text;
        if (id >= 1 && id <= 15) {
            if (serialShown)
                continue;
            serialShown = true;
            text = chiptable::NameOfItem(*chiptable::ItemAt(index));
            EraseFirst(text, u"(RGB)");
            EraseFirst(text, u"(R8G8B8)");
            EraseFirst(text, u"(R16G16B16)");
        } else {
            text = chiptable::NameOfItem(*chiptable::ItemAt(index));
        }
        if (entry != 0)
            result += u",";
        result += text;
    }
    return tq::Utf16ToUtf8(result);
}

// --- chip classification --------------------------------------------------

bool CHWParamRcvGeneral::Is1812_1804Type() const
{
    return CChipTypeClassify(this).Is1812_1804Type();
}

bool CHWParamRcvGeneral::IsUCSChipSerail() const
{
    return CChipTypeClassify(this).IsUCSChipSerail();
}

bool CHWParamRcvGeneral::IsShixinReducedChip() const
{
    return CChipTypeClassify(this).IsShixinReducedChip();
}

bool CHWParamRcvGeneral::IsSC6660SeriesChip() const
{
    return CChipTypeClassify(this).IsSC6660SeriesChip();
}

bool CHWParamRcvGeneral::IsSC6618SeriesChip() const
{
    return CChipTypeClassify(this).IsSC6618SeriesChip();
}

bool CHWParamRcvGeneral::IsSC6618MultiChip() const
{
    return CChipTypeClassify(this).IsSC6618MultiChip();
}

bool CHWParamRcvGeneral::IsSoftSyncPWMChip() const
{
    return CChipTypeClassify(this).IsSoftSyncPWMChip();
}

bool CHWParamRcvGeneral::IsSCL8060Chip() const
{
    return CChipTypeClassify(this).IsSCL8060Chip();
}

bool CHWParamRcvGeneral::IsNormalChipInclueSerail() const
{
    return CChipTypeClassify(this).IsNormalChipInclueSerail();
}

bool CHWParamRcvGeneral::IsNormalChipSerail() const
{
    return CChipTypeClassify(this).IsNormalChipSerail();
}

bool CHWParamRcvGeneral::IsSupportNormalScanMethod() const
{
    return CChipTypeClassify(this).IsSupportNormalScanMethod();
}

bool CHWParamRcvGeneral::IsLS9929Series() const
{
    return CChipTypeClassify(this).IsLS9929Series();
}

bool CHWParamRcvGeneral::IsLS9929Type() const
{
    return CChipTypeClassify(this).IsLS9929Type();
}

bool CHWParamRcvGeneral::IsLS9935Type() const
{
    return CChipTypeClassify(this).IsLS9935Type();
}

bool CHWParamRcvGeneral::IsLS9960Type() const
{
    return CChipTypeClassify(this).IsLS9960Type();
}

bool CHWParamRcvGeneral::IsLS9961Type() const
{
    return CChipTypeClassify(this).IsLS9961Type();
}

bool CHWParamRcvGeneral::IsLS9917Series() const
{
    return CChipTypeClassify(this).IsLS9917Series();
}

bool CHWParamRcvGeneral::IsICN2055Series() const
{
    return CChipTypeClassify(this).IsICN2055Series();
}

bool CHWParamRcvGeneral::IsICN2200Series() const
{
    return CChipTypeClassify(this).IsICN2200Series();
}

bool CHWParamRcvGeneral::IsICN2053Series() const
{
    return CChipTypeClassify(this).IsICN2053Series();
}

bool CHWParamRcvGeneral::IsICN2076Series() const
{
    return CChipTypeClassify(this).IsICN2076Series();
}

bool CHWParamRcvGeneral::IsICND2112Type() const
{
    return CChipTypeClassify(this).IsICND2112Type();
}

bool CHWParamRcvGeneral::IsICND2163Type() const
{
    return CChipTypeClassify(this).IsICND2163Type();
}

bool CHWParamRcvGeneral::IsICND2168Series() const
{
    return CChipTypeClassify(this).IsICND2168Series();
}

bool CHWParamRcvGeneral::IsICND2152Series() const
{
    return CChipTypeClassify(this).IsICND2152Series();
}

bool CHWParamRcvGeneral::IsICND2260Series() const
{
    return CChipTypeClassify(this).IsICND2260Series();
}

bool CHWParamRcvGeneral::IsICND2263Series() const
{
    return CChipTypeClassify(this).IsICND2263Series();
}

bool CHWParamRcvGeneral::IsICND3065Series() const
{
    return CChipTypeClassify(this).IsICND3065Series();
}

bool CHWParamRcvGeneral::IsCNS7153Type() const
{
    return CChipTypeClassify(this).IsCNS7153Type();
}

bool CHWParamRcvGeneral::IsDP3263Series() const
{
    return CChipTypeClassify(this).IsDP3263Series();
}

bool CHWParamRcvGeneral::IsDP5525Series() const
{
    return CChipTypeClassify(this).IsDP5525Series();
}

bool CHWParamRcvGeneral::IsHX8864Series() const
{
    return CChipTypeClassify(this).IsHX8864Series();
}

bool CHWParamRcvGeneral::IsFM6128Series() const
{
    return CChipTypeClassify(this).IsFM6128Series();
}

bool CHWParamRcvGeneral::IsDM413Series() const
{
    return CChipTypeClassify(this).IsDM413Series();
}

bool CHWParamRcvGeneral::IsHBS1910Series() const
{
    return CChipTypeClassify(this).IsHBS1910Series();
}

bool CHWParamRcvGeneral::IsLampDclkSeries() const
{
    return CChipTypeClassify(this).IsLampDclkSeries();
}

bool CHWParamRcvGeneral::IsMBI5125Series() const
{
    return CChipTypeClassify(this).IsMBI5125Series();
}

bool CHWParamRcvGeneral::IsMBI5253Series() const
{
    return CChipTypeClassify(this).IsMBI5253Series();
}

bool CHWParamRcvGeneral::IsMBI5254Series() const
{
    return CChipTypeClassify(this).IsMBI5254Series();
}

bool CHWParamRcvGeneral::IsMBI5264Series() const
{
    return CChipTypeClassify(this).IsMBI5264Series();
}

bool CHWParamRcvGeneral::IsMBI5265Series() const
{
    return CChipTypeClassify(this).IsMBI5265Series();
}

bool CHWParamRcvGeneral::IsMBI5353BSeries() const
{
    return CChipTypeClassify(this).IsMBI5353BSeries();
}

bool CHWParamRcvGeneral::IsMBI5850Series() const
{
    return CChipTypeClassify(this).IsMBI5850Series();
}

bool CHWParamRcvGeneral::IsSM16813PSeries() const
{
    return CChipTypeClassify(this).IsSM16813PSeries();
}

bool CHWParamRcvGeneral::IsSM16188PSeries() const
{
    return CChipTypeClassify(this).IsSM16188PSeries();
}

bool CHWParamRcvGeneral::IsSM16159Series() const
{
    return CChipTypeClassify(this).IsSM16159Series();
}

bool CHWParamRcvGeneral::IsSM16259Series() const
{
    return CChipTypeClassify(this).IsSM16259Series();
}

bool CHWParamRcvGeneral::IsSM16389Series() const
{
    return CChipTypeClassify(this).IsSM16389Series();
}

bool CHWParamRcvGeneral::IsSM16803Series() const
{
    return CChipTypeClassify(this).IsSM16803Series();
}

bool CHWParamRcvGeneral::IsTLC5971Series() const
{
    return CChipTypeClassify(this).IsTLC5971Series();
}

bool CHWParamRcvGeneral::IsTLC6983Series() const
{
    return CChipTypeClassify(this).IsTLC6983Series();
}

bool CHWParamRcvGeneral::IsSUM2028Series() const
{
    return CChipTypeClassify(this).IsSUM2028Series();
}

bool CHWParamRcvGeneral::IsSUM2033Series() const
{
    return CChipTypeClassify(this).IsSUM2033Series();
}

bool CHWParamRcvGeneral::IsSUM2131Series() const
{
    return CChipTypeClassify(this).IsSUM2131Series();
}

bool CHWParamRcvGeneral::IsMY9748Series() const
{
    return CChipTypeClassify(this).IsMY9748Series();
}

bool CHWParamRcvGeneral::IsMY9758Series() const
{
    return CChipTypeClassify(this).IsMY9758Series();
}

bool CHWParamRcvGeneral::IsSCL8080Series() const
{
    return CChipTypeClassify(this).IsSCL8080Series();
}

bool CHWParamRcvGeneral::IsCFD555ASeries() const
{
    return CChipTypeClassify(this).IsCFD555ASeries();
}

bool CHWParamRcvGeneral::IsD8027Series() const
{
    return CChipTypeClassify(this).IsD8027Series();
}

bool CHWParamRcvGeneral::IsGW6808Series() const
{
    return CChipTypeClassify(this).IsGW6808Series();
}

bool CHWParamRcvGeneral::IsXM11202GSeries() const
{
    return CChipTypeClassify(this).IsXM11202GSeries();
}

bool CHWParamRcvGeneral::IsTM2908Series() const
{
    return CChipTypeClassify(this).IsTM2908Series();
}

bool CHWParamRcvGeneral::IsAXS6018Series() const
{
    return CChipTypeClassify(this).IsAXS6018Series();
}

bool CHWParamRcvGeneral::IsNeedDestroyWndWhenUpdate() const
{
    return CChipTypeClassify(this).IsNeedDestroyWndWhenUpdate();
}

bool CHWParamRcvGeneral::IsNeedDropGrayWhenCalGammaTable() const
{
    return CChipTypeClassify(this).IsNeedDropGrayWhenCalGammaTable();
}

bool CHWParamRcvGeneral::IsNeedExChangeReg3() const
{
    return CChipTypeClassify(this).IsNeedExChangeReg3();
}

bool CHWParamRcvGeneral::IsSpecialNotPWMType() const
{
    return CChipTypeClassify(this).IsSpecialNotPWMType();
}

bool CHWParamRcvGeneral::IsPWMChip() const
{
    return CChipTypeClassify(this).IsPWMChip();
}

bool CHWParamRcvGeneral::IsHasGCLKRatioSetting() const
{
    return CChipTypeClassify(this).IsHasGCLKRatioSetting();
}

bool CHWParamRcvGeneral::IsSupportColorChange() const
{
    return CChipTypeClassify(this).IsSupportColorChange();
}

bool CHWParamRcvGeneral::IsLampChip() const
{
    return CChipTypeClassify(this).IsLampChip();
}

bool CHWParamRcvGeneral::IsFixationSerialFrequency() const
{
    return CChipTypeClassify(this).IsFixationSerialFrequency();
}

bool CHWParamRcvGeneral::IsHighRefreshValid() const
{
    return CChipTypeClassify(this).IsHighRefreshValid();
}

bool CHWParamRcvGeneral::IsNeedExChangeReg2() const
{
    return CChipTypeClassify(this).IsNeedExChangeReg2();
}

bool CHWParamRcvGeneral::IsShixinHasDecoding() const
{
    return CChipTypeClassify(this).IsShixinHasDecoding();
}

bool CHWParamRcvGeneral::IsSupportNewColorExchange() const
{
    return CChipTypeClassify(this).IsSupportNewColorExchange();
}

bool CHWParamRcvGeneral::IsNormalChip() const
{
    return CChipTypeClassify(this).IsNormalChip();
}

bool CHWParamRcvGeneral::IsFM6356Series() const
{
    return CChipTypeClassify(this).IsFM6356Series();
}

bool CHWParamRcvGeneral::IsFM6565Series() const
{
    return CChipTypeClassify(this).IsFM6565Series();
}

bool CHWParamRcvGeneral::IsFM6363Series() const
{
    return CChipTypeClassify(this).IsFM6363Series();
}

bool CHWParamRcvGeneral::IsDP5125SeriesCLKMode() const
{
    return CChipTypeClassify(this).IsDP5125SeriesCLKMode();
}

bool CHWParamRcvGeneral::IsSM16388Series() const
{
    return CChipTypeClassify(this).IsSM16388Series();
}

bool CHWParamRcvGeneral::IsNeed16BitGrayWhenSend() const
{
    return CChipTypeClassify(this).IsNeed16BitGrayWhenSend();
}

bool CHWParamRcvGeneral::IsShowChipParamButton() const
{
    return CChipTypeClassify(this).IsShowChipParamButton();
}

bool CHWParamRcvGeneral::IsMultiRegisterChip() const
{
    return CChipTypeClassify(this).IsMultiRegisterChip();
}

bool CHWParamRcvGeneral::IsMultiRegisterDecodingChip() const
{
    return CChipTypeClassify(this).IsMultiRegisterDecodingChip();
}

bool CHWParamRcvGeneral::IsSerialChipEx() const
{
    return CChipTypeClassify(this).IsSerialChipEx();
}

bool CHWParamRcvGeneral::IsMBI5124Scan() const
{
    return CChipTypeClassify(this).IsMBI5124Scan();
}

bool CHWParamRcvGeneral::IsDoubleBufScan() const
{
    return CChipTypeClassify(this).IsDoubleBufScan();
}

bool CHWParamRcvGeneral::IsMBI5754SeriesDLLMode() const
{
    return CChipTypeClassify(this).IsMBI5754SeriesDLLMode();
}

bool CHWParamRcvGeneral::IsMBI5759SeriesDLLMode() const
{
    return CChipTypeClassify(this).IsMBI5759SeriesDLLMode();
}

bool CHWParamRcvGeneral::IsChipSupportInsertBlack() const
{
    return CChipTypeClassify(this).IsChipSupportInsertBlack();
}

int CHWParamRcvGeneral::GetChipChannals() const
{
    return CChipTypeClassify(this).GetChipChannals();
}

int CHWParamRcvGeneral::GetChipMaxScanMode() const
{
    return CChipTypeClassify(this).GetChipMaxScanMode();
}

int CHWParamRcvGeneral::GetGrayLevelCalType() const
{
    return CChipTypeClassify(this).GetGrayLevelCalType();
}

int CHWParamRcvGeneral::GetChipDataSendType() const
{
    return CChipTypeClassify(this).GetChipDataSendType();
}

int CHWParamRcvGeneral::GetChipSerialType() const
{
    return CChipTypeClassify(this).GetChipSerialType();
}

int CHWParamRcvGeneral::GetISSpecialParamSetType() const
{
    return CChipTypeClassify(this).GetISSpecialParamSetType();
}

int CHWParamRcvGeneral::GetDoubleBufRegCount() const
{
    return CChipTypeClassify(this).GetDoubleBufRegCount();
}

int CHWParamRcvGeneral::GetChipRegisterType() const
{
    return CChipTypeClassify(this).GetChipRegisterType();
}

int CHWParamRcvGeneral::GetChipBaseType(int id) const
{
    return CChipTypeClassify(this).GetChipBaseType(id);
}

int CHWParamRcvGeneral::GetChipTypeExPosition(int chipTypeEx, int& index) const
{
    return CChipTypeClassify(this).GetChipTypeExPosition(chipTypeEx, index);
}

bool CHWParamRcvGeneral::IsSuppotNotFullColor(int id) const
{
    return CChipTypeClassify(this).IsSuppotNotFullColor(id);
}

bool CHWParamRcvGeneral::IsNeedMovePopupDlg(int page) const
{
    return CChipTypeClassify(this).IsNeedMovePopupDlg(page);
}

// Predicates the parameter set answers itself.

bool CHWParamRcvGeneral::IsChipHasOE() const
{
    return GetChipType() <= 15;
}

bool CHWParamRcvGeneral::IsUseSelfGCK() const
{
    return IsPWMChip();
}

bool CHWParamRcvGeneral::Is8nsOeEnable() const
{
    if (IsHighRefreshValid() || IsUCSChipSerail() || IsTM2908Series())
        return true;
    return (decodingFlags & 0x01) != 0;
}

bool CHWParamRcvGeneral::IsSupportSCL6BitFCCL() const
{
    const unsigned short t = GetChipType();
    return t == 26 || t == 58 || t == 53;
}

bool CHWParamRcvGeneral::IsSupportChipLowBright() const
{
    const unsigned short t = GetChipType();
    return t == 114 || t == 269;
}

bool CHWParamRcvGeneral::IsSupportShutterSync() const
{
    const unsigned short t = GetChipType();
    return t == 193 || t == 194 || t == 214 || t == 228;
}

bool CHWParamRcvGeneral::IsGclkAndDclkLinkage() const
{
    return GetChipType() == 261 && (GetChipCustom().bytes[9] & 0x08) != 0;
}

bool CHWParamRcvGeneral::IsSupport10bitVideo() const
{
    return true;
}

bool CHWParamRcvGeneral::IsSupport1FrameDelay() const
{
    return m_customID == 13 || m_customID == 25;
}

bool CHWParamRcvGeneral::IsSupportLargeLoad()
{
    return GetRcvMaxHeight() > 1024 || GetRcvMaxWidth() > 1024;
}

bool CHWParamRcvGeneral::GetIsUsePS() const
{
    if (IsUseModifiedGamma8bit() || IsUseModifiedGamma10bit() || IsUseModifiedGamma12bit())
        return false;
    return usePS == 0 && gammaCalcMethod == 0;
}
