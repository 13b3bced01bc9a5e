#pragma once
// The control library's exported singletons, typed as the interfaces the
// views call. Each pointer is set while the library loads, in the order
// below, and stays set until the library unloads; a control that this build
// does not hold yet leaves its pointer null. Callers never delete a control.
#include "VelmoraTQControl/VelmoraTQControlExport.h"

class ICabinetControl;
class ICabinetLibraryControl;
class ICanvasControl;
class IConfigControl;
class IInputSignalControl;
class IOutputPortControl;
class IProcessorBasicControl;
class IProcessorListControl;
class IProcessorOtherControl;
class IPreferenceControl;
class IProjectManageControl;
class IProtocalControl;
class IRcvOperationControl;
class IReceiverControl;
class IRuntimeControl;

extern "C" {
VELMORATQCONTROL_EXPORT extern IRuntimeControl* g_pRuntimeControl;
VELMORATQCONTROL_EXPORT extern IReceiverControl* g_pReceiverControl;
VELMORATQCONTROL_EXPORT extern IRcvOperationControl* g_pRcvOpControl;
VELMORATQCONTROL_EXPORT extern IProtocalControl* g_pProtocalControl;
VELMORATQCONTROL_EXPORT extern IProjectManageControl* g_pProjectManageControl;
VELMORATQCONTROL_EXPORT extern IProcessorOtherControl* g_pPrcOtherControl;
VELMORATQCONTROL_EXPORT extern IProcessorListControl* g_pPrcListControl;
VELMORATQCONTROL_EXPORT extern IProcessorBasicControl* g_pPrcBasicControl;
VELMORATQCONTROL_EXPORT extern IPreferenceControl* g_pPreferenceControl;
VELMORATQCONTROL_EXPORT extern IOutputPortControl* g_pOutputPortControl;
VELMORATQCONTROL_EXPORT extern IInputSignalControl* g_pInputSignalControl;
VELMORATQCONTROL_EXPORT extern IConfigControl* g_pConfigControl;
VELMORATQCONTROL_EXPORT extern ICanvasControl* g_pCanvasControl;
VELMORATQCONTROL_EXPORT extern ICabinetLibraryControl* g_pCabinetLibControl;
VELMORATQCONTROL_EXPORT extern ICabinetControl* g_pCabinetControl;
}

// The library's one exported class; it has no members and does nothing.
class VELMORATQCONTROL_EXPORT CVelmoraTQControl {
public:
    CVelmoraTQControl();
};
