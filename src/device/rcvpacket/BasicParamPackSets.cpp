// Which parameter packs a send builds from the parameter set, in which
// order, and with which bytes preset before a builder fills them: the
// complete set of a write and the set an immediate send's selection mask
// picks.
#include "rcvpacket/BasicParamSendAndWriter.h"

#include "chip/SC6618MultiLib.h"
#include "link/SendControl.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ChipRecords.h"
#include "TQHVNDevice/ParamPacks.h"

#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace pp = parampack;

namespace {

constexpr uint8_t kKindCardArea = 0x02;
// Four bytes ahead of the records and 128 records of 10 bytes each: 4 + 1280 = 1284. A change to
// the record count or size has to change this too, or the last record runs past the vector.
constexpr size_t kCardAreaPackBytes = 1284;
constexpr int kCardAreaRecords = 128;
constexpr size_t kCardAreaRecordBytes = 10;
// These counts, from here to the EEPROM one, are the room a row allocates before its builder runs.
// Several builders receive only a pointer and no limit, so the room must cover whatever they
// write; CPackList::Add only limits how many packs are read back afterwards.
constexpr int kPixelSequencePacks = 64;
constexpr int kVoidLinePacks = 4;
constexpr int kAntiVoidLinePacks = 8;
constexpr int kGammaCaliPacks = 24;
constexpr int kGammaCaliDeltaPacks = 6;
constexpr int kGammaCali24Packs = 48;
constexpr int kRegisterListPacks = 64;
constexpr int kSC6660Packs = 16;
constexpr int kSC6618Packs = 8;
constexpr int kRemapPacks = 64;
constexpr int kAntiPixelPacks = 64;
constexpr int kMultiModuleRoutePacks = 32;
constexpr int kEepromPacks = 256;
// How many block lengths SC6618Multi asks the library for; each length then counts as one pack per
// full 1024 bytes.
constexpr int kLibLengths = 4;
constexpr int kLibPieceBytes = 1024;

// Packs of one kind, cleared, each with its kind in byte 0.
class CPackBuffer {
public:
    // The vector starts zeroed and is never resized, so pointers from Data and At stay valid as
    // long as the buffer lives. PreparePacks has to run before any builder or row writes its own
    // preset bytes.
    CPackBuffer(const pp::SPackKind& kind, int count) : m_size(kind.size), m_count(count), m_bytes(kind.size * size_t(count))
    {
        pp::PreparePacks(m_bytes.data(), count, kind);
    }
    uint8_t* Data() { return m_bytes.data(); }
    // No range check: the index must lie between 0 and Count() - 1. CPackList::Add keeps to that
    // by clamping first.
    uint8_t* At(int i) { return m_bytes.data() + m_size * size_t(i); }
    int Count() const { return m_count; }
    size_t Size() const { return m_size; }
    // Bytes 3-4 of every pack: every card.
    void EveryCard()
    {
        // Rows call this before the builder, so a builder that sets bytes 3-4 itself has the last
        // word. The kind must be at least five bytes long.
        for (int i = 0; i < m_count; ++i) {
            At(i)[3] = 0xFF;
            At(i)[4] = 0xFF;
        }
    }

private:
    size_t m_size;
    int m_count;
    std::vector<uint8_t> m_bytes;
};

// Appends packs to a list for one sender and port.
class CPackList {
public:
    // The list is held by reference and belongs to the caller. Packs added before a later row
    // fails stay in it, and the caller has to free them.
    CPackList(std::vector<CSendControl*>& list, int32_t sender, uint8_t port) : m_list(list), m_sender(sender), m_port(port)
    {
    }
    void Add(const uint8_t* pack, size_t size)
    {
        // The list holds raw owning pointers; the writer's entries release theirs through
        // ClearOwnedPtrs. The two fields set next are what SendPackQueue reads back as the sender
        // and port of the send.
        auto* frame = new CSendControl(pack, uint32_t(size));
        frame->m_target = m_sender;
        frame->m_param2 = m_port;
        m_list.push_back(frame);
    }
    // The first `count` packs of the buffer (held within its packs).
    void Add(CPackBuffer& packs, int count)
    {
        // A builder's count is not taken at face value: 70 reported for a 64-pack buffer adds 64,
        // and a zero or negative count adds nothing. Without the clamp the loop would read beyond
        // the buffer.
        const int n = std::clamp(count, 0, packs.Count());
        for (int i = 0; i < n; ++i)
            Add(packs.At(i), packs.Size());
    }
    // RemapAndAntiPixel uses this and the two getters below to hand the same list, sender and port
    // back to the writer, so its packs land in sequence with the others.
    std::vector<CSendControl*>& List() { return m_list; }
    int32_t Sender() const { return m_sender; }
    uint8_t Port() const { return m_port; }

private:
    std::vector<CSendControl*>& m_list;
    int32_t m_sender;
    uint8_t m_port;
};

// The rows of the pack sets over one parameter set. Each returns 0 or the
// builder's failure; rows whose failure leaves the pack out return 0.
class CPackSetRows {
public:
    // Everything is kept by reference, so the object must not outlive the call that made it. The
    // builder reference also relies on the writer keeping the same builder: if the writer's
    // parameter set changed midway, Builder() would replace the object and leave this reference
    // dangling.
    CPackSetRows(CBasicParamSendAndWriter& writer, CHWParamRcvGeneral& param, CSendAndSaveRcvParam& builder,
                 CPackList& out)
        : m_writer(writer), m_p(param), m_builder(builder), m_out(out)
    {
    }

