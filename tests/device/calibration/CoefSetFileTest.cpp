// Coefficient-set files: the header's region fields, loading all regions or
// one by id, rectangles, refusals that load or replace nothing, and files
// whose later regions are corrupt.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "tqcommon/ResultCodes.h"

#include "CoefTestFiles.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace coeftest;

namespace {

// Brightness objects of one size, object k filled with gains k + 1.
std::vector<std::unique_ptr<CCNewBrightCorrectCoef>> BrightObjects(size_t n, int32_t w, int32_t h)
{
    std::vector<std::unique_ptr<CCNewBrightCorrectCoef>> out;
    for (size_t k = 0; k < n; ++k) {
        out.push_back(std::make_unique<CCNewBrightCorrectCoef>(&SharedData()));
        EXPECT_EQ(0, out.back()->SetSize(w, h));
        const S3WordCoef r = {{uint16_t(k + 1), uint16_t(k + 1), uint16_t(k + 1)}};
        EXPECT_EQ(0, out.back()->FillBrightCoef(0, 0, w, h, &r));
    }
    return out;
}

template <class T>
std::vector<CColorCorrectCoef*> Raw(const std::vector<std::unique_ptr<T>>& objects)
{
    std::vector<CColorCorrectCoef*> out;
    for (const auto& o : objects)
        out.push_back(o.get());
    return out;
}

} // namespace

// Three 300 x 200 objects with ids 7, 8, 9: the header's region fields, and loads by id and of the whole set.
TEST(CoefSetFile, HeaderAndLoads)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/set";
    auto objects = BrightObjects(3, 300, 200);
    ASSERT_EQ(0, objects[0]->SaveCoefSetFile(path.c_str(), {7, 8, 9}, Raw(objects)));
    const std::string f = ReadFile(path);
    const uint8_t magic[16] = {0xae, 0x34, 0x30, 0xa2, 0x59, 0x23, 0x3b, 0x41,
                               0x96, 0xb9, 0x6f, 0x93, 0x73, 0x7c, 0xa3, 0x68};
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(magic), 16), f.substr(0, 16));
    EXPECT_EQ(3, f[40]);
    EXPECT_EQ(7, U16(f, 57));
    EXPECT_EQ(8, U16(f, 59));
    EXPECT_EQ(9, U16(f, 61));
    EXPECT_EQ(0, U16(f, 63));
    const uint32_t second = U32(f, 41), third = U32(f, 45);
    EXPECT_GT(second, 168u);
    EXPECT_GT(third, second);
    EXPECT_EQ(0u, U32(f, 49));
    EXPECT_EQ(300u, U32(f, 28));
    EXPECT_EQ(4u, U32(f, 36));
    EXPECT_EQ(f.substr(0, 16), f.substr(second, 16)); // region headers carry the set magic
    EXPECT_EQ(0, f[second + 40]);                     // and no region fields
    EXPECT_EQ(0u, U32(f, 168));                       // the first block entry: tile 0, right after the header

    int32_t w = 0, h = 0;
    std::vector<uint32_t> ids = {99};
    ASSERT_EQ(0, objects[0]->GetSizeFromBrightCoefSetFile(path.c_str(), &w, &h, &ids));
    EXPECT_EQ(300, w);
    EXPECT_EQ(200, h);
    EXPECT_EQ((std::vector<uint32_t>{7, 8, 9}), ids);

    CCNewBrightCorrectCoef part(&SharedData());
    ASSERT_EQ(0, part.SetSize(300, 200));
    const SCoefPoint at{0, 0};
    ASSERT_EQ(0, part.LoadCoefSetPart(path.c_str(), 9, &at));
    EXPECT_EQ(3, part.GetPixelBrightCoefData(299, 199).w[0]);
    ASSERT_EQ(0, part.LoadCoefSetPart(path.c_str(), 7, &at));
    EXPECT_EQ(1, part.GetPixelBrightCoefData(0, 0).w[2]);
    EXPECT_EQ(E_FAIL, part.LoadCoefSetPart(path.c_str(), 10, &at));

    // More objects than regions: the first three are loaded; fewer: nothing is.
    auto targets = BrightObjects(4, 300, 200);
    for (auto& t : targets)
        ASSERT_EQ(0, t->SetSize(300, 200));
    ASSERT_EQ(0, targets[0]->LoadCoefSetFile(path.c_str(), &ids, Raw(targets), &at));
    EXPECT_EQ((std::vector<uint32_t>{7, 8, 9}), ids);
    EXPECT_EQ(2, targets[1]->GetPixelBrightCoefData(150, 100).w[1]);
    EXPECT_EQ(3, targets[2]->GetPixelBrightCoefData(150, 100).w[1]);
    EXPECT_EQ(0xFFFF, targets[3]->GetPixelBrightCoefData(150, 100).w[1]);
    auto two = BrightObjects(2, 300, 200);
    EXPECT_EQ(int32_t(0xE0830000), two[0]->LoadCoefSetFile(path.c_str(), &ids, Raw(two), &at));
    EXPECT_EQ(1, two[0]->GetPixelBrightCoefData(0, 0).w[0]);

    // The chroma class reads a brightness set's regions (no magic check) but its header reader refuses it.
    CCNewChromaCorrectCoef chroma(&SharedData());
    EXPECT_EQ(int32_t(0xE0830010), chroma.GetSizeFromChromaCoefSetFile(path.c_str(), &w, &h, &ids));
    ASSERT_EQ(0, chroma.LoadCoefSetFile(path.c_str(), &ids, Raw(targets), &at));
    ASSERT_EQ(0, chroma.LoadCoefSetPart(path.c_str(), 8, &at)); // into the chroma object's own (empty) store
}

