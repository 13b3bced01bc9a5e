// The colour-gamut record: defaults, setters, the white-point calculations
// and the ".lxy" file, each under the plain and a comma-decimal locale.
#include "TQModuleDialog/ColorGamut.h"

#include "support/ScopedCommaLocale.h"
#include "support/TempHome.h"
#include "tqcommon/ResultCodes.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

// The literal is above the int range, so the cast gives a negative int. The results compared below
// are ints as well, which is why the conversion is made once here.
constexpr int kBadArg = static_cast<int>(0xE0830000u);
constexpr int kNoLxyFile = static_cast<int>(0xE0830010u);
constexpr int kGeneralFailure = static_cast<int>(0x80000008u);

using Values = std::array<float, 12>;

// Flattens a record into twelve floats, three for each colour: brightness, x and y of colour c
// land in slots c * 3, c * 3 + 1 and c * 3 + 2. Red brightness is therefore slot 0 and white y is
// slot 11. The tests take one such copy before a call and one after it.
Values ValuesOf(const CColorGamut& gamut)
{
    Values v{};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k)
            v[size_t(c * 3 + k)] = gamut.GetColor(c)[k];
    return v;
}

// Bitwise, so that a NaN that crept in counts as a change.
bool SameBits(const Values& a, const Values& b) { return std::memcmp(a.data(), b.data(), sizeof(float) * 12) == 0; }

// What the default record's file holds, byte for byte.
const char kDefaultImage[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Original_Color_Brightness>\n"
    "    <RedBrightness>244.000000</RedBrightness>\n"
    "    <RedX>0.687000</RedX>\n"
    "    <RedY>0.312800</RedY>\n"
    "    <GreenBrightness>584.000000</GreenBrightness>\n"
    "    <GreenX>0.188000</GreenX>\n"
    "    <GreenY>0.711000</GreenY>\n"
    "    <BlueBrightness>55.000000</BlueBrightness>\n"
    "    <BlueX>0.137000</BlueX>\n"
    "    <BlueY>0.051000</BlueY>\n"
    "    <WhiteBrightness>883.000000</WhiteBrightness>\n"
    "    <WhiteX>0.312725</WhiteX>\n"
    "    <WhiteY>0.329495</WhiteY>\n"
    "</Original_Color_Brightness>\n";

// Swaps the first occurrence only. A pattern that is not found fails the test and returns the text
// unchanged, so a case cannot quietly run on the unaltered image after the image has been edited.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Every test runs once in the process's own locale and once with a comma as
// decimal separator.
class ColorGamut : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // A skip here returns from SetUp and the test body does not run, so a machine without the
        // locale still tests the plain half.
        if (GetParam()) {
            m_locale = std::make_unique<tqtest::ScopedCommaLocale>();
            if (!m_locale->Ok())
                GTEST_SKIP() << tqtest::ScopedCommaLocale::kName << " is not generated on this machine";
        }
        m_folder = QString::fromStdString(m_dir.Path());
    }

    QString PathOf(const char* name) const { return m_folder + "/" + name; }

    // A file that cannot be opened reads as "<missing>", so a comparison tells it apart from an
    // empty file.
    QByteArray ReadAll(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The ASSERT macros leave only this helper: after a failed write the calling test is marked as
    // failed but goes on. Truncating matters because the table tests write the same name again for
    // each case, and a shorter text must not keep the tail of a longer one. The file is closed,
    // and so flushed, when f goes out of scope.
    void WriteFile(const QString& path, const std::string& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    }

    tqtest::TempDir m_dir;
    QString m_folder;
    // Stays null in the plain runs. Otherwise the object lives as long as the fixture, which
    // covers the whole test body.
    std::unique_ptr<tqtest::ScopedCommaLocale> m_locale;
};

} // namespace