    // With skipFailure a failed build counts as 0 and the pack is left out, which is how the
    // complete write calls it. An immediate send passes false, so a failure of a pack that was
    // asked for stops the send.
    int ChipCustomPlus(bool skipFailure)
    {
        if (!m_p.IsMultiRegisterChip())
            return 0;
        CPackBuffer packs(pp::kChipCustomPlus, 1);
        // The sequence byte is set before the builder runs; this row uses 1 and DataSwap uses 2.
        packs.At(0)[pp::kSequence] = 1;
        const int result = m_builder.GetChipCustomPlusParamPack(packs.Data());
        if (result < 0)
            return skipFailure ? 0 : result;
        m_out.Add(packs, 1);
        return result;
    }

    int DataSwap(bool skipFailure)
    {
        // Any one of three conditions is enough. The first looks at the low four bits of the
        // output mode only, so 0x25 passes because 0x25 & 0x0F is 5.
        if (!((m_p.outputMode & 0x0F) == 5 || m_p.GetOutPutModel() == 7 || m_p.IsMultiRegisterDecodingChip()))
            return 0;
        CPackBuffer packs(pp::kDataSwapEx2, 1);
        uint8_t* pack = packs.At(0);
        pack[pp::kSequence] = 2;
        // Presets bytes 4 to 67 with the values 0x40 to 0x7F in rising order, so entries the
        // builder leaves alone are not zero. The loop must come before the build, or it would
        // overwrite the result.
        for (int i = 0; i < 64; ++i)
            pack[4 + i] = uint8_t(0x40 + i);
        const int result = m_builder.GetDataSwapEx2ParamPack(pack);
        if (result < 0)
            return skipFailure ? 0 : result;
        m_out.Add(packs, 1);
        return result;
    }

    int Basic()
    {
        CPackBuffer packs(pp::kBasic, 1);
        // A further preset on top of the cleared pack, needed before the builder fills in the
        // parameters.
        pp::PrepareBasicPack(packs.Data());
        const int result = m_builder.GetBasicParamPack(packs.Data());
        if (result < 0)
            return result;
        m_out.Add(packs, 1);
        return result;
    }

