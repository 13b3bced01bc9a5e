// What a parameter write leaves in the cards' EEPROM and registers: the
// EEPROM image at registers 64 and 75, the EEPROM items by address with their
// commit, the current and thermal information with theirs, and the save
// commands. Each write is followed by its pause; a failed write ends the
// writer, a failed commit or save is returned once the others went out.
#include "rcvpacket/BasicParamSendAndWriter.h"


#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kImageAddress = 64;
constexpr size_t kImageFrom = 19;
constexpr size_t kImageLength = 126;
constexpr uint32_t kRelayAddress = 75;
constexpr size_t kRelayFirst = 25;
constexpr size_t kRelayOptional = 88;
constexpr int32_t kImageWriteMs = 20;
constexpr int32_t kImageSettleMs = 100;
constexpr uint32_t kCurrentAddress = 256;
constexpr int32_t kCurrentBytes = 24;
constexpr uint32_t kThermalAddress = 295;
constexpr int32_t kThermalBytes = 22;
constexpr float kImageUnits = 140.0f;
constexpr float kItemUnits = 100.0f;

struct SEepromItem {
    uint32_t address;
    std::vector<uint8_t> bytes;
};

// The image's little-endian number at `at`, high byte first.
void PutSwapped(std::vector<uint8_t>& out, const uint8_t* image, size_t at)
{
    out.push_back(image[at + 1]);
    out.push_back(image[at]);
}

std::vector<uint8_t> Range(const uint8_t* image, size_t from, size_t to)
{
    return std::vector<uint8_t>(image + from, image + to + 1);
}

} // namespace

int32_t CBasicParamSendAndWriter::WriteEepromImage()
{
    if (m_cards.empty())
        return hvn::E_BAD_ARG;
    if (!m_pOwner)
        return hvn::E_NULL_ARG;
    const uint8_t* e = m_images->eeprom.bytes;
    const int32_t length =
        std::min<int32_t>(tq::LoadU16LE(e + kImageLength), int32_t(sizeof m_images->eeprom.bytes - kImageFrom));
    const bool relay = m_pParam && (m_pParam->frameParamBlock.flags & 0x01) != 0;
    const uint8_t second[2] = {e[kRelayFirst], e[kRelayOptional]};
    for (int32_t target : Targets()) {
        int32_t result = m_pOwner->WriteRegisters(m_sender, m_port, target, kImageAddress, e + kImageFrom, length);
        if (result != 0)
            return result;
        Wait(kImageWriteMs);
        Wait(kImageSettleMs);
        result = m_pOwner->WriteRegisters(m_sender, m_port, target, kRelayAddress, second, relay ? 2 : 1);
        if (result != 0)
            return result;
        Wait(kImageWriteMs);
    }
    return 0;
}

float CBasicParamSendAndWriter::EstimateEepromImageTime()
{
    return kImageUnits * float(CardCount());
}

