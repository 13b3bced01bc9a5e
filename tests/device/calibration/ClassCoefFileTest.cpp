// The class coefficient files of the four coefficient classes: header byte
// images, round trips of whole objects and rectangles, the float and raw
// files the brightness and chroma classes load through their matrix store,
// and files that must be refused without changing the tiles or the disk.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "TQHVNDevice/CoefFileArea.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"
#include "tqcommon/ResultCodes.h"

#include "CoefTestFiles.h"
#include "support/AssertCapture.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace coeftest;

namespace {

enum class EClass { B, C, VB, VC };
const char* Name(EClass k) { return k == EClass::B ? "B" : k == EClass::C ? "C" : k == EClass::VB ? "VB" : "VC"; }

std::unique_ptr<CColorCorrectCoef> Make(EClass k)
{
    std::unique_ptr<CColorCorrectCoef> c;
    switch (k) {
    case EClass::B: c = std::make_unique<CCNewBrightCorrectCoef>(&SharedData()); break;
    case EClass::C: c = std::make_unique<CCNewChromaCorrectCoef>(&SharedData()); break;
    case EClass::VB: c = std::make_unique<CVirtualGreenBrightCorrectCoef>(&SharedData()); break;
    case EClass::VC: c = std::make_unique<CVirtualGreenChromaCorrectCoef>(&SharedData()); break;
    }
    c->m_kind = (k == EClass::VB || k == EClass::VC) ? 2 : 0;
    return c;
}

int32_t Words(EClass k) { return k == EClass::B ? 3 : k == EClass::C ? 9 : k == EClass::VB ? 4 : 12; }

// Word `w` of pixel (x, y), whatever the class.
uint16_t Word(EClass k, CColorCorrectCoef& c, int32_t w, int32_t x, int32_t y)
{
    switch (k) {
    case EClass::B: return c.GetPixelBrightCoefData(x, y).w[w];
    case EClass::C: return c.GetPixelChromaCoefData(x, y).w[w];
    case EClass::VB: return uint16_t(c.GetPixelVirtualBrightCoefData(x, y) >> (16 * w));
    default: return c.GetPixelVirtualChromaCoefData(x, y).w[w];
    }
}

// A pattern every pixel of which differs: word w of (x, y) is x + 7y + 1000w.
uint16_t Pattern(int32_t w, int32_t x, int32_t y) { return uint16_t(x + 7 * y + 1000 * w); }

void Paint(EClass k, CColorCorrectCoef& c)
{
    const int32_t n = Words(k);
    std::vector<uint16_t> all(size_t(c.GetWidth()) * size_t(c.GetHeight()) * size_t(n));
    for (int32_t y = 0; y < c.GetHeight(); ++y)
        for (int32_t x = 0; x < c.GetWidth(); ++x)
            for (int32_t w = 0; w < n; ++w)
                all[(size_t(y) * size_t(c.GetWidth()) + size_t(x)) * size_t(n) + size_t(w)] = Pattern(w, x, y);
    const int32_t W = c.GetWidth(), H = c.GetHeight();
    int32_t rc = 0;
    switch (k) {
    case EClass::B: rc = c.SetBrightCoefData(0, 0, W, H, reinterpret_cast<const S3WordCoef*>(all.data())); break;
    case EClass::C: rc = c.SetChromaCoefData(0, 0, W, H, reinterpret_cast<const S9WordCoef*>(all.data())); break;
    case EClass::VB: rc = c.SetVirtualBrightCoefData(0, 0, W, H, reinterpret_cast<const S4WordCoef*>(all.data())); break;
    case EClass::VC: rc = c.SetVirtualChromaCoefData(0, 0, W, H, reinterpret_cast<const S12WordCoef*>(all.data())); break;
    }
    ASSERT_EQ(0, rc);
}

bool IsNeutral(EClass k, CColorCorrectCoef& c, int32_t x, int32_t y)
{
    static const uint16_t n3[] = {0xFFFF, 0xFFFF, 0xFFFF};
    static const uint16_t n9[] = {0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
    static const uint16_t n4[] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    static const uint16_t n12[] = {0xFFFF, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0xFFFF};
    const uint16_t* n = k == EClass::B ? n3 : k == EClass::C ? n9 : k == EClass::VB ? n4 : n12;
    for (int32_t w = 0; w < Words(k); ++w)
        if (Word(k, c, w, x, y) != n[w])
            return false;
    return true;
}

const EClass kAll[] = {EClass::B, EClass::C, EClass::VB, EClass::VC};

const uint8_t kMagicB[16] = {0x7f, 0x5d, 0x55, 0x81, 0x30, 0x5a, 0x58, 0x49, 0xb7, 0x65, 0x9e, 0x3d, 0x63, 0xb7, 0x28, 0xe8};
const uint8_t kMagicC[16] = {0x8f, 0xb0, 0x2e, 0x6f, 0x95, 0xc3, 0x16, 0x40, 0x84, 0x20, 0xfb, 0xc1, 0x66, 0x14, 0xb3, 0x0a};
const uint8_t kMagicVB[16] = {0x78, 0x7d, 0x75, 0xe8, 0xa0, 0x79, 0xd0, 0x47, 0xaf, 0x66, 0x80, 0xf6, 0x1b, 0x2f, 0xb4, 0x79};
const uint8_t kMagicVC[16] = {0xb6, 0x52, 0xf1, 0xdf, 0x3f, 0x8a, 0x68, 0x4c, 0xa5, 0x38, 0xb7, 0x24, 0xda, 0xcb, 0x6b, 0xf4};
const uint8_t* Magic(EClass k) { return k == EClass::B ? kMagicB : k == EClass::C ? kMagicC : k == EClass::VB ? kMagicVB : kMagicVC; }

} // namespace

// The 168-byte header of every class: magic, version, rectangle, block count,
// kind byte (virtual-pixel classes), serial number and module flag (B, C).
TEST(ClassCoefFile, HeaderBytes)
{
    tqtest::TempDir dir;
    const uint8_t serial[16] = {'S', 'N', '-', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C'};
    for (EClass k : kAll) {
        SCOPED_TRACE(Name(k));
        auto c = Make(k);
        ASSERT_EQ(0, c->SetSize(300, 130));
        const std::string path = dir.Path() + "/h";
        const SRect rect{10, 20, 270, 70};
        ASSERT_EQ(0, c->SaveCoefFile(path.c_str(), &rect, serial, 0x101));
        const std::string f = ReadFile(path);
        ASSERT_GE(f.size(), 168u);
        std::string expect(168, '\0');
        std::memcpy(&expect[0], Magic(k), 16);
        const uint32_t fields[] = {1, 10, 20, 260, 50, 2};
        for (size_t i = 0; i < 6; ++i)
            for (int b = 0; b < 4; ++b)
                expect[16 + 4 * i + size_t(b)] = char(uint8_t(fields[i] >> (8 * b)));
        if (k == EClass::VB || k == EClass::VC) {
            expect[67] = 2;
        } else {
            std::memcpy(&expect[69], serial, 16);
            expect[85] = 1; // the low byte of the flag
        }
        EXPECT_EQ(expect, f.substr(0, 168));

        // A null serial number leaves bytes 69 to 85 zero; the whole-object save records the size and tile count.
        ASSERT_EQ(0, c->SaveCoefFile(path.c_str(), &rect, nullptr, 1));
        EXPECT_EQ(std::string(17, '\0'), ReadFile(path).substr(69, 17));
        ASSERT_EQ(0, c->SaveWholeCoefFile(path.c_str()));
        const std::string whole = ReadFile(path);
        EXPECT_EQ(0u, U32(whole, 20));
        EXPECT_EQ(300u, U32(whole, 28));
        EXPECT_EQ(130u, U32(whole, 32));
        EXPECT_EQ(4u, U32(whole, 36));
        EXPECT_EQ(char(k == EClass::VB || k == EClass::VC ? 2 : 0), whole[67]);
    }
}

// Whole objects and rectangles round-trip; a saved rectangle loads at the
// caller's origin, and the rectangle comes back as the part covered.
TEST(ClassCoefFile, RoundTrips)
{
    tqtest::TempDir dir;
    for (EClass k : kAll) {
        SCOPED_TRACE(Name(k));
        auto src = Make(k);
        ASSERT_EQ(0, src->SetSize(300, 130));
        Paint(k, *src);
        const std::string whole = dir.Path() + "/whole";
        const std::string part = dir.Path() + "/part";
        ASSERT_EQ(0, src->SaveWholeCoefFile(whole.c_str()));
        const SRect rect{10, 20, 110, 70};
        ASSERT_EQ(0, src->SaveCoefFile(part.c_str(), &rect, nullptr, 0));

        auto dst = Make(k);
        ASSERT_EQ(0, dst->SetSize(300, 130));
        ASSERT_EQ(0, dst->LoadWholeCoefFile(whole.c_str()));
        for (int32_t y : {0, 64, 129})
            for (int32_t x : {0, 255, 256, 299})
                for (int32_t w = 0; w < Words(k); ++w)
                    ASSERT_EQ(Pattern(w, x, y), Word(k, *dst, w, x, y)) << x << "," << y;

        // The rectangle lands at (0, 0) as 100 x 50, cut by a smaller object.
        for (int32_t size : {300, 60}) {
            auto at = Make(k);
            ASSERT_EQ(0, at->SetSize(size, size));
            SRect r{0, 0, 5, 5};
            ASSERT_EQ(0, at->LoadCoefFile(part.c_str(), &r, 1));
            EXPECT_EQ(0, r.left);
            EXPECT_EQ(std::min(size, 100), r.right);
            EXPECT_EQ(std::min(size, 50), r.bottom);
            EXPECT_EQ(Pattern(0, 10, 20), Word(k, *at, 0, 0, 0));
            EXPECT_EQ(Pattern(1, 59, 59), Word(k, *at, 1, 49, 39));
            if (size > 100) {
                EXPECT_TRUE(IsNeutral(k, *at, 100, 0));
                EXPECT_TRUE(IsNeutral(k, *at, 0, 50));
            }
            auto whole2 = Make(k);
            ASSERT_EQ(0, whole2->SetSize(size, size));
            ASSERT_EQ(0, whole2->LoadWholeCoefFile(part.c_str()));
            EXPECT_EQ(Pattern(2, 109, 69), Word(k, *whole2, 2, 99, 49));
        }
        // At another origin.
        auto moved = Make(k);
        ASSERT_EQ(0, moved->SetSize(300, 130));
        SRect r{150, 60, 0, 0};
        ASSERT_EQ(0, moved->LoadCoefFile(part.c_str(), &r, 0));
        EXPECT_EQ(250, r.right);
        EXPECT_EQ(110, r.bottom);
        EXPECT_EQ(Pattern(0, 10, 20), Word(k, *moved, 0, 150, 60));
        EXPECT_TRUE(IsNeutral(k, *moved, 149, 60));
    }
}

// The control library's sequences: SetSize then LoadCoefFile with clip flag 1
// to send a file; SetCoef with read-back matrices then SaveCoefFile with a
// serial number and module flag to keep a card's coefficients.
TEST(ClassCoefFile, ControlLibrarySequences)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/temp.9wCoef";
    for (EClass k : {EClass::B, EClass::C}) {
        SCOPED_TRACE(Name(k));
        auto card = Make(k);
        ASSERT_EQ(0, card->SetSize(64, 32));
        std::vector<float> m(64 * 32 * 9);
        for (size_t p = 0; p < 64 * 32; ++p) {
            const float id[9] = {0.9f, 0.01f, 0.02f, 0.03f, 0.8f, 0.04f, 0.05f, 0.06f, 0.7f};
            std::memcpy(&m[p * 9], id, sizeof id);
        }
        ASSERT_EQ(0, card->SetCoef(0, 0, 64, 32, m.data()));
        const SRect all{0, 0, 64, 32};
        const uint8_t serial[16] = {'C', 'A', 'R', 'D'};
        ASSERT_EQ(0, card->SaveCoefFile(path.c_str(), &all, serial, 0));
        const std::string f = ReadFile(path);
        EXPECT_EQ(0, f[85]);
        EXPECT_EQ("CARD", f.substr(69, 4));

        auto send = Make(k);
        ASSERT_EQ(0, send->SetSize(64, 32));
        SRect r = all;
        ASSERT_EQ(0, send->LoadCoefFile(path.c_str(), &r, 1));
        EXPECT_EQ(64, r.right);
        EXPECT_EQ(32, r.bottom);
        EXPECT_EQ(58981, Word(k, *send, 0, 63, 31)); // trunc(0.9 x 65535)
        if (k == EClass::C) {
            EXPECT_EQ(3932, Word(k, *send, 7, 0, 0)); // trunc(0.06 x 65535)
        }
    }
}

// Kind bytes, other classes' files, short files and the float file of the other kind are refused.
TEST(ClassCoefFile, Refusals)
{
    tqtest::TempDir dir;
    tqtest::AssertCapture quiet;
    const std::string vb = dir.Path() + "/vb", vc = dir.Path() + "/vc", shortFile = dir.Path() + "/short";
    {
        CVirtualGreenBrightCorrectCoef b(&SharedData());
        CVirtualGreenChromaCorrectCoef c(&SharedData());
        b.m_kind = c.m_kind = 3;
        ASSERT_EQ(0, b.SetSize(20, 20));
        ASSERT_EQ(0, c.SetSize(20, 20));
        const S4WordCoef r4 = {{1, 2, 3, 4}};
        S12WordCoef r12 = kNeutral12WordCoef;
        r12.w[1] = 9;
        ASSERT_EQ(0, b.FillVirtualBrightCoef(0, 0, 20, 20, r4));
        ASSERT_EQ(0, c.FillVirtualChromaCoef(0, 0, 20, 20, &r12, nullptr));
        ASSERT_EQ(0, b.SaveWholeCoefFile(vb.c_str()));
        ASSERT_EQ(0, c.SaveWholeCoefFile(vc.c_str()));
    }
    CVirtualGreenBrightCorrectCoef b(&SharedData());
    CVirtualGreenChromaCorrectCoef c(&SharedData());
    b.m_kind = c.m_kind = 2;
    ASSERT_EQ(0, b.SetSize(20, 20));
    ASSERT_EQ(0, c.SetSize(20, 20));
    SRect r{0, 0, 20, 20};
    int32_t w = -1, h = -1;
    EXPECT_EQ(int32_t(0xE0830010), b.LoadCoefFile(vb.c_str(), &r, 0));
    EXPECT_EQ(int32_t(0xE0830010), b.LoadWholeCoefFile(vb.c_str()));
    EXPECT_EQ(int32_t(0xE0830010), b.GetSizeFromVirtualBrightCoefFile(vb.c_str(), &w, &h));
    EXPECT_EQ(~uint64_t(0), b.GetPixelVirtualBrightCoefData(5, 5));
    EXPECT_EQ(int32_t(0xE0830010), c.LoadWholeCoefFile(vc.c_str()));
    EXPECT_EQ(0, c.GetPixelVirtualChromaCoefData(5, 5).w[1]);
    // VC's rectangle load decides by the magic alone; the rectangle stays as passed.
    r = SRect{0, 0, 7, 7};
    EXPECT_EQ(0, c.LoadCoefFile(vc.c_str(), &r, 0));
    EXPECT_EQ(7, r.right);
    EXPECT_EQ(9, c.GetPixelVirtualChromaCoefData(5, 5).w[1]);
    // Files of another class.
    EXPECT_EQ(int32_t(0xE0830010), b.LoadCoefFile(vc.c_str(), &r, 0));
    EXPECT_EQ(int32_t(0xE0830010), c.LoadCoefFile(vb.c_str(), &r, 0));

    // The float file of the other kind: its size is readable, its load refused.
    CCNewBrightCorrectCoef bright(&SharedData());
    CCNewChromaCorrectCoef chroma(&SharedData());
    ASSERT_EQ(0, bright.SetSize(30, 20));
    ASSERT_EQ(0, chroma.SetSize(30, 20));
    const std::string f9 = dir.Path() + "/x.9f", f3 = dir.Path() + "/x.3f";
    CChromaCorrectCoef store;
    store.SetSize(12, 8);
    ASSERT_EQ(0, store.SaveWholeTo9fCoefFile(f9.c_str(), nullptr));
    ASSERT_EQ(0, store.SaveWholeTo3fCoefFile(f3.c_str(), nullptr));
    EXPECT_EQ(0, bright.GetSizeFrom3fCoefFile(f9.c_str(), &w, &h));
    EXPECT_EQ(12, w);
    EXPECT_EQ(8, h);
    EXPECT_EQ(int32_t(0xE0830010), bright.LoadWholeCoefFile(f9.c_str()));
    r = SRect{0, 0, 30, 20};
    EXPECT_EQ(int32_t(0xE0830010), bright.LoadCoefFile(f9.c_str(), &r, 1));
    EXPECT_EQ(0, chroma.GetSizeFrom9fCoefFile(f3.c_str(), &w, &h));
    EXPECT_EQ(int32_t(0xE0830010), chroma.LoadWholeCoefFile(f3.c_str()));
    EXPECT_EQ(int32_t(0xE0830010), chroma.LoadCoefFile(f3.c_str(), &r, 1));

    // Fewer than 16 bytes: every load and size reader says bad magic.
    WriteFile(shortFile, std::string(reinterpret_cast<const char*>(kMagicB), 15));
    for (auto call : std::vector<std::function<int32_t()>>{
             [&] { return bright.LoadWholeCoefFile(shortFile.c_str()); },
             [&] { return bright.LoadCoefFile(shortFile.c_str(), &r, 1); },
             [&] { return bright.GetSizeFrom3fCoefFile(shortFile.c_str(), &w, &h); },
             [&] { return chroma.LoadWholeCoefFile(shortFile.c_str()); },
             [&] { return chroma.LoadCoefFile(shortFile.c_str(), &r, 1); },
             [&] { return chroma.GetSizeFrom9fCoefFile(shortFile.c_str(), &w, &h); },
             [&] { return chroma.GetSizeFrom3fCoefFile(shortFile.c_str(), &w, &h); },
             [&] { return bright.GetSizeFrom9fCoefFile(shortFile.c_str(), &w, &h); },
             [&] { return b.LoadWholeCoefFile(shortFile.c_str()); },
             [&] { return b.LoadCoefFile(shortFile.c_str(), &r, 1); },
             [&] { return b.GetSizeFromVirtualBrightCoefFile(shortFile.c_str(), &w, &h); },
             [&] { return c.LoadWholeCoefFile(shortFile.c_str()); },
             [&] { return c.LoadCoefFile(shortFile.c_str(), &r, 1); },
             [&] { return c.GetSizeFromVirtualChromaCoefFile(shortFile.c_str(), &w, &h); }})
        EXPECT_EQ(int32_t(0xE0830010), call());

    // A header whose size no store can hold, a missing file, a null path.
    std::string big = ReadFile(vb);
    big[31] = char(0x80); // width negative
    WriteFile(shortFile, big);
    b.m_kind = 3;
    EXPECT_EQ(int32_t(0xE0830010), b.GetSizeFromVirtualBrightCoefFile(shortFile.c_str(), &w, &h));
    EXPECT_EQ(int32_t(0xE0830010), b.LoadCoefFileAt(shortFile.c_str(), 0, 0));
    EXPECT_EQ(int32_t(0xE0830011), bright.LoadWholeCoefFile((dir.Path() + "/none").c_str()));
    EXPECT_EQ(E_HANDLE, bright.LoadCoefFileAt((dir.Path() + "/none").c_str(), 0, 0));
    EXPECT_EQ(int32_t(0xE0830011), chroma.LoadCoefFileAt((dir.Path() + "/none").c_str(), 0, 0));
    EXPECT_EQ(int32_t(0xE0830000), bright.LoadWholeCoefFile(nullptr));
    EXPECT_EQ(int32_t(0xE0830000), c.GetSizeFromVirtualChromaCoefFile(nullptr, &w, &h));
    EXPECT_EQ(E_POINTER, bright.SaveWholeCoefFile(nullptr));
    EXPECT_EQ(E_POINTER, c.SaveCoefFile(nullptr, &r, nullptr, 0));
}

// Saves write whole files or nothing: a rectangle not inside the object is
// refused, a folder that cannot take the file reports the class's code, and
// the old file stays.
TEST(ClassCoefFile, SavesReplaceNothingOnFailure)
{
    tqtest::TempDir dir;
    CCNewBrightCorrectCoef b(&SharedData());
    CCNewChromaCorrectCoef c(&SharedData());
    ASSERT_EQ(0, b.SetSize(40, 30));
    ASSERT_EQ(0, c.SetSize(40, 30));
    const std::string path = dir.Path() + "/keep";
    WriteFile(path, "old");
    for (const SRect& bad : {SRect{-1, 0, 10, 10}, SRect{0, 0, 41, 10}, SRect{0, 0, 10, 31}, SRect{5, 5, 5, 10}}) {
        EXPECT_EQ(int32_t(0xE0830000), b.SaveCoefFile(path.c_str(), &bad, nullptr, 0));
        EXPECT_EQ(int32_t(0xE0830000), c.SaveCoefFile(path.c_str(), &bad, nullptr, 0));
    }
    EXPECT_EQ(int32_t(0xE0830000), b.SaveCoefFile(path.c_str(), nullptr, nullptr, 0));
    EXPECT_EQ("old", ReadFile(path));
    EXPECT_EQ(1u, FilesIn(dir.Path()));
    const std::string noFolder = dir.Path() + "/missing/file";
    const SRect ok{0, 0, 40, 30};
    EXPECT_EQ(E_HANDLE, b.SaveCoefFile(noFolder.c_str(), &ok, nullptr, 0));
    EXPECT_EQ(int32_t(0xE0830011), c.SaveCoefFile(noFolder.c_str(), &ok, nullptr, 0));
    EXPECT_EQ(int32_t(0xE0830011), c.SaveWholeCoefFile(noFolder.c_str()));
    // A never-sized object writes the header of an empty area.
    CVirtualGreenBrightCorrectCoef empty(&SharedData());
    ASSERT_EQ(0, empty.SaveWholeCoefFile(path.c_str()));
    const std::string f = ReadFile(path);
    EXPECT_EQ(168u, f.size());
    EXPECT_EQ(0u, U32(f, 28) | U32(f, 32) | U32(f, 36));
}

// B and C load their float file and the raw file through the matrix store:
// diagonal into B, all nine into C, saturating at the word's limits, into a
// rectangle with or without clipping; a failed store reader leaves the tiles.
TEST(ClassCoefFile, StoreFilesIntoTiles)
{
    tqtest::TempDir dir;
    CChromaCorrectCoef store;
    store.SetSize(50, 40);
    SCoefMatrix m = {{0.5f, 0.1f, 0.2f, 0.3f, 1.5f, 0.0f, 0.0f, 0.0f, -0.25f}};
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x)
            store.SetPixel(x, y, &m);
    const std::string raw = dir.Path() + "/x.raw", f9 = dir.Path() + "/x.9f", f3 = dir.Path() + "/x.3f";
    ASSERT_EQ(0, store.SaveToRawCoefFile(raw.c_str()));
    ASSERT_EQ(0, store.SaveWholeTo9fCoefFile(f9.c_str(), nullptr));
    ASSERT_EQ(0, store.SaveWholeTo3fCoefFile(f3.c_str(), nullptr));

