#pragma once
// The interface-ID texts a device object answers to. They are compared as
// texts, exactly and case-sensitively, and never parsed.
namespace tqiid {

inline constexpr const char* IDUnknown = "12559EEB-2F16-4431-9370-3CBA5A21344C";
inline constexpr const char* IDeviceBase = "D8667845-5291-431E-AC77-DFADDD76B512";
inline constexpr const char* IPrcBasicData = "01DC769E-C7CE-401E-92D5-12345588132C";
inline constexpr const char* IPrcStatusData = "CE8B5E26-D5BA-466A-8129-76A3907F38E1";
inline constexpr const char* IRcvStatusData = "C2FA1493-E102-4FED-B37F-0DAB2EBC3B32";
inline constexpr const char* ICabinetLibrary = "0447F96E-6278-4F3B-909D-DB9F345C0E8D";
inline constexpr const char* IInputSignal = "51B39597-6C1B-4A01-AC5C-C36AA18DC5EA";
inline constexpr const char* IOutputPort = "B38EFFDE-9888-4E50-B55F-6259EAA6E679";
inline constexpr const char* IColorReplace = "D31F113D-AECD-4B6F-914A-E631D4A99CF3";
inline constexpr const char* IPrismora = "D60699B0-4DDA-4259-9CB8-A1B7B9A9EFC6";
inline constexpr const char* IColorCurves = "CC52ACE5-8FFF-4510-AB17-C1B6B915F68A";
inline constexpr const char* I3DLUT = "7CDBA994-6D03-4FF3-834B-D7B311870659";
inline constexpr const char* IScaler = "F7125388-46C7-491F-AF59-7916F7888FE6";
inline constexpr const char* ITestPattern = "8C9CF217-6298-4D83-8274-8FA5E40FD617";
inline constexpr const char* IFreeze = "E2B9FDF0-C8ED-40AC-85D4-50BCE88376CC";
inline constexpr const char* IBlackout = "5D75728E-0F7A-42D3-AACF-14F2DEED0AE2";
inline constexpr const char* IGlobalColor = "6D3ADEEB-D073-477C-9913-B33DE49C1A64";
inline constexpr const char* INetwork = "E8B776E7-AB9E-478B-9A19-C56FB7FD95AB";
inline constexpr const char* IFailover = "2A823D18-C441-41BA-93C5-B64BFB40F110";
inline constexpr const char* IViewParam = "6E270213-34C1-4E3A-B879-74B7B4A9ACE9";
inline constexpr const char* IPresetsParam = "803790AD-AF1C-4769-8501-3EC09EEB0783";
inline constexpr const char* ICabinetLayout = "3AA1E483-1049-45E7-9725-B7837E3299B4";
inline constexpr const char* IHealthSetting = "3ACE6239-FCAB-443C-910D-70A7A1BFA98D";
inline constexpr const char* IVRAX = "B8164D1A-64B6-4730-BC37-6C4A168D56A3";
inline constexpr const char* IDynaGamut = "E6BFAC88-08A5-4FB0-A227-8554C90BA591";

} // namespace tqiid
