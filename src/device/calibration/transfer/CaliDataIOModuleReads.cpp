// Reading the coefficient blocks of LED modules back through their card:
// one kilobyte a query, every row's CRC-32 checked, damaged rows fetched
// again (from the first damaged row on, every row), the pixels turned into
// 3x3 matrices placed where each module sits on the card. Also the read of
// one module's card-layout block and the entries that pick the reader from
// the cards' capabilities.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/transfer/CoefReadForms.h"

#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int64_t kModBlockCap = 0x20000;
constexpr int64_t kModKiB = 1024;
constexpr size_t kModReplyData = 15;
constexpr float kModUnitsPerKiB = 20.0f;
constexpr int kModRowAttempts = 5;
// First sectors of the module block areas.
constexpr uint8_t kModFirstLow = 1;
constexpr uint8_t kModFirstHigh = 8;
constexpr uint8_t kModSecondLow = 3;
constexpr uint8_t kModSecondHigh = 21;
constexpr uint8_t kModCardLayoutWord = 0xB5;
constexpr uint8_t kModCardLayout = 0x22;
constexpr int64_t kModCardLayoutCapWord = 0x200000;

// A module entry of a module-state record, as the card reported it.
struct SModuleEntry {
    int32_t index = 0;
    int32_t group = 0;
    bool enabled = false;
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

SModuleEntry EntryOf(const SRcvModuleStateEntry& entry)
{
    const uint8_t* e = entry.bytes;
    SModuleEntry m;
    m.index = e[rcvmodulestate::kModuleIndex];
    m.group = e[rcvmodulestate::kModuleGroup];
    m.enabled = e[rcvmodulestate::kPresent] != 0;
    m.x0 = int32_t(tq::LoadU32LE(e + rcvmodulestate::kLeft));
    m.y0 = int32_t(tq::LoadU32LE(e + rcvmodulestate::kTop));
    m.x1 = int32_t(tq::LoadU32LE(e + rcvmodulestate::kRight));
    m.y1 = int32_t(tq::LoadU32LE(e + rcvmodulestate::kBottom));
    return m;
}

void SetIdentity(float* cells, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        float* c = cells + i * coefread::kCellFloats;
        std::fill(c, c + coefread::kCellFloats, 0.0f);
        c[0] = c[4] = c[8] = 1.0f;
    }
}

} // namespace

int32_t CaliDataIO::ReadModulePlanes(int32_t port, int32_t card, uint16_t moduleId, const uint8_t* sectors,
                                     int planes, int64_t width, int64_t height, size_t pixelBytes, int64_t cap,
                                     std::vector<uint8_t>* data, size_t& rowsHeld)
{
    const size_t rowBytes = size_t(width) * pixelBytes + 4;
    const int64_t whole = int64_t(rowBytes) * height;
    const int64_t size = std::min(whole, cap);
    const int64_t reads = (size + kModKiB - 1) / kModKiB;
    std::vector<uint8_t> reply;
    bool blank = true;
    for (int plane = 0; plane < planes; ++plane) {
        data[plane].assign(size_t(size), 0);
        int64_t held = 0;
        for (int64_t k = 0; k < reads; ++k) {
            const int32_t result = QueryModuleBlock(port, card, moduleId, sectors[plane], k, reply);
            if (result < 0)
                return result;
            if (result > 0)
                break;   // the rest of the block stays zero; the row check finds it
            if (IsTransferCancelled())
                return hvn::E_CANCELLED;
            const int64_t part = std::min(kModKiB, size - k * kModKiB);
            std::memcpy(data[plane].data() + k * kModKiB, reply.data() + kModReplyData, size_t(part));
            held += part;
            m_progressDone += kModUnitsPerKiB;
            ReportProgress(false);
        }
        blank = blank && held == size && coefread::IsBlankArea(data[plane].data(), size_t(size));
    }
    // A module never written gives its flash's blank pattern: no data.
    if (blank)
        return hvn::E_REPLY_REJECTED;

    // Only the rows wholly inside the bytes read are checked and decoded.
    rowsHeld = size_t(size) / rowBytes;
    bool repairing = false;
    for (size_t row = 0; row < rowsHeld; ++row) {
        for (int plane = 0; plane < planes; ++plane) {
            if (!repairing && !coefread::ModuleRowGood(data[plane].data(), data[plane].size(), width, int64_t(row),
                                                       pixelBytes))
                repairing = true;   // from here on every row is fetched again
            if (!repairing)
                continue;
            const size_t first = row * rowBytes;
            const size_t a = first / size_t(kModKiB) * size_t(kModKiB);
            const size_t e = (first + rowBytes + size_t(kModKiB) - 1) / size_t(kModKiB) * size_t(kModKiB);
            const int64_t n = int64_t((e - a) / size_t(kModKiB));
            for (int attempt = 1;; ++attempt) {
                std::vector<uint8_t> span(e - a, 0);
                int32_t result = 0;
                for (int64_t b = 0; b < n; ++b) {
                    result = QueryModuleBlock(port, card, moduleId, sectors[plane], int64_t(a) / kModKiB + b, reply);
                    if (result != 0)
                        break;
                    std::memcpy(span.data() + b * kModKiB, reply.data() + kModReplyData, size_t(kModKiB));
                }
                if (result == hvn::E_REPLY_REJECTED)
                    return result;
                const uint8_t* rowAt = span.data() + (first - a);
                if (result >= 0 && coefread::ModuleRowGood(rowAt, rowBytes, width, 0, pixelBytes)) {
                    std::memcpy(data[plane].data() + first, rowAt, rowBytes);
                    break;
                }
                if (attempt >= kModRowAttempts)
                    return E_FAIL;
                if (IsTransferCancelled())
                    return hvn::E_CANCELLED;
            }
        }
        if (IsTransferCancelled())
            return hvn::E_CANCELLED;
    }
    return 0;
}