    int VoidPoints()
    {
        CPackBuffer packs(pp::kVoidPointInfo, 1);
        int result = 0;
        // With mode 0 the builder is not called and result stays 0, yet the cleared pack is still
        // appended below. The cards therefore get an empty void-point pack instead of none.
        if (m_p.voidPointMode != 0 && (result = m_builder.GetVoidPointInfoPack(packs.Data())) < 0)
            return result;
        m_out.Add(packs, 1);
        return result;
    }

    int PixelSequence()
    {
        CPackBuffer packs(pp::kPixelSequence, kPixelSequencePacks);
        // The count goes in as the room available and comes back as the number of packs built.
        // VoidLines and AntiVoidLines use the same in-and-out convention, whereas rows that start
        // from 0 only read the count back.
        int count = kPixelSequencePacks;
        const int result = m_builder.GetPixelSequencePack(packs.Data(), &count);
        if (result < 0)
            return result;
        m_out.Add(packs, count);
        return result;
    }

    int VoidLines()
    {
        CPackBuffer packs(pp::kVoidLineInfo, kVoidLinePacks);
        int count = kVoidLinePacks;
        const int result = m_builder.GetVoidLineInfoPack(packs.Data(), &count);
        if (result < 0)
            return result;
        m_out.Add(packs, count);
        return result;
    }

    int AntiVoidLines()
    {
        CPackBuffer packs(pp::kAntiVoidLineInfo, kAntiVoidLinePacks);
        unsigned count = kAntiVoidLinePacks;
        const int result = m_builder.GetAntiVoidLineInfoPack(packs.Data(), &count);
        if (result < 0)
            return result;
        // The limit is applied while the count is still unsigned. Converted first, 0xFFFFFFFF
        // would become -1 and the clamp in Add would drop every pack; this way it gives 8.
        m_out.Add(packs, int(std::min<unsigned>(count, kAntiVoidLinePacks)));
        return result;
    }

    // The calibration packs and the delta packs the delta flag chooses.
    int GammaCalibration()
    {
        CPackBuffer packs(pp::kGammaCalibration, kGammaCaliPacks);
        int count = kGammaCaliPacks;
        int result = m_builder.GetGammaCalibrationPack(packs.Data(), &count);
        if (result < 0)
            return result;
        m_out.Add(packs, count);
        // Exactly one delta kind follows the calibration packs: 48 packs of the 24-bit kind, or 6
        // of the new delta kind. Neither builder reports a count, so the whole buffer is sent. If
        // the delta build fails, the calibration packs are already in the list.
        if (m_p.gammaCaliEnable) {
            CPackBuffer delta(pp::kGammaCali24bit, kGammaCali24Packs);
            if ((result = m_builder.GetGammaCali24bitPack(delta.Data())) < 0)
                return result;
            m_out.Add(delta, kGammaCali24Packs);
        } else {
            CPackBuffer delta(pp::kGammaCaliNewDelta, kGammaCaliDeltaPacks);
            if ((result = m_builder.GetGammaCaliNewDeltaPack(delta.Data())) < 0)
                return result;
            m_out.Add(delta, kGammaCaliDeltaPacks);
        }
        return result;
    }

    // HDR (hlg false) or HLG tables: 12-bit, 10-bit and 8-bit by depth.
    int HdrGamma(bool hlg)
    {
        // Each of the two table sets has its own switch, and a set that is switched off adds
        // nothing and counts as success.
        if (!(hlg ? m_p.gammaSwitchB : m_p.gammaSwitchA))
            return 0;
        // The depth decides how many tables go out, from the deepest down: a 12-bit source gets
        // the 12-bit, 10-bit and 8-bit packs, a 10-bit source the last two, and any other depth
        // the 8-bit packs alone.
        const uint8_t depth = m_p.GetVideoSoureBit();
        int result = 0;
        if (depth == pp::gammapack::kDepth12) {
            CPackBuffer packs(pp::kGamma, pp::gammapack::kPacks12);
            if ((result = m_builder.GetHDR12bitGammaTablePack(packs.Data(), hlg)) < 0)
                return result;
            m_out.Add(packs, packs.Count());
        }
        if (depth == pp::gammapack::kDepth12 || depth == pp::gammapack::kDepth10) {
            CPackBuffer packs(pp::kGamma, pp::gammapack::kPacks10);
            if ((result = m_builder.GetHDR10bitGammaTablePack(packs.Data(), hlg)) < 0)
                return result;
            m_out.Add(packs, packs.Count());
        }
        CPackBuffer packs(pp::kGamma, pp::gammapack::kPacks8);
        if ((result = m_builder.GetHDRGammaTablePack(packs.Data(), hlg)) < 0)
            return result;
        AddEightBit(packs);
        return result;
    }

