// The calibration transfer object's life and set-up: the coefficient object
// it makes or borrows, the operation data it keeps, the setters that fill
// the coefficient object, and what its owner does with it.
#include "calibration/transfer/CaliDataIO.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <typeinfo>

namespace {

// A caller's brightness object that tells when it goes.
class CWatchedCoef : public CCNewBrightCorrectCoef {
public:
    CWatchedCoef(CCaliOperationData* data, bool* gone) : CCNewBrightCorrectCoef(data), m_gone(gone) {}
    ~CWatchedCoef() override { *m_gone = true; }

private:
    bool* m_gone;
};

struct SetupFixture {
    tqtest::CReceiverOPFixture f;
    CaliDataIO* io = nullptr;
    SetupFixture()
    {
        f.processorInfo.ports = {4, 2};
        io = f.op->GetCaliDataIO();
    }
};

} // namespace

// The owner makes its transfer object at once; releasing it twice is
// harmless, and a calibration entry makes a fresh one on demand.
TEST(CaliDataIOSetup, OwnerMakesAndReleasesIt)
{
    tqtest::CReceiverOPFixture f;
    CaliDataIO* first = f.op->GetCaliDataIO();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, first->SenderIndex());
    EXPECT_EQ(1, first->PortCount());
    EXPECT_TRUE(first->IsNetLink()); // class 17
    EXPECT_EQ(0, f.op->CaliRelease());
    EXPECT_EQ(nullptr, f.op->GetCaliDataIO());
    EXPECT_EQ(0, f.op->CaliRelease());
    CaliDataIO* fresh = f.op->EnsureCaliDataIO();
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(fresh, f.op->EnsureCaliDataIO());

    tqtest::CReceiverOPFixture raw(51, 16);
    EXPECT_FALSE(raw.op->GetCaliDataIO()->IsNetLink());
}

// A processor without 1..255 units refuses the set-up after taking the
// sending unit, and nothing is made or destroyed.
TEST(CaliDataIOSetup, InitNeedsUnits)
{
    SetupFixture s;
    ASSERT_EQ(0, s.io->CaliInit(64, 32, 1, false, false));
    EXPECT_EQ(2, s.io->PortCount());
    CColorCorrectCoef* coef = s.io->GetCoef();
    CCaliOperationData* data = s.io->GetOperationData();

    s.f.processorInfo.ports = {};
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->CaliInit(64, 32, 7, true, false));
    EXPECT_EQ(7, s.io->SenderIndex());
    EXPECT_EQ(coef, s.io->GetCoef());
    EXPECT_EQ(data, s.io->GetOperationData());
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SetSenderIndex(0));
    EXPECT_EQ(0, s.io->SenderIndex());

    s.f.processorInfo.ports.assign(256, 1);
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->CaliInit(64, 32, 0, true, false));
    EXPECT_EQ(coef, s.io->GetCoef());
}

// The two flags choose the class and its kind byte; the size is taken as
// 16-bit values; the operation data is made once and kept.
TEST(CaliDataIOSetup, ClassAndKindByFlags)
{
    struct SRow {
        bool chroma;
        bool isVirtual;
        const std::type_info& type;
        uint32_t kind;
    };
    const SRow rows[] = {
        {false, false, typeid(CCNewBrightCorrectCoef), 0},
        {true, false, typeid(CCNewChromaCorrectCoef), 0},
        {false, true, typeid(CVirtualGreenBrightCorrectCoef), 2},
        {true, true, typeid(CVirtualGreenChromaCorrectCoef), 2},
    };
    SetupFixture s;
    CCaliOperationData* data = nullptr;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.type.name());
        ASSERT_EQ(0, s.io->CaliInit(0x10000 + 40, 24, 0, row.chroma, row.isVirtual));
        CColorCorrectCoef* coef = s.io->GetCoef();
        ASSERT_NE(nullptr, coef);
        EXPECT_EQ(row.type, typeid(*coef));
        EXPECT_EQ(row.kind, coef->m_kind);
        EXPECT_EQ(40, coef->GetWidth());
        EXPECT_EQ(24, coef->GetHeight());
        EXPECT_TRUE(s.io->OwnsCoef());
        EXPECT_EQ(row.chroma, s.io->IsChroma());
        if (!data)
            data = s.io->GetOperationData();
        EXPECT_EQ(data, s.io->GetOperationData());
    }
    ASSERT_NE(nullptr, data);
}

