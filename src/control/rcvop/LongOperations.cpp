// The calibration coefficient hand-over files and transfers of the
// interface, which later work fills in. Until then each answers its failure
// value and changes nothing.
#include "rcvop/RcvOperationControl.h"

namespace {

constexpr int32_t kNotDone = -1;
// Positive, unlike the two constants beside it, so a test for a result below 0 lets it through.
constexpr int32_t kUnreadableFile = 255;
// The literal lies above the int32_t range; the cast wraps it to 0x80000008 - 2^32 = -2147483640,
// which a test for a result below 0 catches.
constexpr int32_t kCoefFailure = int32_t(0x80000008u);

} // namespace

int32_t CRcvOperationControl::GetCoefFileType(const QString&) { return kUnreadableFile; }
// A null QString, so isEmpty() holds for it, whether or not the path names a file.
QString CRcvOperationControl::GetCoefFileSN(const QString&) { return {}; }
int32_t CRcvOperationControl::ReadRcvChipType() { return kNotDone; }
// No argument is read: no file is created at the path and no card is asked.
int32_t CRcvOperationControl::ReadCabinetCaliCoef(const SRcvCardKey&, uint64_t, const QString&,
                                                  const SCaliCoefFileOption&, double)
{
    return kCoefFailure;
}
int32_t CRcvOperationControl::ReadModuleCaliCoef(const SRcvCardKey&, uint64_t, const QString&, const SModuleCoefRegion&,
                                                 const SCaliCoefFileOption&, double)
{
    return kCoefFailure;
}
int32_t CRcvOperationControl::WriteCabinetCaliCoef(const SRcvCardKey&, uint64_t, const QString&,
                                                   const SCaliCoefFileOption&, double)
{
    return kCoefFailure;
}
// The list is not walked, so an empty one gets the failure value too.
int32_t CRcvOperationControl::WriteModuleCaliCoef(const SRcvCardKey&, uint64_t, const QList<SModuleCoefFile>&,
                                                  const SCaliCoefFileOption&, double)
{
    return kCoefFailure;
}