// The generator turns the flag into a readable suffix, as in
// Locales/ColorGamut.DefaultsAndReset/Comma.
INSTANTIATE_TEST_SUITE_P(Locales, ColorGamut, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Comma" : "Plain"; });

// A new record holds the default primaries and the white point they make;
// Reset brings every change back.
TEST_P(ColorGamut, DefaultsAndReset)
{
    CColorGamut gamut;
    const Values v = ValuesOf(gamut);
    const Values primaries = {244.0f, 0.687f, 0.3128f, 584.0f, 0.188f, 0.711f, 55.0f, 0.137f, 0.051f};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(v[i], primaries[i]) << i;
    // White brightness is the sum of the primaries' brightness: 244 + 584 + 55 = 883, which float
    // holds exactly.
    EXPECT_EQ(v[9], 883.0f);
    // White chromaticity comes out of a division, hence the tolerance. The primaries' brightness /
    // y gives 780.05 + 821.38 + 1078.43 = 2679.86, and white y is 883 / 2679.86 = 0.3295. White x
    // is the sum of each of those terms times its own x, 838.06, over the same 2679.86.
    EXPECT_NEAR(v[10], 0.31272, 1e-5);
    EXPECT_NEAR(v[11], 0.32949, 1e-5);
    EXPECT_EQ(gamut.CheckValid(), 0);

    // A primary and the white point are both changed, so the bitwise comparison after Reset covers
    // the derived colour too.
    ASSERT_EQ(gamut.SetColor(CColorGamut::Red, 100.0f, 0.6f, 0.35f), 0);
    ASSERT_EQ(gamut.SetColor(CColorGamut::White, 900.0f, 0.3f, 0.3f), 0);
    EXPECT_EQ(gamut.Reset(), 0);
    EXPECT_TRUE(SameBits(ValuesOf(gamut), v));
}

// Each setter: what it accepts, what it refuses, and what a refusal leaves.
TEST_P(ColorGamut, SettersAcceptAndRefuse)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float xy[2] = {0.6f, 0.3f};
    const float xyBad[2] = {0.6f, 0.5f};
    const float bxy[3] = {60.0f, 0.14f, 0.06f};
    // The default white is calculated, so the table takes it from a fresh record. Rounded literals
    // would fail the exact comparisons below.
    const float wx = CColorGamut().GetColor(3)[1];
    const float wy = CColorGamut().GetColor(3)[2];
    // One call on a fresh record. For a refused call the expected values are the defaults, except
    // where part of the call had already been stored.
    struct SCase {
        const char* name;
        std::function<int(CColorGamut&)> call;
        // A 0 does not mean that something was stored. SetColorXYZ answers 0 for a zero Y, a
        // negative Z, NaN or infinity and leaves the colour alone; a wrong index gives kBadArg.
        int result;
        int color;                   // the colour to look at afterwards
        // For the stored XYZ case, Y becomes the brightness and the sum is 0.5 + 1 + 0.5 = 2, so x
        // = 0.5 / 2 = 0.25 and y = 1 / 2 = 0.5.
        std::array<float, 3> after;  // its brightness, x, y then
    };
    // The lower limit is exclusive: a brightness of 1e-5 is refused and 1.1e-5 is stored. The
    // checked chromaticity may sum to exactly 1, but 0.71 + 0.3 = 1.01 is refused unless the last
    // argument is false; the index is checked even then. SetColor stores brightness before it
    // tries the chromaticity, so green keeps its new 500 although the call returns kBadArg, while
    // a refused brightness ends the call with the chromaticity untouched.
    const SCase cases[] = {
        {"brightness at the floor", [](CColorGamut& g) { return g.SetBrightness(0, 1e-5f); }, kBadArg, 0, {244.0f, 0.687f, 0.3128f}},
        {"brightness above the floor", [](CColorGamut& g) { return g.SetBrightness(0, 1.1e-5f); }, 0, 0, {1.1e-5f, 0.687f, 0.3128f}},
        {"brightness not a number", [nan](CColorGamut& g) { return g.SetBrightness(1, nan); }, kBadArg, 1, {584.0f, 0.188f, 0.711f}},
        {"brightness infinite", [inf](CColorGamut& g) { return g.SetBrightness(1, inf); }, kBadArg, 1, {584.0f, 0.188f, 0.711f}},
        {"brightness of index -1", [](CColorGamut& g) { return g.SetBrightness(-1, 10.0f); }, kBadArg, 3, {883.0f, wx, wy}},
        {"brightness of index 4", [](CColorGamut& g) { return g.SetBrightness(4, 10.0f); }, kBadArg, 3, {883.0f, wx, wy}},
        {"white brightness", [](CColorGamut& g) { return g.SetBrightness(3, 10.0f); }, 0, 3, {10.0f, wx, wy}},
        {"red x + y exactly 1", [](CColorGamut& g) { return g.SetChroma(0, 0.7f, 0.3f, true); }, 0, 0, {244.0f, 0.7f, 0.3f}},
        {"red x + y above 1", [](CColorGamut& g) { return g.SetChroma(0, 0.71f, 0.3f, true); }, kBadArg, 0, {244.0f, 0.687f, 0.3128f}},
        {"red x + y above 1 unchecked", [](CColorGamut& g) { return g.SetChroma(0, 0.71f, 0.3f, false); }, 0, 0, {244.0f, 0.71f, 0.3f}},
        {"negative x", [](CColorGamut& g) { return g.SetChroma(2, -0.01f, 0.3f, true); }, kBadArg, 2, {55.0f, 0.137f, 0.051f}},
        {"y at the floor", [](CColorGamut& g) { return g.SetChroma(2, 0.3f, 1e-5f, true); }, kBadArg, 2, {55.0f, 0.137f, 0.051f}},
        {"chromaticity not a number", [nan](CColorGamut& g) { return g.SetChroma(2, nan, 0.3f, true); }, kBadArg, 2, {55.0f, 0.137f, 0.051f}},
        {"chromaticity of index 4", [](CColorGamut& g) { return g.SetChroma(4, 0.3f, 0.3f, false); }, kBadArg, 3, {883.0f, wx, wy}},
        {"chromaticity from a pair", [&xy](CColorGamut& g) { return g.SetChroma(0, xy); }, 0, 0, {244.0f, 0.6f, 0.3f}},
        {"pair is checked", [&xyBad](CColorGamut& g) { return g.SetChroma(0, xyBad); }, kBadArg, 0, {244.0f, 0.687f, 0.3128f}},
        {"null pair", [](CColorGamut& g) { return g.SetChroma(0, nullptr); }, kBadArg, 0, {244.0f, 0.687f, 0.3128f}},
        {"green colour, chromaticity refused", [](CColorGamut& g) { return g.SetColor(1, 500.0f, 0.8f, 0.5f); }, kBadArg, 1, {500.0f, 0.188f, 0.711f}},
        {"green colour, brightness refused", [](CColorGamut& g) { return g.SetColor(1, 1e-6f, 0.3f, 0.3f); }, kBadArg, 1, {584.0f, 0.188f, 0.711f}},
        {"blue colour from three values", [&bxy](CColorGamut& g) { return g.SetColor(2, bxy); }, 0, 2, {60.0f, 0.14f, 0.06f}},
        {"null values", [](CColorGamut& g) { return g.SetColor(2, nullptr); }, kBadArg, 2, {55.0f, 0.137f, 0.051f}},
        {"XYZ with Y zero", [](CColorGamut& g) { return g.SetColorXYZ(0, 1.0f, 0.0f, 1.0f); }, 0, 0, {244.0f, 0.687f, 0.3128f}},
        {"XYZ with negative Z", [](CColorGamut& g) { return g.SetColorXYZ(0, 1.0f, 1.0f, -1.0f); }, 0, 0, {244.0f, 0.687f, 0.3128f}},
        {"XYZ not a number", [nan](CColorGamut& g) { return g.SetColorXYZ(0, nan, 1.0f, 1.0f); }, 0, 0, {244.0f, 0.687f, 0.3128f}},
        {"XYZ infinite", [inf](CColorGamut& g) { return g.SetColorXYZ(0, 1.0f, inf, 1.0f); }, 0, 0, {244.0f, 0.687f, 0.3128f}},
        {"XYZ stored", [](CColorGamut& g) { return g.SetColorXYZ(0, 0.5f, 1.0f, 0.5f); }, 0, 0, {1.0f, 0.25f, 0.5f}},
        {"XYZ of index 5", [](CColorGamut& g) { return g.SetColorXYZ(5, 0.5f, 1.0f, 0.5f); }, kBadArg, 3, {883.0f, wx, wy}},
    };
    for (const SCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        CColorGamut gamut;
        const Values before = ValuesOf(gamut);
        EXPECT_EQ(tc.call(gamut), tc.result);
        const float* c = gamut.GetColor(tc.color);
        // Exact comparison is right here: the setters store what they are given, and the XYZ case
        // was chosen to give values float holds exactly.
        EXPECT_EQ(c[0], tc.after[0]);
        EXPECT_EQ(c[1], tc.after[1]);
        EXPECT_EQ(c[2], tc.after[2]);
        // Nothing but the colour looked at changes.
        const Values now = ValuesOf(gamut);
        for (int i = 0; i < 12; ++i) {
            // Dividing the slot by 3 gives its colour, so slots 3 to 5 belong to green. The three
            // slots of the colour under test were compared above.
            if (i / 3 != tc.color) {
                EXPECT_EQ(std::memcmp(&now[size_t(i)], &before[size_t(i)], sizeof(float)), 0) << i;
            }
        }
    }

    // Any index but 0, 1 and 2 reads the white point, in place.
    CColorGamut gamut;
    // These compare addresses, not values: an index outside the range must return the white
    // point's own storage, not a copy.
    EXPECT_EQ(gamut.GetColor(7), gamut.GetColor(3));
    EXPECT_EQ(gamut.GetColor(-1), gamut.GetColor(3));
    // The colours lie one after another, three floats each.
    EXPECT_EQ(gamut.GetColor(1) - gamut.GetColor(0), 3);
    // Writing through the pointer goes past the setters and their checks, and the const overload
    // must read the same storage.
    gamut.GetColor(2)[0] = 70.0f;
    EXPECT_EQ(static_cast<const CColorGamut&>(gamut).GetColor(2)[0], 70.0f);
}

