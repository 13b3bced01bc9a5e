#pragma once
// The output-port control: the ports of a processor as the model holds
// them, their load, and the changes of their colour, order and backup
// relations. It keeps no port data of its own. The queries live in
// OutputPortQueries.cpp, the load in PortLoad.cpp, the changes in
// PortChanges.cpp.
#include "VelmoraTQControl/IOutputPortControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"
#include "tqcommon/Guid.h"

class IOutputPort;

class COutputPortControl final : public IOutputPortControl, public CInterfaceControl, public CSubject {
public:
    COutputPortControl() = default;
    ~COutputPortControl() = default;

    void Attach(CObserver* observer) override { CSubject::Attach(observer); }
    void Detach(CObserver* observer) override { CSubject::Detach(observer); }

    // Queries.
    int32_t GetPortCount() override;
    int32_t GetPortCountOf(const QUuid& prcId) override;
    int32_t GetFiberCount() override;
    bool GetNetworkPortOrder(int32_t port) override;
    QRect GetPortCabinetRect(int32_t port) override;
    SOutputMask GetPortMaskAt(int32_t number) override;
    SOutputMask GetPortMaskAtOf(const QUuid& prcId, int32_t number) override;
    SOutputMask GetPortMask(int32_t port) override;
    SOutputMask GetPortMaskOf(const QUuid& prcId, int32_t port) override;
    SOutputPortInfo GetOutputPortInfo(int32_t port) override;
    SOutputPortInfo GetOutputPortInfoOf(const QUuid& prcId, int32_t port) override;
    void GetFixedBackupPrimary(int32_t port, bool& isBackup, SOutputMask& primary) override;
    bool HasFixedBackupPort() override;
    QColor GetNetworkPortColor(int32_t port) override;
    bool IsBackupPort(int32_t port, bool ignoreFailOverRole) override;
    SFiberPortInfo GetFiberPortInfo(int32_t fiber) override;
    void GetFiberPortList(FiberPortQList& list) override;

    // Load.
    int32_t GetPortLoad(int32_t port) override;
    int32_t GetPortLoadOf(const QUuid& prcId, int32_t port) override;
    int32_t GetBoardLoad(const SBoardMask& board) override;
    int32_t GetBoardLoadOf(const QUuid& prcId, const SBoardMask& board) override;
    int32_t GetAveragePortLoad() override;

    // Changes.
    bool SetNetworkPortColor(int32_t port, const QColor& color) override;
    bool SetPortBackups(const PortBackupMap& primaries, bool backup) override;
    int32_t SetNetworkPortOrder(int32_t port, bool enable) override;
    void SetFiberBackups(const PortBackupMap& primaries, bool backup) override;
};

namespace tqctl {

// The output ports of the current processor, or of the one named by its id.
IOutputPort* CurOutputPort();
IOutputPort* OutputPortOf(const QUuid& prcId);

// The bytes one line of W pixels takes on the video network, the lines the
// port's pixel and byte budgets allow per frame, and the load in percent of
// H lines: the load formula in its steps, for the tests to pin.
struct SPortLoadTerms {
    int64_t lineBytes = 0;
    double pixelLines = 0;
    double byteLines = 0;
    int32_t load = 0;
};
SPortLoadTerms PortLoadTerms(int32_t width, int32_t height, double rateGbps, double frameRate, int32_t depthCode);

} // namespace tqctl
