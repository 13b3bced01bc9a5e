// The 9f, 3f, 9B and 3B exchange files: fixed header bytes, round trips through
// every writer and loader, rectangles and rotations, and files that must be
// refused without touching the store or the disk.
#include "CoefTestFiles.h"

#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "tqcommon/MassiveBuf.h"
#include "tqcommon/ResultCodes.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Ones at cells 0, 4 and 8. A store holds this matrix in each pixel after SetSize, so the tests
// below also use it to recognise pixels that a loader left alone.
constexpr SCoefMatrix kIdentity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

// The second byte is zero, so code that turns this array into a string must pass the length 16; a
// C string would end after one byte.
const uint8_t kMagic9f[16] = {0xa7, 0x00, 0xf3, 0xce, 0x46, 0xc7, 0x1e, 0x48,
                              0xb3, 0xd2, 0x5e, 0xdd, 0x63, 0x31, 0x46, 0x61};
// Serves twice: as the right magic for handmade 3B files and as the wrong one in a 9f case.
const uint8_t kMagic3B[16] = {0xcc, 0x88, 0x57, 0x02, 0xe6, 0x46, 0xc1, 0x49,
                              0x94, 0xe1, 0x82, 0x32, 0xd6, 0x15, 0xfa, 0xa2};

using coeftest::ReadFile;
using coeftest::WriteFile;

// Unpacks a zlib stream for a size check by the caller. A stream that does not unpack gives the
// five characters "<bad>", whose length then fails the caller's comparison with the expected size.
std::string Inflate(const std::string& z, size_t expect)
{
    // The 64 spare bytes let a stream that is slightly too long unpack and show its real length.
    // For 216 expected bytes the buffer holds 280; anything longer fails in uncompress and comes
    // back as "<bad>".
    std::string out(expect + 64, '\0');
    // On the way in this is the room in the buffer, on the way out the number of bytes written.
    uLongf len = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(&out[0]), &len, reinterpret_cast<const Bytef*>(z.data()), uLong(z.size())) !=
        Z_OK)
        return "<bad>";
    out.resize(len);
    return out;
}

// An exchange file made by hand: magic, version, size and a zlib stream of `payload`.
std::string Craft(const uint8_t magic[16], uint32_t version, uint16_t w, uint16_t h, const std::string& payload)
{
    // Version and size are taken as given and not checked against the payload, which lets the
    // tests build headers that contradict their stream.
    std::string f(reinterpret_cast<const char*>(magic), 16);
    // Lowest byte first: version 1 becomes 1, 0, 0, 0. With the 16 bytes of magic and two 16-bit
    // sizes the header is 24 bytes long, and the stream starts right after it.
    for (int i = 0; i < 4; ++i)
        f.push_back(char(uint8_t(version >> (8 * i))));
    f.push_back(char(w & 0xFF));
    f.push_back(char(w >> 8));
    f.push_back(char(h & 0xFF));
    f.push_back(char(h >> 8));
    // compressBound gives the most a stream of this payload can need, so the buffer cannot be too
    // short. compress2 puts the real length in len and the resize cuts off the unused tail.
    std::string z(compressBound(uLong(payload.size())), '\0');
    uLongf len = uLongf(z.size());
    compress2(reinterpret_cast<Bytef*>(&z[0]), &len, reinterpret_cast<const Bytef*>(payload.data()),
              uLong(payload.size()), 1);
    z.resize(len);
    return f + z;
}

// Pixel (x, y) of a numbered store: a matrix whose values tell its position (all within 0..1).
SCoefMatrix Numbered(int x, int y)
{
    // Values are sixteenths from 0 to 1, which a float holds exactly, so formats that store floats
    // can be compared with tolerance 0. For (1, 1) the sum starts at 10: cell 0 is 10/16 = 0.625,
    // cell 7 wraps to 0 and cell 8 is 1/16. One step in x shifts the sum by 7 and one in y by 3,
    // so direct neighbours differ.
    SCoefMatrix m;
    for (int k = 0; k < 9; ++k)
        m.e[k] = float((x * 7 + y * 3 + k) % 17) / 16.0f;
    return m;
}

