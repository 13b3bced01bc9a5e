#pragma once
// The receiving cards behind a processor as the views read them, and the
// card commands that go through the current processor.
//
// Queries copy the status records out of the model (the current processor,
// or the one named by its id) and never talk to the device library: counts
// are 0 and lists come back empty without a model, a processor or its card
// status. A port is a global port index, a card its index on that port;
// a negative port means every port where a line says so.
//
// A command goes to the current processor first; only once the processor
// took it (result 0 or more) does the model record the card's new state,
// and only when the model reports a change are the observers told (event
// 27). No command returns a result.
//
// The order of the operations is the contract with the views: do not
// reorder.
#include <cstdint>
#include <vector>

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "tqcommon/DevicesDataDefine.h"

class CObserver;

using RcvStatusQList = QList<SReceiverStatus>;
using RcvStatusQMap = QMap<int32_t, SReceiverStatus>;  // card index -> record

// The cards of one port to reload.
struct SPortCards {
    int32_t port = 0;
    std::vector<int32_t> cards;
};

class VELMORATQCONTROL_EXPORT IReceiverControl {
public:
    static constexpr int kEventRcvStatusChanged = 27;

    virtual void Attach(CObserver* observer) = 0;                                                   // 0
    virtual void Detach(CObserver* observer) = 0;                                                   // 1
    // The model name of a card type; "Unknown" for a code without one.
    virtual QString GetRcvTypeName(int32_t type) = 0;                                               // 2
    // The name of a driver IC; empty for an id the table lacks.
    virtual QString GetChipTypeName(int32_t chipType) = 0;                                          // 3
    // Driver ICs that offer the FCCL calibration, those of them with its
    // special form, and those with the XM low-brightness option.
    virtual bool IsFCCLChip(int32_t chipType) = 0;                                                  // 4
    virtual bool IsFCCLChipSpecial(int32_t chipType) = 0;                                           // 5
    virtual bool IsXMChip(int32_t chipType) = 0;                                                    // 6
    // Cards on the port (every port when negative).
    virtual int32_t GetRcvCount(int32_t port) = 0;                                                  // 7
    // Cards on the ports a fibre carries (every card when negative); a
    // backup fibre counts its list only while its backup flag is set.
    virtual int32_t GetFiberRcvCount(int32_t fiber) = 0;                                            // 8
    // Empties the list, then appends every card: ports by ascending global
    // index (a later port of the same index replaces an earlier one), cards
    // by ascending index. The result is the number of records.
    virtual int32_t GetRcvList(RcvStatusQList& list) = 0;                                           // 9
    virtual int32_t GetPrcRcvList(const QUuid& prcId, RcvStatusQList& list) = 0;                    // 10
    // Empties the map, then fills it with the port's cards (none for a
    // negative port). The result is the number of entries.
    virtual int32_t GetPortRcvMap(int32_t port, RcvStatusQMap& map) = 0;                            // 11
    virtual int32_t GetPrcPortRcvMap(const QUuid& prcId, int32_t port, RcvStatusQMap& map) = 0;     // 12
    // The card's record; false, and the record left as it was, when the
    // model does not hold the card.
    virtual bool GetRcvInfo(int32_t port, int32_t card, SReceiverStatus& status) = 0;               // 13
    // The cabinet-parameter ids of the cards, each once, ascending, without 0.
    virtual void GetParamIdList(QList<int32_t>& ids) = 0;                                           // 14
    // Module reads of one card into its record (serial numbers, current
    // gains, module information). The serial-number read tells how many of
    // the card's valid modules answered it (a module that did not keeps the
    // serial number its record held), -1 when nothing could be asked; the
    // current-gain read the same. A card that answers neither two module
    // reads in a row nor the detection then asked of it has no more of its
    // modules asked.
    virtual int32_t ReadModuleUIDs(int32_t port, int32_t card) = 0;                                 // 15
    virtual int32_t ReadModuleCurrentGains(int32_t port, int32_t card) = 0;                         // 16
    virtual void ReadModuleInfo(int32_t port, int32_t card) = 0;                                    // 17
    // Card commands through the current processor.
    // Both negative: every card; a port of 0 or more: that port (the fibre
    // is not used); a negative port and a fibre: each port of the fibre,
    // and event 27 once after them whatever they answered.
    virtual void ClearCableError(int32_t fiber, int32_t port) = 0;                                  // 18
    virtual void SetBeaconEnable(const QList<QUuid>& cabinetIds, bool enable) = 0;                  // 19
    virtual void ResetCabinetRcv(const QUuid& cabinetId) = 0;                                       // 20
    virtual void ReloadCabinet(const QList<SPortCards>& ports) = 0;                                 // 21
    // Recorded with the frame rate 60.0 and told to nobody.
    virtual void SetRcvTestPattern(const QUuid& cabinetId, int32_t port, int32_t card,
                                   ERcvTestMode mode) = 0;                                          // 22
    virtual void SetRcvCalibration(const QUuid& cabinetId, int32_t port, int32_t card,
                                   ERcvCaliMode mode) = 0;                                          // 23
    virtual void SaveCabinetParam(const QList<QUuid>& cabinetIds) = 0;                              // 24
    virtual void SetOSDEnable(const QUuid& cabinetId, int32_t port, int32_t card, bool enable) = 0; // 25
    virtual void SetOSDShowType(const QUuid& cabinetId, int32_t showType) = 0;                      // 26
    virtual void SetOSDBigFontEnable(const QUuid& cabinetId, int32_t port, int32_t card,
                                     bool enable) = 0;                                              // 27
    virtual void SetOSDShowFrontPage(const QUuid& cabinetId, int32_t page) = 0;                     // 28

protected:
    ~IReceiverControl() = default;
};
