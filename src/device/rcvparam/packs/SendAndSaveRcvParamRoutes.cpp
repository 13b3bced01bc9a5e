// Routes of a multi-module cabinet and the data-remapping sheet, as packs
// and as flash images.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ParamPacks.h"
#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvparam/DataRemappingSheetBuilder.h"
#include "rcvparam/packs/PackMath.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Multi-module route pack: byte 3 part, 4 sequence within the part, 5
// module, 6 module count; 3-byte entries from byte 17.
constexpr size_t kRoutePart = 3;
constexpr size_t kRouteIndex = 4;
constexpr size_t kRouteModule = 5;
constexpr size_t kRouteModules = 6;
constexpr size_t kRoutePayload = 17;
// A full pack carries 256 x 3 = 768 entry bytes, so the payload runs from byte 17 up to byte 784.
constexpr int kRouteEntriesPerPack = 256;
constexpr uint8_t kPartRoute = 0;
constexpr uint8_t kPartModuleData = 1;
constexpr uint8_t kPartOutputRoute = 2;
constexpr int kRouteTableEntryBytes = 6;

// Multi-module image: module count at 0, routes from 256, module data from
// 6400 (384 bytes a module), the output route table at 7936; 34 pages.
constexpr size_t kImageRoutes = 256;
constexpr size_t kImageModuleData = 6400;
constexpr size_t kImageModuleDataBytes = 384;
constexpr size_t kImageOutputRoute = 7936;
constexpr unsigned kImagePages = 34;
// (7936 - 6400) / 384 gives room for the data of four modules.
constexpr int kImageModules = int((kImageOutputRoute - kImageModuleData) / kImageModuleDataBytes);

// Remapping-sheet pack: byte 5 index, 6 mode, 22-29 the header values, 1024
// data bytes from 30; image: mode at 0, header values from 16, data at 4096.
constexpr size_t kSheetIndex = 5;
constexpr size_t kSheetMode = 6;
constexpr size_t kSheetHeader = 22;
constexpr size_t kSheetPayload = 30;
constexpr size_t kSheetPackData = 1024;
// Four packs of 1024 bytes hold 2048 two-byte entries, the same limit that SheetEntries applies.
constexpr int kSheetPacks = 4;
constexpr size_t kImageSheetHeader = 16;
constexpr size_t kImageSheetData = 4096;
constexpr int kMaxSheetEntries = CDataRemappingSheetBuilder::kMaxEntries;

uint8_t* PackAt(unsigned char* packs, const parampack::SPackKind& kind, int index)
{
    // The packs lie back to back, kind.size bytes each. The index is not checked here, so the
    // caller has to keep it within the buffer.
    return packs + kind.size * size_t(index);
}

// The 32-bit little-endian values a multi-module fill wrote, each as the
// three bytes of its low 24 bits, most significant first.
void PutValues(uint8_t* out, const std::vector<uint8_t>& values, int first, int count)
{
    // The stored bytes 45 23 01 00 go out as 01 23 45. The top byte is dropped, so a value of
    // 0xFFFFFFFF becomes FF FF FF.
    for (int j = 0; j < count; ++j)
        rcvpacket::PutBE24(out + 3 * size_t(j), tq::LoadU32LE(values.data() + 4 * size_t(first + j)));
}

// A sheet built as the card is to get it: the custom sheet while it is
// switched on, else the one computed from the scan.
void BuildSheet(CDataRemappingSheetBuilder& builder, CHWParamRcvGeneral* param, int value)
{
    builder.SetParams(param);
    builder.SetCapacity(value);
    if (param->customRemappingSheetEnabled)
        builder.CopyCustomSheet();
    else
        builder.BuildFromScan();
}

// Entries of a built sheet, at most the 2048 its data area holds.
int SheetEntries(const CDataRemappingSheetBuilder& builder)
{
    return std::min(builder.GetTotalLength(), kMaxSheetEntries);
}

// Writes four big-endian words, eight bytes in all, which ends just before the sheet data at byte
// 30 of a pack. Each value keeps only its low 16 bits.
void PutSheetHeader(uint8_t* at, const CDataRemappingSheetBuilder& builder, int entries)
{
    tq::StoreU16BE(at, uint16_t(builder.GetSegmentLength()));
    tq::StoreU16BE(at + 2, uint16_t(builder.GetLastSegmentLength()));
    tq::StoreU16BE(at + 4, uint16_t(builder.GetMaxWidth()));
    tq::StoreU16BE(at + 6, uint16_t(entries));
}

} // namespace

