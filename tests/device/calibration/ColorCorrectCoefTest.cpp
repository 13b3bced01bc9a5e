// The coefficient object interface: flags, progress reporting, slot order and
// what a class answers for operations it does not offer.
#include "TQHVNDevice/ColorCorrectCoef.h"
#include "tqcommon/ResultCodes.h"

#include "support/InterfaceSlot.h"
#include "support/RecordingProgressSink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using tqtest::CRecordingProgressSink;
using tqtest::Slot;

namespace {

// A class that offers no operation of its own: it answers with the base's bodies.
class CEmptyCoef : public CColorCorrectCoef {};

} // namespace

// Virtual-pixel kind and the three option flags are off until set.
TEST(ColorCorrectCoef, KindAndFlags)
{
    // A freshly built object has kind 0 flags off and reads as not virtual. The kind is a plain
    // public field here, so the test writes it directly instead of going through a setter.
    CEmptyCoef coef;
    EXPECT_FALSE(coef.IsVirtualCoef());
    coef.m_kind = 2;
    EXPECT_TRUE(coef.IsVirtualCoef());
    // The kind and the option flags are separate state: with the kind already at 2, all three
    // flags still read false.
    EXPECT_FALSE(coef.IsVirtualGreenOnly());
    EXPECT_FALSE(coef.IsClearVirtualGreen());
    EXPECT_FALSE(coef.IsShowSecondGreen());
    // All three flags are switched on before any is read back, so a setter that cleared a flag set
    // earlier would show up here.
    coef.SetVirtualGreenOnly(true);
    coef.SetClearVirtualGreen(true);
    coef.SetShowSecondGreen(true);
    EXPECT_TRUE(coef.IsVirtualGreenOnly());
    EXPECT_TRUE(coef.IsClearVirtualGreen());
    EXPECT_TRUE(coef.IsShowSecondGreen());
}

// Progress goes to the sink of the last progress record with its ids; a cancel is answered with E_FAIL and 0xE083101B.
TEST(ColorCorrectCoef, ReportProgress)
{
    CEmptyCoef coef;
    // Even with the cancel check asked for, an object without a sink answers 0, so a long
    // operation can report progress without first testing whether anyone listens.
    EXPECT_EQ(0, coef.ReportProgress(0.5f, true)); // no sink yet

    // The object works with a pointer to this sink, so the sink has to stay alive through the last
    // report below.
    CRecordingProgressSink sink;
    SProgressRange range;
    range.id1 = 7;
    range.id2 = 9;
    range.pSink = &sink;
    coef.SetProgress(&range);
    coef.SetProgress(nullptr); // keeps what it had
    // The ids 7 and 9 seen by the sink also prove the null call above was no reset: had it cleared
    // the record, this report would have reached no sink and the call count would be 0.
    EXPECT_EQ(0, coef.ReportProgress(0.25f, false));
    ASSERT_EQ(1u, sink.Calls().size());
    EXPECT_EQ(CRecordingProgressSink::Kind::Progress, sink.Calls()[0].kind);
    EXPECT_EQ(7u, sink.Calls()[0].id1);
    EXPECT_EQ(9u, sink.Calls()[0].id2);
    EXPECT_FLOAT_EQ(0.25f, sink.Calls()[0].fraction);

    // Asking for the cancel check does not replace the report. With no cancel pending the fraction
    // is still delivered and the list grows to two entries. Both fractions are exact in binary, so
    // the vectors can be compared with plain equality.
    EXPECT_EQ(0, coef.ReportProgress(0.5f, true));
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f}), sink.Progress());

    // Once the sink wants to cancel, a checked report returns the cancel code to the caller and
    // hands E_FAIL to the sink as a result. The fraction 0.75 is not delivered, which is why the
    // progress list stays at two entries.
    sink.SetCancel(true);
    EXPECT_EQ(int32_t(0xE083101B), coef.ReportProgress(0.75f, true));
    EXPECT_EQ((std::vector<int32_t>{E_FAIL}), sink.Results());
    EXPECT_EQ(2u, sink.Progress().size());
    // Without the check a cancel request is not asked.
    EXPECT_EQ(0, coef.ReportProgress(0.8f, false));
}

// The slots that other libraries call by position.
TEST(ColorCorrectCoef, SlotOrder)
{
    // Callers that go by position break silently when a virtual function is inserted, removed or
    // reordered. Ten sampled positions stand for the table: one function inserted before the last
    // of them, for instance, moves it from 92 to 93 and fails the test. New virtual functions
    // therefore belong after the existing ones.
    EXPECT_EQ(2, Slot(&CColorCorrectCoef::SetSize));
    EXPECT_EQ(10, Slot(&CColorCorrectCoef::FillBrightCoef));
    EXPECT_EQ(29, Slot(&CColorCorrectCoef::CopyCoefTo));
    EXPECT_EQ(31, Slot(&CColorCorrectCoef::SaveWholeCoefFile));
    EXPECT_EQ(48, Slot(&CColorCorrectCoef::LoadCoefFile));
    EXPECT_EQ(68, Slot(&CColorCorrectCoef::GetSizeFromBrightCoefSetFile));
    EXPECT_EQ(74, Slot(&CColorCorrectCoef::RenderPreview));
    EXPECT_EQ(77, Slot(&CColorCorrectCoef::SaveCoefSetFile));
    EXPECT_EQ(81, Slot(&CColorCorrectCoef::FillVirtualBrightCoef));
    EXPECT_EQ(92, Slot(&CColorCorrectCoef::GetSizeFromVirtualChromaCoefFile));
}