    // Steps through the depths in the same way as HdrGamma, but without a switch: the 8-bit packs
    // are built whatever the parameter set says.
    int StandardGamma()
    {
        const uint8_t depth = m_p.GetVideoSoureBit();
        int result = 0;
        if (depth == pp::gammapack::kDepth12) {
            CPackBuffer packs(pp::kGamma, pp::gammapack::kPacks12);
            if ((result = m_builder.Get12bitGammaTablePack(packs.Data())) < 0)
                return result;
            m_out.Add(packs, packs.Count());
        }
        if (depth == pp::gammapack::kDepth12 || depth == pp::gammapack::kDepth10) {
            CPackBuffer packs(pp::kGamma, pp::gammapack::kPacks10);
            if ((result = m_builder.Get10bitGammaTablePack(packs.Data())) < 0)
                return result;
            m_out.Add(packs, packs.Count());
        }
        CPackBuffer packs(pp::kGamma, pp::gammapack::kPacks8);
        if ((result = m_builder.GetGammaTablePack(packs.Data())) < 0)
            return result;
        AddEightBit(packs);
        return result;
    }

    int AllGamma()
    {
        // The order is HDR, HLG, standard, and the first negative result ends it. Builders may
        // return positive values, so the tests ask for at least 0, not for equality with 0.
        int result = HdrGamma(false);
        if (result >= 0)
            result = HdrGamma(true);
        if (result >= 0)
            result = StandardGamma();
        return result;
    }

    // The scan table of the scan kinds that have one of their own, else the
    // high-refresh table when it applies.
    int ScanTable()
    {
        // These chips take the table whose page count the builder reports. They never reach the
        // high-refresh test below, even if it would hold for them too.
        const bool ownTable = m_p.IsDoubleBufScan() || m_p.IsMBI5124Scan() || m_p.IsFM6128Series()
            || m_p.IsDP3263Series() || m_p.IsAXS6018Series() || m_p.IsD8027Series() || m_p.IsGW6808Series()
            || m_p.IsICND2263Series();
        if (ownTable)
            return CountedScanTable();
        if (!m_p.IsHighRefreshValid())
            return 0;
        CPackBuffer packs(pp::kScanTable, 1);
        const int result = m_builder.GetSingleScanTablePack(packs.Data());
        if (result < 0)
            return result;
        m_out.Add(packs, 1);
        return result;
    }

    // One or two pages as the builder counts them; any other count appends none.
    int CountedScanTable()
    {
        CPackBuffer packs(pp::kScanTable, 2);
        int count = 0;
        const int result = m_builder.GetScanTablePack(packs.Data(), &count);
        if (result < 0)
            return result;
        // Unlike CPackList::Add, this does not cut a count down to the room: a reported 3 appends
        // no page at all instead of the first two. The count starts at 0, so a builder that leaves
        // it untouched also appends none.
        if (count == 1 || count == 2)
            m_out.Add(packs, count);
        return result;
    }

    int SC6660()
    {
        // The series alone is not enough: the library must be present and the flag set. SC6618
        // below has no such flag and tests only the series and the library.
        if (!(m_p.IsSC6660SeriesChip() && m_p.GetSC6660Lib() && m_p.sc6660Flag))
            return 0;
        CPackBuffer packs(pp::kChipLibParam, kSC6660Packs);
        const int result = m_builder.GetSC6660ParamPack(packs.Data());
        if (result < 0)
            return result;
        m_out.Add(packs, kSC6660Packs);
        return result;
    }