    CCNewBrightCorrectCoef b(&SharedData());
    CCNewChromaCorrectCoef c(&SharedData());
    ASSERT_EQ(0, b.SetSize(64, 32));
    ASSERT_EQ(0, c.SetSize(64, 32));
    const std::vector<uint16_t> diag = {32768, 0xFFFF, 0}; // 0.5 rounds up; 1.5 and -0.25 saturate
    for (const std::string& path : {raw, f3}) {
        ASSERT_EQ(0, b.SetSize(64, 32));
        ASSERT_EQ(0, b.LoadWholeCoefFile(path.c_str())) << path;
        const S3WordCoef got = b.GetPixelBrightCoefData(49, 31);
        EXPECT_EQ(diag, std::vector<uint16_t>(std::begin(got.w), std::end(got.w)));
        EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(50, 0).w[0]); // beyond the file
    }
    for (const std::string& path : {raw, f9}) {
        ASSERT_EQ(0, c.SetSize(64, 32));
        ASSERT_EQ(0, c.LoadWholeCoefFile(path.c_str())) << path;
        const S9WordCoef got = c.GetPixelChromaCoefData(10, 10);
        EXPECT_EQ(32768, got.w[0]);
        EXPECT_EQ(6554, got.w[1]);
        EXPECT_EQ(0xFFFF, got.w[4]);
        EXPECT_EQ(0, got.w[8]);
    }
    EXPECT_FALSE(b.GetCoefStore()->HasPixels()); // released after the copy

    // Into a rectangle: with clipping no more than the rectangle's size, without it up to the object's edge.
    ASSERT_EQ(0, c.SetSize(64, 32));
    SRect r{10, 5, 30, 15};
    ASSERT_EQ(0, c.LoadCoefFile(f9.c_str(), &r, 1));
    EXPECT_EQ(30, r.right);
    EXPECT_EQ(15, r.bottom);
    EXPECT_EQ(32768, c.GetPixelChromaCoefData(29, 14).w[0]);
    EXPECT_EQ(0xFFFF, c.GetPixelChromaCoefData(30, 14).w[0]);
    r = SRect{20, 5, 21, 6};
    ASSERT_EQ(0, c.LoadCoefFile(f9.c_str(), &r, 0));
    EXPECT_EQ(64, r.right);
    EXPECT_EQ(32, r.bottom);
    EXPECT_EQ(32768, c.GetPixelChromaCoefData(63, 31).w[0]);

    // A float file cut short: its loader's code, the tiles as they were.
    std::string cut = ReadFile(f3);
    cut.resize(cut.size() - 4);
    const std::string bad = dir.Path() + "/bad.3f";
    WriteFile(bad, cut);
    ASSERT_EQ(0, b.SetSize(64, 32));
    const S3WordCoef mark = {{1, 2, 3}};
    ASSERT_EQ(0, b.FillBrightCoef(0, 0, 64, 32, &mark));
    EXPECT_LT(b.LoadWholeCoefFile(bad.c_str()), 0);
    r = SRect{0, 0, 64, 32};
    EXPECT_LT(b.LoadCoefFile(bad.c_str(), &r, 1), 0);
    std::string rawCut = ReadFile(raw);
    rawCut.resize(rawCut.size() - 36);
    WriteFile(bad, rawCut);
    EXPECT_LT(b.LoadWholeCoefFile(bad.c_str()), 0);
    EXPECT_EQ(1, b.GetPixelBrightCoefData(0, 0).w[0]);
    EXPECT_EQ(3, b.GetPixelBrightCoefData(63, 31).w[2]);

    // CopyStoreToTiles from a source origin; a pixel the store lacks is the identity.
    store.SetSize(4, 4);
    SCoefMatrix half = {{0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 1}};
    store.SetPixel(3, 3, &half);
    b.GetCoefStore()->CopyFrom(store);
    ASSERT_EQ(4, b.GetCoefStore()->GetWidth());
    ASSERT_EQ(0, b.CopyStoreToTiles(SRect{60, 30, 62, 32}, 3, 3));
    EXPECT_EQ(32768, b.GetPixelBrightCoefData(60, 30).w[0]);
    EXPECT_EQ(16384, b.GetPixelBrightCoefData(60, 30).w[1]);
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(61, 31).w[1]);
    EXPECT_EQ(E_POINTER, b.CopyStoreToTiles(SRect{250, 0, 260, 2}, 0, 0)); // tile column 1 does not exist
}