// Fills the packs in a fixed order: routes, module data, then the output route table. `capacity`
// counts packs, not bytes; when it runs out the remaining packs are left out and the result is
// still 0. Only the fields set below are written, so the other bytes of a pack stay as the caller
// prepared them. If a fill fails, its result is returned and *count covers just the packs finished
// before it.
int CSendAndSaveRcvParam::GetMultiModuleRoutePack(unsigned char* packs, int* count, int capacity)
{
    if (!packs || !count || !m_pParam || !m_pParam->multiModuleData)
        return hvn::E_NULL_ARG;
    const CMultiModuleData& data = *m_pParam->multiModuleData;
    *count = 0;
    // A negative capacity becomes 0, which skips all three parts and returns with a count of 0.
    capacity = std::max(capacity, 0);
    const int modules = data.GetValidModuleCount();
    const auto& kind = parampack::kMultiModuleRoute;

    // Routes: each module's longest-route entries over as many packs as they need.
    const int routeLength = std::max(data.GetMaxRouteLength(), 0);
    const int sendType = m_pParam->GetChipDataSendType();
    std::vector<uint8_t> values;
    for (int module = 0; module < modules && *count < capacity; ++module) {
        // Each value starts as 0xFFFFFFFF, so an entry the fill leaves alone goes out as FF FF FF.
        values.assign(4 * size_t(routeLength), 0xFF);
        if (routeLength > 0) {
            const int result = data.FillModuleRoute(sendType, module, values.data(), int64_t(values.size()));
            if (result < 0)
                return result;
        }
        // Rounds up: a route of 600 entries needs (600 + 255) / 256 = 3 packs, and a length of 0
        // needs none.
        const int needed = (routeLength + kRouteEntriesPerPack - 1) / kRouteEntriesPerPack;
        // *count stands still during this loop, so the pack's place is *count + part, and that sum
        // is what must stay below the capacity.
        for (int part = 0; part < needed && *count + part < capacity; ++part) {
            uint8_t* pack = PackAt(packs, kind, *count + part);
            pack[kRoutePart] = kPartRoute;
            pack[kRouteIndex] = uint8_t(part);
            pack[kRouteModule] = uint8_t(module);
            pack[kRouteModules] = uint8_t(modules);
            // With 600 entries the third pack starts at entry 512 and takes the 88 left over; the
            // rest of its payload is not written.
            const int first = part * kRouteEntriesPerPack;
            PutValues(pack + kRoutePayload, values, first, std::min(kRouteEntriesPerPack, routeLength - first));
        }
        *count = std::min(*count + needed, capacity);
    }

    // Module data: one pack a module.
    const int scan = std::min(std::max(data.GetMaxModuleScan(), 0), kRouteEntriesPerPack);
    for (int module = 0; module < modules && *count < capacity; ++module) {
        values.assign(4 * size_t(scan), 0xFF);
        if (scan > 0) {
            const int result = data.FillModuleData(module, values.data(), int64_t(values.size()));
            if (result < 0)
                return result;
        }
        uint8_t* pack = PackAt(packs, kind, *count);
        pack[kRoutePart] = kPartModuleData;
        pack[kRouteModule] = uint8_t(module);
        pack[kRouteModules] = uint8_t(modules);
        PutValues(pack + kRoutePayload, values, 0, scan);
        ++*count;
    }

    // The output route table, in its own 6-byte entries.
    if (*count < capacity) {
        uint8_t* pack = PackAt(packs, kind, *count);
        pack[kRoutePart] = kPartOutputRoute;
        pack[kRouteModule] = uint8_t(modules - 1);
        pack[kRouteModules] = uint8_t(modules);
        // The table is cut to what the pack has left after byte 17, which keeps both the preset
        // and the fill inside the pack. 100 outputs take 600 bytes.
        const size_t bytes = std::min(size_t(kRouteTableEntryBytes) * size_t(std::max(m_pParam->GetOutputCountEx(), 0)),
                                      kind.size - kRoutePayload);
        std::memset(pack + kRoutePayload, 0xFF, bytes);
        const int result = data.FillRouteTable(pack + kRoutePayload, int64_t(bytes));
        if (result < 0)
            return result;
        ++*count;
    }
    static_assert(kRoutePayload + 3 * kRouteEntriesPerPack <= 789, "a pack holds 256 entries");
    return 0;
}