int32_t CBasicParamSendAndWriter::WriteEepromItems()
{
    if (m_cards.empty())
        return hvn::E_BAD_ARG;
    if (!m_pOwner)
        return hvn::E_NULL_ARG;
    const uint8_t* e = m_images->eeprom.bytes;
    const bool bright = m_pParam && m_pParam->IsSupportCurrentBrightAdj();
    const bool customer = CHWParamRcvGeneral::m_customID == kCustomerExtraEeprom;

    int32_t firstFailure = 0;
    for (int32_t target : Targets()) {
        std::vector<SEepromItem> items;
        std::vector<uint8_t> head;
        if (target == kEveryCard)
            head = Range(e, 27, 30);
        else
            head = {0, 0, 0, e[30]};
        PutSwapped(head, e, 32);
        PutSwapped(head, e, 34);
        const std::vector<uint8_t> voidLines = Range(e, 36, 40);
        head.insert(head.end(), voidLines.begin(), voidLines.end());
        items.push_back({77, head});
        items.push_back({85, voidLines});
        items.push_back({111, {e[42]}});
        items.push_back({113, {e[122]}});
        items.push_back({124, {e[123]}});
        items.push_back({125, {e[95]}});
        std::vector<uint8_t> o5{e[98]};
        PutSwapped(o5, e, 100);
        items.push_back({126, o5});
        items.push_back({178, {e[75]}});
        if (bright)
            items.push_back({179, {m_pParam->GetCurrentBrightAdjLevel(), m_pParam->GetCurrentBrightAdjMode()}});
        else
            items.push_back({179, Range(e, 118, 121)});
        if (customer)
            items.push_back({193, Range(e, 54, 65)});
        std::vector<uint8_t> references;
        for (size_t at = 102; at <= 116; at += 2)
            PutSwapped(references, e, at);
        items.push_back({206, references});
        uint8_t coef[2] = {};
        if (m_pParam)
            m_pParam->GetBrightAdjCoefForEeprom(coef);
        items.push_back({222, {coef[0], coef[1]}});
        items.push_back({224, {e[124]}});
        std::vector<uint8_t> thresholds = Range(e, 66, 74);
        const std::vector<uint8_t> seam = Range(e, 76, 87);
        const std::vector<uint8_t> emc = Range(e, 89, 93);
        thresholds.insert(thresholds.end(), seam.begin(), seam.end());
        thresholds.insert(thresholds.end(), emc.begin(), emc.end());
        thresholds.push_back(0);
        thresholds.push_back(e[94]);
        items.push_back({226, thresholds});

        for (const SEepromItem& item : items) {
            const int32_t result = m_pOwner->WriteRegisters134(m_sender, m_port, target, item.address,
                                                               item.bytes.data(), int32_t(item.bytes.size()));
            if (result != 0)
                return result;
            Wait(kEepromWaitMs);
        }
        const int32_t committed = m_pOwner->SendCommand135(m_sender, m_port, target);
        if (committed != 0 && firstFailure == 0)
            firstFailure = committed;
    }
    return firstFailure;
}

float CBasicParamSendAndWriter::EstimateEepromItemsTime()
{
    const int32_t writes = CHWParamRcvGeneral::m_customID == kCustomerExtraEeprom ? 14 : 13;
    return kItemUnits * float(writes) * float(CardCount());
}

int32_t CBasicParamSendAndWriter::WriteEepromCurrentInfo()
{
    if (m_cards.empty())
        return hvn::E_BAD_ARG;
    if (!m_pOwner || !m_pParam)
        return hvn::E_NULL_ARG;
    const bool current = SupportsCurrentExchange();
    int32_t firstFailure = 0;
    for (int32_t target : Targets()) {
        int32_t result = 0;
        if (current) {
            uint8_t info[kCurrentBytes] = {};
            m_pParam->GetRcvCurrentInfoForEeprom(info);
            if ((result = m_pOwner->WriteRegisters137(m_sender, m_port, target, kCurrentAddress, info, kCurrentBytes))
                != 0)
                return result;
            Wait(kEepromWaitMs);
        }
        uint8_t thermal[kThermalBytes] = {};
        m_pParam->GetRcvThermalCaliInfoForEeprom(thermal, kThermalBytes);
        if ((result = m_pOwner->WriteRegisters137(m_sender, m_port, target, kThermalAddress, thermal, kThermalBytes))
            != 0)
            return result;
        Wait(kEepromWaitMs);
        const int32_t committed = m_pOwner->SendCommand138(m_sender, m_port, target);
        if (committed != 0 && firstFailure == 0)
            firstFailure = committed;
    }
    return firstFailure;
}

float CBasicParamSendAndWriter::EstimateEepromCurrentInfoTime()
{
    return SupportsCurrentExchange() ? float(kEepromWaitMs) * float(CardCount()) : 0.0f;
}

int32_t CBasicParamSendAndWriter::SendSaveCommand(uint8_t selection)
{
    if (!m_pOwner)
        return hvn::E_NULL_ARG;
    int32_t firstFailure = 0;
    auto note = [&firstFailure](int32_t result) {
        if (result != 0 && firstFailure == 0)
            firstFailure = result;
    };
    if (EveryCard()) {
        note(m_pOwner->SaveToFlash(m_sender, m_port, -1, &selection));
    } else {
        for (int32_t card : m_cards) {
            note(m_pOwner->SaveToFlash(m_sender, m_port, card, &selection));
            Wait(kCardWaitMs);
        }
    }
    Wait(kSaveWaitMs);
    return firstFailure;
}

float CBasicParamSendAndWriter::EstimateSaveCommandTime()
{
    if (m_cards.empty() || EveryCard())
        return float(kSaveWaitMs);
    return float(kSaveWaitMs) + float(kCardWaitMs) * float(m_cards.size());
}
