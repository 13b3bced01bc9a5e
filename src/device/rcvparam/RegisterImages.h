#pragma once
// The register records of a parameter set as plain byte arrays: copied out
// through their getters, changed byte by byte, written back whole through
// their setters.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <cstdint>
#include <cstring>

struct SRegisterImages {
    uint8_t C[16];  // SChipCustom
    uint8_t E[4];   // SChipCustomEX
    uint8_t G[6];   // SChipGrobalConfig
    uint8_t P[256]; // SChipCustomPlus
};

inline SRegisterImages ReadRegisterImages(const CHWParamRcvGeneral& p)
{
    SRegisterImages r{};
    const SChipCustom custom = p.GetChipCustom();
    const SChipCustomEX ex = p.GetChipCustomEX();
    const SChipGrobalConfig global = p.GetChipGrobalConfig();
    const SChipCustomPlus plus = p.GetChipCustomPlus();
    std::memcpy(r.C, &custom, sizeof(r.C));
    std::memcpy(r.E, &ex, sizeof(r.E));
    std::memcpy(r.G, &global, sizeof(r.G));
    std::memcpy(r.P, &plus, sizeof(r.P));
    return r;
}

inline void WriteRegisterImages(CHWParamRcvGeneral& p, const SRegisterImages& r)
{
    SChipCustom custom;
    SChipCustomEX ex;
    SChipGrobalConfig global;
    SChipCustomPlus plus;
    std::memcpy(&custom, r.C, sizeof(r.C));
    std::memcpy(&ex, r.E, sizeof(r.E));
    std::memcpy(&global, r.G, sizeof(r.G));
    std::memcpy(&plus, r.P, sizeof(r.P));
    p.SetChipCustom(custom);
    p.SetChipCustomEX(ex);
    p.SetChipGrobalConfig(global);
    p.SetChipCustomPlus(plus);
}
