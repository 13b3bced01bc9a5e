// Routes of a normal cabinet (the order in which a card sends the pixels of
// one data group), the hand-over of the card settings to the multi-module,
// small-card and shaped-module data, the card size taken from those, and the
// rotation of a cabinet.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "rcvlayout/smallcard/SmallCardData.h"
#include "tqcommon/ResultCodes.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Limit for both lookups by position: the pixel sequence and the void-point map.
constexpr int kPositions = CHWParamRcvGeneral::kPixelSeqEntries;
// SkipVoidPointsInRoute writes this word at void positions. FillNormalRoute recognises void
// entries by tag 3 when it repeats a module, and leaves them unshifted.
constexpr uint32_t kVoidWord = 0xFFFFFFFFu;
constexpr int kVoidFlag = 3;

// Bytes 0-2 of a route entry hold y, x and flag 0; byte 3 stays.
void PlaceEntry(SPixelOffset& entry, int x, int y)
{
    entry.word = (entry.word & 0xFF000000u) | (SPixelOffset::Make(y, x, 0).word & 0x00FFFFFFu);
}

bool IsHorizontal(int dir) { return dir == 0 || dir == 1; }

} // namespace

// The four results are written only once the checks have passed, so on failure the caller's values
// stay as they were.
int CHWParamRcvGeneral::InitNormalRouteType(int& passes, int& groupPasses, int& groupWidth, int& groupHeight)
{
    if (!normalRoute)
        return hvn::E_NULL_ARG;
    const int scan = uint16_t(GetScanMode());
    // Points that one scan line shifts out per module, void points included: 64 x 32 pixels at
    // scan 16 give 128. The product is formed in 64 bits and held at 65535, and a scan count of
    // zero divides by one.
    const uint16_t points =
        tq::SaturateTo<uint16_t>((long long)moduleWidth * moduleHeight / (scan == 0 ? 1 : scan) + voidPointCount);
    const int channels = GetChipChannals();
    int rows = 0;
    int cols = 0;
    GetNormalModuleRowCol(rows, cols);
    // A chip without channels or a grid without rows or columns (a line
    // direction outside 0..3, fewer outputs than segments) sizes nothing.
    if (channels <= 0 || rows <= 0 || cols <= 0)
        return E_FAIL;

    // A partly filled pass counts as a whole one: 128 points on 16 channels take 8 passes, 130
    // take 9.
    passes = points / channels + (points % channels ? 1 : 0);
    groupHeight = GetRcvMaxHeight() / rows;
    groupWidth = GetRcvMaxWidth() / cols;
    const bool horizontal = IsHorizontal(lineDir);
    const float extent = float(horizontal ? groupWidth : groupHeight);
    const float module = float(horizontal ? moduleWidth : moduleHeight);
    const float modules = module > 0.0f ? extent / module : 0.0f;
    // Passes for the whole group along the line direction. A group 128 wide with modules of 64
    // doubles 8 passes to 16; a width of 96 gives 1.5 modules and 12 passes.
    groupPasses = int(modules * float(passes));

    normalRoute->SetModuleCols(groupWidth);
    normalRoute->SetModuleRows(groupHeight);
    normalRoute->SetRouteCount(1);
    // The length is set before the routes are created because the route's own length and its array
    // size are read back from it below.
    normalRoute->SetDataLength(channels * groupPasses);
    normalRoute->SetType(0);
    normalRoute->SetScan(GetScanMode());
    normalRoute->ClearRoutes();
    normalRoute->CreateRoutes(1, GetScanMode());
    if (CNormalRoute* route = normalRoute->GetRoute(0)) {
        route->SetDataLength(normalRoute->GetDataLength());
        route->AllocScanData(GetScanMode());
        route->AllocRouteData(normalRoute->GetDataLength());
        SRouteRect area;
        area.width = groupWidth;
        area.height = groupHeight;
        route->SetArea(area);
    }
    return 0;
}

