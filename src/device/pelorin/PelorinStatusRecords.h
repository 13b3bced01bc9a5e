#pragma once
// Turning the messages a Pelorin processor sends (detection answers of
// package DetectAnswer, notifications of package ResponseFrame) into the
// plain records handed to the host (TQHVNDevice/PrcStatusRecords.h).
//
// Every record is built with its defaults and then overwritten with the
// converted message values; an embedded message that was absent reads as
// zeros, not as the record defaults. The conversions are the same on both
// paths except the receiving-card voltage: hundredths of a volt in a
// notification, tenths in a detection answer.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TQHVNDevice/PrcStatusRecords.h"
#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"

namespace pelorin {

// Divisors of the processor's scaled integers.
constexpr double kFrameRateScale = 1000.0;
constexpr double kTemperatureScale = 10.0;
constexpr double kTransmitRateScale = 10.0;
constexpr double kGamutScale = 100000.0;
constexpr double kSignalTargetScale = 10000.0;
constexpr double kNotifyVoltageScale = 100.0;
constexpr double kDetectVoltageScale = 10.0;
// The port every processor network record carries.
constexpr int32_t kPelorinCommandPort = 9999;

// One 64-bit value from two 32-bit halves.
uint64_t Pack64(uint32_t low, uint32_t high);

// The first element of a repeated bytes field as text; empty when there is none.
std::string FirstBytes(const google::protobuf::RepeatedPtrField<std::string>& list);

// The five fields that name an input signal, from any message carrying them.
template <class M>
SSignalMask SignalMaskRecord(const M& m)
{
    SSignalMask mask;
    mask.slotNum = m.slot_number();
    mask.boardType = m.board_type();
    mask.sameBoardIndex = m.same_board_index();
    mask.sourceIndex = m.signal_index();
    mask.eSignalType = m.signal_type();
    return mask;
}

SOutputMask MaskRecord(const DetectAnswer::SPortMask& m);
SOutputMask MaskRecord(const ResponseFrame::SPortMask& m);
SPColorGamutInfo GamutRecord(const DetectAnswer::SColorGamutInfo& g);
SPColorGamutInfo GamutRecord(const ResponseFrame::SColorGamutInfo& g);

SReceiverStatus ReceiverRecord(const DetectAnswer::SReceiverInfo& r);        // voltages / 10
SReceiverStatus ReceiverRecord(const ResponseFrame::SSingleReceiverInfo& r); // voltages / 100

SInputSourceInfo InputRecord(const DetectAnswer::SInputSignal& s);
SInputSourceInfo InputRecord(const ResponseFrame::CInputSourceAdd& s);
SInputSourceInfo InputRecord(const ResponseFrame::CInputSourceChange& s);

SPortStatusInfo PortRecord(const DetectAnswer::SPortInfo& p);
SPortStatusInfo PortRecord(const ResponseFrame::SPortInfo& p);
SFiberStatusInfo FiberRecord(const DetectAnswer::SFiberInfo& f);
SFiberStatusInfo FiberRecord(const ResponseFrame::SFiberInfo& f);

SPrcFirmwareInfo FirmwareRecord(const DetectAnswer::SFirmwareInfo& f);
// The limits and flags of a basic-info answer; HDR comes from support_HDR.
SPrcCapability CapabilityRecord(const DetectAnswer::AnswerDetectBasicInfo& a);

SProjectInfo ProjectRecord(const DetectAnswer::SProjectInfo& p);
SProjectInfo ProjectRecord(const ResponseFrame::CProjectNew& p);
SProjectInfo ProjectRecord(const ResponseFrame::CProjectClose& p);
// Project id to record, one entry per element (a repeated id gives a further entry).
std::multimap<GUID, SProjectInfo> ProjectMap(const google::protobuf::RepeatedPtrField<DetectAnswer::SProjectInfo>& list);

SSubBoardTemp TempRecord(const DetectAnswer::STemperatureInfo& t);
SSubBoardTemp TempRecord(const ResponseFrame::CPrcSubBoardTemp& t);

SGenlockInfo GenlockRecord(const DetectAnswer::SGenlockSource& g);
SGenlockInfo GenlockRecord(const ResponseFrame::CPrcCurGenlockSource& g);
SGenlockInfo GenlockRecord(const ResponseFrame::CCurPrjGenlock& g);

SPrcNetworkParam NetworkRecord(const DetectAnswer::SNetworkParam& n);
SPrcNetworkParam NetworkRecord(const ResponseFrame::SNetworkParam& n);

// Cabinet type to maximum brightness, in list order; a repeated type keeps the last value.
std::map<uint32_t, int32_t> MaxBrightMap(
    const google::protobuf::RepeatedPtrField<DetectAnswer::SCabinetRealMaxBright>& list);
std::map<uint32_t, int32_t> MaxBrightMap(
    const google::protobuf::RepeatedPtrField<ResponseFrame::SCabinetRealMaxBright>& list);

SPrcTranscInfo TranscRecord(const DetectAnswer::STranscFirmInfo& t);

} // namespace pelorin