int32_t CaliDataIO::ReadModulesOfCardBy(int32_t port, int32_t card, float* out, EModuleBlock layout)
{
    if (!m_pReceiverInfo)
        return hvn::E_NO_MODULE_INFO;
    const SRcvModuleStateRecord* record =
        m_pReceiverInfo->FindModuleStateInfo(int32_t(m_senderIndex), port, card);
    if (!record)
        return hvn::E_NO_MODULE_INFO;
    const int64_t cardWidth = int64_t(record->right) - record->x;
    const int64_t cardHeight = int64_t(record->bottom) - record->y;
    if (record->x < 0 || record->y < 0 || cardWidth <= 0 || cardHeight <= 0)
        return hvn::E_BAD_ARG;
    if (!out)
        return hvn::E_BAD_ARG;
    const bool chroma = layout == EModuleBlock::Chroma8 || layout == EModuleBlock::Chroma14;
    const bool words = layout == EModuleBlock::Bright14 || layout == EModuleBlock::Chroma14;
    const size_t pixelBytes = words ? 8 : 4;
    const bool high = IsHighModuleAddress();
    const uint8_t sectors[2] = {high ? kModFirstHigh : kModFirstLow, high ? kModSecondHigh : kModSecondLow};

    for (const SRcvModuleStateEntry& raw : record->entries) {
        const SModuleEntry m = EntryOf(raw);
        if (!m.enabled || m.x0 < 0 || m.y0 < 0 || m.x1 <= m.x0 || m.y1 <= m.y0 || m.x1 > cardWidth
            || m.y1 > cardHeight)
            continue;
        const int64_t w = m.x1 - m.x0;
        const int64_t h = m.y1 - m.y0;
        std::vector<uint8_t> data[2];
        size_t rows = 0;
        const uint16_t id = uint16_t(m.index << 8 | m.group);
        const int32_t result =
            ReadModulePlanes(port, card, id, sectors, chroma ? 2 : 1, w, h, pixelBytes, kModBlockCap, data, rows);
        if (result != 0)
            return result;

        std::vector<float> cells(size_t(w * h) * coefread::kCellFloats);
        SetIdentity(cells.data(), size_t(w * h));
        static constexpr EModuleRows kRows[] = {EModuleRows::Bytes4, EModuleRows::Words8, EModuleRows::ChromaBytes,
                                                EModuleRows::ChromaWords};
        DecodeModuleBlock(kRows[int(layout)], data[0].data(), chroma ? data[1].data() : nullptr, rows, w,
                          cells.data());
        for (int64_t y = 0; y < h; ++y)
            std::memcpy(out + (size_t(m.y0 + y) * size_t(cardWidth) + size_t(m.x0)) * coefread::kCellFloats,
                        cells.data() + size_t(y * w) * coefread::kCellFloats,
                        size_t(w) * coefread::kCellFloats * sizeof(float));
        if (IsTransferCancelled())
            return hvn::E_CANCELLED;
    }
    return 0;
}