void CHWParamRcvGeneral::FillNormalRoute(int dir, int passes, int groupPasses, int groupWidth, int groupHeight)
{
    if (!normalRoute)
        return;
    CNormalRoute* route = normalRoute->GetRoute(0);
    if (!route || !route->GetRouteData() || !route->GetScanData())
        return;
    const CPixelOffsetArray& routeArray = route->RouteArray();
    const CPixelOffsetArray& scanArray = route->ScanArray();
    SPixelOffset* routeData = route->GetRouteData();
    SPixelOffset* scanData = route->GetScanData();
    // The declared counts are cut to the real array sizes, so the index tests in the walk protect
    // the writes.
    const int dataLength = std::min(normalRoute->GetDataLength(), routeArray.Size());
    const int scanCount = std::min(normalRoute->GetScan(), scanArray.Size());
    const int W = moduleWidth;
    const int H = moduleHeight;

    // Horizontal directions read the sequence as H rows of W entries,
    // vertical ones as W rows of H entries.
    const int rowCount = IsHorizontal(dir) ? H : W;
    const int rowLength = IsHorizontal(dir) ? W : H;
    // Returns false when the entry ends the walk.
    const auto visit = [&](int R, int C) {
        const int index = R * rowLength + C;
        const SPixelSequence* entry = index < kPositions ? GetPixelSequence(index) : nullptr;
        if (!entry)
            return false;
        const int s = entry->line;
        const int p = entry->position;
        // An entry outside either array stops the whole walk. What was placed before it stays, but
        // void points and further modules are then left out.
        if (p >= dataLength || s >= scanCount)
            return false;
        int x = 0;
        int y = 0;
        // Direction 1 counts x back from the right edge of the group and direction 2 counts y up
        // from its bottom edge, so the first module lies at that end. With a group 128 wide,
        // direction 1 puts C = 0 at x = 127. Direction 3 mirrors the columns within one module
        // only.
        switch (dir) {
        case 0: x = C; y = R; break;
        case 1: x = groupWidth - 1 - C; y = R; break;
        case 2: x = R; y = groupHeight - 1 - C; break;
        default: x = W - 1 - R; y = C; break;
        }
        if (p == 0)
            PlaceEntry(scanData[s], x, y);
        if (s == 0)
            PlaceEntry(routeData[p], x, y);
        return true;
    };

    // The order of the walk matters: if two pixels share a line and position, the one visited
    // later stays, and an entry that stops the walk leaves out everything after it.
    bool going = true;
    switch (dir) {
    case 0:
        for (int R = 0; going && R < rowCount; ++R)
            for (int C = 0; going && C < rowLength; ++C)
                going = visit(R, C);
        break;
    case 1:
        for (int R = 0; going && R < rowCount; ++R)
            for (int C = rowLength - 1; going && C >= 0; --C)
                going = visit(R, C);
        break;
    case 2:
        for (int C = rowLength - 1; going && C >= 0; --C)
            for (int R = 0; going && R < rowCount; ++R)
                going = visit(R, C);
        break;
    default:
        for (int C = 0; going && C < rowLength; ++C)
            for (int R = rowCount - 1; going && R >= 0; --R)
                going = visit(R, C);
        break;
    }
    if (!going)
        return;

    const int channels = GetChipChannals();
    if (channels <= 0 || passes < 0)
        return;
    // This has to come before the modules are repeated, since the copies below take the void
    // entries over from the first module.
    SkipVoidPointsInRoute(std::min(passes * channels, dataLength), routeData);

    // Every further module of the group repeats the passes of the first one,
    // one module further along the line.
    int dx = 0;
    int dy = 0;
    switch (dir) {
    case 0: dx = W; break;
    case 1: dx = -W; break;
    case 2: dy = -H; break;
    default: dy = H; break;
    }
    // Each pass copies the one a module earlier, so the shift adds up. With 8 passes, 16 channels,
    // W = 64 and direction 0, entry 128 is entry 0 moved by 64, and entry 256 is entry 128 moved
    // by 64 again.
    for (int k = passes; k < groupPasses; ++k) {
        for (int j = 0; j < channels; ++j) {
            const int to = k * channels + j;
            const int from = (k - passes) * channels + j;
            if (to >= dataLength || from < 0)
                return;
            SPixelOffset entry = routeData[from];
            // A void entry is copied as it is, because a shift would alter its marker word.
            if (entry.Tag() != kVoidFlag)
                entry.SetRowColumn(entry.Row() + dy, entry.Column() + dx);
            routeData[to] = entry;
        }
    }
}