// A caller's object survives a later set-up and the transfer's end; an
// object the transfer made is freed when a caller's object takes its place.
TEST(CaliDataIOSetup, BorrowedObjectStaysTheCallers)
{
    bool gone = false;
    CCaliOperationData data(CaliDataIO::kOperationDataCount);
    auto mine = std::make_unique<CWatchedCoef>(&data, &gone);
    {
        SetupFixture s;
        ASSERT_EQ(0, s.io->CaliInit(8, 8, 1, true, false));
        ASSERT_EQ(0, s.io->AttachBrightCoef(1, mine.get()));
        EXPECT_EQ(mine.get(), s.io->GetCoef());
        EXPECT_FALSE(s.io->OwnsCoef());
        ASSERT_EQ(0, s.io->CaliInit(8, 8, 1, false, false));
        EXPECT_FALSE(gone);
        EXPECT_NE(static_cast<CColorCorrectCoef*>(mine.get()), s.io->GetCoef());
        ASSERT_EQ(0, s.io->AttachBrightCoef(0, mine.get()));
        s.io->Reset();
        EXPECT_FALSE(gone);
        EXPECT_EQ(nullptr, s.io->GetCoef());

        s.f.processorInfo.ports = {};
        EXPECT_EQ(hvn::E_BAD_ARG, s.io->AttachBrightCoef(0, mine.get()));
        EXPECT_EQ(nullptr, s.io->GetCoef());
    }
    EXPECT_FALSE(gone);
}

// The region setters check their arguments, need a coefficient object, and
// pass on the coefficient object's own failure.
TEST(CaliDataIOSetup, RegionSetters)
{
    SetupFixture s;
    float matrices[2 * 3 * 9] = {};
    for (int p = 0; p < 6; ++p) {
        matrices[9 * p + 0] = 0.5f;
        matrices[9 * p + 4] = 0.25f;
        matrices[9 * p + 8] = 1.0f;
    }
    EXPECT_EQ(hvn::E_NULL_ARG, s.io->SetCaliCoefRegion(matrices, 0, 0, 3, 2));
    EXPECT_EQ(hvn::E_NULL_ARG, s.io->SetVirtualCaliCoefRegion(matrices, 0, 0, 3, 2));
    EXPECT_EQ(hvn::E_NULL_ARG, s.io->SetCoefSize(3, 2));
    ASSERT_EQ(0, s.io->CaliInit(8, 8, 0, false, false));
    struct SBad {
        const float* data;
        int32_t x, y, w, h;
    };
    const SBad bad[] = {{matrices, 0, 0, 3, 0}, {nullptr, 0, 0, 3, 2}, {matrices, -1, 0, 3, 2},
                        {matrices, 0, -1, 3, 2}, {matrices, 0, 0, 0, 2}};
    for (const SBad& b : bad) {
        EXPECT_EQ(hvn::E_BAD_ARG, s.io->SetCaliCoefRegion(b.data, b.x, b.y, b.w, b.h));
        EXPECT_EQ(hvn::E_BAD_ARG, s.io->SetVirtualCaliCoefRegion(b.data, b.x, b.y, b.w, b.h));
    }
    EXPECT_EQ(0, s.io->SetCaliCoefRegion(matrices, 2, 3, 3, 2));
    const S3WordCoef pixel = s.io->GetCoef()->GetPixelBrightCoefData(3, 4);
    EXPECT_EQ(32767, pixel.w[0]); // 0.5 x 65535
    EXPECT_EQ(0xFFFF, pixel.w[2]);
    EXPECT_FALSE(s.io->UsesGrid());

    // A brightness object takes no virtual records: its failure comes back.
    const int32_t refused = s.io->SetVirtualCaliCoefRegion(matrices, 0, 0, 3, 2);
    EXPECT_LT(refused, 0);
    // A virtual object takes no 3x3 matrices.
    ASSERT_EQ(0, s.io->CaliInit(8, 8, 0, true, true));
    EXPECT_LT(s.io->SetCaliCoefRegion(matrices, 0, 0, 3, 2), 0);
    S12WordCoef records[6] = {};
    for (S12WordCoef& r : records)
        r.w[0] = 0x1234;
    EXPECT_EQ(0, s.io->SetVirtualCaliCoefRegion(records, 1, 1, 3, 2));
    EXPECT_EQ(0x1234, s.io->GetCoef()->GetPixelVirtualChromaCoefData(2, 2).w[0]);

    EXPECT_EQ(0, s.io->SetCoefSize(0x10000 + 5, 6));
    EXPECT_EQ(5, s.io->GetCoef()->GetWidth());
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SetCoefOrigin(-1, 0));
    EXPECT_EQ(0, s.io->SetCoefOrigin(7, 9));
    EXPECT_EQ(7, s.io->OriginX());
    EXPECT_EQ(0, s.io->SetTransferOption(0x40));
    EXPECT_EQ(0x40, s.io->TransferOption());
}

