#pragma once
// The cabinet layout of the current processor: the cabinets on the canvas,
// each wired to an output port at a place along that port's string. An edit
// goes to the processor first and into the model's layout only when the
// processor accepted it; observers hear event 4 when cabinets changed.
// Queries read the model alone.
//
// The order of the operations is the contract with the other controls and
// the GUI libraries; this build holds the deletion, string-index and query
// operations the canvas control needs.
#include <cstdint>

#include <QList>
#include <QMap>
#include <QUuid>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/CabinetRecords.h"

class CObserver;

using CabinetInfoMap = QMap<QUuid, SCabinetInfo>;

class VELMORATQCONTROL_EXPORT ICabinetControl {
public:
    static constexpr int kEventCabinetsChanged = 4;

    virtual void Attach(CObserver* observer) = 0;
    virtual void Detach(CObserver* observer) = 0;
    // One delete command with every id in list order (also an empty list);
    // once accepted each cabinet leaves the model, event 4 when any did and
    // notify is set.
    virtual void DeleteCabinets(const QList<QUuid>& ids, bool notify) = 0;
    // Inserts every cabinet of the current processor under its id.
    virtual void GetAllCabinetIDs(CabinetInfoMap& out) = 0;
    // Inserts the cabinets wired to the port (every cabinet for a negative port).
    virtual void GetCabinetIDsOfPort(int32_t port, CabinetInfoMap& out) = 0;
    // Takes the cabinets off their strings (string index -1) on the processor
    // and, once accepted, in the model; event 4 whenever accepted.
    virtual void ClearCabinetStringIndexes(const QList<QUuid>& ids) = 0;

protected:
    ~ICabinetControl() = default;
};
