/*
 * Walks a list of difference entries and turns each one into a single call on the Pelorin object,
 * picked by the entry's numeric code. SendDifferenceList drives the loop, KindSendsCommand filters
 * the codes, and SendOne maps a code to a member function together with the value types accepted
 * for it. A value is first tried as the command's own record and, for many codes, then as the
 * model's record, which a FromModel overload converts. An empty Result means that no command went
 * out because the value did not fit, while a held number is the command's own return value.
 */
#include "runtime/DifferenceSender.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "VelmoraTQModel/CabinetLayoutCommands.h"
#include "VelmoraTQModel/IDynaGamut.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/IViewParam.h"
#include "tqcommon/Assert.h"

namespace tqctl {
namespace {

using Result = std::optional<int32_t>;

// Carries a type as an ordinary empty argument, so the generic lambdas in SendOne can be told
// which record to look for: Tag<SPrcRect>() has no data, and the lambda reads the type back
// through decltype(argTag)::type.
template <class T>
struct Tag {
    using type = T;
};

// The entry's value as the command's own record, or nothing.
template <class Arg, class Send>
Result With(const SDeviceCommand& c, Send send)
{
    // As gives a null pointer when the entry holds another type. That is the only test of the
    // value here, so the send callback never sees a missing one.
    if (const Arg* arg = c.As<Arg>())
        return send(*arg);
    return std::nullopt;
}

// The entry's value as the model records it, converted to the command's record.
template <class Model, class Convert, class Send>
Result WithModel(const SDeviceCommand& c, Convert convert, Send send)
{
    // The converted record is a temporary that lives until send returns, so a callback may take it
    // by reference but must not keep that reference.
    if (const Model* value = c.As<Model>())
        return send(convert(*value));
    return std::nullopt;
}

// Runs the second attempt only when the first sent nothing. The test is whether a result is
// present, not whether it is good: a first attempt that returned -1 holds a value, so the refusal
// stands and the command is not sent a second time in the model's form.
template <class T>
Result Either(Result first, T second)
{
    return first ? first : second();
}

// ---- conversions from the model's difference records ----

SPrcSignalEdid FromModel(const SSignalEDIDCommand& m)
{
    // The FromModel overloads fill the command's record by position, not by field name. Two
    // neighbouring fields of the same type, such as width and height, could be swapped without a
    // compile error, so check the order against the record's declaration when either side changes.
    // Scaled values like frameRateTimes100 pass through with their scale unchanged.
    return SPrcSignalEdid{m.mask, m.width, m.height, m.frameRateTimes100, m.SelectIndex, m.bitDepth};
}
SPrcSignalFormat FromModel(const SSignalFormatCommand& m) { return SPrcSignalFormat{m.mask, m.eColorFormat, m.eQuanRange}; }
SPrcSignalColorAdjust FromModel(const SSignalColorAdjustCommand& m)
{
    return SPrcSignalColorAdjust{m.mask, m.dBlackLevel, m.dConstrast, m.dHue, m.dSaturation};
}
SPrcSignalRgb FromModel(const SSignalRGBCommand& m) { return SPrcSignalRgb{m.mask, m.red, m.green, m.blue}; }
SPrcSignalBalance FromModel(const SSignalBalanceCommand& m)
{
    return SPrcSignalBalance{m.mask, m.iBalance, m.iDeEmphasis, m.iOutputSwing};
}

// Serves both the signal and the dynamic colour space, whose model records share these field
// names. The signal mask comes in separately because only one of the two callers takes it from the
// record.
template <class Space>
SPrcColorSpace SpaceFromModel(const Space& m, const SSignalMask& signal)
{
    SPrcColorSpace s;
    s.signal = signal;
    s.globalSelect = m.enQuickSet;
    s.redSelect = m.enRedColorSpace;
    s.redX = m.redTargetX;
    s.redY = m.redTargetY;
    s.greenSelect = m.enGreenColorSpace;
    s.greenX = m.greenTargetX;
    s.greenY = m.greenTargetY;
    s.blueSelect = m.enBlueColorSpace;
    s.blueX = m.blueTargetX;
    s.blueY = m.blueTargetY;
    s.whiteSelect = m.enWhitePointType;
    s.whiteX = m.whiteTargetX;
    s.whiteY = m.whiteTargetY;
    s.colorTemperature = m.colorTemperature;
    // The model's flag becomes a bool by comparison, so any nonzero value counts as set.
    s.hdmiConvert = m.bHDMInfoframe != 0;
    return s;
}

// The model's canvas block carries no frame rate; the command gets 0.
SPrcCanvasSize FromModel(const SCanvasCommand& m) { return SPrcCanvasSize{m.canvasSelectItem, m.width, m.height, 0}; }
SPrcBackgroundConfig FromModel(const SBackgroundCommand& m)
{
    // Only the show flag is converted; the zoom ratio stays in tenths as the model holds it, so 15
    // is passed on as 15.
    return SPrcBackgroundConfig{m.bShow != 0, m.zoomRatioTimes10, m.offsetX, m.offsetY};
}
SPrcGridInfo FromModel(const SGridCommand& m)
{
    return SPrcGridInfo{m.drawColorR, m.drawColorG, m.drawColorB, m.zero, m.iSpacing};
}

SPrcNewLayer FromModel(const SCmdNewLayer& m) { return SPrcNewLayer{m.id, m.name, m.zOrder, m.bShow}; }
SPrcIdName FromModel(const SCmdIdName& m) { return SPrcIdName{m.id, m.name}; }
SPrcIdInt FromModel(const SCmdIdInt& m) { return SPrcIdInt{m.id, m.value}; }
SPrcIdFlag FromModel(const SCmdIdFlag& m) { return SPrcIdFlag{m.id, m.value}; }
SPrcIdPosition FromModel(const SCmdIdPosition& m) { return SPrcIdPosition{m.id, m.PositonX, m.PositonY}; }
SPrcNewGroup FromModel(const SCmdNewGroup& m)
{
    return SPrcNewGroup{m.id, m.name, m.groupColorR, m.groupColorG, m.groupColorB, m.PositonX, m.PositonY};
}
SPrcGroupColor FromModel(const SCmdGroupColor& m)
{
    return SPrcGroupColor{m.id, m.groupColorR, m.groupColorG, m.groupColorB, m.alpha};
}
SPrcGroupOverrideColor FromModel(const SCmdGroupOverrideColor& m)
{
    return SPrcGroupOverrideColor{m.id,          m.ColorBEnable, m.iBrightness, m.bOverdriveEnable, m.iColorTemperature,
                                  m.gamma,       m.bGRADIX,      m.bGrayscaleRefinement};
}
// Shared by the group and the cabinet gain conversions, which nest this record. It has to stay
// declared ahead of both of them.
SPrcOverrideGain FromModel(const SCmdOverrideGain& m)
{
    return SPrcOverrideGain{m.GainEnable, m.intensity, m.red, m.green, m.blue};
}
SPrcGroupOverrideGain FromModel(const SCmdGroupOverrideGain& m) { return SPrcGroupOverrideGain{m.id, FromModel(m.gain)}; }
SPrcCabinet FromModel(const SCmdCabinet& m)
{
    return SPrcCabinet{m.id, m.PortIndex, m.LayoutIndex, m.ZOrder, m.BelongLayer, m.BelongGroup,
                       m.ParamType, m.PositonX, m.PositonY, m.Width, m.Height};
}
SPrcCabinetsText FromModel(const SCmdCabinetsId& m) { return SPrcCabinetsText{m.ids, m.id}; }
SPrcCabinetsParamType FromModel(const SCmdCabinetsParamType& m)
{
    return SPrcCabinetsParamType{m.ids, m.ParamType, m.Width, m.Height};
}
SPrcCabinetsFlag FromModel(const SCmdCabinetsFlag& m) { return SPrcCabinetsFlag{m.ids, m.value}; }
SPrcCabinetsOverrideGain FromModel(const SCmdCabinetsOverrideGain& m)
{
    return SPrcCabinetsOverrideGain{m.ids, FromModel(m.gain)};
}
SPrcUsedParamColorSpace FromModel(const SCmdParamColorSpace& m)
{
    SPrcUsedParamColorSpace s;
    // The bound is written out, so the arrays on both sides must hold at least 25 values; a change
    // of size in either record has to be matched here.
    for (int i = 0; i < 25; ++i)
        s.values[i] = m.values[i];
    return s;
}

// Converts element by element and keeps the order; an empty list gives an empty list. The call to
// front() sits inside decltype and is never executed, so it does no harm on an empty vector.
// Declare new FromModel overloads above this template, since ordinary name lookup from here does
// not see later ones.
template <class Model>
auto ListFromModel(const std::vector<Model>& list)
{
    std::vector<decltype(FromModel(list.front()))> out;
    out.reserve(list.size());
    for (const Model& m : list)
        out.push_back(FromModel(m));
    return out;
}

// A picture held by the model travels as the command's byte view; the
// holder keeps the bytes alive until the command returns.
Result SendPicture(const SDeviceCommand& c, const std::function<int32_t(const SPrcPicture&)>& send)
{
    if (const SPrcPicture* picture = c.As<SPrcPicture>())
        return send(*picture);
    if (const SPictureCommand* held = c.As<SPictureCommand>()) {
        // A missing picture counts as zero stored bytes, so a null holder passes the checks below
        // only with length 0.
        const uint64_t stored = held->picture ? held->picture->size() : 0;
        // The negative test comes first because the cast to unsigned would turn -1 into a huge
        // number. With 8 bytes stored, a length of 8 passes, while 9 sends nothing, as the command
        // would read past the end. The upper limit keeps the narrowing to int32_t in the return
        // below exact.
        if (held->length < 0 || uint64_t(held->length) > stored ||
            held->length > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        // Length 0 goes out with a null data pointer, which also avoids touching a picture that
        // may be null.
        return send(SPrcPicture{int32_t(held->length), held->length ? held->picture->data() : nullptr});
    }
    return std::nullopt;
}

// One command for one entry; nothing when the value is not a record its
// kind can send.
Result SendOne(IPelorinOP& op, const GUID& id, const SDeviceCommand& c)
{
    using P = IPelorinOP;
    // The lambdas below each cover one shape of command. This one and the next fix the member
    // function's signature, so a command with other parameters fails to compile instead of being
    // sent a converted value.
    auto flag = [&](int32_t (P::*set)(const GUID&, bool)) {
        return With<bool>(c, [&](bool v) { return (op.*set)(id, v); });
    };
    auto number = [&](int32_t (P::*set)(const GUID&, int32_t)) {
        return With<int32_t>(c, [&](int32_t v) { return (op.*set)(id, v); });
    };
    // Deletions by id accept either the bare text or the model's SCmdId, of which only the id is
    // used.
    auto idText = [&](int32_t (P::*set)(const GUID&, const std::string&)) {
        return Either(With<std::string>(c, [&](const std::string& v) { return (op.*set)(id, v); }), [&] {
            return WithModel<SCmdId>(
                c, [](const SCmdId& m) { return m.id; }, [&](const std::string& v) { return (op.*set)(id, v); });
        });
    };
    // The member pointer is left generic because its parameter type differs from command to
    // command; the tag names the type to look for in the entry. Kinds using this form accept just
    // that record, so a model record under them yields no result.
    auto record = [&](auto set, auto argTag) {
        using Arg = typename decltype(argTag)::type;
        return With<Arg>(c, [&](const Arg& v) { return (op.*set)(id, v); });
    };
    // Tries the command's record first, then the model's through the matching FromModel overload.
    // A new pair of types needs such an overload, or the call does not compile.
    auto recordOrModel = [&](auto set, auto argTag, auto modelTag) {
        using Arg = typename decltype(argTag)::type;
        using Model = typename decltype(modelTag)::type;
        return Either(With<Arg>(c, [&](const Arg& v) { return (op.*set)(id, v); }), [&] {
            return WithModel<Model>(
                c, [](const Model& m) { return FromModel(m); }, [&](const Arg& v) { return (op.*set)(id, v); });
        });
    };
    // The tags name the element types, and the entry must hold a whole vector of one or the other;
    // a single element is not accepted.
    auto listOrModel = [&](auto set, auto argTag, auto modelTag) {
        using Args = std::vector<typename decltype(argTag)::type>;
        using Models = std::vector<typename decltype(modelTag)::type>;
        return Either(With<Args>(c, [&](const Args& v) { return (op.*set)(id, v); }), [&] {
            return WithModel<Models>(
                c, [](const Models& m) { return ListFromModel(m); }, [&](const Args& v) { return (op.*set)(id, v); });
        });
    };
    // Written apart from recordOrModel because the conversion needs the signal mask as a second
    // argument.
    auto colorSpace = [&](int32_t (P::*set)(const GUID&, const SPrcColorSpace&), auto modelTag) {
        using Model = typename decltype(modelTag)::type;
        return Either(With<SPrcColorSpace>(c, [&](const SPrcColorSpace& v) { return (op.*set)(id, v); }), [&] {
            const Model* m = c.As<Model>();
            if (!m)
                return Result();
            SSignalMask signal;
            // Decided at compile time, so the dynamic gamut record need not have a mask member;
            // for it the mask stays as default-constructed.
            if constexpr (std::is_same_v<Model, SSignalColorSpaceCommand>)
                signal = m->mask;
            return Result((op.*set)(id, SpaceFromModel(*m, signal)));
        });
    };
    // The value is not looked at, so these commands go out whatever the entry holds, and their
    // result is never empty.
    auto none = [&](int32_t (P::*clear)(const GUID&)) { return Result((op.*clear)(id)); };
    auto picture = [&](int32_t (P::*set)(const GUID&, const SPrcPicture&)) {
        return SendPicture(c, [&](const SPrcPicture& v) { return (op.*set)(id, v); });
    };

    // Several codes share the same record types, for example 6 and 7 or 79 and 80, so the code
    // alone decides which command is meant and a mix-up would compile. A new case takes effect
    // only once KindSendsCommand also admits its code.
    switch (c.code) {
    // input signals
    case 2: return recordOrModel(&P::SetSignalEDID, Tag<SPrcSignalEdid>(), Tag<SSignalEDIDCommand>());
    case 3: return recordOrModel(&P::SetSignalFormat, Tag<SPrcSignalFormat>(), Tag<SSignalFormatCommand>());
    case 4: return record(&P::SetGlobalHDRInfo, Tag<SPrcGlobalHdr>());
    case 5: return recordOrModel(&P::SetSignalColorAdjust, Tag<SPrcSignalColorAdjust>(), Tag<SSignalColorAdjustCommand>());
    case 6: return recordOrModel(&P::SetSignalHightlight, Tag<SPrcSignalRgb>(), Tag<SSignalRGBCommand>());
    case 7: return recordOrModel(&P::SetSignalShadow, Tag<SPrcSignalRgb>(), Tag<SSignalRGBCommand>());
    case 8: return colorSpace(&P::SetSignalColorspace, Tag<SSignalColorSpaceCommand>());
    case 9: return recordOrModel(&P::SetSignalBalance, Tag<SPrcSignalBalance>(), Tag<SSignalBalanceCommand>());
    // colour features
    case 10: return flag(&P::SetColorRepalceEnable);
    case 11: return record(&P::SetOriTargetColor, Tag<SPrcOriTargetColor>());
    case 12: return record(&P::SetReplaceRule, Tag<SPrcReplaceRule>());
    case 13: return record(&P::SetColorReplaceShow, Tag<SPrcColorReplaceShow>());
    case 14: return flag(&P::SetPrismoraEnable);
    case 15: return record(&P::SetColorHSV, Tag<SPrcColorHsv>());
    case 16: return record(&P::SetColorRGB, Tag<SPrcColorRgb>());
    case 17: return flag(&P::SetColorCurvesEnable);
    case 18: return number(&P::SetCurCurvesType);
    case 19: return flag(&P::SetCurCurvesLock);
    case 20: return record(&P::SetCurvesPosition, Tag<SPrcCurvesPosition>());
    case 21: return record(&P::SetCurvesTable, Tag<SPrcCurvesTable>());
    // 3D LUT and scaler
    case 22: return flag(&P::Set3DLUTEnable);
    case 23: return none(&P::Clear3DLUTData);
    case 24: return number(&P::Set3DLUTStrength);
    case 25: return record(&P::Set3DLUTFileInfo, Tag<SPrc3DLutFileInfo>());
    case 26: return record(&P::Set3DLUTTable, Tag<std::vector<SPrcCubePosition>>());
    case 27: return flag(&P::SetScalerEnable);
    case 28: return record(&P::SetViewportRect, Tag<SPrcRect>());
    case 29: return number(&P::SetViewportScalerMode);
    case 30: return number(&P::SetActiveAreaAspectRatio);
    case 31: return record(&P::SetActiveAreaRect, Tag<SPrcRect>());
    // test pattern and pictures
    case 32: return record(&P::SetTestpatternFormat, Tag<SPrcTestpatternFormat>());
    case 33: return record(&P::SetAdjustment, Tag<SPrcPatternAdjustment>());
    case 34: return record(&P::SetCustomColor, Tag<SPrcRgb>());
    case 35: return picture(&P::ImportPicture);
    case 37: return none(&P::ClearCustomPicture);
    case 38: return number(&P::SetBlackoutFadeTime);
    // global colour
    case 39: return record(&P::SetGlobalBrightness, Tag<SPrcGlobalBrightness>());
    case 40: return record(&P::SetGlobalColorTemperature, Tag<SPrcColorTemperature>());
    case 41: return number(&P::SetGamma);
    case 42: return record(&P::SetLightScience, Tag<SPrcLightScience>());
    case 43: return record(&P::SetColorGain, Tag<SPrcColorGain>());
    // video network and synchronisation
    case 44: return number(&P::SetVideoNetworkBitDepth);
    case 45: return number(&P::SetAdditionalVideoDelay);
    case 46: return record(&P::SetGenlockSource, Tag<SPrcGenlockSource>());
    case 47: return record(&P::SetPhaseOffset, Tag<SPrcPhaseOffset>());
    case 48: return record(&P::SetFramerateMulti, Tag<SPrcFramerateMulti>());
    case 49: return record(&P::SetFrameMultiplexing, Tag<std::vector<SPrcFrameMultiplexing>>());
    case 50: return record(&P::SetShuttersync, Tag<SPrcShutterSync>());
    // failover
    case 51: return number(&P::SetFailOverRole);
    case 52: return number(&P::SetFailOverBehavior);
    case 53: return record(&P::SetNetportBackup, Tag<std::vector<SPrcPortBackup>>());
    // canvas and view
    case 54: return recordOrModel(&P::SetCanvasSizeFramerate, Tag<SPrcCanvasSize>(), Tag<SCanvasCommand>());
    case 55: return recordOrModel(&P::SetBackgroundConfig, Tag<SPrcBackgroundConfig>(), Tag<SBackgroundCommand>());
    case 56: return picture(&P::ImportBackground);
    case 57: return none(&P::ClearBackground);
    case 58: return recordOrModel(&P::SetGridInfo, Tag<SPrcGridInfo>(), Tag<SGridCommand>());
    case 59: return flag(&P::SetHDREnable);
    case 60: return flag(&P::SetCanvasEditEnable);
    case 61: return flag(&P::SetShowGroupName);
    case 62: return record(&P::SetViewScalingOffset, Tag<SPrcViewScaling>());
    // cabinet layout
    case 63: return recordOrModel(&P::AddNewLayer, Tag<SPrcNewLayer>(), Tag<SCmdNewLayer>());
    case 64: return idText(&P::DeleteLayer);
    case 65: return recordOrModel(&P::SetLayerName, Tag<SPrcIdName>(), Tag<SCmdIdName>());
    case 66: return recordOrModel(&P::SetLayersZorder, Tag<SPrcIdInt>(), Tag<SCmdIdInt>());
    case 67: return recordOrModel(&P::SetLayersShow, Tag<SPrcIdFlag>(), Tag<SCmdIdFlag>());
    case 68: return recordOrModel(&P::AddNewGroup, Tag<SPrcNewGroup>(), Tag<SCmdNewGroup>());
    case 69: return idText(&P::DeleteGroup);
    case 70: return recordOrModel(&P::SetGroupName, Tag<SPrcIdName>(), Tag<SCmdIdName>());
    case 71: return recordOrModel(&P::SetGroupColor, Tag<SPrcGroupColor>(), Tag<SCmdGroupColor>());
    case 72: return recordOrModel(&P::SetGroupLock, Tag<SPrcIdFlag>(), Tag<SCmdIdFlag>());
    case 73: return recordOrModel(&P::SetGroupPositon, Tag<SPrcIdPosition>(), Tag<SCmdIdPosition>());
    case 74: return recordOrModel(&P::SetGroupOverrideColor, Tag<SPrcGroupOverrideColor>(), Tag<SCmdGroupOverrideColor>());
    case 75: return recordOrModel(&P::SetGroupOverrideGain, Tag<SPrcGroupOverrideGain>(), Tag<SCmdGroupOverrideGain>());
    case 76: return recordOrModel(&P::AddNewCabinet, Tag<SPrcCabinet>(), Tag<SCmdCabinet>());
    case 77:
        // The model's list of ids is already the vector the command takes, so the field is passed
        // on directly and no FromModel overload is involved.
        return Either(record(&P::DeleteCabinet, Tag<std::vector<std::string>>()), [&] {
            return WithModel<SCmdIds>(
                c, [](const SCmdIds& m) { return m.ids; },
                [&](const std::vector<std::string>& v) { return op.DeleteCabinet(id, v); });
        });
    case 78: return recordOrModel(&P::SetCabinetZOrder, Tag<SPrcIdInt>(), Tag<SCmdIdInt>());
    case 79: return recordOrModel(&P::SetCabinetBelongLayer, Tag<SPrcCabinetsText>(), Tag<SCmdCabinetsId>());
    case 80: return recordOrModel(&P::SetCabinetBelongGroup, Tag<SPrcCabinetsText>(), Tag<SCmdCabinetsId>());
    case 81: return recordOrModel(&P::SetCabinetParamType, Tag<SPrcCabinetsParamType>(), Tag<SCmdCabinetsParamType>());
    case 82: return listOrModel(&P::SetCabinetPosition, Tag<SPrcIdPosition>(), Tag<SCmdIdPosition>());
    case 83: return listOrModel(&P::SetCabinetStringIndex, Tag<SPrcIdInt>(), Tag<SCmdIdInt>());
    case 84: return recordOrModel(&P::SetCabinetLocked, Tag<SPrcCabinetsFlag>(), Tag<SCmdCabinetsFlag>());
    case 85: return recordOrModel(&P::SetCabinetOverrideGain, Tag<SPrcCabinetsOverrideGain>(), Tag<SCmdCabinetsOverrideGain>());
    case 86: return listOrModel(&P::SetUsedParamColorSpace, Tag<SPrcUsedParamColorSpace>(), Tag<SCmdParamColorSpace>());
    case 87: return listOrModel(&P::AddMultiCabinet, Tag<SPrcCabinet>(), Tag<SCmdCabinet>());
    case 88: return record(&P::SetNetworkPortColor, Tag<SPrcPortColor>());
    // presets and signal layers
    case 89: return number(&P::CancelPreset);
    case 90: return record(&P::SetPresetName, Tag<SPrcPresetName>());
    case 91: return record(&P::SetPresetConfig, Tag<SPrcPresetConfig>());
    case 92: return number(&P::LoadPreset);
    case 93: return record(&P::AddNewSignalLayer, Tag<SPrcNewSignalLayer>());
    // Unlike the layer and group deletions at 64 and 69, this takes an id with a flag, and a bare
    // id text does not fit.
    case 94: return record(&P::DeleteSignalLayer, Tag<SPrcIdFlag>());
    case 95: return record(&P::LockSignalLayer, Tag<SPrcIdFlag>());
    case 96: return record(&P::SetSignalLayerScaler, Tag<SPrcSignalLayerScaler>());
    case 97: return record(&P::SetSignalLayerZOrder, Tag<std::vector<SPrcIdInt>>());
    case 98: return record(&P::SetSignalCutInfo, Tag<SPrcSignalCut>());
    // health settings
    case 102: return flag(&P::SetBInputAlert);
    case 103: return record(&P::SetInputSignalInfo, Tag<SPrcInputSignalAlert>());
    case 104: return flag(&P::SetCableErrorRate);
    case 105: return record(&P::SetRcvTemperatureInfo, Tag<SPrcAlertLimit>());
    case 106: return record(&P::SetRcvHumidity, Tag<SPrcAlertLimit>());
    case 107: return record(&P::SetVoltage, Tag<SPrcVoltages>());
    case 108: return flag(&P::SetPSU);
    case 109: return flag(&P::SetBFan);
    case 110: return flag(&P::SetBEmailNotify);
    case 111: return flag(&P::SetBRecoveryNotify);
    case 112: return record(&P::SetSenderMail, Tag<SPrcSenderMail>());
    case 113: return record(&P::SetReceiverMails, Tag<std::vector<SPrcReceiverMail>>());
    // dynamic colour gamut
    case 114: return flag(&P::SetAlwaysDisplay);
    case 115: return flag(&P::SetDynamicEnable);
    case 116: return colorSpace(&P::SetDynaColorSpace, Tag<SDynaColorSpaceCommand>());
    // SendDifferenceList does not get here, because KindSendsCommand admits exactly the codes that
    // have a case above.
    default: return std::nullopt;
    }
}

} // namespace

bool KindSendsCommand(int32_t kind)
{
    // Has to match the cases of SendOne. The gaps are 36 and 99 to 101, so 98 and 102 give true
    // while 99, 1 and 117 give false. A code admitted here without a case would end as a refused
    // entry and stop the rest of the list.
    return kind >= 2 && kind <= 116 && kind != 36 && (kind < 99 || kind > 101);
}

bool SendDifferenceList(IPelorinOP& pelorin, const GUID& processor, SDeviceCommandList& list)
{
    // Once false it stays false. If the second of three flag entries returns -1, the first stays
    // applied, as nothing is rolled back, and the third is not sent. An empty list returns true.
    bool allSent = true;
    for (SDeviceCommand& entry : list) {
        // An entry that names no command leaves the outcome untouched, so the entries after it are
        // still sent.
        if (allSent && KindSendsCommand(entry.code)) {
            const Result result = SendOne(pelorin, processor, entry);
            TQ_ASSERT_MSG(result.has_value(), "difference value does not fit its kind");
            // The presence test must come before the dereference, since reading an empty optional
            // is undefined. Zero and positive return values both count as accepted.
            allSent = result.has_value() && *result >= 0;
        }
        // Runs for skipped and unsent entries too, and only after SendOne has returned, because a
        // picture command reads bytes owned by this payload.
        entry.payload.reset();
    }
    return allSent;
}

} // namespace tqctl