// A grid of float matrices goes in scaled to words that hold at their
// limits: above 1 the largest word, negatives and NaN 0.
TEST(CaliDataIOSetup, GridValuesSaturate)
{
    SetupFixture s;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A 3 x 2 grid of 36-byte cells, read from (1, 0) into a 2 x 2 object.
    CMassiveBuf grid(36 * 4);
    ASSERT_TRUE(grid.SetGridSize36(3, 2));
    const float values[6] = {9.0f, 1.2f, -0.5f, 0.0f, 0.5f, nan};
    for (int c = 0; c < 6; ++c) {
        float cell[9];
        for (int e = 0; e < 9; ++e)
            cell[e] = values[c] + (e == 4 && c == 1 ? -1.0f : 0.0f); // green of cell 1: 0.2
        ASSERT_TRUE(grid.Write(int64_t(c) * 36, cell, 36));
    }
    EXPECT_EQ(E_POINTER, s.io->SetCaliCoefRegionFromGrid(&grid, 0, 0, 3, 2));
    ASSERT_EQ(0, s.io->CaliInit(2, 2, 0, true, false));
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SetCaliCoefRegionFromGrid(nullptr, 0, 0, 3, 2));
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SetCaliCoefRegionFromGrid(&grid, 0, 0, 3, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SetCaliCoefRegionFromGrid(&grid, 2, 0, 4, 2)); // past the grid's bytes
    ASSERT_EQ(0, s.io->SetCaliCoefRegionFromGrid(&grid, 1, 0, 3, 2));
    struct SExpect {
        int x, y;
        uint16_t first;
    };
    const SExpect chroma[] = {{0, 0, 0xFFFF}, {1, 0, 0}, {0, 1, 32767}, {1, 1, 0}};
    for (const SExpect& e : chroma) {
        SCOPED_TRACE(e.x * 10 + e.y);
        EXPECT_EQ(e.first, s.io->GetCoef()->GetPixelChromaCoefData(e.x, e.y).w[0]);
    }
    EXPECT_EQ(13107, s.io->GetCoef()->GetPixelChromaCoefData(0, 0).w[4]); // 0.2 x 65535

    ASSERT_EQ(0, s.io->CaliInit(2, 2, 0, false, false));
    ASSERT_EQ(0, s.io->SetCaliCoefRegionFromGrid(&grid, 1, 0, 3, 2));
    const S3WordCoef b = s.io->GetCoef()->GetPixelBrightCoefData(0, 0);
    EXPECT_EQ(0xFFFF, b.w[0]);
    EXPECT_EQ(13107, b.w[1]);
    EXPECT_EQ(0xFFFF, b.w[2]);
    EXPECT_EQ(0, s.io->GetCoef()->GetPixelBrightCoefData(1, 1).w[0]);
}

// An RGB image goes into the grid as diagonal matrices of its byte values;
// an origin at the image's right edge changes no cell but still selects the grid.
TEST(CaliDataIOSetup, GridFromRgbImage)
{
    SetupFixture s;
    s.io->Grid().SetGridSize18(2, 2);
    s.io->Grid().FillInvalid18();
    const uint8_t image[3 * 3 * 2] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SetGridFromRgbImage(nullptr, 0, 0, 3, 2, 1));
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SetGridFromRgbImage(image, 0, 0, 0, 2, 1));
    EXPECT_FALSE(s.io->UsesGrid());

    EXPECT_EQ(0, s.io->SetGridFromRgbImage(image, 3, 0, 3, 2, 5));
    EXPECT_TRUE(s.io->UsesGrid());
    EXPECT_EQ(5, s.io->GridOption());
    S9WordCoef cell;
    ASSERT_TRUE(s.io->Grid().Read(0, cell.w, 18));
    EXPECT_EQ(0xFFFF, cell.w[0]);

    EXPECT_EQ(0, s.io->SetGridFromRgbImage(image, 1, 0, 3, 2, 1));
    ASSERT_TRUE(s.io->Grid().Read(18 * 3, cell.w, 18)); // cell (1, 1) = pixel (2, 1)
    const S9WordCoef expected{{16, 0, 0, 0, 17, 0, 0, 0, 18}};
    for (int e = 0; e < 9; ++e)
        EXPECT_EQ(expected.w[e], cell.w[e]);

    // Setting coefficients again leaves the grid.
    ASSERT_EQ(0, s.io->CaliInit(4, 4, 0, false, false));
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(0, s.io->SetCaliCoefRegion(m, 0, 0, 1, 1));
    EXPECT_FALSE(s.io->UsesGrid());
}