void CHWParamRcvGeneral::SetNormalRoute_RL(int passes, int groupPasses, int groupWidth, int groupHeight)
{
    // Direction 0 starts at the left edge of the group, and further modules follow to the right.
    FillNormalRoute(0, passes, groupPasses, groupWidth, groupHeight);
}

void CHWParamRcvGeneral::SetNormalRoute_LR(int passes, int groupPasses, int groupWidth, int groupHeight)
{
    // Direction 1 starts at the right edge, and further modules follow to the left.
    FillNormalRoute(1, passes, groupPasses, groupWidth, groupHeight);
}

void CHWParamRcvGeneral::SetNormalRoute_TB(int passes, int groupPasses, int groupWidth, int groupHeight)
{
    // Direction 2 starts at the bottom edge, and further modules follow upwards.
    FillNormalRoute(2, passes, groupPasses, groupWidth, groupHeight);
}

void CHWParamRcvGeneral::SetNormalRoute_BT(int passes, int groupPasses, int groupWidth, int groupHeight)
{
    // Direction 3 starts at the top edge, and further modules follow downwards.
    FillNormalRoute(3, passes, groupPasses, groupWidth, groupHeight);
}

// Spreads the entries around the void positions and keeps their order. With A B C D and a void at
// position 1 the result is A, void, B, C: later entries move back, and those pushed past n are
// dropped.
void CHWParamRcvGeneral::SkipVoidPointsInRoute(int n, SPixelOffset* route)
{
    if (!route || n <= 0)
        return;
    // The entries are read from a copy because writing in place would overwrite some that are
    // still to be moved.
    const std::vector<SPixelOffset> copied(route, route + n);
    int next = 0;
    for (int position = 0; position < n; ++position) {
        // One test per position against the map: no rescan per entry.
        if (position < kPositions && IsVoidPointAt(position))
            route[position].word = kVoidWord;
        else
            route[position] = copied[size_t(next++)];
    }
}

void CHWParamRcvGeneral::CalMultiRouteWithVoid(int passes, SPixelOffset* route)
{
    if (!route)
        return;
    // The caller's route has to hold passes times the channel count of entries.
    SkipVoidPointsInRoute(passes * GetChipChannals(), route);
}

int CHWParamRcvGeneral::DealNormalRouteType()
{
    if (!normalRoute)
        return hvn::E_NULL_ARG;
    int passes = 0;
    int groupPasses = 0;
    int groupWidth = 0;
    int groupHeight = 0;
    // A failure ends here, before a route type is handed to the multi-module data.
    const int result = InitNormalRouteType(passes, groupPasses, groupWidth, groupHeight);
    if (result != 0)
        return result;
    switch (lineDir) {
    case 0: SetNormalRoute_RL(passes, groupPasses, groupWidth, groupHeight); break;
    case 1: SetNormalRoute_LR(passes, groupPasses, groupWidth, groupHeight); break;
    case 2: SetNormalRoute_TB(passes, groupPasses, groupWidth, groupHeight); break;
    case 3: SetNormalRoute_BT(passes, groupPasses, groupWidth, groupHeight); break;
    default: break;
    }
    if (multiModuleData)
        multiModuleData->AddRouteType(normalRoute);
    // The second half of a symmetric two-way split runs the mirrored route.
    if (GetSplitSegment() == 2 && GetSplitStyle() == 1 && multiModuleData) {
        CNormalRouteType mirrored;
        // The copy is taken after the route has been filled, so the mirrored half starts from the
        // finished entries, void points included.
        mirrored.CopyFrom(normalRoute);
        mirrored.SetType(1);
        mirrored.ChangeDirection(4);
        multiModuleData->AddRouteType(&mirrored);
    }
    return result;
}

