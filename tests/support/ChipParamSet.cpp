/*
 * Builds a receiving-card parameter object step by step for tests. The setters narrow an int to
 * the field's width, store it and return the same object so that calls chain; the last call on a
 * field wins. RegisterImage then flattens the register blocks into one byte vector, so that an
 * image taken before a calculation can be compared with one taken after it.
 */
#include "ChipParamSet.h"

#include <cstring>

namespace tqtest {

ChipParamSet::ChipParamSet()
    : m_param(std::make_unique<CHWParamRcvGeneral>())
{
    // Only these blocks and the chip type are reset here; the other fields hold what the parameter
    // class gives them until a setter is called.
    m_param->chipCustom = SChipCustom{};
    m_param->chipCustomPlus = SChipCustomPlus{};
    m_param->chipCustomEx = SChipCustomEX{};
    m_param->chipControl = SChipControl{};
    m_param->chipGlobalConfig = SChipGrobalConfig{};
    m_param->chipType = 0;
    m_param->chipTypeEx = 0;
}

ChipParamSet& ChipParamSet::Chip(int type, int ex)
{
    m_param->chipType = static_cast<uint16_t>(type);
    m_param->chipTypeEx = static_cast<uint16_t>(ex);
    return *this;
}

ChipParamSet& ChipParamSet::Scan(int count)
{
    m_param->scanMode = static_cast<uint8_t>(count);
    return *this;
}

ChipParamSet& ChipParamSet::Clock(int code)
{
    m_param->serialClockFrequency = static_cast<uint16_t>(code);
    return *this;
}

ChipParamSet& ChipParamSet::Gray(int level)
{
    m_param->grayLevel = static_cast<uint8_t>(level);
    return *this;
}

ChipParamSet& ChipParamSet::Custom(int n, int value)
{
    // n indexes the block directly, so the caller must keep it inside the array. Only the low 8
    // bits of value are kept: 0x1FF is stored as 0xFF.
    m_param->chipCustom.bytes[n] = static_cast<uint8_t>(value);
    return *this;
}

ChipParamSet& ChipParamSet::Plus(int n, int value)
{
    m_param->chipCustomPlus.bytes[n] = static_cast<uint8_t>(value);
    return *this;
}

ChipParamSet& ChipParamSet::CustomEx(int n, int value)
{
    // This block is changed through a byte copy: copied out, one byte replaced, copied back. The
    // position is therefore the offset in memory, padding included, and n must be below the size
    // of the struct.
    uint8_t bytes[sizeof(SChipCustomEX)];
    std::memcpy(bytes, &m_param->chipCustomEx, sizeof bytes);
    bytes[n] = static_cast<uint8_t>(value);
    std::memcpy(&m_param->chipCustomEx, bytes, sizeof bytes);
    return *this;
}

ChipParamSet& ChipParamSet::Control(int n, int value)
{
    m_param->chipControl.bytes[n] = static_cast<uint8_t>(value);
    return *this;
}

ChipParamSet& ChipParamSet::Global(int n, int value)
{
    // Same copy, change and copy back as in CustomEx, with the same limit on n.
    uint8_t bytes[sizeof(SChipGrobalConfig)];
    std::memcpy(bytes, &m_param->chipGlobalConfig, sizeof bytes);
    bytes[n] = static_cast<uint8_t>(value);
    std::memcpy(&m_param->chipGlobalConfig, bytes, sizeof bytes);
    return *this;
}

ChipParamSet& ChipParamSet::Module(int width, int height)
{
    m_param->moduleWidth = static_cast<uint16_t>(width);
    m_param->moduleHeight = static_cast<uint16_t>(height);
    return *this;
}

ChipParamSet& ChipParamSet::LineDir(int dir)
{
    m_param->lineDir = dir;
    return *this;
}

ChipParamSet& ChipParamSet::VoidLines(int count, bool byColumns)
{
    m_param->voidLineCount = static_cast<uint8_t>(count);
    // Only bit 0 tells columns from rows, so the other flag bits are kept. Flags of 0x06 become
    // 0x07 for columns and stay 0x06 for rows.
    m_param->voidLineFlags = static_cast<uint8_t>((m_param->voidLineFlags & ~1) | (byColumns ? 1 : 0));
    return *this;
}

ChipParamSet& ChipParamSet::Outputs(int countByte, int extendByte)
{
    m_param->outputMode = static_cast<uint8_t>(countByte);
    m_param->outputExtendStyle = static_cast<uint8_t>(extendByte);
    return *this;
}

ChipParamSet& ChipParamSet::OutputMapping(const std::vector<uint8_t>& values)
{
    // Values past the 64th are ignored, and a shorter list leaves the rest of the table as it was.
    for (size_t i = 0; i < values.size() && i < 64; ++i)
        m_param->dataSwap[i] = values[i];
    return *this;
}

ChipParamSet& ChipParamSet::ColourSources(int red, int green, int blue)
{
    m_param->colorSwap0 = red;
    m_param->colorSwap1 = green;
    m_param->colorSwap2 = blue;
    return *this;
}

ChipParamSet& ChipParamSet::GrayOption(int value)
{
    m_param->colorKind = static_cast<uint8_t>(value);
    return *this;
}

ChipParamSet& ChipParamSet::MinOE(float oe)
{
    m_param->hrMinOE = oe;
    return *this;
}

ChipParamSet& ChipParamSet::ShowWhenSend(int value)
{
    m_param->showWhenSendCmd = static_cast<uint8_t>(value);
    return *this;
}

std::vector<uint8_t> ChipParamSet::RegisterImage() const
{
    std::vector<uint8_t> v;
    // Appends the raw bytes of an object, so the position of a byte in the image depends on the
    // order and sizes of the blocks added before it.
    auto add = [&v](const void* data, size_t n) {
        const auto* b = static_cast<const uint8_t*>(data);
        v.insert(v.end(), b, b + n);
    };
    const CHWParamRcvGeneral& p = *m_param;
    add(&p.chipCustom, sizeof p.chipCustom);
    add(&p.chipCustomPlus, sizeof p.chipCustomPlus);
    add(&p.chipCustomEx, sizeof p.chipCustomEx);
    add(&p.chipControl, sizeof p.chipControl);
    add(&p.chipGlobalConfig, sizeof p.chipGlobalConfig);
    add(&p.blackFieldPercent, sizeof p.blackFieldPercent);
    return v;
}

} // namespace tqtest