    int SC6618()
    {
        if (!(m_p.IsSC6618SeriesChip() && m_p.GetSC6618Lib()))
            return 0;
        CPackBuffer packs(pp::kChipLibParam, kSC6618Packs);
        const int result = m_builder.GetSC6618ParamPack(packs.Data());
        if (result < 0)
            return result;
        m_out.Add(packs, kSC6618Packs);
        return result;
    }

    // The three series differ only in the builder method; RegisterList does the shared work
    // through a member pointer. A further register-list chip needs one such line and a place in
    // both SendAllParam and BuildSendPacks.
    int XM11202G() { return m_p.IsXM11202GSeries() ? RegisterList(&CSendAndSaveRcvParam::GetXM11202GParamPack) : 0; }
    int ICND2260() { return m_p.IsICND2260Series() ? RegisterList(&CSendAndSaveRcvParam::GetICND2260ParamPack) : 0; }
    int ICND3065() { return m_p.IsICND3065Series() ? RegisterList(&CSendAndSaveRcvParam::GetICND3065ParamPack) : 0; }

    // The multi-register packs the library's block lengths account for (the
    // buffer holds 16), then the scan table again.
    int SC6618Multi()
    {
        CSC6618MultiLib* lib = m_p.GetSC6618MultiLib();
        // The library pointer is tested here because its lengths are read below, after the packs
        // have been built.
        if (!(lib && m_p.IsSC6618MultiChip()))
            return 0;
        CPackBuffer packs(pp::kChipLibParam, CBasicParamSendAndWriter::kSC6618MultiPacks);
        int result = m_builder.GetSC6618MultiParamPack(packs.Data());
        if (result < 0)
            return result;
        int lengths[kLibLengths] = {};
        int count = 0;
        lib->GetGenParamBufLen6619(kLibLengths, lengths, &count);
        int64_t pieces = 0;
        // Each length adds its full 1024-byte pieces: lengths of 4096 and 2048 give 4 + 2 = 6
        // packs, and 1500 gives 1. Negative lengths count as 0, and the clamp stops the loop from
        // reading past the four entries.
        for (int i = 0; i < std::clamp(count, 0, kLibLengths); ++i)
            pieces += std::max(lengths[i], 0) / kLibPieceBytes;
        m_out.Add(packs, int(std::min<int64_t>(pieces, CBasicParamSendAndWriter::kSC6618MultiPacks)));
        // Goes straight to the counted table, past the chip test in ScanTable. In an immediate
        // send, bit 9 alone therefore brings a scan table along without bit 4.
        return CountedScanTable();
    }

    int RemapAndAntiPixel()
    {
        // The writer sets its parameter set to the pointer it is given. That is the one these rows
        // already use, so Builder() keeps the current builder and m_builder stays valid.
        return m_writer.BuildRemapAndAntiPixelPacks(&m_p, m_out.List(), m_out.Sender(), m_out.Port());
    }

    int ModulePositions()
    {
        CPackBuffer packs(pp::kModulePos, 1);
        packs.EveryCard();
        if (m_builder.GetModulePosPack(packs.Data()) < 0)
            return 0;
        m_out.Add(packs, 1);
        return 0;
    }

    int MultiModuleRoute()
    {
        CPackBuffer packs(pp::kMultiModuleRoute, kMultiModuleRoutePacks);
        int count = 0;
        // This builder also takes the room as its last argument, because the count parameter only
        // carries the result.
        const int result = m_builder.GetMultiModuleRoutePack(packs.Data(), &count, kMultiModuleRoutePacks);
        if (result < 0)
            return result;
        m_out.Add(packs, count);
        return result;
    }