// The store must have its size before this call, since the loops run over it. Pixels go in through
// SetPixel, so the source data depends on none of the file loaders under test.
void NumberPixels(CChromaCorrectCoef& s)
{
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) {
            const SCoefMatrix m = Numbered(x, y);
            s.SetPixel(x, y, &m);
        }
}

// Bit k of the mask selects cell k. The default 0x1FF compares all nine cells, and 0x111 has bits
// 0, 4 and 8 set, which is the diagonal that the 3f and 3B kinds carry. A difference equal to the
// tolerance still passes, so tolerance 0 asks for equal values.
bool Near(const SCoefMatrix& a, const SCoefMatrix& b, float tolerance, uint32_t mask = 0x1FF)
{
    for (int k = 0; k < 9; ++k)
        if ((mask >> k & 1) && std::abs(a.e[k] - b.e[k]) > tolerance)
            return false;
    return true;
}

std::vector<SCoefMatrix> AllPixels(const CChromaCorrectCoef& s)
{
    // Widening the width to size_t first keeps the product out of 32-bit arithmetic. CopyToBuffer
    // fills one matrix per pixel, so the vector must have its full size before the call.
    std::vector<SCoefMatrix> out(size_t(s.GetWidth()) * s.GetHeight());
    s.CopyToBuffer(out.data());
    return out;
}

bool SamePixels(const std::vector<SCoefMatrix>& a, const std::vector<SCoefMatrix>& b)
{
    // Sizes are compared first, so memcmp cannot read past the shorter vector. The comparison is
    // by bits and therefore stricter than ==: 0.0 and -0.0 count as different, which suits a check
    // that nothing was written.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(SCoefMatrix)) == 0;
}

// Unlike FilesIn in the shared helpers, this keeps names that begin with a dot, so a hidden
// temporary would be listed too. A folder that cannot be opened gives an empty list.
std::vector<std::string> Names(const std::string& dir)
{
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}

// The test framework builds a new fixture for each test, so each one works in its own folder and
// file names may repeat between tests.
class ExchangeFile : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir.Path() + "/" + name; }
    tqtest::TempDir dir;
};

} // namespace

// A 9f file of a 2 x 3 store: its header bytes and a stream of 216 bytes of cells.
TEST_F(ExchangeFile, NinefHeaderBytes)
{
    CChromaCorrectCoef s;
    s.SetSize(2, 3);
    NumberPixels(s);
    const std::string path = Path("a.9f");
    ASSERT_EQ(0, s.SaveWholeTo9fCoefFile(path.c_str(), nullptr));
    const std::string f = ReadFile(path);
    // An assertion that stops the test, because the comparisons and the substr below read the 24
    // header bytes and what follows.
    ASSERT_GT(f.size(), 24u);
    EXPECT_EQ(0, std::memcmp(f.data(), kMagic9f, 16));
    // Version 1 in four bytes, then width 2 and height 3 in two bytes each, lowest byte first.
    const uint8_t rest[8] = {1, 0, 0, 0, 2, 0, 3, 0};
    EXPECT_EQ(0, std::memcmp(f.data() + 16, rest, 8));
    // 2 x 3 pixels of nine 4-byte floats: 6 * 36 = 216 bytes.
    const std::string cells = Inflate(f.substr(24), 216);
    ASSERT_EQ(216u, cells.size());
    SCoefMatrix m;
    // Cells are stored row by row, so pixel (1, 1) of a store 2 wide is cell 1 * 2 + 1 = 3, at
    // byte 108.
    std::memcpy(&m, cells.data() + 36 * 3, 36); // (1, 1)
    EXPECT_TRUE(Near(Numbered(1, 1), m, 0));
    int32_t w = 0, h = 0;
    EXPECT_EQ(0, GetSizeFrom9fCoefFile(path.c_str(), &w, &h));
    EXPECT_EQ(2, w);
    EXPECT_EQ(3, h);
    // The kinds are told apart by their magic: the 3f size reader refuses a 9f file instead of
    // reading the same header fields from it.
    EXPECT_EQ(int32_t(0xE0830010), GetSizeFrom3fCoefFile(path.c_str(), &w, &h));
}

