#pragma once
// The pack and image builder of one parameter write. The write cuts packs and
// images from the same gamma tables, puts the parameter file into three
// images and the anti-pixel sequence into packs and an image; from an
// unchanged parameter set each of them is computed once and handed out
// again. A writer makes it for its parameter set and forgets what
// it holds at the start of each entry.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include <array>
#include <cstdint>
#include <vector>

class CBasicParamBuilder : public CSendAndSaveRcvParam {
public:
    explicit CBasicParamBuilder(CHWParamRcvGeneral* param) : CSendAndSaveRcvParam(param) {}

    CHWParamRcvGeneral* Param() const { return m_pParam; }
    void Forget();

protected:
    int ReadGammaTable(EGammaTable table, unsigned char* out) override;
    std::vector<uint8_t> SaveParameterFile() override;
    // Every caller hands in the 64 packs prepared alike (cleared, kind 0x83).
    int GetAntiPixelSequence(SAntiPixelSequencePack* packs, int* count) override;

private:
    struct SHeldTable {
        bool held = false;
        int result = 0;
        std::vector<uint8_t> bytes;
    };
    static constexpr size_t kTables = 9;
    std::array<SHeldTable, kTables> m_tables;
    bool m_fileHeld = false;
    std::vector<uint8_t> m_file;
    bool m_antiHeld = false;
    int m_antiResult = 0;
    int m_antiCount = 0;
    std::vector<SAntiPixelSequencePack> m_anti;
};
