// Operations of the interface that the firmware-upgrade, cabinet-
// configuration and coefficient-file work fills in.
// Until then each answers its failure value and changes nothing: no long
// operation can start, so none runs and every card's result is a failure.
#include "rcvop/RcvOperationControl.h"


namespace {

constexpr int32_t kNotDone = -1;
constexpr int32_t kUpgradeNotReady = 2;
constexpr int32_t kUnreadableFile = 255;
constexpr int32_t kCoefFailure = int32_t(0x80000008u);

} // namespace

int32_t CRcvOperationControl::CheckRcvUpgrade(uint32_t& imageSize)
{
    imageSize = 0;
    return kUpgradeNotReady;
}
std::string CRcvOperationControl::GetRcvFirmwarePath(uint32_t, const QUuid&) { return {}; }
std::string CRcvOperationControl::GetRcvParamPackPath(uint32_t, const QUuid&) { return {}; }
void CRcvOperationControl::StartRcvUpgrade(const uint8_t*, uint32_t) {}
int32_t CRcvOperationControl::SendRcvPreUpgradePack(int32_t, uint16_t) { return kNotDone; }
void CRcvOperationControl::StartCabinetConfig(const SCabinetParam&, bool) {}


int32_t CRcvOperationControl::SendCabinetRcvParam(int32_t, const int32_t*, int32_t, const SCabinetPackKey&)
{
    return kNotDone;
}
int32_t CRcvOperationControl::SendCabinetRcvLayout(int32_t, const int32_t*, int32_t, const SCabinetPackKey&)
{
    return kNotDone;
}

int32_t CRcvOperationControl::GetCoefFileType(const QString&) { return kUnreadableFile; }
QString CRcvOperationControl::GetCoefFileSN(const QString&) { return {}; }
int32_t CRcvOperationControl::ReadRcvChipType() { return kNotDone; }
int32_t CRcvOperationControl::ReadCabinetCaliCoef(const SRcvCardKey&, uint64_t, const QString&,
                                                  const SCaliCoefFileOption&, double)
{
    return kCoefFailure;
}
int32_t CRcvOperationControl::ReadModuleCaliCoef(const SRcvCardKey&, uint64_t, const QString&, const SCaliModuleRect&,
                                                 const SCaliCoefFileOption&, double)
{
    return kCoefFailure;
}
int32_t CRcvOperationControl::WriteCabinetCaliCoef(const SRcvCardKey&, uint64_t, const QString&,
                                                   const SCaliCoefFileOption&, double)
{
    return kCoefFailure;
}
int32_t CRcvOperationControl::WriteModuleCaliCoef(const SRcvCardKey&, uint64_t, const std::vector<SCaliModuleFile>&,
                                                  const SCaliCoefFileOption&, double)
{
    return kCoefFailure;
}