// What an operation answers where the class does not offer it.
TEST(ColorCorrectCoef, AnswersOfOperationsNotOffered)
{
    // The arguments below are the smallest that fit a 1 x 1 rectangle: one record of each width
    // and nine floats for a matrix.
    CEmptyCoef c;
    S3WordCoef b3 = {};
    S9WordCoef b9 = {};
    S4WordCoef b4 = {};
    S12WordCoef b12 = {};
    float f[9] = {};
    SRect rect{0, 0, 1, 1};
    int32_t w = 0, h = 0;
    const std::vector<int32_t> ids;
    const std::vector<CColorCorrectCoef*> objects;
    std::vector<uint32_t> outIds;
    // A const object without an initialiser compiles only because SCoefPoint gives its members
    // default values.
    const SCoefPoint origin;
    // Two operations, ApplyGradient and RenderGradientPreview, answer with this code and not with
    // E_FAIL, so callers can see a different failure there. The cast turns the unsigned literal
    // into the negative int32_t that the methods return.
    const int32_t unsupported = int32_t(0xE0830003);
    // Each call is stored as a function and made later in the loop. The lambdas capture by
    // reference, so the locals above must be declared before the table and outlive it.
    struct Case { const char* name; int32_t expect; std::function<int32_t()> call; };
    const Case cases[] = {
        {"SetSize", E_FAIL, [&] { return c.SetSize(4, 4); }},
        {"FillBrightCoef", E_FAIL, [&] { return c.FillBrightCoef(0, 0, 1, 1, &b3); }},
        {"SetBrightCoefData", E_FAIL, [&] { return c.SetBrightCoefData(0, 0, 1, 1, &b3); }},
        {"SetBrightCoef", E_FAIL, [&] { return c.SetBrightCoef(0, 0, 1, 1, f); }},
        {"SetPixelBrightCoefData", E_FAIL, [&] { return c.SetPixelBrightCoefData(0, 0, &b3); }},
        {"FillChromaCoef", E_FAIL, [&] { return c.FillChromaCoef(0, 0, 1, 1, &b9, nullptr); }},
        {"SetChromaCoefData", E_FAIL, [&] { return c.SetChromaCoefData(0, 0, 1, 1, &b9); }},
        {"SetCoef", E_FAIL, [&] { return c.SetCoef(0, 0, 1, 1, f); }},
        {"SetPixelCoefData", E_FAIL, [&] { return c.SetPixelCoefData(0, 0, &b9); }},
        {"SetCoefFromBytes", E_FAIL, [&] { return c.SetCoefFromBytes(0, 0, 1, 1, nullptr); }},
        {"ScaleCoef", E_FAIL, [&] { return c.ScaleCoef(0, 0, 0, 0, 1, 1, 1, 1, f); }},
        {"GetBrightCoefData", E_FAIL, [&] { return c.GetBrightCoefData(0, 0, 1, 1, &b3); }},
        {"GetRectCoefValue", E_FAIL, [&] { return c.GetRectCoefValue(0, 0, 0, 1, 1, f); }},
        {"GetChromaCoefData", E_FAIL, [&] { return c.GetChromaCoefData(0, 0, 1, 1, &b9); }},
        {"CopyRect", E_FAIL, [&] { return c.CopyRect(0, 0, 0, 0, 1, 1); }},
        {"CopyCoefTo", E_FAIL, [&] { return c.CopyCoefTo(nullptr); }},
        {"SaveWholeCoefFile", E_FAIL, [&] { return c.SaveWholeCoefFile("x"); }},
        {"Export9fCoefFile", E_FAIL, [&] { return c.Export9fCoefFile("x", nullptr); }},
        {"Export3BCoefFileRectEx", E_FAIL, [&] { return c.Export3BCoefFileRectEx("x", &rect, 1); }},
        {"ExportTextCoefFileEx", E_FAIL, [&] { return c.ExportTextCoefFileEx(nullptr, "x", nullptr); }},
        {"LoadCoefFile", E_FAIL, [&] { return c.LoadCoefFile("x", &rect, 1); }},
        {"Import3fCoefFileEx", E_FAIL, [&] { return c.Import3fCoefFileEx("x", nullptr); }},
        {"ImportTextCoefFileEx", E_FAIL, [&] { return c.ImportTextCoefFileEx(nullptr, "x", 0, 0, &w, &h, false); }},
        {"LoadFrom9BCoefFile", E_FAIL,
         [&] { return c.LoadFrom9BCoefFile("x", &rect, true, 1, 1, 1, 1, 1, 1, 1, 1, 1); }},
        {"LoadFrom3fCoefFile", E_FAIL, [&] { return c.LoadFrom3fCoefFile("x", &rect, true, 1, 1, 1); }},
        {"GetSizeFrom9fCoefFile", E_FAIL, [&] { return c.GetSizeFrom9fCoefFile("x", &w, &h); }},
        {"GetSizeFromChromaCoefSetFile", E_FAIL, [&] { return c.GetSizeFromChromaCoefSetFile("x", &w, &h, &outIds); }},
        {"GetChannelImage", E_FAIL, [&] { return c.GetChannelImage(0, f, 0, 0, 1, 1); }},
        {"AdjustByMask", E_FAIL, [&] { return c.AdjustByMask(nullptr, nullptr); }},
        {"ApplyGradient", unsupported, [&] { return c.ApplyGradient(nullptr); }},
        {"ApplyColorMatrix", E_FAIL, [&] { return c.ApplyColorMatrix(0, 0, 1, 1, f, nullptr); }},
        {"RenderPreview", E_FAIL,
         [&] { return c.RenderPreview(0, 0, 0, 0, 1, 1, 1, nullptr, nullptr, 1, 1, false, false); }},
        {"RenderGradientPreview", unsupported,
         [&] { return c.RenderGradientPreview(nullptr, 0, 0, 0, 0, 1, 1, 1, nullptr, nullptr, 1, 1, false, false); }},
        {"SaveCoefSetFile", E_FAIL, [&] { return c.SaveCoefSetFile("x", ids, objects); }},
        {"LoadCoefSetFile", E_FAIL, [&] { return c.LoadCoefSetFile("x", &outIds, objects, &origin); }},
        {"LoadCoefSetPart", E_FAIL, [&] { return c.LoadCoefSetPart("x", 1, &origin); }},
        {"FillVirtualBrightCoef", E_FAIL, [&] { return c.FillVirtualBrightCoef(0, 0, 1, 1, b4); }},
        {"SetPixelVirtualBrightCoefData", E_FAIL, [&] { return c.SetPixelVirtualBrightCoefData(0, 0, b4); }},
        {"FillVirtualChromaCoef", E_FAIL, [&] { return c.FillVirtualChromaCoef(0, 0, 1, 1, &b12, nullptr); }},
        {"SetVirtualChromaCoefData", E_FAIL, [&] { return c.SetVirtualChromaCoefData(0, 0, 1, 1, &b12); }},
        {"GetVirtualBrightCoefData", E_FAIL, [&] { return c.GetVirtualBrightCoefData(0, 0, 1, 1, &b4); }},
        {"GetVirtualChromaCoefData", E_FAIL, [&] { return c.GetVirtualChromaCoefData(0, 0, 1, 1, &b12); }},
        {"GetSizeFromVirtualBrightCoefFile", E_FAIL, [&] { return c.GetSizeFromVirtualBrightCoefFile("x", &w, &h); }},
    };
    // EXPECT and not ASSERT, so one wrong answer does not hide the others; the name tells which
    // operation failed.
    for (const Case& k : cases)
        EXPECT_EQ(k.expect, k.call()) << k.name;

    // Sizes and flags read as nothing; the pixel readers give their default records.
    EXPECT_EQ(0, c.GetWidth());
    // Height and tile counts are 0 even for a 1 x 1 rectangle, so code that loops over the size of
    // such an object does nothing.
    EXPECT_EQ(0, c.GetHeight());
    EXPECT_EQ(0u, c.GetTileCount());
    EXPECT_EQ(0u, c.GetRectTileCount(rect));
    // These two setters report failure as false and not with a result code, so they cannot share
    // the table above.
    EXPECT_FALSE(c.SetCoefValue(0, 0, 0, 0.5f, 0));
    EXPECT_FALSE(c.SetRectCoefValue(0, 0, 0, 1, 1, 0.5f, 0, nullptr));
    EXPECT_EQ(0.0f, c.GetCoefValue(0, 0, 0));
    // Assigning to b3 first gives an object whose address can be taken for memcmp. The expected
    // value is the shared neutral constant, so this line follows a change of that constant instead
    // of catching it.
    EXPECT_EQ(0, std::memcmp(&kNeutral3WordCoef, &(b3 = c.GetPixelBrightCoefData(0, 0)), sizeof(b3)));
    EXPECT_EQ(0, std::memcmp(&kNeutral9WordCoef, &(b9 = c.GetPixelChromaCoefData(0, 0)), sizeof(b9)));
    // All 64 bits set means four 16-bit words of 0xFFFF, one for each word of an S4WordCoef.
    EXPECT_EQ(~uint64_t(0), c.GetPixelVirtualBrightCoefData(0, 0));
    const S12WordCoef vc = c.GetPixelVirtualChromaCoefData(0, 0);
    // The default has 0xFFFF at indexes 0, 5, 6 and 11 and zero elsewhere. It is spelled out as
    // literals, so a change of the default fails here.
    const uint16_t expect12[12] = {0xFFFF, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0xFFFF};
    EXPECT_EQ(0, std::memcmp(expect12, vc.w, sizeof(expect12)));
}
