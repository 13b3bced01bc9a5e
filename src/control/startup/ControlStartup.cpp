// Creates the control singletons when the library is loaded, after the
// model library's, in the fixed order below, and frees them in the reverse
// order when it is unloaded. Each exported pointer is published once its
// object is built and cleared together with it, so nothing reaches a freed
// control through a pointer.
#include <memory>

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "base/ManagerEntry.h"
#include "cabinet/CabinetControl.h"
#include "cabinetlib/CabinetLibraryControl.h"
#include "canvas/CanvasControl.h"
#include "config/ConfigControl.h"
#include "inputsignal/InputSignalControl.h"
#include "outputport/OutputPortControl.h"
#include "prcother/ProcessorOtherControl.h"
#include "preference/PreferenceControl.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "prclist/ProcessorListControl.h"
#include "project/ProjectManageControl.h"
#include "rcvop/RcvOperationControl.h"
#include "protocol/ProtocalControl.h"
#include "receiver/ReceiverControl.h"
#include "runtime/RuntimeControl.h"

CVelmoraTQControl::CVelmoraTQControl() = default;

namespace {

template <class Control, class Interface>
void Publish(std::unique_ptr<Control>& owner, Interface*& pointer)
{
    owner = std::make_unique<Control>();
    pointer = owner.get();
}

template <class Control, class Interface>
void Unpublish(std::unique_ptr<Control>& owner, Interface*& pointer)
{
    pointer = nullptr;
    owner.reset();
}

class CControlSingletons {
public:
    CControlSingletons()
    {
        Publish(m_runtime, g_pRuntimeControl);          //  1 run-time control
        Publish(m_receiver, g_pReceiverControl);        //  2 receiver control
        Publish(m_rcvOp, g_pRcvOpControl);              //  3 receiving-card operation control
        PublishProtocol();                              //  4 protocol control
        Publish(m_project, g_pProjectManageControl);    //  5 project-management control
        Publish(m_prcOther, g_pPrcOtherControl);        //  6 processor-other control
        Publish(m_prcList, g_pPrcListControl);          //  7 processor-list control
        Publish(m_prcBasic, g_pPrcBasicControl);        //  8 processor-basic control
        Publish(m_preference, g_pPreferenceControl);    //  9 preference control
        Publish(m_outputPort, g_pOutputPortControl);    // 10 output-port control
        Publish(m_inputSignal, g_pInputSignalControl);  // 11 input-signal control
        Publish(m_config, g_pConfigControl);            // 12 configuration control
        Publish(m_canvas, g_pCanvasControl);            // 13 canvas control
        Publish(m_cabinetLib, g_pCabinetLibControl);    // 14 cabinet-library control
        Publish(m_cabinet, g_pCabinetControl);          // 15 cabinet control
    }

    ~CControlSingletons()
    {
        // The device library must not call into a control that is going:
        // the host callback the protocol control registered goes first.
        if (g_pProtocalControl)
            tqctl::DeviceManager()->SetHostCallBack(nullptr);
        Unpublish(m_cabinet, g_pCabinetControl);
        Unpublish(m_cabinetLib, g_pCabinetLibControl);
        Unpublish(m_canvas, g_pCanvasControl);
        Unpublish(m_config, g_pConfigControl);
        Unpublish(m_inputSignal, g_pInputSignalControl);
        Unpublish(m_outputPort, g_pOutputPortControl);
        Unpublish(m_preference, g_pPreferenceControl);
        Unpublish(m_prcBasic, g_pPrcBasicControl);
        Unpublish(m_prcList, g_pPrcListControl);
        Unpublish(m_prcOther, g_pPrcOtherControl);
        Unpublish(m_project, g_pProjectManageControl);
        // Its destructor unregisters the host callback once more.
        Unpublish(m_protocol, g_pProtocalControl);
        Unpublish(m_rcvOp, g_pRcvOpControl);
        Unpublish(m_receiver, g_pReceiverControl);
        Unpublish(m_runtime, g_pRuntimeControl);
    }

private:
    void PublishProtocol()
    {
        m_protocol = std::make_unique<CProtocalControl>();
        g_pProtocalControl = m_protocol.get();
    }

    std::unique_ptr<CRuntimeControl> m_runtime;
    std::unique_ptr<CReceiverControl> m_receiver;
    std::unique_ptr<CRcvOperationControl> m_rcvOp;
    std::unique_ptr<COutputPortControl> m_outputPort;
    std::unique_ptr<CProtocalControl> m_protocol;
    std::unique_ptr<CProcessorListControl> m_prcList;
    std::unique_ptr<CProcessorBasicControl> m_prcBasic;
    std::unique_ptr<CProcessorOtherControl> m_prcOther;
    std::unique_ptr<CPreferenceControl> m_preference;
    std::unique_ptr<CInputSignalControl> m_inputSignal;
    std::unique_ptr<CConfigControl> m_config;
    std::unique_ptr<CCabinetLibraryControl> m_cabinetLib;
    std::unique_ptr<CProjectManageControl> m_project;
    std::unique_ptr<CCabinetControl> m_cabinet;
    std::unique_ptr<CCanvasControl> m_canvas;
};

const CControlSingletons g_singletons;

} // namespace