// Every kind through its whole, rectangle and rotated writers and back through its loaders.
TEST_F(ExchangeFile, RoundTripsOfAllKinds)
{
    CChromaCorrectCoef src;
    src.SetSize(6, 5);
    NumberPixels(src);
    // A byte holds steps of 1/255, and rounding to the nearest is off by at most half a step:
    // 0.0625 * 255 = 15.94 becomes 16, which reads back as 0.0627. The small extra term covers
    // float arithmetic. The rotated 3B writer truncates, so its case allows a whole step.
    const float byteTol = 0.5f / 255.0f + 1e-6f;
    const uint32_t diag = 0x111;
    struct Case {
        const char* name;
        std::function<int32_t(const char*)> save;
        std::function<int32_t(CChromaCorrectCoef&, const char*)> load;
        int w, h;
        float tolerance;
        uint32_t mask;
        // Answers in coordinates of the file, so a rectangle or a rotation is described by where
        // each file pixel came from in the source.
        std::function<SCoefMatrix(int, int)> expect; // file pixel (i, j)
    };
    // Right and bottom are exclusive, so this is 3 wide and 2 high.
    const SRect r{1, 1, 4, 3};
    // The inner lambda copies x and y, since it is called long after this one has returned.
    auto at = [](int x, int y) { return [x, y](int i, int j) { return Numbered(x + i, y + j); }; };
    // The file of the turned rectangle is 2 wide and 3 high. File pixel (0, 0) comes from source
    // (1, 2), the lower left corner of the rectangle, and (1, 0) from source (1, 1), its upper
    // left corner.
    auto rot1 = [](int i, int j) { return Numbered(1 + j, 1 + (2 - 1 - i)); }; // 3 x 2 turned clockwise
    const Case cases[] = {
        {"9f whole", [&](const char* p) { return src.SaveWholeTo9fCoefFile(p, nullptr); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadFrom9fCoefFile(p); }, 6, 5, 0, 0x1FF, at(0, 0)},
        {"3f whole", [&](const char* p) { return src.SaveWholeTo3fCoefFile(p, nullptr); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadFrom3fCoefFile(p); }, 6, 5, 0, diag, at(0, 0)},
        {"9B whole", [&](const char* p) { return src.SaveWholeTo9BCoefFile(p, nullptr); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadWholeFrom9BCoefFile(p); }, 6, 5, byteTol, 0x1FF,
         at(0, 0)},
        {"3B whole", [&](const char* p) { return src.SaveWholeTo3BCoefFile(p, nullptr); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadWholeFrom3BCoefFile(p); }, 6, 5, byteTol, diag,
         at(0, 0)},
        {"9f whole, diagonal loader", [&](const char* p) { return src.SaveWholeTo9fCoefFile(p, nullptr); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadDiagonalFrom9fCoefFile(p, nullptr); }, 6, 5, 0, diag,
         at(0, 0)},
        {"9B whole, diagonal loader", [&](const char* p) { return src.SaveWholeTo9BCoefFile(p, nullptr); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadDiagonalFrom9BCoefFile(p); }, 6, 5, byteTol, diag,
         at(0, 0)},
        {"9f rect", [&](const char* p) { return src.SaveTo9fCoefFile(p, &r); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadFrom9fCoefFile(p); }, 3, 2, 0, 0x1FF, at(1, 1)},
        {"3f rect", [&](const char* p) { return src.SaveTo3fCoefFile(p, &r); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadFrom3fCoefFile(p, nullptr); }, 3, 2, 0, diag,
         at(1, 1)},
        {"9B rect", [&](const char* p) { return src.SaveTo9BCoefFile(p, &r); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadWholeFrom9BCoefFile(p); }, 3, 2, byteTol, 0x1FF,
         at(1, 1)},
        {"3B rect", [&](const char* p) { return src.SaveTo3BCoefFile(p, &r); },
         [](CChromaCorrectCoef& s, const char* p) {
             // With the fixed flag false the loader takes the extent from the file, so an empty
             // rectangle at (0, 0) is accepted. The loader writes the region back into it, so it
             // has to be a variable.
             SRect dst{0, 0, 0, 0};
             return s.LoadFrom3BCoefFile(p, dst, false, true, true, true);
         },
         3, 2, byteTol, diag, at(1, 1)},
        {"9f rotated", [&](const char* p) { return src.SaveTo9fCoefFileRotated(p, &r, 1); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadFrom9fCoefFile(p); }, 2, 3, 0, 0x1FF, rot1},
        {"3f rotated", [&](const char* p) { return src.SaveTo3fCoefFileRotated(p, &r, 1); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadFrom3fCoefFile(p); }, 2, 3, 0, diag, rot1},
        {"9B rotated", [&](const char* p) { return src.SaveTo9BCoefFileRotated(p, &r, 1); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadWholeFrom9BCoefFile(p); }, 2, 3, byteTol, 0x1FF,
         rot1},
        {"3B rotated (truncating)", [&](const char* p) { return src.SaveTo3BCoefFileRotated(p, &r, 1); },
         [](CChromaCorrectCoef& s, const char* p) { return s.LoadWholeFrom3BCoefFile(p); }, 2, 3, 1.0f / 255.0f,
         diag, rot1},
    };
    for (const Case& c : cases) {
        // All cases share one name, so each save after the first also has to replace an existing
        // file.
        const std::string path = Path("rt");
        ASSERT_EQ(0, c.save(path.c_str())) << c.name;
        CChromaCorrectCoef back;
        // The store gets the size the file should have; whole loaders clip to the store, and a
        // smaller one would leave part of the file unchecked.
        back.SetSize(c.w, c.h);
        ASSERT_EQ(0, c.load(back, path.c_str())) << c.name;
        for (int j = 0; j < c.h; ++j)
            for (int i = 0; i < c.w; ++i) {
                ASSERT_TRUE(Near(c.expect(i, j), *back.GetPixel(i, j), c.tolerance, c.mask))
                    << c.name << " at " << i << "," << j;
                // The mask skips the cells off the diagonal, so cell 1 is checked by itself: a
                // diagonal load must leave it at exactly 0, not at the source's value.
                if (c.mask == diag) {
                    ASSERT_EQ(0.0f, back.GetPixel(i, j)->e[1]) << c.name;
                }
            }
    }
}

