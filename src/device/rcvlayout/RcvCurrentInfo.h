#pragma once
// Current settings of a receiving card's driver ICs in the forms other parts
// need: the 24-byte current block of the card's EEPROM image and the register
// form of per-module current gains. Created on the stack for one call over a
// parameter set it borrows.
//
// EEPROM block: four descriptors (flags byte: bit 7 = no register, low nibble
// 1 = register present; then the register address), four big-endian field
// masks, four big-endian register values, in the order colour 1, 2, 3 and
// the fourth (global) value; the colours in the card's colour order.
//
// Current exchange buffer: one byte per data group of the card, the module
// code (byte 0 of the module-position record) of the module that group's
// cell of the cabinet grid covers.
#include <cstdint>

class CHWParamRcvGeneral;
struct SModulePos;

class CRcvCurrentInfo {
public:
    static constexpr int kEepromBlockBytes = 24;

    explicit CRcvCurrentInfo(CHWParamRcvGeneral* param) : m_param(param) {}

    void FillCurrentInfoForEeprom(unsigned char* out);
    void EncodeCurrentRegisters(uint16_t* c1, uint16_t* c2, uint16_t* c3, uint16_t* fourth) const;
    void DecodeCurrentRegisters(uint16_t* c1, uint16_t* c2, uint16_t* c3, uint16_t* fourth) const;
    // Writes buf[group] for every cell of the cabinet grid whose data group
    // has a physical output below len; other bytes keep their contents.
    void GetCurrentExchangeBuf(unsigned char* buf, unsigned long len);

private:
    // Puts three values listed in register order into the card's colour order.
    template <typename T>
    void ToColourOrder(T& v1, T& v2, T& v3) const;
    unsigned ChipType() const;
    // Module code of the first module (by y, then x) whose rectangle
    // contains the given one or lies inside it; 0 when none does.
    int ModuleCodeAt(int x, int y, int width, int height);
    // Moves a record's rectangle from real lines to the card's positions
    // with void lines.
    void MapThroughVoidLines(SModulePos& record, const unsigned char* columns, const unsigned char* rows,
                             int maxWidth, int maxHeight) const;

    CHWParamRcvGeneral* m_param;
    uint16_t m_descriptors[4] = {};
    uint8_t m_registers[4] = {};
    uint16_t m_masks[4] = {};
    uint16_t m_currents[4] = {};
};
