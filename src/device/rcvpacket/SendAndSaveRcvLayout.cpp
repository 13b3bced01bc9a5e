// Area packs of a sender's output port: the rectangle of every card of the
// port's chain, and the cards' output-offset records.
#include "rcvpacket/SendAndSaveRcvLayout.h"

#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kSequence = 3;
constexpr size_t kRecords = 4;
constexpr uint16_t kDefaultSide = 128;
constexpr size_t kOffsetNumber = 3;
constexpr size_t kOffsetData = 5;

struct SAreaRecord {
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t right = 0;
    uint16_t bottom = 0;
};

void PutRecord(uint8_t* at, const SAreaRecord& r)
{
    tq::StoreU16BE(at, r.left);
    tq::StoreU16BE(at + 2, r.top);
    tq::StoreU16BE(at + 4, r.right);
    tq::StoreU16BE(at + 6, r.bottom);
    at[8] = 0;
    at[9] = 0;
}

} // namespace

int CSendAndSaveRcvLayout::GetRcvAreaPack(unsigned char* packs, int* count, int yOffset, uint8_t sender, uint8_t port,
                                          bool relative)
{
    return BuildAreaPacks(packs, count, yOffset, sender, port, relative, false);
}

int CSendAndSaveRcvLayout::GetRcvAreaPackReversed(unsigned char* packs, int* count, int yOffset, uint8_t sender,
                                                  uint8_t port, bool relative)
{
    return BuildAreaPacks(packs, count, yOffset, sender, port, relative, true);
}

int CSendAndSaveRcvLayout::BuildAreaPacks(unsigned char* packs, int* count, int yOffset, uint8_t sender, uint8_t port,
                                          bool relative, bool reversed)
{
    TQ_ASSERT_MSG(packs && count, "pAreaPack && pPackCount");
    if (!packs || !count || !m_pLayout)
        return hvn::E_NULL_ARG;
    const CRcvLayout& layout = *m_pLayout;
    const int capacity = std::max(*count, 0);

    std::vector<int> chain;
    layout.GetInitedSenderPortRcvList(sender, port, chain);
    if (reversed)
        std::reverse(chain.begin(), chain.end());
    const SSenderPortInfo* info = layout.GetSenderInfo(sender, port);
    const int repeat = info ? info->multiCntShow : 1;

    // The origin of relative rectangles: the port's start when every card
    // lies beyond it, else the bound of the port's cards.
    const SRect bound = layout.GetInitedPortBound(sender, port);
    int originX = bound.left;
    int originY = bound.top;
    SSenderPortInfo start;
    if (!reversed && !layout.GetAutoCalPortArea() && !layout.IsSimpleStyle() && layout.GetSenderInfo(sender, port, start)
        && layout.GetValidRcvMinX() >= start.x && layout.GetValidRcvMinY() >= start.y) {
        originX = start.x;
        originY = start.y;
    }

    std::vector<SAreaRecord> records(chain.size());
    for (size_t i = 0; i < chain.size(); ++i) {
        SRcvRegionData region;
        if (chain[i] < 0 || !layout.GetRcvRegion(uint16_t(chain[i]), region))
            continue;
        SAreaRecord& r = records[i];
        r.left = region.x;
        r.top = uint16_t(region.y + yOffset);
        if (relative) {
            r.left = uint16_t(r.left - originX);
            r.top = uint16_t(r.top - originY);
        }
        r.right = uint16_t(r.left + region.width);
        r.bottom = uint16_t(r.top + region.height);
    }

    const long long total = (long long)records.size() * std::max(repeat, 0);
    if (total == 0) {
        // An empty port still gets one pack of whole default cards.
        *count = !reversed && !relative && capacity >= 1 ? 1 : 0;
        if (*count == 1) {
            packs[kSequence] = 0;
            for (int j = 0; j < kRecordsPerPack; ++j)
                PutRecord(packs + kRecords + kRecordBytes * size_t(j), {0, 0, kDefaultSide, kDefaultSide});
        }
        return 0;
    }
    const int n = int(std::min<long long>((total + kRecordsPerPack - 1) / kRecordsPerPack, capacity));
    *count = n;
    for (int k = 0; k < n; ++k) {
        uint8_t* pack = packs + kAreaPackBytes * size_t(k);
        pack[kSequence] = uint8_t(k);
        const long long first = (long long)k * kRecordsPerPack;
        const long long inPack = std::min<long long>(kRecordsPerPack, total - first);
        for (int j = 0; j < kRecordsPerPack; ++j) {
            const long long index = first + j % inPack;
            PutRecord(pack + kRecords + kRecordBytes * size_t(j), records[size_t(index % (long long)records.size())]);
        }
    }
    return 0;
}

int CSendAndSaveRcvLayout::GetOutputOffsetPack(unsigned char* records, uint16_t* count, bool validOnly, uint8_t sender,
                                               uint8_t port)
{
    return BuildOffsetRecords(records, count, validOnly, sender, port, false);
}

int CSendAndSaveRcvLayout::GetOutputOffsetPackReversed(unsigned char* records, uint16_t* count, bool validOnly,
                                                       uint8_t sender, uint8_t port)
{
    return BuildOffsetRecords(records, count, validOnly, sender, port, true);
}

int CSendAndSaveRcvLayout::BuildOffsetRecords(unsigned char* records, uint16_t* count, bool validOnly, uint8_t sender,
                                              uint8_t port, bool reversed)
{
    TQ_ASSERT_MSG(records && count, "pOutputOffsetPack && pPackCount");
    if (!records || !count || !m_pLayout)
        return hvn::E_NULL_ARG;
    const CRcvLayout& layout = *m_pLayout;
    const int limit = std::min<int>(*count, validOnly ? layout.GetValidRcvCount() : layout.GetOutOffsetCount());
    std::vector<int> chain;
    if (reversed)
        layout.GetInitedSenderPortRcvList(sender, port, chain);
    int written = 0;
    for (uint16_t pos = 0; pos < layout.GetTotalCount() && written < limit; ++pos) {
        const SRcvRegionData* r = layout.GetRcvRegion(pos);
        if (!r || (r->flags & RCV_REGION_NOUSE) || r->senderIndex != sender || r->portIndex != port)
            continue;
        if (!validOnly && !(r->flags & RCV_REGION_OUTOFFSET))
            continue;
        uint8_t* record = records + kOffsetRecordBytes * size_t(written++);
        const int number = reversed ? int(chain.size()) - 1 - r->index : r->index;
        tq::StoreU16BE(record + kOffsetNumber, uint16_t(number));
        std::memcpy(record + kOffsetData, r->outputOffset, sizeof r->outputOffset);
    }
    *count = uint16_t(written);
    return 0;
}