// A class file built byte by byte (header, one block table entry, three raw
// LZ4 planes of literals) loads into the pixels it names.
TEST(ClassCoefFile, LoadsAFixedByteImage)
{
    tqtest::TempDir dir;
    std::string f(168, '\0');
    std::memcpy(&f[0], kMagicB, 16);
    auto put32 = [](std::string& s, size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b)
            s[at + size_t(b)] = char(uint8_t(v >> (8 * b)));
    };
    put32(f, 16, 1);
    put32(f, 20, 3);  // x
    put32(f, 24, 4);  // y
    put32(f, 28, 2);  // width
    put32(f, 32, 1);  // height
    put32(f, 36, 1);  // one block
    // Plane k: the two words 0x0100 + k and 0x0200 + k as one literal run (token 0x40).
    std::string planes;
    for (int k = 0; k < 3; ++k)
        planes += std::string{char(0x40), char(k), char(1), char(k), char(2)};
    std::string entry(20 + 4 * 9, '\0');
    put32(entry, 0, 0);
    put32(entry, 4, 3);
    put32(entry, 8, 4);
    entry[12] = 2; // width
    entry[14] = 1; // height
    put32(entry, 16, uint32_t(planes.size()));
    for (int k = 0; k < 3; ++k)
        put32(entry, 20 + 4 * size_t(k), 5);
    const std::string path = dir.Path() + "/fixed";
    WriteFile(path, f + entry + planes);

    CCNewBrightCorrectCoef b(&SharedData());
    ASSERT_EQ(0, b.SetSize(10, 10));
    int32_t w = 0, h = 0;
    ASSERT_EQ(0, b.GetSizeFrom3fCoefFile(path.c_str(), &w, &h));
    EXPECT_EQ(2, w);
    EXPECT_EQ(1, h);
    ASSERT_EQ(0, b.LoadWholeCoefFile(path.c_str()));
    const S3WordCoef first = b.GetPixelBrightCoefData(0, 0);
    EXPECT_EQ((std::vector<uint16_t>{0x0100, 0x0101, 0x0102}), std::vector<uint16_t>(std::begin(first.w), std::end(first.w)));
    SRect r{5, 6, 0, 0};
    ASSERT_EQ(0, b.LoadCoefFile(path.c_str(), &r, 1));
    EXPECT_EQ(0x0202, b.GetPixelBrightCoefData(6, 6).w[2]);
    EXPECT_EQ(7, r.right);
    EXPECT_EQ(7, r.bottom);
}