    int ShutterSync()
    {
        // The customer id is a static member, so it holds for every parameter set in the process,
        // while the support test depends on this one.
        if (!(CHWParamRcvGeneral::m_customID == CBasicParamSendAndWriter::kCustomerShutterSync
              && m_p.IsSupportShutterSync()))
            return 0;
        CPackBuffer packs(pp::kShutterSync, 1);
        packs.EveryCard();
        if (m_builder.GetShutterSyncPack(packs.Data()) < 0)
            return 0;
        m_out.Add(packs, 1);
        return 0;
    }

    int CurrentExchange()
    {
        // The capability comes from the record of the first target card, so the answer depends on
        // the writer's target and not on the parameter set.
        if (m_writer.Cards().empty() || !m_writer.SupportsCurrentExchange())
            return 0;
        CPackBuffer packs(pp::kCurrentExchange, 1);
        packs.EveryCard();
        // Byte 10 is preset to 1 before the build, on top of the every-card bytes.
        packs.At(0)[10] = 1;
        if (m_builder.GetCurrentExchangePack(packs.Data()) < 0)
            return 0;
        m_out.Add(packs, 1);
        return 0;
    }

    int Eeprom() { return EepromPacks(pp::kEeprom, &CSendAndSaveRcvParam::GetEepromPack); }
    int EepromInfo() { return EepromPacks(pp::kCurrentEeprom, &CSendAndSaveRcvParam::GetCurrentEepromPack); }

private:
    using CountedBuilder = int (CSendAndSaveRcvParam::*)(unsigned char*, int*);

    // 8-bit gamma packs: packs 2 and 3 take the second kind unless the chip
    // keeps the first.
    void AddEightBit(CPackBuffer& packs)
    {
        // The index starts at 0, so packs 2 and 3 are At(1) and At(2), which means kPacks8 must be
        // at least 3. The kind is changed after the build, so nothing the builder wrote to byte 0
        // can undo it.
        if (!m_p.IsSCL8080Series()) {
            packs.At(1)[0] = pp::gammapack::kKindTail8;
            packs.At(2)[0] = pp::gammapack::kKindTail8;
        }
        m_out.Add(packs, packs.Count());
    }

    int RegisterList(CountedBuilder build)
    {
        CPackBuffer packs(pp::kChipRegList, kRegisterListPacks);
        int count = 0;
        const int result = (m_builder.*build)(packs.Data(), &count);
        if (result < 0)
            return result;
        m_out.Add(packs, count);
        return result;
    }

    int EepromPacks(const pp::SPackKind& kind, CountedBuilder build)
    {
        CPackBuffer packs(kind, kEepromPacks);
        // Both EEPROM kinds address every card, set before the builder runs.
        packs.EveryCard();
        int count = 0;
        const int result = (m_builder.*build)(packs.Data(), &count);
        if (result < 0)
            return result;
        m_out.Add(packs, count);
        return result;
    }

    CBasicParamSendAndWriter& m_writer;
    CHWParamRcvGeneral& m_p;
    CSendAndSaveRcvParam& m_builder;
    CPackList& m_out;
};

} // namespace

