/*
 * Answers the section builders' questions by forwarding them to one receiver's parameter set and
 * layout. Size and chip questions are direct calls, while each pack getter creates a short-lived
 * packing object over the same data and hands it the caller's buffer. Nothing is cached, so an
 * answer reflects the parameters at the moment of the call. Buffers belong to the caller and must
 * be large enough before the call, because most getters have no way to pass on their size. Only
 * the remapping byte uses the device manager, and only there is a lock taken.
 */
#include "emulation/ReceiverEmulationSource.h"

#include "TQHVNDevice/ChipRecords.h"
#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "chip/SC6618MultiLib.h"
#include "rcvpacket/SendAndSaveRcvLayout.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

namespace {
// The mode the export asks the SC6618-multi library for its block lengths.
constexpr int kSC6618MultiLengthMode = 4;
} // namespace

// The layout at 0, 0 is looked up once and its pointer kept, so it must exist and stay alive as
// long as this object is used; a layout put in its place later would not be noticed.
CReceiverEmulationSource::CReceiverEmulationSource(CHWParamReceiver& receiver, IDeviceManager* manager)
    : m_param(receiver.rcvGeneral), m_pLayout(receiver.GetRcvLayOut(0, 0)), m_pManager(manager)
{
}

int CReceiverEmulationSource::GetValidRcvCount() { return m_pLayout->GetValidRcvCount(); }

int CReceiverEmulationSource::GetModuleWidth() { return m_param.GetMoudleWidth(); }

int CReceiverEmulationSource::GetModuleHeight() { return m_param.GetMoudleHeight(); }

// Both factors are converted to int before the multiplication; 4 and 8 give 32.
int CReceiverEmulationSource::GetAntiPixelLength() { return int(m_param.GetOneScanLenExtra()) * int(m_param.GetScanMode()); }

// Writes the value only when it returns true, so the caller must test the result before using it.
// A missing manager, receiver info or first card all give false.
bool CReceiverEmulationSource::GetFirstCardRemappingByte(uint8_t* value)
{
    if (!m_pManager || !value)
        return false;
    // Taken after the null test, since it needs a manager, and held until return so that it covers
    // both the lookup of the card and the read from its record.
    R7AutoLock lock(m_pManager);
    IReceiverInfo* info = m_pManager->GetReceiverInfo();
    const SRcvCardRecord* card = info ? info->GetInfo(0) : nullptr;
    if (!card)
        return false;
    *value = rcvcard::GetU8(*card, rcvcard::kRemapping);
    return true;
}

bool CReceiverEmulationSource::IsXM11202GSeries() { return m_param.IsXM11202GSeries(); }
bool CReceiverEmulationSource::IsSC6618MultiChip() { return m_param.IsSC6618MultiChip(); }
bool CReceiverEmulationSource::IsSC6618SeriesChip() { return m_param.IsSC6618SeriesChip(); }
bool CReceiverEmulationSource::IsSC6660SeriesChip() { return m_param.IsSC6660SeriesChip(); }
// The three Has tests tell only whether the library pointer is set, separately from the chip tests
// above; neither answer implies the other.
bool CReceiverEmulationSource::HasSC6618MultiLib() { return m_param.GetSC6618MultiLib() != nullptr; }
bool CReceiverEmulationSource::HasSC6618Lib() { return m_param.GetSC6618Lib() != nullptr; }
bool CReceiverEmulationSource::HasSC6660Lib() { return m_param.GetSC6660Lib() != nullptr; }
// Reads a flag of the parameter set, not the library pointer, so it can differ from HasSC6660Lib.
bool CReceiverEmulationSource::IsSC6660LibReady() { return m_param.sc6660Flag != 0; }

// A missing library, a null pointer or no room gives -1 with lengths and count untouched;
// otherwise the result is the library's own.
int CReceiverEmulationSource::GetSC6618MultiLengths(int* lengths, int room, int* count)
{
    CSC6618MultiLib* lib = m_param.GetSC6618MultiLib();
    // The library writes as many lengths as it has blocks; callers give it
    // room for more blocks than any chip has.
    if (!lib || !lengths || !count || room <= 0)
        return -1;
    return lib->GetGenParamBufLen6619(kSC6618MultiLengthMode, lengths, count);
}

// The one pack getter that works on the layout; the others pack from the parameter set.
int CReceiverEmulationSource::GetRcvAreaPack(uint8_t* records, int* count)
{
    return CSendAndSaveRcvLayout(m_pLayout).GetRcvAreaPack(records, count, 0, 0, 0, false);
}

int CReceiverEmulationSource::GetPixelSequencePack(uint8_t* records, int* count)
{
    return CSendAndSaveRcvParam(&m_param).GetPixelSequencePack(records, count);
}