// Protects the header reader the calibration writes check a file's area
// with: the area of a class file (its saved rectangle's size, wherever the
// rectangle stood), of the store's own float file and of its byte file; a
// class header whose width says 70000 or 0 is told apart from a damaged
// file and gives the area as it stands; a file of the other kind, random
// bytes, a header cut short and a missing file are not read as an area.
TEST(ClassCoefFile, AreaFromTheHeaderOfEveryTypeAStoreLoads)
{
    tqtest::TempDir dir;
    auto path = [&](const char* name) { return dir.Path() + "/" + name; };
    CCNewBrightCorrectCoef bright(&SharedData());
    CCNewChromaCorrectCoef chroma(&SharedData());
    ASSERT_EQ(0, bright.SetSize(40, 30));
    ASSERT_EQ(0, chroma.SetSize(40, 30));
    const SRect part{8, 4, 40, 20};
    ASSERT_EQ(0, bright.SaveCoefFile(path("b.3wCoef").c_str(), &part, nullptr, 0));
    ASSERT_EQ(0, chroma.SaveCoefFile(path("c.9wCoef").c_str(), &part, nullptr, 0));
    CChromaCorrectCoef store;
    store.SetSize(12, 8);
    ASSERT_EQ(0, store.SaveWholeTo3fCoefFile(path("f.3fCoef").c_str(), nullptr));
    ASSERT_EQ(0, store.SaveWholeTo9fCoefFile(path("f.9fCoef").c_str(), nullptr));
    ASSERT_EQ(0, store.SaveWholeTo3BCoefFile(path("b.3BCoef").c_str(), nullptr));
    ASSERT_EQ(0, store.SaveWholeTo9BCoefFile(path("b.9BCoef").c_str(), nullptr));
    // The brightness class file with its width field (bytes 28..31) changed.
    const std::string whole = ReadFile(path("b.3wCoef"));
    auto withWidth = [&](const char* name, uint32_t width) {
        std::string f = whole;
        for (int i = 0; i < 4; ++i)
            f[size_t(28 + i)] = char(uint8_t(width >> (8 * i)));
        WriteFile(path(name), f);
    };
    withWidth("wide.3wCoef", 70000);
    withWidth("zero.3wCoef", 0);
    std::string noise(3000, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = char(uint8_t((i * 2654435761u) >> 13));
    WriteFile(path("noise.3wCoef"), noise);
    WriteFile(path("cut.3wCoef"), whole.substr(0, 100));

    const struct {
        const char* name;
        bool chroma;
        bool byteFormat;
        int32_t result;
        int32_t width;
        int32_t height;
    } rows[] = {
        {"b.3wCoef", false, false, 0, 32, 16},
        {"c.9wCoef", true, false, 0, 32, 16},
        {"f.3fCoef", false, false, 0, 12, 8},
        {"f.9fCoef", true, false, 0, 12, 8},
        {"b.3BCoef", false, true, 0, 12, 8},
        {"b.9BCoef", true, true, 0, 12, 8},
        {"wide.3wCoef", false, false, int32_t(0xE0831234), 70000, 16},
        {"zero.3wCoef", false, false, int32_t(0xE0831234), 0, 16},
        {"c.9wCoef", false, false, int32_t(0xE0830010), -1, -1},   // the other kind's class file
        {"f.9fCoef", false, false, int32_t(0xE0830010), -1, -1},   // the other kind's float file
        {"b.3BCoef", false, false, int32_t(0xE0830010), -1, -1},   // a byte file read as a class file
        {"f.3fCoef", false, true, int32_t(0xE0830010), -1, -1},    // a float file read as a byte file
        {"noise.3wCoef", false, false, int32_t(0xE0830010), -1, -1},
        {"cut.3wCoef", false, false, int32_t(0xE0830010), -1, -1},
        {"none.3wCoef", false, false, int32_t(0xE0830011), -1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.chroma ? " chroma" : " brightness"));
        int32_t w = -1, h = -1;
        EXPECT_EQ(row.result, ReadCoefFileArea(path(row.name).c_str(), row.chroma, row.byteFormat, &w, &h));
        EXPECT_EQ(row.width, w);
        EXPECT_EQ(row.height, h);
    }
    int32_t w = 0;
    EXPECT_EQ(int32_t(0xE0830000), ReadCoefFileArea(nullptr, false, false, &w, &w));
    EXPECT_EQ(int32_t(0xE0830000), ReadCoefFileArea(path("b.3wCoef").c_str(), false, false, nullptr, &w));
}