int32_t CaliDataIO::ReadModuleBright8(int32_t port, int32_t card, float* out)
{
    return ReadModulesOfCardBy(port, card, out, EModuleBlock::Bright8);
}

int32_t CaliDataIO::ReadModuleBright14(int32_t port, int32_t card, float* out)
{
    return ReadModulesOfCardBy(port, card, out, EModuleBlock::Bright14);
}

int32_t CaliDataIO::ReadModuleChroma8(int32_t port, int32_t card, float* out)
{
    return ReadModulesOfCardBy(port, card, out, EModuleBlock::Chroma8);
}

int32_t CaliDataIO::ReadModuleChroma14(int32_t port, int32_t card, float* out)
{
    return ReadModulesOfCardBy(port, card, out, EModuleBlock::Chroma14);
}

int32_t CaliDataIO::SelectModuleCard(SProgressRange* range, int32_t port, int32_t card)
{
    if (card == 0xFFFF)
        return hvn::E_CHIP_UNSUPPORTED;
    if (range)
        range->id1 = uint32_t(port) << 16 | uint32_t(card & 0xFFFF);
    m_curPort = port;
    m_curCard = card;
    if (port > 254) {
        m_curPort = 255;
        return hvn::E_CHIP_UNSUPPORTED;
    }
    if (port < 0 || port >= m_portCount)
        return hvn::E_BAD_ARG;
    return 0;
}

int32_t CaliDataIO::ReadModulesOfCard(bool chroma, int32_t port, int32_t card, float* out, uint8_t option1,
                                      uint8_t option2)
{
    const int32_t selected = SelectModuleCard(m_pProgressRange, port, card);
    if (selected != 0)
        return selected;
    m_rcvInfos.clear();
    m_moduleInfos.clear();
    if (m_pReceiverInfo) {
        m_pReceiverInfo->FindModuleStates(int32_t(m_senderIndex), port, card, m_moduleInfos);
        if (m_moduleInfos.size() != 1)
            return hvn::E_NO_MODULE_INFO;
        m_pReceiverInfo->FindReceivers(int32_t(m_senderIndex), port, card, m_rcvInfos);
    }
    if (m_moduleInfos.size() != 1)
        return hvn::E_NO_MODULE_INFO;
    if (m_rcvInfos.empty())
        return hvn::E_NO_RECEIVER;
    const int32_t estimated = EstimateModuleReadUnits(chroma);
    if (estimated != 0)
        return estimated;
    // 14-bit modules on new-format cards; card-assisted reads where the
    // cards serve flash requests.
    const bool words = IsNewCoefFormat();
    if (IsFlashReadAvailable()) {
        if (words)
            return chroma ? ReadCardModulesChromaEx(port, card, out, option2 != 0)
                          : ReadCardModulesBrightEx(port, card, out, option1 != 0, option2 != 0);
        return chroma ? ReadCardModulesChroma(port, card, out) : ReadCardModulesBright(port, card, out);
    }
    if (words)
        return chroma ? ReadModuleChroma14(port, card, out) : ReadModuleBright14(port, card, out);
    return chroma ? ReadModuleChroma8(port, card, out) : ReadModuleBright8(port, card, out);
}

int32_t CaliDataIO::ReadbackModuleCaliCoef(SProgressRange* range, bool chroma, int32_t port, int32_t card, void* out,
                                           uint8_t option1, uint8_t option2)
{
    SetProgressRange(range);
    const int32_t result = ReadModulesOfCard(chroma, port, card, static_cast<float*>(out), option1, option2);
    m_moduleInfos.clear();
    return result;
}

