#pragma once
// Entry table of the SC6618 configuration library, in table order. E marks
// the entries with a typed forwarder of their own, G those forwarded as
// called, N the initialise and uninitialise entries.

#define TQ_SC6618_ENTRIES(X) \
    X(iniDLL6618, N) \
    X(uniniDLL6618, N) \
    X(loadConfigBuffer6618, E) \
    X(getConfigBuffer6618, E) \
    X(GenFile6618, G) \
    X(GetGenParamBufLen6618, E) \
    X(GetGenParamToBuf6618, E) \
    X(GetSystemClock6618, G) \
    X(SetSystemClock6618, G) \
    X(GetShiftClock6618, E) \
    X(GetShiftClockList6618, G) \
    X(SetShiftClock6618, G) \
    X(GetBrightness6618, G) \
    X(SetBrightness6618, G) \
    X(SetRefreshRate6618, G) \
    X(GetRefreshRate6618, E) \
    X(GetSerialConnectModualNum6618, G) \
    X(SetSerialConnectModualNum6618, G) \
    X(GetContrastness6618, G) \
    X(GetGammaStart6618, E) \
    X(GetGammaStartDefault6618, G) \
    X(SetGammaStart6618, G) \
    X(GetGammaMax6618, E) \
    X(GetIDValue6618, G) \
    X(SetModuleWH6618, G) \
    X(GetModuleWH6618, G) \
    X(GetVersion6618, G) \
    X(GetBrightUtilization6618, E) \
    X(SetFieldFrequence6618, G) \
    X(GetFieldFrequence6618, G) \
    X(SetScanNum6618, E) \
    X(GetScanNum6618, G) \
    X(SetShiftLen6618, G) \
    X(GetShiftLen6618, G) \
    X(GetClockPhase6618, G) \
    X(SetClockPhase6618, G) \
    X(GetBankingTime6618, G) \
    X(SetBankingTime6618, G) \
    X(SetError, G) \
    X(GetError, G) \
    X(SetCustomOETable, G) \
    X(SetDecodeMode, G) \
    X(GetDecodeMode, G) \
    X(SetLevelEnable, G) \
    X(GetLevelEnable, G) \
    X(SetRedundancy, G) \
    X(GetRedundancy, G) \
    X(SetDeltaK, G) \
    X(GetDeltaK, G) \
    X(SetMinPulse, G) \
    X(GetMinPulse, G) \
    X(CreateGammaTable6618, E) \
    X(SetBrightBF, G) \
    X(GetBrightBF, E) \
    X(SetGammaMode6618, G) \
    X(GetGammaMode6618, G) \
    X(SetGammaStep6618, G) \
    X(GetGammaStep6618, E) \
    X(SetBlankingStatus6618, G) \
    X(GetBlankingStatus6618, G) \
    X(SetColBlankingStatus6618, G) \
    X(GetColBlankingStatus6618, G)
