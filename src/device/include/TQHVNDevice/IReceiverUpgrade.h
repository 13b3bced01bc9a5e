#pragma once
// The program and data loaders of the receiving cards: the update
// information read, the two firmware upgrades, the two read-backs of a card's
// program, and the module-program, font, display-image and other-area
// loaders. The same object as IReceiverOP hands it out; each operation is the
// IReceiverOP operation of the same name (slots 219 to 227 there). Every
// operation but DetectUpdateInfo and ReadRcvUpgradeProgram is a long
// operation of kind 18; a non-null progress pointer in its record asks for
// the worker thread.
#include <cstdint>

#include "TQHVNDevice/ReceiverRecords.h"

class IReceiverUpgrade {
public:
    virtual int32_t DetectUpdateInfo(int32_t scIndex, int32_t portIndex, SRcvUpdateQuery& query) = 0;
    virtual int32_t QuickUpgradeRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    SQuickUpgradeRcvParam& param) = 0;
    virtual int32_t SlowUpgradeRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   SSlowUpgradeRcvParam& param) = 0;
    virtual int32_t QuickReadRcvUpgradeProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                               SQuickReadRcvUpgradeProgramParam& param) = 0;
    virtual int32_t ReadRcvUpgradeProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          SReadRcvUpgradeProgramParam& param) = 0;
    virtual int32_t UpgradeModuleProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                         uint8_t moduleB, SUpgradeModuleProgramParam& param) = 0;
    virtual int32_t WriteFontToRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   SWriteFontToRcvParam& param) = 0;
    virtual int32_t WriteFontOrLogoToRcvLcd(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            SWriteFontOrLogoToRcvLcdParam& param) = 0;
    virtual int32_t OtherRcvFirmwareUpgrade(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            SOtherRcvFirmwareUpgradeParam& param) = 0;

protected:
    ~IReceiverUpgrade() = default;
};