// Versions 0 and 1 load, 2 is refused; bytes after the stream do not matter; a short stream fails.
TEST_F(ExchangeFile, VersionsTrailingBytesAndShortStreams)
{
    std::string cells(4 * 36, '\0');
    for (int i = 0; i < 4; ++i)
        std::memcpy(&cells[size_t(i) * 36], &kIdentity, 36);
    cells[36 + 4 * 4 + 0] = 0; // pixel (1, 0) e4 = 0
    // Pixel (1, 0) starts at byte 36 and its cell 4 lies 16 bytes further, at 52. Four zero bytes
    // are the float 0. This one cell tells the file from a plain identity matrix, and the loop
    // reads it to confirm that a load took place.
    std::memset(&cells[36 + 16], 0, 4);
    struct Case { const char* what; std::string bytes; int32_t expect; };
    // Bad magic or version answers 0xE0830010, while a header that reads well over a bad stream
    // answers E_FAIL. The payload is 144 bytes: 2 x 3 would need 216 and 1 x 2 only 72, so both a
    // shortage and a surplus are refused. A size of 65535 x 65535 would need about 154 GB and must
    // fail without a store change as well.
    const Case cases[] = {
        {"version 0", Craft(kMagic9f, 0, 2, 2, cells), 0},
        {"version 2", Craft(kMagic9f, 2, 2, 2, cells), int32_t(0xE0830010)},
        {"trailing bytes", Craft(kMagic9f, 1, 2, 2, cells) + "garbage after the stream", 0},
        {"stream cut", Craft(kMagic9f, 1, 2, 2, cells).substr(0, 40), E_FAIL},
        {"flipped byte in the stream", [&] {
             // A zlib stream ends in a four-byte checksum of the unpacked data, and the second
             // byte from the end lies in it. The cells themselves are intact, so the refusal
             // depends on the loader reading the stream to its end and heeding the checksum.
             std::string f = Craft(kMagic9f, 1, 2, 2, cells);
             f[f.size() - 2] = char(f[f.size() - 2] ^ 0x40);
             return f;
         }(), E_FAIL},
        {"fewer cells than the header", Craft(kMagic9f, 1, 2, 3, cells), E_FAIL},
        {"more cells than the header", Craft(kMagic9f, 1, 1, 2, cells), E_FAIL},
        {"header promising 65535 x 65535", Craft(kMagic9f, 1, 65535, 65535, cells), E_FAIL},
        {"wrong magic", Craft(kMagic3B, 1, 2, 2, cells), int32_t(0xE0830010)},
        {"too short for a magic", std::string("\xa7\x00\xf3", 3), int32_t(0xE0830010)},
    };
    for (const Case& c : cases) {
        const std::string path = Path("v.9f");
        WriteFile(path, c.bytes);
        CChromaCorrectCoef s;
        s.SetSize(3, 3);
        // A fill that is neither the identity nor equal to the file's cells, so a partial write by
        // a refused load would show in the comparison with the snapshot.
        const SCoefMatrix mark = Numbered(5, 5);
        s.FillRect(0, 0, 3, 3, &mark);
        const std::vector<SCoefMatrix> before = AllPixels(s);
        EXPECT_EQ(c.expect, s.LoadFrom9fCoefFile(path.c_str())) << c.what;
        if (c.expect == 0)
            EXPECT_EQ(0.0f, s.GetPixel(1, 0)->e[4]) << c.what;
        else
            EXPECT_TRUE(SamePixels(before, AllPixels(s))) << c.what;
    }
    // A 3B file of 4 x 4 whose stream holds 45 bytes.
    const std::string path = Path("short.3B");
    // 4 x 4 pixels of three bytes need 48 bytes, so the stream is one pixel short. Both the whole
    // and the masked loader must refuse it.
    WriteFile(path, Craft(kMagic3B, 1, 4, 4, std::string(45, '\x80')));
    CChromaCorrectCoef s;
    s.SetSize(4, 4);
    EXPECT_EQ(E_FAIL, s.LoadWholeFrom3BCoefFile(path.c_str()));
    SRect rect{0, 0, 4, 4};
    EXPECT_EQ(E_FAIL, s.LoadFrom3BCoefFile(path.c_str(), rect, true, true, true, true));
    EXPECT_TRUE(Near(kIdentity, *s.GetPixel(3, 3), 0));
}