// White from the primaries and the primaries' brightness from white undo
// each other within float rounding.
TEST_P(ColorGamut, WhiteAndPrimaryBrightnessRoundTrip)
{
    CColorGamut gamut;
    ASSERT_EQ(gamut.SetBrightness(CColorGamut::Red, 300.0f), 0);
    ASSERT_EQ(gamut.CalcWhite(), 0);
    // The changed red enters the sum: 300 + 584 + 55 = 939.
    EXPECT_EQ(gamut.GetColor(CColorGamut::White)[0], 939.0f);
    const Values chroma = ValuesOf(gamut);
    ASSERT_EQ(gamut.CalcPrimaryBrightness(), 0);
    // This pins the rounding: 300.00003f is the next float above 300, where neighbours are about
    // 0.00003 apart. Another order of operations or another precision in the calculation can move
    // the result and fail this line.
    EXPECT_EQ(gamut.GetColor(CColorGamut::Red)[0], 300.00003f);
    EXPECT_NEAR(gamut.GetColor(CColorGamut::Green)[0], 584.0f, 584.0f * 1e-6f);
    EXPECT_NEAR(gamut.GetColor(CColorGamut::Blue)[0], 55.0f, 55.0f * 1e-6f);
    // Chromaticities and white stay as they were.
    const Values after = ValuesOf(gamut);
    for (int i = 0; i < 12; ++i) {
        // Slots 0, 3 and 6 hold the primaries' brightness, which has just been recalculated. Slot
        // 9 also divides by 3 but is the white brightness, an input that must not change.
        if (i % 3 != 0 || i == 9) {
            EXPECT_EQ(after[size_t(i)], chroma[size_t(i)]) << i;
        }
    }

    // A white point outside the primaries' triangle gives a negative
    // brightness, stored as it comes.
    ASSERT_EQ(gamut.SetChroma(CColorGamut::White, 0.1f, 0.8f, true), 0);
    ASSERT_EQ(gamut.CalcPrimaryBrightness(), 0);
    // Only the smallest of the three is looked at, so the test does not depend on which primary
    // turns negative.
    EXPECT_LT(std::min({gamut.GetColor(0)[0], gamut.GetColor(1)[0], gamut.GetColor(2)[0]}), 0.0f);
}