// Rectangles: each region saved from (100, 50, 400, 250) lands at the origin of the load.
TEST(CoefSetFile, RectanglesAndChromaRoundTrip)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/rect";
    auto objects = BrightObjects(2, 400, 250);
    const S3WordCoef mark = {{0x1234, 0x5678, 0x9ABC}};
    ASSERT_EQ(0, objects[1]->FillBrightCoef(100, 50, 1, 1, &mark));
    const SRect rect{100, 50, 400, 250};
    ASSERT_EQ(0, objects[0]->SaveCoefSetFileRect(path.c_str(), {1, 2}, Raw(objects), &rect));
    auto back = BrightObjects(2, 400, 250);
    for (auto& t : back)
        ASSERT_EQ(0, t->SetSize(400, 250));
    std::vector<uint32_t> ids;
    const SCoefPoint at{0, 0};
    ASSERT_EQ(0, back[0]->LoadCoefSetFile(path.c_str(), &ids, Raw(back), &at));
    EXPECT_EQ(0x5678, back[1]->GetPixelBrightCoefData(0, 0).w[1]);
    EXPECT_EQ(2, back[1]->GetPixelBrightCoefData(299, 199).w[1]);
    EXPECT_EQ(0xFFFF, back[1]->GetPixelBrightCoefData(300, 0).w[1]);
    EXPECT_EQ(1, back[0]->GetPixelBrightCoefData(299, 199).w[0]);

    std::vector<std::unique_ptr<CCNewChromaCorrectCoef>> chroma;
    for (int k = 0; k < 2; ++k) {
        chroma.push_back(std::make_unique<CCNewChromaCorrectCoef>(&SharedData()));
        ASSERT_EQ(0, chroma.back()->SetSize(260, 130));
        S9WordCoef r = kNeutral9WordCoef;
        r.w[1] = uint16_t(100 + k);
        ASSERT_EQ(0, chroma.back()->FillChromaCoef(0, 0, 260, 130, &r, nullptr));
    }
    ASSERT_EQ(0, chroma[0]->SaveCoefSetFile(path.c_str(), {5, 6}, Raw(chroma)));
    int32_t w = 0, h = 0;
    ASSERT_EQ(0, chroma[0]->GetSizeFromChromaCoefSetFile(path.c_str(), &w, &h, &ids));
    EXPECT_EQ((std::vector<uint32_t>{5, 6}), ids);
    CCNewChromaCorrectCoef one(&SharedData());
    ASSERT_EQ(0, one.SetSize(260, 130));
    ASSERT_EQ(0, one.LoadCoefSetPart(path.c_str(), 6, &at));
    EXPECT_EQ(101, one.GetPixelChromaCoefData(259, 129).w[1]);
}