int CHWParamRcvGeneral::Normal_Module2Multi()
{
    // Old contents go first; otherwise each new conversion would add its route types to those of
    // the one before.
    if (multiModuleData)
        multiModuleData->Clear();
    DealNormalRouteType();
    DealNormalDataGroup();
    return 0;
}

int CHWParamRcvGeneral::Multi_ModuleDataConversion()
{
    if (!multiModuleData)
        return hvn::E_NULL_ARG;
    // Cabinets of kind 2 are converted by DoShapeModuleDataConversion, which in turn skips the
    // other kinds.
    if (cabinetKind == 2)
        return 0;
    multiModuleData->SetOutputCount(GetOutputCountEx());
    multiModuleData->SetChannelCount(GetChipChannals());
    // Only kind 0 is rebuilt from the card's own settings; for the others the module data already
    // held is updated as it stands.
    if (cabinetKind == 0)
        Normal_Module2Multi();
    return multiModuleData->UpdateModules();
}

int CHWParamRcvGeneral::DoSmallCardDataConversion()
{
    if (!smallCardData)
        return hvn::E_NULL_ARG;
    smallCardData->SetChipChannels(GetChipChannals());
    smallCardData->SetScanMode(GetScanMode());
    smallCardData->SetDataSendType(uint8_t(GetChipDataSendType()));
    // Any serial type other than 0 counts as serial, mode 1.
    smallCardData->SetMode(GetSerialType() != 0 ? 1 : 0);
    return smallCardData->DoDataConversion();
}

int CHWParamRcvGeneral::DoShapeModuleDataConversion()
{
    if (!shapeModuleData)
        return hvn::E_NULL_ARG;
    if (cabinetKind != 2)
        return 0;
    shapeModuleData->SetChipChannels(GetChipChannals());
    shapeModuleData->SetScanMode(GetScanMode());
    shapeModuleData->SetDataSendType(uint8_t(GetChipDataSendType()));
    shapeModuleData->SetMode(GetSerialType() != 0 ? 1 : 0);
    return shapeModuleData->DoDataConversion();
}

void CHWParamRcvGeneral::TrimVoidLinesToArea(int& width, int& height)
{
    // A table that is too short leaves both sizes untouched.
    if (voidLineTable.size() < size_t(kVoidLineTableBytes))
        return;
    // The first half of the table counts void rows and the second half void columns, with the
    // total in the last entry of each. With height 10 and a total of 4, entry 9 with count 5
    // reaches 14 and takes the count of entry 8. The loops run upwards so that a corrected count
    // carries on to the next entry.
    constexpr int kHalf = kVoidLineTableBytes / 2;
    uint8_t* rows = voidLineTable.data();
    uint8_t* cols = voidLineTable.data() + kHalf;
    // A void-line count that reaches past the area repeats the one before.
    for (int i = 1; i < kHalf; ++i)
        if (rows[i] + i >= height + rows[kHalf - 1])
            rows[i] = rows[i - 1];
    for (int i = 1; i < kHalf; ++i)
        if (cols[i] + i >= width + cols[kHalf - 1])
            cols[i] = cols[i - 1];
    // The totals are subtracted only after the loops, which compare with the untrimmed size and
    // may themselves correct the last entry.
    height -= rows[kHalf - 1];
    width -= cols[kHalf - 1];
}

void CHWParamRcvGeneral::UpdateSizeFromBounds(int width, int height, int clearCustom)
{
    // The bounds are stored before trimming, so these two fields include the void lines while
    // maxWidth and maxHeight do not.
    widthWithVoidLines = uint16_t(width);
    heightWithVoidLines = uint16_t(height);
    TrimVoidLinesToArea(width, height);
    // More void lines than the bounds hold leave no real size (for shaped
    // modules too: the size would otherwise wrap to 65535-odd).
    if (width < 0 || height < 0)
        width = height = 0;
    // The new size is compared with the stored one, so this has to run before maxWidth and
    // maxHeight are overwritten. An unchanged size keeps the custom positions.
    if (clearCustom && (width != maxWidth || height != maxHeight))
        ResetCustomModulePosPosInfo();
    maxWidth = uint16_t(width);
    maxHeight = uint16_t(height);
}