// The calculations refuse records they cannot work on and change nothing.
TEST_P(ColorGamut, CalculationsRefuseWithoutChange)
{
    struct SCase {
        const char* name;
        std::function<void(CColorGamut&)> prepare;
        bool valid;   // CheckValid passes
        // A 0 means that the loop below does not call CalcWhite, so such a row says nothing about
        // it. Only the row with a bad primary expects a refusal.
        int white;    // CalcWhite's result
    };
    // The out-of-range rows pass false to SetChroma, because the checked form would refuse 0.9 +
    // 0.3 = 1.2 before a calculation ever saw it. The last two rows use the checked form: each
    // chromaticity is valid by itself, and so CheckValid passes as well.
    const SCase cases[] = {
        {"red outside the diagram", [](CColorGamut& g) { g.SetChroma(0, 0.9f, 0.3f, false); }, false, kBadArg},
        {"white outside the diagram", [](CColorGamut& g) { g.SetChroma(3, 0.9f, 0.3f, false); }, false, 0},
        {"white y not a number",
         [](CColorGamut& g) { g.SetChroma(3, 0.3f, std::numeric_limits<float>::quiet_NaN(), false); }, false, 0},
        // Two primaries of one chromaticity: no mix of brightness makes the white.
        {"green on red", [](CColorGamut& g) { g.SetChroma(1, 0.687f, 0.3128f, true); }, true, 0},
        {"blue on green", [](CColorGamut& g) { g.SetChroma(2, 0.188f, 0.711f, true); }, true, 0},
    };
    for (const SCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        CColorGamut gamut;
        tc.prepare(gamut);
        EXPECT_EQ(gamut.CheckValid(), tc.valid ? 0 : kBadArg);
        const Values before = ValuesOf(gamut);
        // Expected in every row, even where CheckValid passes: with two primaries at one point the
        // equations for the three brightnesses have no single solution, so the calculation needs
        // its own test for that.
        EXPECT_EQ(gamut.CalcPrimaryBrightness(), kBadArg);
        EXPECT_TRUE(SameBits(ValuesOf(gamut), before));
        if (tc.white != 0) {
            EXPECT_EQ(gamut.CalcWhite(), tc.white);
            EXPECT_TRUE(SameBits(ValuesOf(gamut), before));
        }
    }
}

