#pragma once
// A receiving-card parameter set for the chip calculators, set up by
// chained calls: chip type and secondary type, scan count, serial clock
// code, grey depth and register bytes by position. The register blocks
// start zeroed so a test states every byte it relies on.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tqtest {

class ChipParamSet {
public:
    ChipParamSet();

    ChipParamSet& Chip(int type, int ex = 0);
    ChipParamSet& Scan(int count);
    ChipParamSet& Clock(int code);
    ChipParamSet& Gray(int level);
    // Byte n of SChipCustom, SChipCustomPlus, SChipCustomEX, SChipControl
    // and SChipGrobalConfig (in memory order).
    ChipParamSet& Custom(int n, int value);
    ChipParamSet& Plus(int n, int value);
    ChipParamSet& CustomEx(int n, int value);
    ChipParamSet& Control(int n, int value);
    ChipParamSet& Global(int n, int value);

    // Module geometry and output mapping.
    ChipParamSet& Module(int width, int height);
    ChipParamSet& LineDir(int dir);
    // Void lines of the module: columns when byColumns, else rows.
    ChipParamSet& VoidLines(int count, bool byColumns);
    // Output count byte and output-extend byte.
    ChipParamSet& Outputs(int countByte, int extendByte = 0);
    // Entry i of the 64-entry output mapping table takes values[i].
    ChipParamSet& OutputMapping(const std::vector<uint8_t>& values);
    // Colour sources of red, green and blue (2 red, 1 green, 0 blue).
    ChipParamSet& ColourSources(int red, int green, int blue);
    // Grey option byte (its low nibble is the colour kind code).
    ChipParamSet& GrayOption(int value);
    ChipParamSet& MinOE(float oe);
    ChipParamSet& ShowWhenSend(int value);
    // The option bytes and switches only the basic pack carries.
    SBasicPackOptions& PackOptions() { return m_param->basicPack; }

    int CustomByte(int n) const { return m_param->chipCustom.bytes[n]; }
    int ControlByte(int n) const { return m_param->chipControl.bytes[n]; }
    int PlusByte(int n) const { return m_param->chipCustomPlus.bytes[n]; }

    // Every register block (SChipCustom, Plus, EX, Control, global) and the
    // black-field share, byte for byte: what a rule wrote shows as a change.
    std::vector<uint8_t> RegisterImage() const;

    CHWParamRcvGeneral* Get() const { return m_param.get(); }
    CHWParamRcvGeneral* operator->() const { return m_param.get(); }
    CHWParamRcvGeneral& operator*() const { return *m_param; }

private:
    std::unique_ptr<CHWParamRcvGeneral> m_param;
};

} // namespace tqtest
