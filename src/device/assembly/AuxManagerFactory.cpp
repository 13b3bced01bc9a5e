/*
 * Builds the receiving-card helper objects for a device manager and hands them out behind their
 * interfaces. It also passes two of the manager's calls, the custom ID and the emulation export,
 * on to the code that does the work.
 */
#include "core/FamilyFactories.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "emulation/EmulationExport.h"
#include "assembly/DeviceManager.h"
#include "platform/UserFolders.h"
#include "rcvpacket/RcvLayoutManager.h"
#include "rcvpacket/RcvParamKeeper.h"
#include "rcvpacket/RcvUpgradeCmdManager.h"

SFamilyObject<IRcvParamKeeper> CreateRcvParamKeeper(CDeviceManager* manager)
{
    return MakeFamilyObject<IRcvParamKeeper>(new CRcvParamKeeper(manager));
}

SFamilyObject<IRcvLayoutManager> CreateRcvLayoutManager(CDeviceManager* manager)
{
    return MakeFamilyObject<IRcvLayoutManager>(new CRcvLayoutManager(manager));
}

SFamilyObject<IRcvUpgradeCmdManager> CreateRcvUpgradeCmdManager(CDeviceManager* manager)
{
    return MakeFamilyObject<IRcvUpgradeCmdManager>(new CRcvUpgradeCmdManager(manager));
}

bool ForwardCustomID(int32_t id)
{
    g_SetCustomID(id);
    return true;
}

int32_t RunEmulationExport(CDeviceManager* manager, CHWParamReceiver* receiver, int32_t flag)
{
    // No folder is looked up (and so none created) for a null receiver.
    if (!receiver)
        return emulation::kExportNullParameters;
    // The file name is appended without a separator, so the directory string has to end with one.
    return emulation::ExportReceiverEmulation(receiver, flag, manager, emulation::FindTemplate(GetModuleDirectory()),
                                              GetUserConfigDirectory() + "data_emu.vhd");
}
