#include "rcvpacket/BasicParamBuilder.h"

#include "TQHVNDevice/ParamPacks.h"

#include <algorithm>
#include <cstring>

namespace gp = parampack::gammapack;

void CBasicParamBuilder::Forget()
{
    for (SHeldTable& t : m_tables)
        t = SHeldTable{};
    m_fileHeld = false;
    m_file.clear();
    m_antiHeld = false;
    m_anti.clear();
}

int CBasicParamBuilder::ReadGammaTable(EGammaTable table, unsigned char* out)
{
    size_t bytes = gp::kTable12Bytes;
    switch (table) {
    case EGammaTable::Standard8:
    case EGammaTable::Hdr8:
    case EGammaTable::Hlg8:
        bytes = gp::kTable8Bytes;
        break;
    case EGammaTable::Standard10:
    case EGammaTable::Hdr10:
    case EGammaTable::Hlg10:
        bytes = gp::kTable10Bytes;
        break;
    default:
        break;
    }
    const size_t slot = size_t(table);
    if (slot >= kTables || !out)
        return CSendAndSaveRcvParam::ReadGammaTable(table, out);
    SHeldTable& t = m_tables[slot];
    if (!t.held) {
        // The getter writes its table over what the caller had: start from the caller's bytes.
        t.bytes.assign(out, out + bytes);
        t.result = CSendAndSaveRcvParam::ReadGammaTable(table, t.bytes.data());
        t.held = true;
    }
    std::memcpy(out, t.bytes.data(), bytes);
    return t.result;
}

std::vector<uint8_t> CBasicParamBuilder::SaveParameterFile()
{
    if (!m_fileHeld) {
        m_file = CSendAndSaveRcvParam::SaveParameterFile();
        m_fileHeld = true;
    }
    return m_file;
}

int CBasicParamBuilder::GetAntiPixelSequence(SAntiPixelSequencePack* packs, int* count)
{
    if (!packs || !count)
        return CSendAndSaveRcvParam::GetAntiPixelSequence(packs, count);
    if (!m_antiHeld) {
        m_anti.assign(packs, packs + kAntiPixelPacks);
        m_antiResult = CSendAndSaveRcvParam::GetAntiPixelSequence(m_anti.data(), &m_antiCount);
        m_antiHeld = true;
    }
    std::copy(m_anti.begin(), m_anti.end(), packs);
    *count = m_antiCount;
    return m_antiResult;
}
