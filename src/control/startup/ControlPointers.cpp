// The control library's exported singleton pointers; the start-up unit
// fills them. (Defined apart, so tests can link classes that reach their
// neighbours through them without creating the singletons.)
#include "VelmoraTQControl/VelmoraTQControl.h"

extern "C" {
IRuntimeControl* g_pRuntimeControl = nullptr;
IReceiverControl* g_pReceiverControl = nullptr;
IRcvOperationControl* g_pRcvOpControl = nullptr;
IProtocalControl* g_pProtocalControl = nullptr;
IProjectManageControl* g_pProjectManageControl = nullptr;
IProcessorOtherControl* g_pPrcOtherControl = nullptr;
IProcessorListControl* g_pPrcListControl = nullptr;
IProcessorBasicControl* g_pPrcBasicControl = nullptr;
IPreferenceControl* g_pPreferenceControl = nullptr;
IOutputPortControl* g_pOutputPortControl = nullptr;
IInputSignalControl* g_pInputSignalControl = nullptr;
IConfigControl* g_pConfigControl = nullptr;
ICanvasControl* g_pCanvasControl = nullptr;
ICabinetLibraryControl* g_pCabinetLibControl = nullptr;
ICabinetControl* g_pCabinetControl = nullptr;
}
