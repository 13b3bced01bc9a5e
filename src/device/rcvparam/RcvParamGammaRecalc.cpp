// Parameter set: the gamma tables it calculates on its own account (every
// table in use, the tables a card or the editor asks for) and the reset of
// the pixel sequence with the gamma defaults.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace {

// Recalculates gamma tables and hands them out, choosing the depths by the video source code. The
// Cal...GamaTable methods fill the calculated tables, and an edited twin beside each one takes
// over when its in-use flag is set. ReCalAllGamaTable refreshes both kinds, the GetCal... methods
// return calculated data whatever the flags say, and the Get...GammaTable methods copy out
// whichever table is in use. A calculation has to run before its table is copied or returned,
// since these tables are members that keep their last contents.
constexpr unsigned char kSource10Bit = 2;
constexpr unsigned char kSource12Bit = 4;

// An edited table follows its calculated one unless the operator's edit is
// in use.
void Follow(const std::vector<uint8_t>& calculated, std::vector<uint8_t>& edited, uint8_t editedInUse)
{
    // The copy writes as many bytes as the calculated table holds and does not resize the target,
    // so the edited table must already be at least that long.
    if (!editedInUse)
        std::copy(calculated.begin(), calculated.end(), edited.begin());
}

} // namespace

void CHWParamRcvGeneral::FromChipCalGamaTable()
{
    // Depths are cumulative: a 12-bit source gets the 12, 10 and 8-bit tables, a 10-bit source the
    // 10 and 8-bit ones, and any other source just the 8-bit one. The edited tables are not
    // brought into line here, unlike in ReCalAllGamaTable.
    const unsigned char source = GetVideoSoureBit();
    if (source == kSource12Bit)
        Cal12BitGamaTable();
    if (source == kSource12Bit || source == kSource10Bit)
        Cal10BitGamaTable();
    CalGamaTable();
}

void CHWParamRcvGeneral::ReCalAllGamaTable()
{
    // The chip tables of these families read the refresh rate in force.
    if (IsICN2055Series() || IsICN2053Series()) {
        // The returned ratio is dropped; the call is made for the refresh rate it works out, so it
        // has to come before the first table calculation below.
        float ratio = 1.0f;
        CalRefreshFreq(&ratio);
    }

    CalGamaTable();
    // Follow comes straight after its own calculation; run earlier, it would copy the previous
    // contents into the edited table.
    Follow(gammaTable8, gammaTable8Edited, useEditedGamma8);
    CalHDR8bitGamaTable();
    Follow(hdrTable8, hdrTable8Edited, useEditedHdrHlg[kEditedHdr8]);
    CalHLG8bitGamaTable();
    Follow(hlgTable8, hlgTable8Edited, useEditedHdrHlg[kEditedHlg8]);

    // The 8-bit tables above are done for every source. With code 2 the 10-bit group is added, and
    // with code 4 both the 10 and 12-bit groups, so higher-depth tables outside the source's range
    // keep their old contents.
    const unsigned char source = GetVideoSoureBit();
    if (source == kSource10Bit || source == kSource12Bit) {
        Cal10BitGamaTable();
        Follow(gammaTable10, gammaTable10Edited, useEditedGamma10);
        CalHDR10bitGamaTable();
        Follow(hdrTable10, hdrTable10Edited, useEditedHdrHlg[kEditedHdr10]);
        CalHLG10bitGamaTable();
        Follow(hlgTable10, hlgTable10Edited, useEditedHdrHlg[kEditedHlg10]);
    }
    if (source == kSource12Bit) {
        Cal12BitGamaTable();
        Follow(gammaTable12, gammaTable12Edited, useEditedGamma12);
        CalHDR12bitGamaTable();
        Follow(hdrTable12, hdrTable12Edited, useEditedHdrHlg[kEditedHdr12]);
        CalHLG12bitGamaTable();
        Follow(hlgTable12, hlgTable12Edited, useEditedHdrHlg[kEditedHlg12]);
    }
}

// Restores the gamma defaults and then calculates the 8-bit table from them. CalGamaTable stays
// last so that it sees the new offset, bright level and calculation method. The edited table and
// its in-use flag are left alone, so an edit in use remains in use.
void CHWParamRcvGeneral::ResetSeqAndGama()
{
    ResetPixelSequence();
    shakeGammaOffset = 0;
    icn2053BrightLevel = IsCNS7153Type() ? 255 : 100;
    // This does not force a default: a method already chosen survives, except that the chip method
    // falls back to the common one when the driver IC has no table of its own.
    ResetGammaCalcMethod();
    ResetShowDefaultMaxGamma();
    CalGamaTable();
}

// --- calculated tables handed out -------------------------------------------------