// Whole loaders clip the file to the store; masked loaders place it at the rectangle and report the region.
TEST_F(ExchangeFile, RegionsOfTheLoaders)
{
    CChromaCorrectCoef ten;
    ten.SetSize(10, 10);
    NumberPixels(ten);
    const std::string f9 = Path("ten.9f");
    ASSERT_EQ(0, ten.SaveWholeTo9fCoefFile(f9.c_str(), nullptr));
    // The file is wider than the store, so the loader must step through it by the file's width:
    // pixel (3, 3) is cell 33 of the file, not cell 15.
    CChromaCorrectCoef small;
    small.SetSize(4, 4);
    ASSERT_EQ(0, small.LoadFrom9fCoefFile(f9.c_str()));
    EXPECT_TRUE(Near(Numbered(3, 3), *small.GetPixel(3, 3), 0));
    // Here the file is the smaller one. Its last pixel (9, 9) arrives, and the first pixels to the
    // right of it and below it keep the identity.
    CChromaCorrectCoef big;
    big.SetSize(20, 20);
    ASSERT_EQ(0, big.LoadFrom9fCoefFile(f9.c_str()));
    EXPECT_TRUE(Near(Numbered(9, 9), *big.GetPixel(9, 9), 0));
    EXPECT_TRUE(Near(kIdentity, *big.GetPixel(10, 9), 0));
    EXPECT_TRUE(Near(kIdentity, *big.GetPixel(0, 10), 0));

    CChromaCorrectCoef four;
    four.SetSize(4, 4);
    NumberPixels(four);
    const std::string f9B = Path("four.9B");
    ASSERT_EQ(0, four.SaveWholeTo9BCoefFile(f9B.c_str(), nullptr));
    const float tol = 0.5f / 255.0f + 1e-6f;
    {
        CChromaCorrectCoef s;
        s.SetSize(5, 5);
        // With the fixed flag false only left and top count. The 4 x 4 file placed at (2, 1) would
        // end at (6, 5); the store cuts that to (5, 5), which is reported in place of the 9s
        // passed in. Store pixel (4, 4) is then file pixel (2, 3).
        SRect rect{2, 1, 9, 9};
        ASSERT_EQ(0, s.LoadFrom9BCoefFile(f9B.c_str(), rect, false, 1, 1, 1, 1, 1, 1, 1, 1, 1));
        EXPECT_EQ(2, rect.left);
        EXPECT_EQ(1, rect.top);
        EXPECT_EQ(5, rect.right);
        EXPECT_EQ(5, rect.bottom);
        EXPECT_TRUE(Near(Numbered(2, 3), *s.GetPixel(4, 4), tol));
        EXPECT_TRUE(Near(kIdentity, *s.GetPixel(1, 1), 0));
    }
    {
        CChromaCorrectCoef s;
        s.SetSize(5, 5);
        // With the flag true the rectangle also limits the load. It is a single pixel here, so the
        // neighbours to the right and below must stay as they were.
        SRect rect{2, 1, 3, 2};
        ASSERT_EQ(0, s.LoadFrom9BCoefFile(f9B.c_str(), rect, true, 1, 1, 1, 1, 1, 1, 1, 1, 1));
        EXPECT_EQ(3, rect.right);
        EXPECT_EQ(2, rect.bottom);
        EXPECT_TRUE(Near(Numbered(0, 0), *s.GetPixel(2, 1), tol));
        EXPECT_TRUE(Near(kIdentity, *s.GetPixel(3, 1), 0));
        EXPECT_TRUE(Near(kIdentity, *s.GetPixel(2, 2), 0));
    }
    {
        // A destination beyond the store: nothing written, the empty region at (left, top).
        CChromaCorrectCoef s;
        s.SetSize(5, 5);
        // Left is 7 in a store 5 wide. That counts as success with nothing to do, and right and
        // bottom are pulled back to left and top, so callers can detect it by the empty region.
        SRect rect{7, 2, 9, 9};
        ASSERT_EQ(0, s.LoadFrom9BCoefFile(f9B.c_str(), rect, false, 1, 1, 1, 1, 1, 1, 1, 1, 1));
        EXPECT_EQ(7, rect.left);
        EXPECT_EQ(7, rect.right);
        EXPECT_EQ(2, rect.top);
        EXPECT_EQ(2, rect.bottom);
        // A negative corner is refused even with the flag false. The empty rectangle below is
        // refused because the flag is true and its right edge then counts.
        SRect bad{-1, 0, 3, 3};
        EXPECT_EQ(int32_t(0xE0830000), s.LoadFrom9BCoefFile(f9B.c_str(), bad, false, 1, 1, 1, 1, 1, 1, 1, 1, 1));
        SRect empty{1, 1, 1, 3};
        EXPECT_EQ(int32_t(0xE0830000), s.LoadFrom9BCoefFile(f9B.c_str(), empty, true, 1, 1, 1, 1, 1, 1, 1, 1, 1));
    }
    {
        // 3f masked with f4 clear keeps e4 and still zeroes the off-diagonal.
        const std::string f3 = Path("four.3f");
        ASSERT_EQ(0, four.SaveWholeTo3fCoefFile(f3.c_str(), nullptr));
        CChromaCorrectCoef s;
        s.SetSize(4, 4);
        // No cell is 0 or 1, so a cell that was kept, loaded or zeroed can be told apart
        // afterwards.
        const SCoefMatrix full = {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}};
        s.FillRect(0, 0, 4, 4, &full);
        SRect rect{0, 0, 0, 0};
        // The last three flags select cells 0, 4 and 8. Cell 4 is switched off and keeps 0.5,
        // while the six cells off the diagonal have no flag and become 0 in any case.
        ASSERT_EQ(0, s.LoadFrom3fCoefFileMasked(f3.c_str(), rect, false, true, false, true));
        const SCoefMatrix got = *s.GetPixel(2, 1);
        EXPECT_EQ(0.5f, got.e[4]);
        EXPECT_EQ(Numbered(2, 1).e[0], got.e[0]);
        EXPECT_EQ(Numbered(2, 1).e[8], got.e[8]);
        for (int k : {1, 2, 3, 5, 6, 7})
            EXPECT_EQ(0.0f, got.e[k]) << k;
    }
}