// Refusals: list lengths, sizes, ids, more than five objects, and a failed save that replaces nothing.
TEST(CoefSetFile, SaveRefusals)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/keep";
    WriteFile(path, "old");
    auto objects = BrightObjects(6, 20, 10);
    auto odd = BrightObjects(1, 21, 10);
    CCNewBrightCorrectCoef& b = *objects[0];
    const std::vector<CColorCorrectCoef*> all = Raw(objects);
    const std::vector<CColorCorrectCoef*> two(all.begin(), all.begin() + 2);
    struct Case { const char* name; std::vector<int32_t> ids; std::vector<CColorCorrectCoef*> objects; };
    const Case cases[] = {
        {"one object", {1}, {all[0]}},
        {"ids and objects differ", {1, 2, 3}, two},
        {"six objects", {1, 2, 3, 4, 5, 6}, all},
        {"id above 65535", {1, 70000}, two},
        {"negative id", {-1, 2}, two},
        {"different sizes", {1, 2}, {all[0], odd[0].get()}},
        {"null object", {1, 2}, {all[0], nullptr}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int32_t(0xE0830000), b.SaveCoefSetFile(path.c_str(), c.ids, c.objects)) << c.name;
    const SRect outside{0, 0, 21, 10};
    EXPECT_EQ(int32_t(0xE0830000), b.SaveCoefSetFileRect(path.c_str(), {1, 2}, two, &outside));
    EXPECT_EQ(int32_t(0xE0830000), b.SaveCoefSetFileRect(path.c_str(), {1, 2}, two, nullptr));
    EXPECT_EQ(E_POINTER, b.SaveCoefSetFile(nullptr, {1, 2}, two));
    EXPECT_EQ("old", ReadFile(path));
    EXPECT_EQ(int32_t(0xE0830011), b.SaveCoefSetFile((dir.Path() + "/no/such").c_str(), {1, 2}, two));
    const SRect inside{0, 0, 20, 10};
    EXPECT_EQ(E_HANDLE, b.SaveCoefSetFileRect((dir.Path() + "/no/such").c_str(), {1, 2}, two, &inside));
    // Five objects is the most a set holds.
    const std::vector<CColorCorrectCoef*> five(all.begin(), all.begin() + 5);
    ASSERT_EQ(0, b.SaveCoefSetFile(path.c_str(), {1, 2, 3, 4, 0xFFFF}, five));
    std::vector<uint32_t> ids;
    int32_t w = 0, h = 0;
    ASSERT_EQ(0, b.GetSizeFromBrightCoefSetFile(path.c_str(), &w, &h, &ids));
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 0xFFFF}), ids);
    // The virtual-pixel classes offer no set operations.
    CVirtualGreenBrightCorrectCoef vb(&SharedData());
    EXPECT_EQ(E_FAIL, vb.SaveCoefSetFile(path.c_str(), {1, 2}, two));
    const SCoefPoint at{0, 0};
    EXPECT_EQ(E_FAIL, vb.LoadCoefSetPart(path.c_str(), 1, &at));
}

// A region count above five, a region position outside the file, and a
// corrupt later region: refused before any object changes.
TEST(CoefSetFile, DamagedFiles)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/set", bad = dir.Path() + "/bad";
    auto objects = BrightObjects(3, 300, 130);
    ASSERT_EQ(0, objects[0]->SaveCoefSetFile(path.c_str(), {1, 2, 3}, Raw(objects)));
    const std::string good = ReadFile(path);
    auto targets = BrightObjects(3, 300, 130);
    for (size_t k = 0; k < 3; ++k) {
        const S3WordCoef r = {{uint16_t(50 + k), uint16_t(50 + k), uint16_t(50 + k)}};
        ASSERT_EQ(0, targets[k]->FillBrightCoef(0, 0, 300, 130, &r));
    }
    std::vector<uint32_t> ids;
    const SCoefPoint at{0, 0};
    int32_t w = 0, h = 0;

    std::string f = good;
    f[40] = 6;
    WriteFile(bad, f);
    EXPECT_EQ(int32_t(0xE0830010), targets[0]->LoadCoefSetFile(bad.c_str(), &ids, Raw(targets), &at));
    EXPECT_EQ(int32_t(0xE0830010), targets[0]->LoadCoefSetPart(bad.c_str(), 1, &at));
    EXPECT_EQ(int32_t(0xE0830010), targets[0]->GetSizeFromBrightCoefSetFile(bad.c_str(), &w, &h, &ids));

    f = good;
    f[45 + 3] = char(0x7F); // the third region's header far past the end
    WriteFile(bad, f);
    EXPECT_EQ(int32_t(0xE0830010), targets[0]->LoadCoefSetFile(bad.c_str(), &ids, Raw(targets), &at));
    EXPECT_EQ(int32_t(0xE0830010), targets[0]->LoadCoefSetPart(bad.c_str(), 3, &at));

    // The last region's planes cut short: the first two objects stay as they were.
    f = good.substr(0, good.size() - 10);
    WriteFile(bad, f);
    EXPECT_LT(targets[0]->LoadCoefSetFile(bad.c_str(), &ids, Raw(targets), &at), 0);
    EXPECT_EQ(50, targets[0]->GetPixelBrightCoefData(0, 0).w[0]);
    EXPECT_EQ(51, targets[1]->GetPixelBrightCoefData(0, 0).w[0]);
    EXPECT_EQ(52, targets[2]->GetPixelBrightCoefData(0, 0).w[0]);

    EXPECT_EQ(E_POINTER, targets[0]->LoadCoefSetFile(nullptr, &ids, Raw(targets), &at));
    EXPECT_EQ(E_HANDLE, targets[0]->LoadCoefSetPart((dir.Path() + "/none").c_str(), 1, &at));
    EXPECT_EQ(int32_t(0xE0830011), targets[0]->GetSizeFromBrightCoefSetFile((dir.Path() + "/none").c_str(), &w, &h, &ids));
}