// Builds the complete set in a fixed order and appends it to the caller's list without sending. On
// a negative result the packs built so far remain in the list, and the caller must free them, as
// WriteBasicParam does.
int32_t CBasicParamSendAndWriter::SendAllParam(CHWParamRcvGeneral* param, std::vector<CSendControl*>& packs,
                                               int32_t sender, uint8_t port, bool withCardArea)
{
    if (!param) {
        TQ_ASSERT_MSG(false, "pRcvGeneral");
        return hvn::E_NULL_ARG;
    }
    // This must precede Builder(), which compares its builder's parameter set with m_pParam.
    // ForgetBuilt then covers the case of the same pointer with changed contents, which that
    // comparison cannot notice.
    m_pParam = param;
    ForgetBuilt();
    CPackList out(packs, sender, port);
    CPackSetRows rows(*this, *param, Builder(), out);
    int result = 0;
    // The results of these two rows are ignored: with true they report a failure as 0 and simply
    // leave their pack out.
    rows.ChipCustomPlus(true);
    rows.DataSwap(true);
    // Each chain stops at the first negative result, which is still in result for the return.
    // Later rows are then not built at all.
    if ((result = rows.Basic()) < 0 || (result = rows.VoidPoints()) < 0 || (result = rows.PixelSequence()) < 0
        || (result = rows.VoidLines()) < 0 || (result = rows.AntiVoidLines()) < 0)
        return result;
    // Calibration depends on the parameter set here, whereas an immediate send builds it whenever
    // bit 14 is set.
    if (param->IsEnableGammaCalibration() && (result = rows.GammaCalibration()) < 0)
        return result;
    if ((result = rows.AllGamma()) < 0 || (result = rows.ScanTable()) < 0 || (result = rows.SC6660()) < 0
        || (result = rows.SC6618()) < 0 || (result = rows.XM11202G()) < 0 || (result = rows.ICND2260()) < 0
        || (result = rows.ICND3065()) < 0 || (result = rows.RemapAndAntiPixel()) < 0
        || (result = rows.SC6618Multi()) < 0)
        return result;
    // WriteBasicParam passes false, so its queue carries no card-area pack.
    if (withCardArea)
        BuildCardAreaPack(param->GetRcvMaxWidth(), param->GetRcvMaxHeight(), packs, sender, port);
    rows.ModulePositions();
    if ((result = rows.MultiModuleRoute()) < 0)
        return result;
    rows.ShutterSync();
    rows.CurrentExchange();
    if ((result = rows.Eeprom()) < 0)
        return result;
    // A positive value can come back from the last builder, so callers should test for a negative
    // result and not for nonzero.
    return rows.EepromInfo();
}

// Appends to m_packs for the target already set, and SendBasicParam sends and frees them. The
// order is that of the statements, not of the bit numbers: bits 2 and 17 together give the pixel
// sequence and then the multi-module route, before the void lines of bit 11.
int32_t CBasicParamSendAndWriter::BuildSendPacks(int32_t selection)
{
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    auto bit = [selection](int n) { return (selection & (1 << n)) != 0; };
    CHWParamRcvGeneral& p = *m_pParam;
    CPackList out(m_packs, m_sender, m_port);
    CPackSetRows rows(*this, p, Builder(), out);

    // This write goes out at once through the owner, while the packs below only join the queue.
    // The card memory block is therefore written ahead of the queued packs, even if a later row
    // fails.
    if (bit(15) && p.imageOptions.sendCardMemoryBlock)
        WriteCardMemoryBlock(-1, 0xFFFF, 0);
    int result = 0;
    if ((bit(10) && (result = rows.ChipCustomPlus(false)) < 0) || (bit(12) && (result = rows.DataSwap(false)) < 0)
        || (bit(0) && (result = rows.Basic()) < 0) || (bit(1) && (result = rows.VoidPoints()) < 0)
        || (bit(2) && (result = rows.PixelSequence()) < 0) || (bit(17) && (result = rows.MultiModuleRoute()) < 0))
        return result;
    // One bit covers both line kinds, and bit 11 also brings in the current-exchange pack further
    // down.
    if (bit(11) && ((result = rows.VoidLines()) < 0 || (result = rows.AntiVoidLines()) < 0))
        return result;
    if (bit(16) && (result = rows.RemapAndAntiPixel()) < 0)
        return result;
    // Either bit asks for the pack; with both set it is still added once.
    if (bit(5) || bit(11))
        rows.CurrentExchange();
    if ((bit(14) && (result = rows.GammaCalibration()) < 0) || (bit(3) && (result = rows.AllGamma()) < 0)
        || (bit(4) && (result = rows.ScanTable()) < 0))
        return result;
    if (bit(5))
        rows.ModulePositions();
    // One bit selects both EEPROM kinds, and the second is built only if the first succeeded.
    if (bit(6) && ((result = rows.Eeprom()) < 0 || (result = rows.EepromInfo()) < 0))
        return result;
    if ((bit(7) && (result = rows.SC6660()) < 0) || (bit(8) && (result = rows.SC6618()) < 0)
        || (bit(13) && (result = rows.XM11202G()) < 0) || (bit(20) && (result = rows.ICND2260()) < 0)
        || (bit(21) && (result = rows.ICND3065()) < 0) || (bit(9) && (result = rows.SC6618Multi()) < 0))
        return result;
    if (bit(18))
        rows.ShutterSync();
    return result;
}