// Writers: identity padding of the 9f rectangle, rotated sizes, refused rectangles and types, no file left on failure.
TEST_F(ExchangeFile, WritersAndTheirRefusals)
{
    CChromaCorrectCoef s;
    s.SetSize(4, 4);
    NumberPixels(s);
    const std::string pad = Path("pad.9f");
    // Columns 2 to 5 of a store that ends at column 3. The file is still 4 wide: its first two
    // pixels are real and the last two are filled with the identity.
    const SRect past{2, 0, 6, 1};
    ASSERT_EQ(0, s.SaveTo9fCoefFile(pad.c_str(), &past));
    CChromaCorrectCoef back;
    back.SetSize(4, 1);
    ASSERT_EQ(0, back.LoadFrom9fCoefFile(pad.c_str()));
    EXPECT_TRUE(Near(Numbered(3, 0), *back.GetPixel(1, 0), 0));
    EXPECT_TRUE(Near(kIdentity, *back.GetPixel(2, 0), 0));
    EXPECT_TRUE(Near(kIdentity, *back.GetPixel(3, 0), 0));

    const std::string rot = Path("rot.3B");
    const SRect r32{0, 0, 3, 2};
    // Type 1 is a quarter turn, so the 3 x 2 rectangle gives a file 2 wide and 3 high.
    ASSERT_EQ(0, s.SaveTo3BCoefFileRotated(rot.c_str(), &r32, 1));
    int32_t w = 0, h = 0;
    ASSERT_EQ(0, GetSizeFrom3BCoefFile(rot.c_str(), &w, &h));
    EXPECT_EQ(2, w);
    EXPECT_EQ(3, h);

    // An old file stays when a save is refused or fails; no temporary is left behind.
    const std::string keep = Path("keep.3B");
    WriteFile(keep, "old contents");
    // Reaches one column past the store. The 9f rectangle writer pads such an overhang, but the 3B
    // and the rotated 9B writers refuse it.
    const SRect outside{2, 2, 5, 4};
    const SRect negative{-1, 0, 2, 2};
    // Sized first and then released, so the calls fail for want of pixels (E_FAIL) and not for a
    // bad argument (0xE0830000).
    CChromaCorrectCoef noPixels;
    noPixels.SetSize(4, 4);
    noPixels.Release();
    struct Case { const char* what; std::function<int32_t()> save; int32_t expect; };
    const Case cases[] = {
        {"rotated type 5", [&] { return s.SaveTo3BCoefFileRotated(keep.c_str(), &r32, 5); }, int32_t(0xE0830000)},
        {"rotated outside", [&] { return s.SaveTo9BCoefFileRotated(keep.c_str(), &outside, 1); }, int32_t(0xE0830000)},
        {"3B rect outside", [&] { return s.SaveTo3BCoefFile(keep.c_str(), &outside); }, int32_t(0xE0830000)},
        {"3f rect negative", [&] { return s.SaveTo3fCoefFile(keep.c_str(), &negative); }, int32_t(0xE0830000)},
        {"9f rect negative", [&] { return s.SaveTo9fCoefFile(keep.c_str(), &negative); }, int32_t(0xE0830000)},
        {"no pixels, 3B whole", [&] { return noPixels.SaveWholeTo3BCoefFile(keep.c_str(), nullptr); }, E_FAIL},
        {"no pixels, 9f whole", [&] { return noPixels.SaveWholeTo9fCoefFile(keep.c_str(), nullptr); }, E_FAIL},
        {"no pixels, 9B rect", [&] { return noPixels.SaveTo9BCoefFile(keep.c_str(), &r32); }, E_FAIL},
        {"null path", [&] { return s.SaveWholeTo9fCoefFile(nullptr, nullptr); }, int32_t(0xE0830000)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expect, c.save()) << c.what;
        // Checked after each case, since a writer that opened the target before validating its
        // arguments would already have emptied it.
        EXPECT_EQ("old contents", ReadFile(keep)) << c.what;
    }
    EXPECT_EQ(int32_t(0xE0830011), s.SaveWholeTo9fCoefFile((dir.Path() + "/no/such/folder.9f").c_str(), nullptr));
    // The search covers names left by the successful saves above as well as by the refused and
    // failed ones.
    for (const std::string& name : Names(dir.Path()))
        EXPECT_EQ(std::string::npos, name.find(".part")) << name;

    // A source grid that does not match the store is refused.
    CMassiveBuf wrong(36 << 18);
    // 3 x 3 cells cannot fill a 4 x 4 store. Equal sizes are not required, though: the next test
    // passes a source with wider rows.
    wrong.SetGridSize36(3, 3);
    EXPECT_EQ(int32_t(0xE0830000), s.SaveWholeTo9fCoefFile(keep.c_str(), &wrong));
    EXPECT_EQ(int32_t(0xE0830000), s.SaveWholeTo9BCoefFile(keep.c_str(), &wrong));

    // Loaders into a store without pixels.
    SRect rect{0, 0, 0, 0};
    // Both files were written by successful saves above, so these failures come from the store and
    // not from the file.
    EXPECT_EQ(E_FAIL, noPixels.LoadFrom9fCoefFile(pad.c_str()));
    EXPECT_EQ(E_FAIL, noPixels.LoadFrom3BCoefFile(rot.c_str(), rect, false, 1, 1, 1));
}