// The file's name, its exact bytes, and its way back into a record.
TEST_P(ColorGamut, FileNameBytesAndRoundTrip)
{
    CColorGamut gamut;
    // Saving adds ".lxy" unless the path already ends in it, and the comparison minds the case:
    // "gamut.LXY" becomes "gamut.LXY.lxy".
    ASSERT_EQ(gamut.SaveLxyFile(PathOf("gamut")), 0);
    // In the comma run this comparison also shows that the numbers are written with a point
    // whatever the locale.
    EXPECT_EQ(ReadAll(PathOf("gamut.lxy")), QByteArray(kDefaultImage));
    ASSERT_EQ(gamut.SaveLxyFile(PathOf("gamut.LXY")), 0);
    EXPECT_TRUE(QFile::exists(PathOf("gamut.LXY.lxy")));
    EXPECT_FALSE(QFile::exists(PathOf("gamut.LXY")));
    // Written by hand because saving does not create this name. The file exists and is valid, so
    // the refusal below can only come from its suffix.
    WriteFile(PathOf("gamut.LXY"), kDefaultImage);
    CColorGamut other;
    // A value unlike the default and the file's 244, so that a failed load which touched the
    // record would show.
    ASSERT_EQ(other.SetBrightness(0, 1.0f), 0);
    EXPECT_EQ(other.LoadLxyFile(PathOf("gamut.LXY")), kNoLxyFile);
    EXPECT_EQ(other.LoadLxyFile(PathOf("missing.lxy")), kNoLxyFile);
    EXPECT_EQ(other.GetColor(0)[0], 1.0f);
    // Saving again replaces the file; no working file stays beside it.
    ASSERT_EQ(gamut.SaveLxyFile(PathOf("gamut.lxy")), 0);
    // Hidden files are listed too, so that a leftover working file with a leading dot would be
    // found. The sort minds case, which puts "LXY" before "lxy".
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"gamut.LXY", "gamut.LXY.lxy", "gamut.lxy"}));

    // Back: the default image gives the default record within six decimals,
    // and a changed record (negative values and large ones too) survives.
    ASSERT_EQ(other.LoadLxyFile(PathOf("gamut.lxy")), 0);
    const Values a = ValuesOf(gamut), b = ValuesOf(other);
    // The file keeps six decimals, so rounding moves a value by at most half of the last one,
    // 5e-7.
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(b[i], a[i], 5e-7) << i;

    CColorGamut changed;
    ASSERT_EQ(changed.SetColor(0, 123.456789f, 0.64f, 0.33f), 0);
    ASSERT_EQ(changed.SetColor(1, 98765.4f, 0.3f, 0.6f), 0);
    // This white lies outside the triangle of the primaries, so the calculation that follows gives
    // at least one negative brightness to save.
    ASSERT_EQ(changed.SetChroma(3, 0.1f, 0.8f, true), 0);
    ASSERT_EQ(changed.CalcPrimaryBrightness(), 0);
    ASSERT_EQ(changed.SaveLxyFile(PathOf("changed.lxy")), 0);
    CColorGamut loaded;
    ASSERT_EQ(loaded.LoadLxyFile(PathOf("changed.lxy")), 0);
    const Values c = ValuesOf(changed), d = ValuesOf(loaded);
    // The second term grows with the value because a float holds only about seven digits: for
    // large values one float step exceeds the file's half decimal.
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(d[i], c[i], 5e-7 + std::fabs(c[i]) * 1.2e-7) << i;
    // Loading neither checks the range nor computes the white point again.
    EXPECT_NE(loaded.CheckValid(), 0);
}