// Gives all 128 records the same largest size. Width and height must fit 16 bits, because only the
// low 16 bits of each are stored.
int32_t CBasicParamSendAndWriter::BuildCardAreaPack(int32_t maxWidth, int32_t maxHeight,
                                                    std::vector<CSendControl*>& packs, int32_t sender, uint8_t port)
{
    std::vector<uint8_t> pack(kCardAreaPackBytes, 0);
    pack[0] = kKindCardArea;
    for (int k = 0; k < kCardAreaRecords; ++k) {
        // Record 0 starts at byte 4 and record 127 at 4 + 1270 = 1274, ending on the pack's last
        // byte, 1283. Within a record, bytes 4-5 hold the width and 6-7 the height, high byte
        // first, so 256 is stored as 01 00; the other six bytes stay zero.
        uint8_t* record = pack.data() + 4 + kCardAreaRecordBytes * size_t(k);
        tq::StoreU16BE(record + 4, uint16_t(maxWidth));
        tq::StoreU16BE(record + 6, uint16_t(maxHeight));
    }
    CPackList(packs, sender, port).Add(pack.data(), pack.size());
    return 0;
}

int32_t CBasicParamSendAndWriter::BuildRemapAndAntiPixelPacks(CHWParamRcvGeneral* param,
                                                              std::vector<CSendControl*>& packs, int32_t sender,
                                                              uint8_t port)
{
    if (!param)
        return hvn::E_NULL_ARG;
    // Also makes this the writer's current parameter set. Called with a different one, Builder()
    // creates a new builder, and references to the old one are no longer valid.
    m_pParam = param;
    CSendAndSaveRcvParam& builder = Builder();
    CPackList out(packs, sender, port);

    CPackBuffer sheet(pp::kDataRemappingSheet, kRemapPacks);
    sheet.EveryCard();
    int count = 0;
    // With no cards listed the builder gets capacity 0; otherwise the first card's record decides
    // for all of them.
    const int32_t capacity = m_cards.empty() ? 0 : GetDataRemappingCapacity();
    int result = builder.GetDataRemappingSheetPack(sheet.Data(), &count, capacity);
    if (result < 0)
        return result;
    // These packs are already in the list when the anti-pixel build below fails, so that failure
    // leaves a partial set for the caller to free.
    out.Add(sheet, count);

    // The structures go out as raw bytes, so their size is the pack's length on the wire. A
    // changed member or alignment would shift what the cards read, and this stops the build
    // instead.
    static_assert(sizeof(SAntiPixelSequencePack) == 776, "anti-pixel pack");
    std::vector<SAntiPixelSequencePack> anti(kAntiPixelPacks);
    std::memset(anti.data(), 0, anti.size() * sizeof(SAntiPixelSequencePack));
    for (SAntiPixelSequencePack& pack : anti)
        pack.head[0] = pp::kAntiPixelSequence.kind;
    count = 0;
    result = builder.GetAntiPixelSequence(anti.data(), &count);
    if (result < 0)
        return result;
    // The same clamp as in CPackList::Add, repeated by hand because these packs sit in a vector of
    // structures instead of a CPackBuffer.
    for (int i = 0; i < std::clamp(count, 0, kAntiPixelPacks); ++i)
        out.Add(reinterpret_cast<const uint8_t*>(&anti[size_t(i)]), sizeof(SAntiPixelSequencePack));
    return result;
}