void CHWParamRcvGeneral::UpdateSizeFromMultiModule(int clearCustom)
{
    // Without multi-module data the range stays 0 x 0, and that is stored as the cabinet size.
    int W = 0;
    int H = 0;
    if (multiModuleData)
        multiModuleData->GetDataGroupRange(W, H);
    UpdateSizeFromBounds(W, H, clearCustom);
}

void CHWParamRcvGeneral::UpdateSizeFromShapeModule(int clearCustom)
{
    int W = 0;
    int H = 0;
    if (shapeModuleData)
        shapeModuleData->GetModuleRange(W, H);
    UpdateSizeFromBounds(W, H, clearCustom);
}

// Takes the cabinet size from the module bounds for kind 1, then takes scan count and module size
// from the largest modules, whatever the kind.
void CHWParamRcvGeneral::ResetMulti_CabinetInfo(int clearCustom)
{
    if (cabinetKind == 1)
        UpdateSizeFromMultiModule(clearCustom);
    if (!multiModuleData)
        return;
    multiModuleData->UpdateModules();
    // The scan of the largest modules goes in first: the pixel sequence
    // below is laid out by the scan count.
    const int scan = multiModuleData->GetMaxModuleScan();
    if (scan > 0)
        SetScanMode(uint8_t(scan));
    const int width = multiModuleData->GetMaxModuleWidth();
    const int height = multiModuleData->GetMaxModuleHeight();
    // If either measure is zero, the module size and the pixel sequence stay as they are.
    if (width != 0 && height != 0) {
        moduleWidth = uint16_t(width);
        moduleHeight = uint16_t(height);
        ResetSeqAndGama();
    }
}

void CHWParamRcvGeneral::SetMultiCabinetSize(int clearCustom)
{
    // Only the cabinet size is renewed here; scan count, module size and pixel sequence are left
    // to ResetMulti_CabinetInfo.
    if (cabinetKind == 1)
        UpdateSizeFromMultiModule(clearCustom);
}

void CHWParamRcvGeneral::ResetShape_CabinetInfo(int clearCustom)
{
    if (cabinetKind == 2)
        UpdateSizeFromShapeModule(clearCustom);
}

void CHWParamRcvGeneral::SetShapeCabinetSize(int clearCustom)
{
    if (cabinetKind == 2)
        UpdateSizeFromShapeModule(clearCustom);
}

// The argument is an index into the rotations of the cabinet kind, not an angle. Module width and
// height change places only when the turn between old and new is a quarter either way.
void CHWParamRcvGeneral::SetCabinetRotationAngleEx(unsigned char rotation)
{
    if (rotation == cabinetRotation)
        return;
    if (cabinetKind == 1 || cabinetKind == 2) {
        const auto degrees = [this](unsigned index) {
            return cabinetKind == 1 ? CMultiModuleData::GetModuleRotation(int(index))
                                    : CShapeModuleData::GetModuleRotation(index);
        };
        // Going from 270 to 0 degrees gives -270, which becomes 90 and swaps the sides; 0 to 180
        // swaps nothing.
        int turn = degrees(rotation) - degrees(cabinetRotation);
        if (turn < 0)
            turn += 360;
        if (turn == 90 || turn == 270)
            std::swap(moduleWidth, moduleHeight);
    }
    // Stored last, because the turn above is measured from the old rotation.
    cabinetRotation = rotation;
}

void CHWParamRcvGeneral::SetRcvsInCabinetPos(unsigned char* positions)
{
    if (!positions)
        return;
    // One byte is copied per receiving card, at most the size of the field: 4 columns by 2 rows
    // copy 8 bytes, which the caller has to supply. The bytes behind them keep their old values.
    const int count = std::min(int(cabinetRcvCols) * int(cabinetRcvRows), int(kRcvsInCabinetPosBytes));
    std::memcpy(rcvsInCabinetPos, positions, size_t(count));
}
