// Control-area and routing-table frames.
#include "emulation/EmulationSections.h"
#include "emulation/VhdlFrameText.h"

#include <algorithm>

namespace emulation {

namespace {

// Four leading bytes, then 128 card entries of 10 bytes: 4 + 1280 = 1284.
constexpr size_t kAreaRecordBytes = 1284;
constexpr int kAreaRecords = 16;
constexpr int kCardsPerFrame = 128;
constexpr int kCardEntryBytes = 10;

// Four leading bytes, then 256 pixels of three bytes: 4 + 768 = 772.
constexpr size_t kRouteRecordBytes = 772;
constexpr int kRouteRecords = 64;
constexpr int kPixelsPerFrame = 256;

void BuildControlArea(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kAreaRecordBytes, kAreaRecords, 0x02);
    int count = kAreaRecords;
    source.GetRcvAreaPack(records.Data(), &count);
    const int cards = std::max(source.GetValidRcvCount(), 0);
    // The frame count comes from the card count rounded up, not from the count the getter wrote:
    // 130 cards give 257 / 128 = 2 frames.
    const int frames = records.Clamp((cards + kCardsPerFrame - 1) / kCardsPerFrame);
    CVhdlFrameText out(text);
    for (int i = 0; i < frames; ++i) {
        const int n = std::min(cards - kCardsPerFrame * i, kCardsPerFrame);
        out.FrameHead(numbers.Take(), "--Write to the control area, 10 bytes per card", 0x02,
                      "--02 Represents the control area");
        out.Subframe(i);
        // With 2 cards left the data covers x = 42 to 61, and the fill starts past 20 + 41 = 61.
        out.Singles(42, records.Record(i) + 4, kCardEntryBytes * n);
        if (n < kCardsPerFrame)
            out.ControlFill(kCardEntryBytes * n + 41);
        out.FrameTail();
    }
    EndText(text);
}

void BuildRoutingTable(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kRouteRecordBytes, kRouteRecords, 0x03);
    int count = kRouteRecords;
    source.GetPixelSequencePack(records.Data(), &count);
    const int frames = records.Clamp(count);
    // Widened before multiplying so that the product cannot overflow an int.
    const long long pixels = (long long)source.GetModuleWidth() * source.GetModuleHeight();
    CVhdlFrameText out(text);
    for (int i = 0; i < frames; ++i) {
        // 300 pixels give 256 lines, then 44; a third frame would get -212 and be written with
        // head and tail only.
        const long long lines = std::min<long long>(pixels - (long long)kPixelsPerFrame * i, kPixelsPerFrame);
        out.FrameHead(numbers.Take(), "--Write routing table", 0x03, "--03 Represents the routing table");
        out.Subframe(i);
        if (lines > 0)
            out.Triples(42, records.Record(i) + 4, int(lines));
        out.FrameTail();
    }
    EndText(text);
}

} // namespace

void BuildLayoutSections(IEmulationSource& source, CFrameNumbers& numbers, SEmulationTexts& texts)
{
    // Both sections take frame numbers from the same object, so this order decides which is
    // numbered first.
    BuildControlArea(source, numbers, texts[kCardArea]);
    BuildRoutingTable(source, numbers, texts[kBasicRoute]);
}

} // namespace emulation
