// The two header probes the calibration dialogs sort coefficient files by,
// and the driver-chip type of the first receiving card, which tells them
// which low-brightness options apply.
#include "rcvop/RcvOperationControl.h"

#include <algorithm>
#include <vector>

#include <QFile>
#include <QList>
#include <QUuid>

#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "base/InterfaceControl.h"
#include "base/ModelAccess.h"
#include "rcvop/CoefHandOver.h"
#include "rcvop/CoefTransferParts.h"
#include "tqcommon/ResultCodes.h"

namespace {

constexpr int32_t kNoChipType = -1;
// The card's stored parameter image.
constexpr int32_t kParamImageBytes = 28672;
constexpr int32_t kNetworkLink = 0;

} // namespace

int32_t CRcvOperationControl::GetCoefFileType(const QString& path) { return tqctl::CoefFileKind(path); }

QString CRcvOperationControl::GetCoefFileSN(const QString& path) { return tqctl::CoefFileSerial(path); }

int32_t CRcvOperationControl::GetCoefFileArea(const QString& path, bool chroma, int32_t& width, int32_t& height)
{
    const QString type = tqctl::CoefFileType(path);
    const QByteArray local = QFile::encodeName(path);
    // A path that survives the round trip through the local encoding is read directly, without the
    // cost of a copy.
    if (QFile::decodeName(local) == path)
        return tqctl::coef::CoefFileAreaByType(chroma, type, local.toStdString(), width, height);
    // A path the header reader cannot open as it stands: through a working copy.
    tqctl::CCoefHandOverFile handOver(type);
    // The copy is tried before Usable() is asked, so a source that cannot be copied is told as
    // E_FILE_OPEN even when the working path has no local form either.
    if (handOver.Path().isEmpty() || !handOver.TakeFrom(path))
        return hvn::E_FILE_OPEN;
    if (!handOver.Usable())
        return tqctl::coef::kNoLocalPath;
    // The area is read before handOver goes out of scope, and its destructor then removes the
    // working copy.
    return tqctl::coef::CoefFileAreaByType(chroma, type, handOver.LocalPath(), width, height);
}

// Reads the stored parameter image of the first card in the receiver list and takes the chip type
// from the parsed image. Nothing is cached, so a call that passes the checks goes to the card
// again. A step that fails gives -1.
int32_t CRcvOperationControl::ReadRcvChipType()
{
    RcvStatusQList receivers;
    if (!g_pReceiverControl || g_pReceiverControl->GetRcvList(receivers) <= 0 || receivers.isEmpty())
        return kNoChipType;
    const int32_t port = receivers.front().sPortMask.globalPortIndex;
    const int32_t card = receivers.front().index;

    QList<QUuid> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(selected);
    if (selected.size() == 1 &&
        !tqctl::DeviceFeature<IPrcStatusData>(ToGuid(selected.front()), tqiid::IPrcStatusData))
        return kNoChipType;
    int32_t link = kNetworkLink;
    // Without a preference control this counts as processor mode. There the link is the address of
    // the one selected processor, so an empty or multiple selection gives -1; in network mode both
    // are accepted and the link stays 0.
    if (!g_pPreferenceControl || !g_pPreferenceControl->GetDefaultNetworkMode()) {
        if (selected.size() != 1 || !g_pPrcBasicControl)
            return kNoChipType;
        link = int32_t(g_pPrcBasicControl->GetDeviceLinkInfo(selected.front()).ipAddress);
    }
    IReceiverOP* op = CInterfaceControl::LookUpCurrent().receiverOP;
    if (!op)
        return kNoChipType;

    std::vector<uint8_t> image(size_t(kParamImageBytes), 0);
    int32_t length = kParamImageBytes;
    // The buffer keeps a pointer to length, which goes in as the capacity and comes back as the
    // card's byte count, so image and length must both outlive the read.
    SStoredRecordBuffer buffer{image.data(), &length};
    if (op->ReadStoredParam(link, port, card, &buffer) < 0)
        return kNoChipType;
    // The length is the card's answer: never past the buffer.
    length = std::clamp(length, 0, kParamImageBytes);
    CHWParamReceiver parameters;
    // The clamp has to come before this cast: a length of -1 would otherwise become a huge
    // unsigned count. Here 0 alone is success, whereas ReadStoredParam fails by a negative result.
    if (parameters.LoadFromBuffer(image.data(), (unsigned long)length, CHWParamReceiver::kLoadGeneral) != 0)
        return kNoChipType;
    return int32_t(parameters.rcvGeneral.GetChipType());
}
