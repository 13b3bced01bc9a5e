#pragma once
// The receiver control: the receiving cards behind a processor as the
// model's card status holds them, the names of card types and driver ICs,
// and the card commands that go through the current processor. It keeps
// no card data of its own. The queries live in ReceiverQueries.cpp, the
// names in ReceiverNames.cpp, the commands in ReceiverCommands.cpp, the
// module reads in ModuleReads.cpp.
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"
#include <vector>

#include "tqcommon/Guid.h"

class IPelorinOP;
class IRcvStatusData;

class CReceiverControl final : public IReceiverControl, public CInterfaceControl, public CSubject {
public:
    CReceiverControl() = default;
    ~CReceiverControl() = default;

    void Attach(CObserver* observer) override { CSubject::Attach(observer); }
    void Detach(CObserver* observer) override { CSubject::Detach(observer); }

    // Names.
    QString GetRcvTypeName(int32_t type) override;
    QString GetChipTypeName(int32_t chipType) override;
    bool IsFCCLChip(int32_t chipType) override;
    bool IsFCCLChipSpecial(int32_t chipType) override;
    bool IsXMChip(int32_t chipType) override;

    // Queries.
    int32_t GetRcvCount(int32_t port) override;
    int32_t GetFiberRcvCount(int32_t fiber) override;
    int32_t GetRcvList(RcvStatusQList& list) override;
    int32_t GetPrcRcvList(const QUuid& prcId, RcvStatusQList& list) override;
    int32_t GetPortRcvMap(int32_t port, RcvStatusQMap& map) override;
    int32_t GetPrcPortRcvMap(const QUuid& prcId, int32_t port, RcvStatusQMap& map) override;
    bool GetRcvInfo(int32_t port, int32_t card, SReceiverStatus& status) override;
    void GetParamIdList(QList<int32_t>& ids) override;

    // Module reads: serial numbers, current gains and module information
    // (the redora ZAZ id) of one card's modules read from the card into its
    // status record. They run on the caller's thread and tell no observer.
    int32_t ReadModuleUIDs(int32_t port, int32_t card) override;
    int32_t ReadModuleCurrentGains(int32_t port, int32_t card) override;
    void ReadModuleInfo(int32_t port, int32_t card) override;

    // Card commands.
    void ClearCableError(int32_t fiber, int32_t port) override;
    void SetBeaconEnable(const QList<QUuid>& cabinetIds, bool enable) override;
    void ResetCabinetRcv(const QUuid& cabinetId) override;
    void ReloadCabinet(const QList<SPortCards>& ports) override;
    void SetRcvTestPattern(const QUuid& cabinetId, int32_t port, int32_t card, ERcvTestMode mode) override;
    void SetRcvCalibration(const QUuid& cabinetId, int32_t port, int32_t card, ERcvCaliMode mode) override;
    void SaveCabinetParam(const QList<QUuid>& cabinetIds) override;
    void SetOSDEnable(const QUuid& cabinetId, int32_t port, int32_t card, bool enable) override;
    void SetOSDShowType(const QUuid& cabinetId, int32_t showType) override;
    void SetOSDBigFontEnable(const QUuid& cabinetId, int32_t port, int32_t card, bool enable) override;
    void SetOSDShowFrontPage(const QUuid& cabinetId, int32_t page) override;

private:
    // Refresh, then the command for the current processor (`send` gets the
    // Pelorin object and the processor's id): true once the processor took it.
    template <class Send>
    bool Sent(Send send);
    // Once a command was taken: `store` (the card status, the port's mask)
    // on the current processor's card status; event 27 when it reports a
    // change and `tell` is set.
    template <class Store>
    void Record(int32_t port, bool tell, Store store);
};

namespace tqctl {

// The driver-IC table of the views: the device library's table without the
// ids the views do not offer, in its order.
struct SChipTypeName {
    uint16_t id;
    QString name;
};
const std::vector<SChipTypeName>& ChipTypeNames();

} // namespace tqctl
