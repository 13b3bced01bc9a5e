#pragma once
// Forward declarations of the per-family interfaces that the device manager,
// the device sets and the information and operation objects hand out. Each
// family declares its interface in its own header; an accessor for a family
// the current device lacks returns null.

class IDeviceSet;
class IDeviceInfo;
class IDeviceOP;
class IProcessorInfo;
class IProcessorOP;
class IHostCallBack;

class IProcessorSInfo;
class IProcessorZInfo;
class IProcessorVInfo;
class IProcessorSOP;
class IProcessorZOP;
class IProcessorVOP;
class IProcessorSUpgrade;
class IProcessorZUpgrade;
class IProcessorVUpgrade;

class IReceiverInfo;
class IReceiverOP;
class IReceiverUpgrade;
class IFuncCardInfo;
class IFuncCardOP;
class IFuncCardUpgrade;
class IFiberSRInfo;
class IFiberSROP;
class IFiberSRUpgrade;
class IPelorinOP;

class IRcvParamKeeper;
class IRcvLayoutManager;
class IRcvUpgradeCmdManager;

class CHWParamReceiver;
