// Fuzz entry: the bytes a card hands back are untrusted. The first input
// byte picks the decoder and how many output cells the caller holds; the
// rest are the received bytes (split in two images for the two-image
// forms). No decoder may read past the bytes or write past the cells: the
// cells sit in a buffer with guard cells after them that must stay as set.
#include "calibration/transfer/CoefReadForms.h"

#include "TQHVNDevice/CoefRecords.h"

#include <cstring>
#include <vector>

namespace {

constexpr float kGuard = -7.0f;
constexpr size_t kGuardCells = 4;

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t form = data[0] & 0x0F;
    const size_t cells = size_t(data[0] >> 4) * 3;
    // A copy of exactly the received bytes, so a read past them is caught.
    const std::vector<uint8_t> bytes(data + 1, data + size);
    const size_t half = bytes.size() / 2;
    const uint8_t* first = bytes.data();
    const uint8_t* second = bytes.data() + half;
    std::vector<float> out((cells + kGuardCells) * coefread::kCellFloats, kGuard);
    std::vector<S12WordCoef> records(cells + kGuardCells);
    for (S12WordCoef& r : records)
        std::memset(r.w, 0xA5, sizeof r.w);
    const int64_t width = 1 + (bytes.empty() ? 0 : bytes[0] % 9);
    size_t written = 0;
    int32_t result = 0;
    switch (form) {
    case 0: written = coefread::DecodeBrightBytes(first, bytes.size(), out.data(), cells); break;
    case 1: written = coefread::DecodeChromaBytes(first, second, half, out.data(), cells); break;
    case 2: result = coefread::DecodeBrightWords(first, bytes.size(), out.data(), cells, &written); break;
    case 3: result = coefread::DecodeChromaWords(first, second, half, out.data(), cells, &written); break;
    case 4: written = coefread::DecodeBrightFixed(first, bytes.size(), out.data(), cells); break;
    case 5: result = coefread::DecodeVirtualBright(first, bytes.size(), records.data(), cells, &written); break;
    case 6: result = coefread::DecodeVirtualChroma(first, second, half, records.data(), cells, &written); break;
    case 7:
        written = coefread::DecodeModuleRows(coefread::EModuleForm::SixBitBytes, first, bytes.size(), width,
                                             out.data(), cells);
        break;
    case 8:
        written = coefread::DecodeModuleRows(coefread::EModuleForm::SixBitWords, first, bytes.size(), width,
                                             out.data(), cells);
        break;
    case 9:
        written = coefread::DecodeModuleRows(coefread::EModuleForm::Words, first, bytes.size(), width, out.data(),
                                             cells);
        break;
    case 10: written = coefread::DecodeModuleBrightBytes(first, bytes.size(), width, out.data(), cells); break;
    case 11: written = coefread::DecodeModuleChromaBytes(first, second, half, width, out.data(), cells); break;
    case 12:
        written = coefread::DecodePlainPixels(coefread::EModuleForm::SixBitBytes, 3, first, bytes.size(), out.data(),
                                              cells);
        break;
    case 13:
        written = coefread::DecodePlainPixels(coefread::EModuleForm::SixBitWords, 8, first, bytes.size(), out.data(),
                                              cells);
        break;
    case 14:
        written = coefread::DecodePlainPixels(coefread::EModuleForm::Words, 8, first, bytes.size(), out.data(), cells);
        break;
    default:
        // The framed word and fixed-point module rows, by the cell byte.
        for (int64_t row = 0; row < 4; ++row)
            (void)coefread::ModuleRowGood(first, bytes.size(), width, row, 4);
        switch ((data[0] >> 4) % 3) {
        case 0: written = coefread::DecodeModuleBrightWords(first, bytes.size(), width, out.data(), cells); break;
        case 1: written = coefread::DecodeModuleChromaWords(first, second, half, width, out.data(), cells); break;
        default: written = coefread::DecodeModuleBrightFixed(first, bytes.size(), width, out.data(), cells); break;
        }
        break;
    }
    Check(written <= cells);
    Check(result == 0 || written <= 6);
    for (size_t i = cells * coefread::kCellFloats; i < out.size(); ++i)
        Check(out[i] == kGuard);
    for (size_t i = cells; i < records.size(); ++i)
        Check(records[i].w[0] == 0xA5A5 && records[i].w[11] == 0xA5A5);
    for (size_t i = 0; i < written * coefread::kCellFloats; ++i)
        Check(out[i] == kGuard || (out[i] >= 0.0f && out[i] <= 1.0f));
    return 0;
}
