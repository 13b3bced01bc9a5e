// The card's EEPROM contents: the EEPROM packs (one entry each) and the
// 128-byte EEPROM image, both from one set of values.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ChipCustom.h"
#include "TQHVNDevice/ParamPacks.h"
#include "rcvparam/packs/PackMath.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

constexpr size_t kAddress = 6;
constexpr size_t kLength = 10;
constexpr size_t kData = 14;
constexpr size_t kMaxData = parampack::kEeprom.size - kData;
constexpr int kGammaValues = 768;

// Everything the EEPROM carries, read once from the parameter set.
struct SEepromValues {
    uint8_t card[6] = {};
    uint16_t words[9] = {};
    uint8_t bytes[4] = {};
    uint8_t flag = 0;
    uint8_t option = 0;
    uint8_t marker = 0;
    uint16_t voidHeight = 0;
    uint16_t voidWidth = 0;
    uint8_t voidLine[5] = {}; // by column, start, count, interval, switch inverted
    uint8_t gammaRounded = 0;
    uint8_t gammaTruncated = 0;
    uint16_t a[3] = {};
    uint16_t b[3] = {};
    uint16_t k[3] = {};
    uint16_t t[3] = {};
    uint16_t s[3] = {};
    SThresholdParam calibration = {};
    SThresholdParam seam = {};
    uint8_t switches = 0;
    uint8_t relay[4] = {};
    bool relayByte3 = false;
    uint8_t emc[2] = {};
    uint8_t dac = 0;
    uint8_t caliEnable = 0;
    uint8_t caliShift = 0;
    uint8_t shake = 0;
    uint8_t xm[4] = {};
    uint8_t customer[12] = {};
    bool customer25 = false;
    uint8_t brightCoef[2] = {};
    uint8_t o[8] = {}; // o[1] .. o[7]
};

// Gamma code: the integer part times 16 plus the tenths digit, from ten
// times the gamma rounded or truncated (single precision). A gamma outside
// the byte's range (0.0 to 15.9) gives 0 or 0xFF.
uint8_t GammaCode(float gamma, bool rounded)
{
    const float tenfold = 10.0f * gamma;
    const int t = rounded ? tqchip::RoundChip(tenfold) : rcvpacket::TruncToInt(double(tenfold));
    return tq::SaturateTo<uint8_t>(tq::SatAdd64(tq::SatMul64(t / 10, 16), t % 10));
}

// Index of a grey level (taken into 0..255) of a colour in the 768 values.
int GammaIndexOf(CHWParamRcvGeneral& p, int gray, int colour)
{
    return p.GetRGBGammaTableIndex(uint16_t(std::clamp(gray, 0, 255)), colour);
}

// Grey level of a gray point (a fraction; outside 0..1 taken as 0 or 1).
int GrayOfPoint(float fraction)
{
    if (!(fraction > 0.0f))
        return 0;
    return std::min(rcvpacket::TruncToInt(255.0 * double(fraction)), 255);
}

uint16_t ReciprocalCode(uint16_t a, uint16_t b)
{
    const uint16_t d = uint16_t(a - b);
    return d == 0 ? 0 : uint16_t(rcvpacket::TruncToInt(65535.0 * (1.0 / double(d))));
}

// DAC adjustment: the base value times the signed percent byte.
uint8_t DacValue(uint8_t base, uint8_t percent)
{
    const double q = percent < 0x80 ? (percent + 0.5) / 100.0 : (double(percent) - 256.0 - 0.5) / 100.0;
    return uint8_t(rcvpacket::TruncToInt(double(base) * q));
}

