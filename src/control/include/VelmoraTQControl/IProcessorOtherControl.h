#pragma once
// The features of a Pelorin processor that have no control of their own:
// test pattern, blackout, freeze, video network, synchronisation and 3D.
// A change goes to the processor first and into the model only when the
// processor took it; observers hear event 17 for a network, synchronisation
// or 3D change. The order of the operations is the contract with the GUI
// libraries; this build holds the frame-rate multiplication and 3D
// operations the other controls use.
#include <QObject>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/INetwork.h"

class CObserver;

class VELMORATQCONTROL_EXPORT IProcessorOtherControl : public QObject {
    Q_OBJECT
public:
    virtual void Attach(CObserver* observer) = 0;
    virtual void Detach(CObserver* observer) = 0;
    // The current processor's record; mode 0, 1, 2 without one. Mode 4 ties
    // the multiplication to 3D.
    virtual SFramerateMulti GetFramerateMulti() = 0;
    virtual void Set3DInfo(const S3DInfo& info) = 0;
    virtual S3DInfo Get3DInfo() = 0;
};