// What a reader accepts beyond the written form: another root name, blanks,
// comments, signs and exponents, extra elements, a byte-order mark.
TEST_P(ColorGamut, ReaderAcceptsEquivalentForms)
{
    const std::string image = kDefaultImage;
    // Each edit keeps the document readable. Blanks around a number are dropped, +2.445e2 reads as
    // 244.5, and a comment before the text is passed over. Of two RedBrightness elements the first
    // counts, so 244 wins over 9, and the unknown Extra is ignored.
    const struct {
        const char* name;
        std::string bytes;
        float redBrightness;
    } cases[] = {
        {"another root", Replace(Replace(image, "<Original_Color_Brightness>", "<Gamut>"), "</Original_Color_Brightness>", "</Gamut>"), 244.0f},
        {"no declaration, one line", Replace(image, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", ""), 244.0f},
        {"blanks around", Replace(image, "244.000000", "\n  244.5 \t"), 244.5f},
        {"sign and exponent", Replace(image, "244.000000", "+2.445e2"), 244.5f},
        {"comment before the text", Replace(image, "244.000000", "<!-- measured -->250"), 250.0f},
        {"first of two", Replace(image, "<RedX>", "<RedBrightness>9</RedBrightness><Extra>x</Extra><RedX>"), 244.0f},
        {"byte-order mark", "\xEF\xBB\xBF" + image, 244.0f},
        {"negative", Replace(image, "244.000000", "-1.5"), -1.5f},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        WriteFile(PathOf("in.lxy"), tc.bytes);
        CColorGamut gamut;
        // White brightness is set to 1 first, so the 883 after loading must have come from the
        // file.
        ASSERT_EQ(gamut.SetBrightness(3, 1.0f), 0);
        ASSERT_EQ(gamut.LoadLxyFile(PathOf("in.lxy")), 0);
        EXPECT_EQ(gamut.GetColor(0)[0], tc.redBrightness);
        EXPECT_EQ(gamut.GetColor(3)[0], 883.0f);
        // An exact match in both locales: the text must be read with a point as separator and give
        // the float nearest to 0.329495.
        EXPECT_EQ(gamut.GetColor(3)[2], 0.329495f);
    }
}

// Untrusted files: every broken form fails clearly and the record keeps what
// it held.
TEST_P(ColorGamut, BrokenFilesLeaveTheRecord)
{
    const std::string image = kDefaultImage;
    // Structure counts as much as the numbers: a value must be a direct child of the root, so
    // WhiteY inside Inner is treated as missing. The last case puts 3 << 20 = 3145728 blanks
    // between two elements; all its values are valid, so it is the size that gets it refused.
    const struct {
        const char* name;
        // Number rules: the whole text must be one finite decimal number. 1e39 would fit a double
        // but not a float, whose largest value is about 3.4e38. The comma form is refused in the
        // comma locale too, so a file means the same on every machine.
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"no XML", "RedBrightness=244\n"},
        {"truncated", image.substr(0, image.size() / 2)},
        {"root not closed", Replace(image, "</Original_Color_Brightness>\n", "")},
        {"only a declaration", "<?xml version=\"1.0\"?>\n"},
        {"missing element", Replace(image, "<WhiteY>0.329495</WhiteY>", "")},
        {"element one level too deep", Replace(image, "<WhiteY>0.329495</WhiteY>", "<Inner><WhiteY>0.329495</WhiteY></Inner>")},
        {"no number", Replace(image, "0.329495", "abc")},
        {"empty text", Replace(image, "<WhiteY>0.329495</WhiteY>", "<WhiteY/>")},
        {"trailing text", Replace(image, "0.329495", "0.33 cd")},
        {"comma decimal", Replace(image, "0.329495", "0,329495")},
        {"not a number", Replace(image, "0.329495", "NaN")},
        {"infinity", Replace(image, "244.000000", "inf")},
        {"above the float range", Replace(image, "244.000000", "1e39")},
        {"hexadecimal", Replace(image, "244.000000", "0x1p4")},
        {"two signs", Replace(image, "244.000000", "+-244")},
        {"child element as text", Replace(image, "244.000000", "<b>244</b>")},
        {"megabytes", Replace(image, "<RedX>", std::string(3 << 20, ' ') + "<RedX>")},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        WriteFile(PathOf("bad.lxy"), tc.bytes);
        CColorGamut gamut;
        // Red differs from the file's red. In the WhiteY cases the bad value comes last, after
        // eleven usable ones, so a reader that stored values as it went would change red and be
        // caught here.
        ASSERT_EQ(gamut.SetColor(0, 100.0f, 0.6f, 0.3f), 0);
        const Values before = ValuesOf(gamut);
        EXPECT_EQ(gamut.LoadLxyFile(PathOf("bad.lxy")), kGeneralFailure);
        EXPECT_TRUE(SameBits(ValuesOf(gamut), before));
    }

    // A folder with the file's name is no file either.
    ASSERT_TRUE(QDir(m_folder).mkdir("folder.lxy"));
    CColorGamut gamut;
    const Values before = ValuesOf(gamut);
    // The path exists, so the answer is the general failure and not kNoLxyFile, which the missing
    // file and the wrong suffix gave.
    EXPECT_EQ(gamut.LoadLxyFile(PathOf("folder.lxy")), kGeneralFailure);
    EXPECT_TRUE(SameBits(ValuesOf(gamut), before));
}

// Saving fails clearly and writes nothing where it cannot write, or where a
// value has no text the reader would take back.
TEST_P(ColorGamut, SaveFailuresWriteNothing)
{
    CColorGamut gamut;
    // Saving does not create missing parent folders.
    EXPECT_EQ(gamut.SaveLxyFile(PathOf("no/such/folder/gamut")), kGeneralFailure);
    ASSERT_TRUE(QDir(m_folder).mkdir("folder.lxy"));
    EXPECT_EQ(gamut.SaveLxyFile(PathOf("folder.lxy")), kGeneralFailure);

    // A good file already stands under the target name, so a save that opened it before checking
    // the values would be noticed.
    WriteFile(PathOf("kept.lxy"), kDefaultImage);
    // Only the unchecked form lets infinity into the record.
    ASSERT_EQ(gamut.SetChroma(1, std::numeric_limits<float>::infinity(), 0.5f, false), 0);
    // The bad value gives kBadArg, apart from the general failure for places that cannot be
    // written.
    EXPECT_EQ(gamut.SaveLxyFile(PathOf("kept.lxy")), kBadArg);
    EXPECT_EQ(ReadAll(PathOf("kept.lxy")), QByteArray(kDefaultImage));
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.lxy"}));
}