SEepromValues ReadEepromValues(CSendAndSaveRcvParam& builder, CHWParamRcvGeneral& p)
{
    SEepromValues v;
    const SRcvImageOptions& o = p.imageOptions;
    v.card[0] = uint8_t(o.cardSetting0);
    std::copy(std::begin(o.cardSettings), std::end(o.cardSettings), v.card + 1);
    for (int i = 0; i < 9; ++i)
        v.words[i] = uint16_t(p.eepromParamBlock[5 + i]);
    for (int i = 0; i < 4; ++i)
        v.bytes[i] = uint8_t(p.eepromParamBlock[i]);
    v.flag = uint8_t(p.eepromParamBlock[4]);
    v.option = p.eepromSwitch;
    v.marker = o.markerFlag2 ? 0x99 : o.markerFlag1 ? 0x77 : 0;
    v.voidHeight = p.heightWithVoidLines;
    v.voidWidth = p.widthWithVoidLines;
    v.voidLine[0] = p.IsVoidLineByCol() ? 1 : 0;
    v.voidLine[1] = p.GetVoidLineStart();
    v.voidLine[2] = p.GetVoidLineCount();
    v.voidLine[3] = p.GetVoidLineInterval();
    v.voidLine[4] = p.eepromOptionSwitch ? 0 : 1;
    v.gammaRounded = GammaCode(p.chipControlFactor, true);
    v.gammaTruncated = GammaCode(p.chipControlFactor, false);

    uint32_t gamma[kGammaValues] = {};
    builder.GetGammaValues(gamma);
    for (int c = 0; c < 3; ++c) {
        // Low points first, then the high points.
        v.a[c] = uint16_t(gamma[GammaIndexOf(p, GrayOfPoint(p.gammaFloats[c]), c + 1)]);
        v.b[c] = uint16_t(gamma[GammaIndexOf(p, GrayOfPoint(p.gammaFloats[3 + c]), c + 1)]);
        v.k[c] = ReciprocalCode(v.a[c], v.b[c]);
        v.t[c] = uint16_t(gamma[GammaIndexOf(p, p.calibrationThreshold.words[c], c + 1)]);
        v.s[c] = uint16_t(gamma[GammaIndexOf(p, p.seamCoeffThreshold.words[c], c + 1)]);
    }
    v.calibration = p.calibrationThreshold;
    v.seam = p.seamCoeffThreshold;
    v.switches = p.switchStatus;

    const SFrameParamBlock& relay = p.frameParamBlock;
    v.relay[0] = uint8_t(relay.word);
    v.relay[1] = uint8_t(relay.word >> 8);
    v.relay[2] = relay.byteA;
    v.relay[3] = relay.byteB;
    v.relayByte3 = (relay.flags & 0x01) != 0;
    v.emc[0] = uint8_t(p.eepromOptionWord);
    v.emc[1] = uint8_t(p.eepromOptionWord >> 8);
    v.dac = DacValue(p.GetAdjustBaseDACParam(), p.GetAdjustPercentDACParam());
    v.caliEnable = p.IsEnableGammaCalibration() ? 1 : 0;
    const uint8_t shift = p.grayCaliStepExp & 0x03;
    v.caliShift = uint8_t(shift | (shift << 2));
    v.shake = p.screenShake;

    const CXM11202GRegData xm = p.GetXM11202GRegData();
    v.xm[0] = uint8_t(xm.GetRegD786());
    v.xm[1] = uint8_t(xm.GetRegD796());
    v.xm[2] = uint8_t(xm.GetRegD7A6());
    v.xm[3] = uint8_t(xm.GetRegD0A0Flag());

    v.customer25 = g_GetCustomID() == 25;
    for (int i = 0; i < 3; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &p.customerFloats[i], sizeof bits);
        tq::StoreU32LE(v.customer + 4 * i, bits);
    }
    p.GetBrightAdjCoefForEeprom(v.brightCoef);

    v.o[1] = p.eepromOptionByte;
    v.o[2] = p.eepromOptionFlag;
    v.o[3] = p.rcvOptionFlag;
    v.o[4] = p.eepromOptionByte2;
    v.o[5] = p.eepromOptionByte3;
    v.o[6] = p.eepromOptionInverted;
    v.o[7] = p.screenShowByte;
    return v;
}

// Writes one EEPROM entry into pack k of the array.
class CEepromPacks {
public:
    CEepromPacks(unsigned char* packs, size_t size) : m_packs(packs), m_size(size) {}

    void Add(uint32_t address, std::initializer_list<uint8_t> data) { Add(address, std::vector<uint8_t>(data)); }
    void Add(uint32_t address, const std::vector<uint8_t>& data)
    {
        uint8_t* pack = m_packs + m_size * size_t(m_count++);
        const size_t n = std::min(data.size(), kMaxData);
        tq::StoreU32BE(pack + kAddress, address);
        tq::StoreU32BE(pack + kLength, uint32_t(n));
        std::memcpy(pack + kData, data.data(), n);
    }
    int Count() const { return m_count; }

private:
    unsigned char* m_packs;
    size_t m_size;
    int m_count = 0;
};

void AppendBE16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void AppendLE16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// Data of entry 0xE2: the thresholds and their references, relay, EMC,
// DAC and option bytes.
std::vector<uint8_t> EntryE2(const SEepromValues& v)
{
    std::vector<uint8_t> d;
    for (uint16_t t : v.t)
        AppendLE16(d, t);
    AppendLE16(d, v.calibration.words[3]);
    d.push_back(v.calibration.byte);
    for (uint16_t s : v.s)
        AppendLE16(d, s);
    AppendLE16(d, v.seam.words[3]);
    d.push_back(v.seam.byte);
    d.insert(d.end(), v.relay, v.relay + 3);
    d.insert(d.end(), v.emc, v.emc + 2);
    d.push_back(v.dac);
    d.push_back(v.o[6]);
    d.push_back(v.o[7]);
    d.push_back(0);
    d.push_back(v.shake);
    return d;
}

} // namespace