int32_t CaliDataIO::ReadModuleCardLayout(int32_t port, int32_t card, uint16_t moduleId, int32_t width, int32_t height,
                                         float* out, uint8_t option1, uint8_t option2)
{
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;
    if (width < 1 || height < 1 || !out)
        return hvn::E_BAD_ARG;
    const bool word = IsWordCoefFormat();
    const size_t pixelBytes = word ? 8 : 4;
    const int64_t cap = word ? kModCardLayoutCapWord : kModBlockCap;
    const int64_t size = std::min(int64_t(height) * (int64_t(width) * int64_t(pixelBytes) + 4), cap);
    m_progressDone = 0.0f;
    m_progressTotal = kModUnitsPerKiB * float((size + kModKiB - 1) / kModKiB);
    const uint8_t sector = word && !IsHighModuleAddress() ? kModCardLayoutWord : kModCardLayout;
    std::vector<uint8_t> data[1];
    size_t rows = 0;
    const int32_t result = ReadModulePlanes(port, card, moduleId, &sector, 1, width, height, pixelBytes, cap, data,
                                            rows);
    if (result != 0)
        return result;
    const size_t held = rows * (size_t(width) * pixelBytes + 4);
    const size_t cells = size_t(width) * size_t(height);
    // Only the diagonal is written. Four-byte pixels stepped over word rows
    // (option 1 on a word-format card) never write more than the module's cells.
    if (option1 != 0 || !word)
        coefread::DecodeModuleRows(coefread::EModuleForm::SixBitBytes, data[0].data(), held,
                                   word ? 2 * int64_t(width) : int64_t(width), out, cells);
    else
        coefread::DecodeModuleRows(option2 != 0 ? coefread::EModuleForm::SixBitWords : coefread::EModuleForm::Words,
                                   data[0].data(), held, width, out, cells);
    return 0;
}

int32_t CaliDataIO::ReadbackOneModuleCaliCoef(int32_t port, int32_t card, uint16_t moduleId, float* out,
                                              uint8_t option1, uint8_t option2)
{
    const int32_t selected = SelectModuleCard(m_pProgressRange, port, card);
    if (selected != 0)
        return selected;
    m_rcvInfos.clear();
    if (m_pReceiverInfo)
        m_pReceiverInfo->FindReceivers(int32_t(m_senderIndex), port, card, m_rcvInfos);
    if (m_rcvInfos.size() != 1)
        return hvn::E_NO_RECEIVER;
    const SRcvModuleStateRecord* record =
        m_pReceiverInfo ? m_pReceiverInfo->FindModuleStateInfo(int32_t(m_senderIndex), port, card) : nullptr;
    if (!record)
        return hvn::E_NO_MODULE_INFO;
    const SModuleEntry* found = nullptr;
    SModuleEntry m;
    for (const SRcvModuleStateEntry& raw : record->entries) {
        m = EntryOf(raw);
        if (m.index == (moduleId >> 8) && m.group == (moduleId & 0xFF)) {
            found = &m;
            break;
        }
    }
    if (!found)
        return hvn::E_NO_MODULE_INFO;
    const int64_t w = m.x1 - m.x0;
    const int64_t h = m.y1 - m.y0;
    // Device data: a side outside 1..32767 is not read.
    if (w < 1 || h < 1 || w > 0x7FFF || h > 0x7FFF)
        return hvn::E_BAD_ARG;
    if (IsFlashReadAvailable()) {
        bool repeated = false;
        const int32_t tested = HasRepeatedModuleGroup(port, card, repeated);
        if (tested < 0)
            return tested;
        return ReadModuleCoefByFlashRequest(port, card, moduleId, int32_t(w), int32_t(h), out, repeated,
                                            option1 != 0, option2 != 0);
    }
    return ReadModuleCardLayout(port, card, moduleId, int32_t(w), int32_t(h), out, option1, option2);
}

int32_t CaliDataIO::ReadbackCaliCoefByList2(SProgressRange* range, int32_t port, int32_t card, uint16_t moduleId,
                                            void* out, uint8_t option1, uint8_t option2)
{
    SetProgressRange(range);
    SetProgressCounts(0.0f, 0.0f);
    return ReadbackOneModuleCaliCoef(port, card, moduleId, static_cast<float*>(out), option1, option2);
}