// A whole-store writer with a source grid writes the source's cells under the store's size.
TEST_F(ExchangeFile, WholeWritersFromASourceGrid)
{
    CChromaCorrectCoef store;
    store.SetSize(2, 2);
    CMassiveBuf source(36 << 18);
    // The extra column makes the two row lengths differ, so a writer that stepped through the
    // source by the store's width would pick the wrong cells.
    ASSERT_TRUE(source.SetGridSize36(3, 2)); // wider rows than the store
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            const SCoefMatrix m = Numbered(i, j);
            // Cells lie row by row, 36 bytes each, counted with the source's width of 3: (1, 1) is
            // cell 4, at byte 144.
            source.Write((int64_t(j) * 3 + i) * 36, &m, 36);
        }
    const std::string path = Path("src.3f");
    ASSERT_EQ(0, store.SaveWholeTo3fCoefFile(path.c_str(), &source));
    CChromaCorrectCoef back;
    back.SetSize(2, 2);
    ASSERT_EQ(0, back.LoadFrom3fCoefFile(path.c_str()));
    // With the store's width of 2 as the row length this pixel would come from cell 3, which is
    // source pixel (0, 1). Only the diagonal is compared, as a 3f file holds nothing else.
    EXPECT_TRUE(Near(Numbered(1, 1), *back.GetPixel(1, 1), 0, 0x111));
}
