#pragma once
// A current processor for the cabinet control's tests: a recording Pelorin
// device, the real model and a layout of five cabinets on three ports in two
// groups, with the cabinet types the control and the model look up.
//
//   cabinet  port  string  group  type  layer
//   a        0     0       g1     7     upper
//   b        0     1       g1     7     the project's
//   c        1     0       g2     9     the project's
//   d        1     -1      none   0     the project's
//   e        2     0       g2     0     the project's
//
// Type 7 (320 x 160, luminance 1500, gamma support 2) is in the cabinet
// library; type 9 (250 x 125) only in the layout; type 11 nowhere.
#include <string>

#include <QUuid>

#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "cabinet/CabinetControl.h"
#include "cabinetlib/CabinetLibraryControl.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Guid.h"

namespace tqtest {

class CCabinetScene {
public:
    static constexpr uint32_t kLibraryType = 7;
    static constexpr uint32_t kLayoutType = 9;
    static constexpr uint32_t kUnknownType = 11;

    CCabinetScene();
    ~CCabinetScene();
    CCabinetScene(const CCabinetScene&) = delete;
    CCabinetScene& operator=(const CCabinetScene&) = delete;

    // Everything the layout holds, as one text, to tell whether an
    // operation changed the model.
    std::string Dump() const;
    static std::string Text(const QUuid& id);
    SCabinetInfo Model(const QUuid& id) const { return layout->GetCabinet(ToGuid(id)); }
    SGroupInfo ModelGroup(const QUuid& id) const { return layout->GetGroup(ToGuid(id)); }
    int32_t GroupCounter() const;
    void SetGroupCounter(int32_t counter) const;

    CControlDevice device;
    CModelProcessor processor;
    CCabinetControl control;
    CCabinetLibraryControl library;
    CRecordingObserver observer;
    ICabinetLayout* layout = nullptr;
    QUuid a, b, c, d, e;
    QUuid g1, g2;
    QUuid upper;  // a second layer

private:
    ICabinetLibraryControl* m_savedLibrary = nullptr;
    SUUID m_libraryPack;
};

} // namespace tqtest
