#pragma once
// Two cards of 64 x 32 side by side on port 1 of the simulated V processor
// (VSimChild.h), found from the device library as the control's detection
// finds them, and the brightness image such a card keeps, read and seeded
// through its state file: cards of the old coefficient format that take no
// flash reads keep 4 bytes a pixel (blue, green, red, one unused), row by
// row, in the 256-byte pages of card memory block 3. In the images made
// here a pixel's red and green give its place on its card, blue the card.
// Header only: the programs that take it link the card simulator's card code
// and depend on velmora_vsim.
#include "SimCard.h"
#include "support/CardImageCoefs.h"
#include "support/VSimChild.h"

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ProcessorDetectParam.h"
#include "TQHVNDevice/RcvDetectData.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tqtest::vsimimage {

constexpr int32_t kPort = 1;
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
constexpr int32_t kPixels = kWidth * kHeight;
constexpr uint16_t kImageBlock = 3;
constexpr size_t kPageBytes = 256;

// The simulator's arguments for the two cards (no LED modules, so that the
// image is the card's rows).
inline std::vector<std::string> SimArguments() { return {"--chain=1:2", "--width=64", "--height=32", "--modules=0"}; }

inline uint8_t RedOf(int32_t x) { return uint8_t(4 * x + 1); }
inline uint8_t GreenOf(int32_t y) { return uint8_t(8 * y + 3); }
inline uint8_t BlueOf(int32_t card) { return uint8_t(0x40 + 0x20 * card); }
// The gain a store holds for a byte: the middle of the byte's step, so that
// the byte comes back whether the card form rounds or cuts.
inline float Gain(uint8_t byte) { return (float(byte) + 0.5f) / 255.0f; }
// How far a gain read from a card may lie from its byte over 255.
constexpr float kReadTolerance = 0.5f / 255.0f;

// Card `card`'s own image as coefficient cells (nine floats a pixel, row by
// row), the gains on the diagonal.
inline std::vector<float> ImageCells(int32_t card)
{
    std::vector<float> cells(size_t(kPixels) * 9, 0.0f);
    for (int32_t i = 0; i < kPixels; ++i) {
        float* c = &cells[size_t(i) * 9];
        c[kRedElement] = Gain(RedOf(i % kWidth));
        c[kGreenElement] = Gain(GreenOf(i / kWidth));
        c[kBlueElement] = Gain(BlueOf(card));
    }
    return cells;
}

// Whether the gains read for pixel (x, y) are card `card`'s own bytes.
inline bool ReadsOwnBytes(float red, float green, float blue, int32_t x, int32_t y, int32_t card)
{
    return std::fabs(red - float(RedOf(x)) / 255.0f) <= kReadTolerance
           && std::fabs(green - float(GreenOf(y)) / 255.0f) <= kReadTolerance
           && std::fabs(blue - float(BlueOf(card)) / 255.0f) <= kReadTolerance;
}

// The state file of card `card` of port `port` of the processor "velmora-v".
inline bool LoadCard(const std::string& home, int32_t port, int32_t card, cardsim::SSimCard& state)
{
    std::ifstream in(VSimCardFile(home, "velmora-v", port, card), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return cardsim::LoadCard(bytes, state);
}

inline bool LoadCard(const std::string& home, int32_t card, cardsim::SSimCard& state)
{
    return LoadCard(home, kPort, card, state);
}

inline bool SaveCard(const std::string& home, int32_t card, const cardsim::SSimCard& state)
{
    const std::vector<uint8_t> bytes = cardsim::SaveCard(state);
    std::ofstream out(VSimCardFile(home, "velmora-v", kPort, card), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out.good();
}

inline uint16_t PageKey(size_t at) { return uint16_t(kImageBlock << 8 | at / kPageBytes); }

// Card `card`'s own image into its state.
inline void SeedImage(cardsim::SSimCard& state, int32_t card)
{
    for (int32_t i = 0; i < kPixels; ++i) {
        const size_t at = size_t(i) * 4;
        cardsim::Page page = state.ReadPage(PageKey(at));
        uint8_t* p = page.data() + at % kPageBytes;
        p[0] = BlueOf(card);
        p[1] = GreenOf(i / kWidth);
        p[2] = RedOf(i % kWidth);
        p[3] = 0;
        state.flash[PageKey(at)] = page;
    }
}

// The pixels of the kept image that do not hold card `card`'s own bytes.
inline int Misplaced(const cardsim::SSimCard& state, int32_t card)
{
    int off = 0;
    for (int32_t i = 0; i < kPixels; ++i) {
        const size_t at = size_t(i) * 4;
        const cardsim::Page page = state.ReadPage(PageKey(at));
        const uint8_t* p = page.data() + at % kPageBytes;
        if (p[2] != RedOf(i % kWidth) || p[1] != GreenOf(i / kWidth) || p[0] != BlueOf(card))
            ++off;
    }
    return off;
}

// Whether the card keeps any page of the image block.
inline bool HoldsImage(const cardsim::SSimCard& state)
{
    for (const auto& page : state.flash)
        if (page.first >> 8 == kImageBlock)
            return true;
    return false;
}

// The processor of the current device set and its two cards detected as the
// control's detection leaves them: the processor's detection, the quick
// detection of port 1 with the processor's address as the sending unit, then
// the card-by-card search that brings each card's area. The address, or 0.
inline int32_t DetectCards(IDeviceManager& manager)
{
    IProcessorVOP* v = manager.GetProcessorVOP();
    IProcessorVInfo* info = manager.GetProcessorVInfo();
    IReceiverOP* op = manager.GetReceiverOP();
    SDetectParam request{};
    request.mode = 4;
    if (!v || !info || !op || v->DetectAll(&request) != 0)
        return 0;
    const int32_t link = info->GetIdByIndex(0);
    auto quick = std::make_unique<SQuickDetectRcvsParam>();
    quick->detectType = 13;
    quick->count = RCV_DETECT_RESULT_ENTRIES;
    auto search = std::make_unique<SDetectPortRcvParam>();
    search->count = RCV_MODULE_RESULT_ENTRIES;
    const bool found = link != 0 && op->DetectAll(link, kPort, *quick) >= 0 && quick->count == 2
                       && op->DetectPortReceivers(link, kPort, *search) == 0 && search->count == 2;
    return found ? link : 0;
}

} // namespace tqtest::vsimimage