int CSendAndSaveRcvParam::GetEepromPack(unsigned char* packs, int* count)
{
    TQ_ASSERT_MSG(packs && count, "pEepromPack && pPackCount");
    if (!packs || !count || !m_pParam)
        return hvn::E_NULL_ARG;
    const SEepromValues v = ReadEepromValues(*this, *m_pParam);
    CEepromPacks out(packs, parampack::kEeprom.size);
    out.Add(0x41, {v.card[0], v.card[1], v.card[2], v.card[3], v.card[4]});
    if (v.relayByte3)
        out.Add(0x4B, {v.card[5], v.relay[3]});
    else
        out.Add(0x4B, {v.card[5]});
    out.Add(0x4D, {v.gammaRounded, 0, 0, v.o[1]});
    out.Add(0x51, {uint8_t(v.voidHeight >> 8), uint8_t(v.voidHeight), uint8_t(v.voidWidth >> 8), uint8_t(v.voidWidth)});
    out.Add(0x55, {v.voidLine[0], v.voidLine[1], v.voidLine[2], v.voidLine[3], v.voidLine[4]});
    out.Add(0x6F, {v.caliEnable});
    out.Add(0x71, {v.o[2]});
    out.Add(0x7C, {uint8_t(v.o[3] ^ 0x01)});
    out.Add(0x7D, {v.o[4]});
    out.Add(0x7E, {v.o[5], uint8_t(v.a[0] >> 8), uint8_t(v.a[0])});
    out.Add(0xB2, {v.switches});
    out.Add(0xB3, {v.xm[0], v.xm[1], v.xm[2], v.xm[3]});
    if (v.customer25)
        out.Add(0xC1, std::vector<uint8_t>(v.customer, v.customer + 12));
    std::vector<uint8_t> references;
    for (uint16_t x : {v.a[1], v.a[2], v.b[0], v.b[1], v.b[2], v.k[0], v.k[1], v.k[2]})
        AppendBE16(references, x);
    out.Add(0xCE, references);
    out.Add(0xDE, {v.brightCoef[0], v.brightCoef[1]});
    out.Add(0xE0, {v.caliShift});
    out.Add(0xE2, EntryE2(v));
    *count = out.Count();
    return 0;
}

int CSendAndSaveRcvParam::GetCurrentEepromPack(unsigned char* packs, int* count)
{
    TQ_ASSERT_MSG(packs && count, "pEepromPack && pPackCount");
    if (!packs || !count || !m_pParam)
        return hvn::E_NULL_ARG;
    std::vector<uint8_t> current(24, 0);
    m_pParam->GetRcvCurrentInfoForEeprom(current.data());
    std::vector<uint8_t> thermal(22, 0);
    m_pParam->GetRcvThermalCaliInfoForEeprom(thermal.data(), int(thermal.size()));
    CEepromPacks out(packs, parampack::kCurrentEeprom.size);
    out.Add(0x0100, current);
    out.Add(0x0127, thermal);
    *count = out.Count();
    return 0;
}

int CSendAndSaveRcvParam::GetRcvParamBufForEeprom(SRcvParamBufForEeprom* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    const SEepromValues v = ReadEepromValues(*this, *m_pParam);
    uint8_t* e = image->bytes;
    static const int kWordOrder[9] = {0, 3, 6, 1, 2, 4, 5, 7, 8};
    for (int i = 0; i < 9; ++i)
        tq::StoreU16LE(e + 2 * i, v.words[kWordOrder[i]]);
    e[18] = v.flag;
    e[19] = v.marker;
    std::memcpy(e + 20, v.card, 6);
    e[27] = v.gammaTruncated;
    e[28] = 0;
    e[29] = 0;
    e[30] = v.o[1];
    tq::StoreU16LE(e + 32, v.voidHeight);
    tq::StoreU16LE(e + 34, v.voidWidth);
    std::memcpy(e + 36, v.voidLine, 5);
    e[42] = v.caliEnable;
    e[43] = v.option;
    std::memcpy(e + 44, v.bytes, 4);
    if (v.customer25)
        std::memcpy(e + 54, v.customer, 12);
    for (int c = 0; c < 3; ++c) {
        tq::StoreU16LE(e + 66 + 2 * c, v.t[c]);
        tq::StoreU16LE(e + 76 + 2 * c, v.s[c]);
        tq::StoreU16LE(e + 100 + 2 * c, v.a[c]);
        tq::StoreU16LE(e + 106 + 2 * c, v.b[c]);
        tq::StoreU16LE(e + 112 + 2 * c, v.k[c]);
    }
    tq::StoreU16LE(e + 72, v.calibration.words[3]);
    e[74] = v.calibration.byte;
    e[75] = v.switches;
    tq::StoreU16LE(e + 82, v.seam.words[3]);
    e[84] = v.seam.byte;
    std::memcpy(e + 85, v.relay, 3);
    if (v.relayByte3)
        e[88] = v.relay[3];
    std::memcpy(e + 89, v.emc, 2);
    e[91] = v.dac;
    e[92] = v.o[6];
    e[93] = v.o[7];
    e[94] = v.shake;
    e[95] = v.o[4];
    e[98] = v.o[5];
    std::memcpy(e + 118, v.xm, 4);
    e[122] = v.o[2];
    e[123] = uint8_t(v.o[3] ^ 0x01);
    e[124] = v.caliShift;
    tq::StoreU16LE(e + 126, 6);
    return 0;
}