int CReceiverEmulationSource::GetHDR10bitGammaTablePack(uint8_t* records, bool hlg)
{
    return CSendAndSaveRcvParam(&m_param).GetHDR10bitGammaTablePack(records, hlg);
}

int CReceiverEmulationSource::GetHDRGammaTablePack(uint8_t* records, bool hlg)
{
    return CSendAndSaveRcvParam(&m_param).GetHDRGammaTablePack(records, hlg);
}

// No count comes back here, so the caller has to know how many records the table takes and provide
// them all.
int CReceiverEmulationSource::Get10bitGammaTablePack(uint8_t* records)
{
    return CSendAndSaveRcvParam(&m_param).Get10bitGammaTablePack(records);
}

int CReceiverEmulationSource::GetGammaTablePack(uint8_t* records)
{
    return CSendAndSaveRcvParam(&m_param).GetGammaTablePack(records);
}

int CReceiverEmulationSource::GetEepromPack(uint8_t* records, int* count)
{
    return CSendAndSaveRcvParam(&m_param).GetEepromPack(records, count);
}

int CReceiverEmulationSource::GetScanTablePack(uint8_t* records, int* count)
{
    return CSendAndSaveRcvParam(&m_param).GetScanTablePack(records, count);
}

int CReceiverEmulationSource::GetChipCustomPlusParamPack(uint8_t* record)
{
    return CSendAndSaveRcvParam(&m_param).GetChipCustomPlusParamPack(record);
}

int CReceiverEmulationSource::GetBasicParamPack(uint8_t* record)
{
    return CSendAndSaveRcvParam(&m_param).GetBasicParamPack(record);
}

int CReceiverEmulationSource::GetVoidLineInfoPack(uint8_t* records, int* count)
{
    return CSendAndSaveRcvParam(&m_param).GetVoidLineInfoPack(records, count);
}

int CReceiverEmulationSource::GetGammaCalibrationPack(uint8_t* records, int* count)
{
    return CSendAndSaveRcvParam(&m_param).GetGammaCalibrationPack(records, count);
}

int CReceiverEmulationSource::GetGammaCaliNewDeltaPack(uint8_t* records)
{
    return CSendAndSaveRcvParam(&m_param).GetGammaCaliNewDeltaPack(records);
}

// The count is unsigned here, unlike in the other getters, so the caller needs a variable of that
// type.
int CReceiverEmulationSource::GetAntiVoidLineInfoPack(uint8_t* records, unsigned* count)
{
    return CSendAndSaveRcvParam(&m_param).GetAntiVoidLineInfoPack(records, count);
}

int CReceiverEmulationSource::GetVoidPointInfoPack(uint8_t* record)
{
    return CSendAndSaveRcvParam(&m_param).GetVoidPointInfoPack(record);
}

// The byte buffer is handed on as an array of structures. The size check keeps both views in step:
// the record at index 2 starts at byte 1552 either way.
int CReceiverEmulationSource::GetAntiPixelSequence(uint8_t* records, int* count)
{
    static_assert(sizeof(SAntiPixelSequencePack) == 776, "anti-pixel records are 776 bytes");
    return CSendAndSaveRcvParam(&m_param).GetAntiPixelSequence(reinterpret_cast<SAntiPixelSequencePack*>(records), count);
}

int CReceiverEmulationSource::GetDataRemappingSheetPack(uint8_t* records, int* count, int size)
{
    return CSendAndSaveRcvParam(&m_param).GetDataRemappingSheetPack(records, count, size);
}

int CReceiverEmulationSource::GetXM11202GParamPack(uint8_t* records, int* count)
{
    return CSendAndSaveRcvParam(&m_param).GetXM11202GParamPack(records, count);
}

int CReceiverEmulationSource::GetSC6618MultiParamPack(uint8_t* records)
{
    return CSendAndSaveRcvParam(&m_param).GetSC6618MultiParamPack(records);
}

int CReceiverEmulationSource::GetSC6618ParamPack(uint8_t* records)
{
    return CSendAndSaveRcvParam(&m_param).GetSC6618ParamPack(records);
}

int CReceiverEmulationSource::GetSC6660ParamPack(uint8_t* records)
{
    return CSendAndSaveRcvParam(&m_param).GetSC6660ParamPack(records);
}

int CReceiverEmulationSource::GetDataSwapEx2ParamPack(uint8_t* record)
{
    return CSendAndSaveRcvParam(&m_param).GetDataSwapEx2ParamPack(record);
}

// The room is passed on to the packing call, whereas GetSC6618MultiLengths only tests its own for
// being positive.
int CReceiverEmulationSource::GetMultiModuleRoutePack(uint8_t* records, int* count, int room)
{
    return CSendAndSaveRcvParam(&m_param).GetMultiModuleRoutePack(records, count, room);
}