// Lays the same three parts out at fixed offsets of one image. Bad arguments are refused before
// the image is touched, but a fill that fails later leaves it partly written and its page field
// unset.
int CSendAndSaveRcvParam::GetRcvMulti_ModuleRouteBufForSPIFlash(SRcvMultiModuleParamBufForSPIFlash* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam || !m_pParam->multiModuleData)
        return hvn::E_NULL_ARG;
    const CMultiModuleData& data = *m_pParam->multiModuleData;
    // Areas that no module or route reaches keep this 0xFF.
    std::memset(image->data, 0xFF, sizeof image->data);
    const int modules = data.GetValidModuleCount();
    image->data[0] = uint8_t(modules);

    // Route room per module: the whole area for one, halves for two,
    // quarters for more.
    const size_t room = modules <= 1 ? 6144 : modules == 2 ? 3072 : 1536;
    const int routeLength = std::max(data.GetMaxRouteLength(), 0);
    // The 6144 bytes between 256 and 6400 are shared out, so a module gets 2048, 1024 or 512
    // entries; a longer route is cut to that.
    const int routeEntries = int(std::min<size_t>(size_t(routeLength), room / 3));
    const int scan = int(std::min<size_t>(size_t(std::max(data.GetMaxModuleScan(), 0)), kImageModuleDataBytes / 3));
    const int sendType = m_pParam->GetChipDataSendType();
    std::vector<uint8_t> values;
    for (int module = 0; module < modules; ++module) {
        const size_t routeAt = kImageRoutes + size_t(module) * room;
        // With quarters the fifth module would start at 256 + 4 x 1536 = 6400, where the module
        // data begins, so the loop ends after four.
        if (routeAt + room > kImageModuleData)
            break;
        // The buffer has the uncut route length, as the fill writes a whole route; the cut happens
        // when the values are copied into the image.
        values.assign(4 * size_t(routeLength), 0xFF);
        if (routeLength > 0) {
            const int result = data.FillModuleRoute(sendType, module, values.data(), int64_t(values.size()));
            if (result < 0)
                return result;
        }
        PutValues(image->data + routeAt, values, 0, routeEntries);
    }
    for (int module = 0; module < modules && module < kImageModules; ++module) {
        values.assign(4 * size_t(scan), 0xFF);
        if (scan > 0) {
            const int result = data.FillModuleData(module, values.data(), int64_t(values.size()));
            if (result < 0)
                return result;
        }
        PutValues(image->data + kImageModuleData + kImageModuleDataBytes * size_t(module), values, 0, scan);
    }
    // The table may use no more than the bytes from 7936 to the end of the last page.
    const size_t tableBytes = size_t(kRouteTableEntryBytes) * size_t(std::max(m_pParam->GetOutputCountEx(), 0));
    const int result = data.FillRouteTable(image->data + kImageOutputRoute,
                                           int64_t(std::min(tableBytes, kImagePages * rcvimage::kPageBytes - kImageOutputRoute)));
    if (result < 0)
        return result;
    image->SetField(2, kImagePages);
    return 0;
}

// Returns at most four packs and takes no capacity for them, so the caller's buffer must have room
// for four. An empty sheet gives a count of 0 and still succeeds.
int CSendAndSaveRcvParam::GetDataRemappingSheetPack(unsigned char* packs, int* count, int value)
{
    if (!packs || !count || !m_pParam)
        return hvn::E_NULL_ARG;
    CDataRemappingSheetBuilder builder;
    BuildSheet(builder, m_pParam, value);
    const int entries = SheetEntries(builder);
    // A pack holds 512 two-byte entries: 513 entries need 2 packs, 2048 need 4.
    const int n = std::min(kSheetPacks, (entries + 511) / 512);
    *count = n;
    const uint8_t* data = builder.GetData();
    for (int k = 0; k < n; ++k) {
        uint8_t* pack = PackAt(packs, parampack::kDataRemappingSheet, k);
        pack[kSheetIndex] = uint8_t(k);
        pack[kSheetMode] = uint8_t(builder.GetMode());
        PutSheetHeader(pack + kSheetHeader, builder, entries);
        // The last pack is copied in full as well: 513 entries copy 2048 bytes, so the builder's
        // data must be readable up to a multiple of 1024. The entry count in the header tells how
        // many are real.
        std::memcpy(pack + kSheetPayload, data + kSheetPackData * size_t(k), kSheetPackData);
    }
    return 0;
}

// Builds the sheet as the pack method does, but refuses an empty one with E_NULL_ARG before
// writing to the image.
int CSendAndSaveRcvParam::GetRcvDataRemappingSheetBufForSPIFlash(SRcvDataRemappingSheetBufForSPIFlash* image, int value)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    CDataRemappingSheetBuilder builder;
    BuildSheet(builder, m_pParam, value);
    const int entries = SheetEntries(builder);
    if (entries == 0)
        return hvn::E_NULL_ARG;
    image->data[0] = uint8_t(builder.GetMode());
    // Clears bytes 1 to 15 between the mode and the header. The gap from the header's end to 4096
    // is not written here.
    std::memset(image->data + 1, 0, kImageSheetHeader - 1);
    PutSheetHeader(image->data + kImageSheetHeader, builder, entries);
    std::memcpy(image->data + kImageSheetData, builder.GetData(), 2 * size_t(entries));
    image->SetField(0, 0);
    // 16 units of 256 bytes lead up to the data at 4096, and each started 128 entries add one
    // more: 129 entries give 16 + 2 = 18.
    image->SetField(1, 16 + unsigned((entries + 127) / 128));
    return 0;
}
