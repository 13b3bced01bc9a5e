#pragma once
// The output side of a processor as the views and the other controls see
// it: the output (network) ports and fibre ports the model holds, how
// heavily the cabinets assigned to each port and output board load it, and
// the ports' colours, order flags and backup relations, which change on the
// processor first and in the model once the processor took the command.
//
// A port is named by its global port index, a fibre by its global fibre
// index. The operations ending in "Of" read the processor named by its id;
// the others read the current processor. Without the model, the processor or
// the port, a query answers 0, false, the default mask {0, 0, 0, -1}, a
// default record or an invalid colour.
//
// Event codes: 4 the cabinets of ports whose backup relation changed were
// deleted (always sent by the backup setters, before 19), 19 a port's
// colour or backup relation changed.
//
// The order of the operations is the contract with the views: do not
// reorder.
#include <cstdint>

#include <QColor>
#include <QList>
#include <QMap>
#include <QRect>
#include <QUuid>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/IOutputPort.h"

class CObserver;

// Global port (or fibre) index -> global index of the port (fibre) it backs up.
using PortBackupMap = QMap<int32_t, int32_t>;
using FiberPortQList = QList<SFiberPortInfo>;

class VELMORATQCONTROL_EXPORT IOutputPortControl {
public:
    static constexpr int kEventCabinetsChanged = 4;
    static constexpr int kEventPortsChanged = 19;
    // The only board type whose load is computed, and its board index.
    static constexpr int32_t kLoadedBoardType = 134;

    virtual void Attach(CObserver* observer) = 0;                                                 // 0
    virtual void Detach(CObserver* observer) = 0;                                                 // 1
    virtual int32_t GetPortCount() = 0;                                                           // 2
    virtual int32_t GetPortCountOf(const QUuid& prcId) = 0;                                       // 3
    // One more than the largest global fibre index; 0 without fibre ports.
    virtual int32_t GetFiberCount() = 0;                                                          // 4
    virtual bool GetNetworkPortOrder(int32_t port) = 0;                                           // 5
    // Percent of what the port can carry that the bounding rectangle of its
    // cabinets takes (truncated); 0 without cabinets or with a port rate of
    // 0 or below. A negative port takes every port's cabinets.
    virtual int32_t GetPortLoad(int32_t port) = 0;                                                // 6
    virtual int32_t GetPortLoadOf(const QUuid& prcId, int32_t port) = 0;                          // 7
    // Half the sum of the loads of the board's ports; only a board of type
    // 134 with board index 0 has one.
    virtual int32_t GetBoardLoad(const SBoardMask& board) = 0;                                    // 8
    virtual int32_t GetBoardLoadOf(const QUuid& prcId, const SBoardMask& board) = 0;              // 9
    // The mean of all ports' loads, rounded up.
    virtual int32_t GetAveragePortLoad() = 0;                                                     // 10
    // Bounding rectangle (canvas pixels) of the port's cabinets, every
    // port's when negative; the null rectangle without cabinets.
    virtual QRect GetPortCabinetRect(int32_t port) = 0;                                           // 11
    // The n-th port (0 .. count - 1).
    virtual SOutputMask GetPortMaskAt(int32_t number) = 0;                                        // 12
    virtual SOutputMask GetPortMaskAtOf(const QUuid& prcId, int32_t number) = 0;                  // 13
    virtual SOutputMask GetPortMask(int32_t port) = 0;                                            // 14
    virtual SOutputMask GetPortMaskOf(const QUuid& prcId, int32_t port) = 0;                      // 15
    // For a fixed backup port, the record of its primary.
    virtual SOutputPortInfo GetOutputPortInfo(int32_t port) = 0;                                  // 16
    virtual SOutputPortInfo GetOutputPortInfoOf(const QUuid& prcId, int32_t port) = 0;            // 17
    // Whether the port is the fixed backup of another port, and that port's
    // mask (the default mask when not).
    virtual void GetFixedBackupPrimary(int32_t port, bool& isBackup, SOutputMask& primary) = 0;   // 18
    virtual bool HasFixedBackupPort() = 0;                                                        // 19
    // Invalid when a component lies outside 0..255.
    virtual QColor GetNetworkPortColor(int32_t port) = 0;                                         // 20
    // True when the processor took the colour and the model holds the
    // port; event 19 when the colour changed.
    virtual bool SetNetworkPortColor(int32_t port, const QColor& color) = 0;                      // 21
    // The port's backup flag; false without looking while the current
    // processor's fail-over role is 1 or 2, unless told to ignore the role.
    virtual bool IsBackupPort(int32_t port, bool ignoreFailOverRole) = 0;                         // 22
    // One command with every entry in ascending port order; the cabinets
    // of each port whose relation changed are deleted, then events 4 and 19.
    virtual bool SetPortBackups(const PortBackupMap& primaries, bool backup) = 0;                 // 23
    // The processor's result unchanged (negative: refused); the model's
    // order flag is left to the processor's report.
    virtual int32_t SetNetworkPortOrder(int32_t port, bool enable) = 0;                           // 24
    virtual SFiberPortInfo GetFiberPortInfo(int32_t fiber) = 0;                                   // 25
    // Replaces the list with the fibre ports, by ascending global fibre index.
    virtual void GetFiberPortList(FiberPortQList& list) = 0;                                      // 26
    // As SetPortBackups, for fibres: the cabinets of every port a changed
    // fibre carries are deleted.
    virtual void SetFiberBackups(const PortBackupMap& primaries, bool backup) = 0;                // 27

protected:
    ~IOutputPortControl() = default;
};
