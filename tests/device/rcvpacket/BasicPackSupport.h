#pragma once
// Helpers of the basic-pack and gamma-pack tests: a builder whose single
// steps can be called on their own, and packs prepared as callers do.
#include "TQHVNDevice/ParamPacks.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tqtest {

// The builder with its steps reachable, and a gamma-table reader that can
// be made to fail.
class PackBuilderSteps : public CSendAndSaveRcvParam {
public:
    using CSendAndSaveRcvParam::CSendAndSaveRcvParam;
    using CSendAndSaveRcvParam::AdjustChipRegsByScan;
    using CSendAndSaveRcvParam::EGammaTable;
    using CSendAndSaveRcvParam::ExchangeBasicPackColors;
    using CSendAndSaveRcvParam::SetLineDclkBlock;
    using CSendAndSaveRcvParam::UpdateChipControl;

    // When set, every table read answers this code and writes nothing.
    int failTableReads = 0;

protected:
    int ReadGammaTable(EGammaTable table, unsigned char* out) override
    {
        if (failTableReads)
            return failTableReads;
        return CSendAndSaveRcvParam::ReadGammaTable(table, out);
    }
};

// A basic pack prepared as every caller prepares it.
inline std::vector<uint8_t> PreparedBasicPack()
{
    std::vector<uint8_t> pack(parampack::basic::kSize);
    parampack::PrepareBasicPack(pack.data());
    return pack;
}

// The basic pack of a parameter set.
inline std::vector<uint8_t> BasicPackOf(CHWParamRcvGeneral* param)
{
    std::vector<uint8_t> pack = PreparedBasicPack();
    CSendAndSaveRcvParam(param).GetBasicParamPack(pack.data());
    return pack;
}

inline unsigned BE16(const std::vector<uint8_t>& pack, size_t at)
{
    return unsigned(pack[at] << 8 | pack[at + 1]);
}

} // namespace tqtest
