#pragma once
// A current processor for the output-port and receiver controls' tests: a
// recording Pelorin device, the real model, and the controls these two ask
// (cabinet, processor-other, processor-basic and project controls, and the
// output-port control itself) published while the scene lives. The
// processor is online with a current project, so the video network's bit
// depth is its own.
//
//   port (global)  slot  board  index  notes
//   0              1     134    0      rate 1.0
//   1              1     134    1
//   2              2     5      0
//   3              1     134    2      fixed backup port 7
//
//   fibre 0 carries ports 0 and 1; fibre 1 carries port 2 and has the
//   fixed backup fibre 4, which carries port 3.
#include <vector>

#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "cabinet/CabinetControl.h"
#include "outputport/OutputPortControl.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "prcother/ProcessorOtherControl.h"
#include "project/ProjectManageControl.h"
#include "receiver/ReceiverControl.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"

namespace tqtest {

class CPortScene {
public:
    CPortScene();
    ~CPortScene();
    CPortScene(const CPortScene&) = delete;
    CPortScene& operator=(const CPortScene&) = delete;

    static SOutputMask Mask(int32_t slot, int32_t board, int32_t index, int32_t global)
    {
        return SOutputMask{slot, board, index, global};
    }
    // The scene's ports and fibres (table above).
    static OutputPortList Ports();
    static FiberPortList Fibers();

    // A cabinet on the port at (x, y) of w x h pixels, at that place along
    // the port's string; its id.
    QUuid AddCabinet(int32_t port, int32_t index, int32_t x, int32_t y, int32_t w, int32_t h);
    // A card on the port's mask with that index, as the model files it.
    SReceiverStatus AddCard(const SOutputMask& port, int32_t index);
    void SetDepthCode(int32_t code);
    void SetFrameRate(double rate);
    void SetFailOverRole(int32_t role);

    CControlDevice device;
    CModelProcessor processor;
    CCabinetControl cabinets;
    CProcessorOtherControl other;
    CProcessorBasicControl basic;
    CProjectManageControl projects;
    COutputPortControl ports;
    CReceiverControl receivers;
    CRecordingObserver observer;
    CRecordingObserver cabinetObserver;
    IOutputPort* output = nullptr;
    ICabinetLayout* layout = nullptr;
    IRcvStatusData* cards = nullptr;
};

} // namespace tqtest