// The kind-36 pack goes to the sending unit's port (255: every port);
// other ports are refused unsent.
TEST(CaliDataIOSetup, Kind36Command)
{
    SetupFixture s;
    ASSERT_EQ(0, s.io->SetSenderIndex(1)); // two ports
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SendKind36Command(2, 3, 1, 2, 3));
    EXPECT_EQ(hvn::E_BAD_ARG, s.io->SendKind36Command(-1, 3, 1, 2, 3));
    EXPECT_TRUE(s.f.path.Commands().empty());
    EXPECT_EQ(0, s.io->SendKind36Command(1, 3, 0xA5, 0x10, 0x11));
    EXPECT_EQ(0, s.io->SendKind36Command(255, 0xFFFF, 1, 2, 3));
    const auto cmds = s.f.path.Commands();
    ASSERT_EQ(2u, cmds.size());
    EXPECT_EQ("SendCmd", cmds[0].op);
    EXPECT_EQ(1, cmds[0].target);
    EXPECT_EQ(0x8082u, cmds[0].cmd);
    EXPECT_EQ(1, cmds[0].param1);
    ASSERT_EQ(64u, cmds[0].data.size());
    const uint8_t head[] = {36, 0, 0, 0, 3, 0xA5};
    for (size_t i = 0; i < sizeof head; ++i)
        EXPECT_EQ(head[i], cmds[0].data[i]);
    EXPECT_EQ(0x10, cmds[0].data[10]);
    EXPECT_EQ(0x11, cmds[0].data[11]);
    EXPECT_EQ(255, cmds[1].param1);
    EXPECT_EQ(255, s.io->CurrentPort());

    // The card a routine failed on keeps the sending unit and port x 65536 + card.
    s.io->SetFailingCard(3, 0x1234);
    EXPECT_EQ(1, s.io->FailingSender());
    EXPECT_EQ(3u * 65536 + 0x1234, s.io->FailingCard());
}

// Reset frees what the object owns and empties every list; the object can
// be set up again afterwards.
TEST(CaliDataIOSetup, ResetEmptiesEverything)
{
    SetupFixture s;
    ASSERT_EQ(0, s.io->CaliInit(16, 16, 0, true, false));
    s.io->Items().SetItem(0, 0, {0, 0, 4, 4}, 64);
    s.io->SecondItems().SetItem(0, 0, {0, 0, 4, 4}, 64);
    s.io->ModulePairs().Add(1, 1);
    s.io->AddPendingPort(3);
    SRcvCardRecord record{};
    s.io->CardRecords().push_back(&record);
    s.io->ModuleRecords().push_back(nullptr);
    s.io->Grid().SetGridSize18(4, 4);
    const uint8_t pixel[3] = {1, 2, 3};
    s.io->SetGridFromRgbImage(pixel, 0, 0, 1, 1, 1);

    s.io->Reset();
    EXPECT_EQ(nullptr, s.io->GetCoef());
    EXPECT_EQ(nullptr, s.io->GetOperationData());
    EXPECT_FALSE(s.io->OwnsCoef());
    EXPECT_EQ(0, s.io->Items().GetCount());
    EXPECT_EQ(0, s.io->SecondItems().GetCount());
    EXPECT_EQ(0, s.io->ModulePairs().Size());
    EXPECT_TRUE(s.io->PendingPorts().empty());
    EXPECT_TRUE(s.io->CardRecords().empty());
    EXPECT_TRUE(s.io->ModuleRecords().empty());
    EXPECT_EQ(0, s.io->Grid().TotalSize());
    EXPECT_FALSE(s.io->UsesGrid());

    EXPECT_EQ(0, s.io->CaliInit(16, 16, 0, false, false));
    EXPECT_NE(nullptr, s.io->GetOperationData());
}