unsigned char* CHWParamRcvGeneral::GetCal10bitGamaTable()
{
    Cal10BitGamaTable();
    return gammaTable10.data();
}

unsigned char* CHWParamRcvGeneral::GetCal12bitGamaTable()
{
    Cal12BitGamaTable();
    return gammaTable12.data();
}

unsigned char* CHWParamRcvGeneral::GetCalHDR8bitGamaTable()
{
    CalHDR8bitGamaTable();
    return hdrTable8.data();
}

unsigned char* CHWParamRcvGeneral::GetCalHDR10bitGamaTable()
{
    CalHDR10bitGamaTable();
    return hdrTable10.data();
}

unsigned char* CHWParamRcvGeneral::GetCalHDR12bitGamaTable()
{
    CalHDR12bitGamaTable();
    return hdrTable12.data();
}

unsigned char* CHWParamRcvGeneral::GetCalHLG8bitGamaTable()
{
    CalHLG8bitGamaTable();
    return hlgTable8.data();
}

unsigned char* CHWParamRcvGeneral::GetCalHLG10bitGamaTable()
{
    CalHLG10bitGamaTable();
    return hlgTable10.data();
}

unsigned char* CHWParamRcvGeneral::GetCalHLG12bitGamaTable()
{
    CalHLG12bitGamaTable();
    return hlgTable12.data();
}

// --- read-outs that calculate a table not edited -------------------------------------

int CHWParamRcvGeneral::CopyGammaTableInUse(unsigned char* out, uint8_t editedInUse, std::vector<uint8_t>& edited,
                                            std::vector<uint8_t>& calculated, void (CHWParamRcvGeneral::*calculate)())
{
    // Tested before anything is calculated, so a null buffer leaves the stored tables as they
    // were.
    if (!out)
        return hvn::E_BAD_ARG;
    // With an edit in use the calculation is skipped, and the calculated table may then be older
    // than the current settings.
    if (!editedInUse)
        (this->*calculate)();
    const std::vector<uint8_t>& table = editedInUse ? edited : calculated;
    // The length comes from the table, not from the caller, so the buffer must have room for the
    // whole table of that depth.
    std::memcpy(out, table.data(), table.size());
    return 0;
}

int CHWParamRcvGeneral::Get10bitGammaTable(unsigned char* out)
{
    return CopyGammaTableInUse(out, useEditedGamma10, gammaTable10Edited, gammaTable10,
                               &CHWParamRcvGeneral::Cal10BitGamaTable);
}

int CHWParamRcvGeneral::Get12bitGammaTable(unsigned char* out)
{
    return CopyGammaTableInUse(out, useEditedGamma12, gammaTable12Edited, gammaTable12,
                               &CHWParamRcvGeneral::Cal12BitGamaTable);
}

int CHWParamRcvGeneral::GetHDR8bitGammaTable(unsigned char* out)
{
    return CopyGammaTableInUse(out, useEditedHdrHlg[kEditedHdr8], hdrTable8Edited, hdrTable8,
                               &CHWParamRcvGeneral::CalHDR8bitGamaTable);
}

int CHWParamRcvGeneral::GetHDR10bitGammaTable(unsigned char* out)
{
    return CopyGammaTableInUse(out, useEditedHdrHlg[kEditedHdr10], hdrTable10Edited, hdrTable10,
                               &CHWParamRcvGeneral::CalHDR10bitGamaTable);
}

int CHWParamRcvGeneral::GetHDR12bitGammaTable(unsigned char* out)
{
    return CopyGammaTableInUse(out, useEditedHdrHlg[kEditedHdr12], hdrTable12Edited, hdrTable12,
                               &CHWParamRcvGeneral::CalHDR12bitGamaTable);
}

int CHWParamRcvGeneral::GetHLG8bitGammaTable(unsigned char* out)
{
    return CopyGammaTableInUse(out, useEditedHdrHlg[kEditedHlg8], hlgTable8Edited, hlgTable8,
                               &CHWParamRcvGeneral::CalHLG8bitGamaTable);
}

int CHWParamRcvGeneral::GetHLG10bitGammaTable(unsigned char* out)
{
    return CopyGammaTableInUse(out, useEditedHdrHlg[kEditedHlg10], hlgTable10Edited, hlgTable10,
                               &CHWParamRcvGeneral::CalHLG10bitGamaTable);
}

int CHWParamRcvGeneral::GetHLG12bitGammaTable(unsigned char* out)
{
    return CopyGammaTableInUse(out, useEditedHdrHlg[kEditedHlg12], hlgTable12Edited, hlgTable12,
                               &CHWParamRcvGeneral::CalHLG12bitGamaTable);
}
