// Protects the coefficient-file operations against a recording card
// operations object whose transfer fills or takes the buffer at once, the
// real coefficient stores and the real model: the header probes; cabinet
// and module reads saved into the target (module rectangle, module flag,
// serial number, the identity where the card wrote nothing), failures
// leaving the target as it was; writes loading the file by its exact type
// into the store before the card takes it, modules keyed jx x 256 + in;
// the flags and operations the options choose; the progress record raised
// from its start and never past 99; the hand-over file gone on every path;
// the driver-chip type of the first card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "RcvOpScene.h"
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "rcvop/CoefTransferParts.h"
#include "support/RecordingReceiverObjects.h"
#include "support/control/ModelProcessor.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"
#include "tqcommon/UserDirs.h"

namespace coef_files_test {

using tqtest::CRcvOpScene;

constexpr int32_t kFailure = int32_t(0x80000008u);
constexpr int32_t kPort = 1;
constexpr int32_t kCard = 2;

uint64_t CardSize(int32_t w, int32_t h) { return uint64_t(uint32_t(w)) | uint64_t(uint32_t(h)) << 32; }

SRcvCardKey Card()
{
    SRcvCardKey key;
    key.sPortMask = CRcvOpScene::Port(kPort);
    key.index = kCard;
    return key;
}

QStringList HandOverFiles()
{
    const QDir folder(QString::fromStdString(tq::DocumentsDirectory()) + QStringLiteral("/Halvane/VelmoraTQ/Temp"));
    return folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A recognisable coefficient of element e of pixel (x, y), a multiple of
// 1/64 the stores keep exactly.
float CoefAt(int32_t x, int32_t y, int e) { return float((x * 7 + y * 3 + e * 5) % 40 + 8) / 64.0f; }

// Cells for a w x h rectangle whose pixel (i, j) stands at (x0 + i, y0 + j).
std::vector<float> PatternCells(int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    std::vector<float> cells(size_t(w) * size_t(h) * 9);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            for (int e = 0; e < 9; ++e)
                cells[(size_t(j) * size_t(w) + size_t(i)) * 9 + size_t(e)] = CoefAt(x0 + i, y0 + j, e);
    return cells;
}

// A store of its own, as a reader of the files would have.
struct SStore {
    explicit SStore(bool chroma) : chroma(chroma)
    {
        if (chroma)
            coef = std::make_unique<CCNewChromaCorrectCoef>(&data);
        else
            coef = std::make_unique<CCNewBrightCorrectCoef>(&data);
    }
    CCaliOperationData data{65536};
    bool chroma;
    std::unique_ptr<CColorCorrectCoef> coef;
};

// A coefficient file of the pattern over (x0, y0, w, h): the class file for
// the "w", "f" and "wLow" types, the byte format for "B".
bool WritePatternFile(const QString& path, bool chroma, bool byteFormat, int32_t x0, int32_t y0, int32_t w,
                      int32_t h)
{
    SStore s(chroma);
    s.coef->SetSize(x0 + w, y0 + h);
    const std::vector<float> cells = PatternCells(x0, y0, w, h);
    if (s.coef->SetCoef(x0, y0, w, h, cells.data()) != 0)
        return false;
    const SRect rect{x0, y0, x0 + w, y0 + h};
    const QByteArray local = QFile::encodeName(path);
    if (byteFormat)
        return (chroma ? s.coef->Export9BCoefFileRect(local.constData(), &rect)
                       : s.coef->Export3BCoefFileRect(local.constData(), &rect)) == 0;
    return s.coef->SaveCoefFile(local.constData(), &rect, nullptr, 0) == 0;
}

// How many of the rectangle's coefficients differ from `want(x, y, e)` (the
// elements the store keeps) by more than one step of the byte format.
template <class Want>
int Mismatches(CColorCorrectCoef* coef, bool chroma, int32_t x0, int32_t y0, int32_t w, int32_t h, Want want)
{
    int bad = 0;
    for (int32_t y = y0; y < y0 + h; ++y)
        for (int32_t x = x0; x < x0 + w; ++x)
            for (int e = 0; e < 9; ++e) {
                if (!chroma && e % 4 != 0)
                    continue;
                if (std::fabs(coef->GetCoefValue(e, x, y) - want(x, y, e)) > 1.0f / 250)
                    ++bad;
            }
    return bad;
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool PutBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The header: `module` at byte 85, the 16 serial bytes at 69.
QByteArray Header(uint8_t module, const QByteArray& serial, int size = 168)
{
    QByteArray h(size, '\0');
    if (size > 85)
        h[85] = char(module);
    if (size >= 85)
        h.replace(69, 16, serial.leftJustified(16, '\0').left(16));
    return h;
}

TEST(CoefFiles, HeaderProbesReadTheModuleFlagAndTheSerialNumber)
{
    CRcvOpScene s;
    QTemporaryDir dir;
    const QByteArray noSerial(16, char(0xFF));
    QByteArray halfNone(16, char(0xFF));
    halfNone.replace(8, 8, QByteArray("XY\0\0\0\0\0\0", 8));
    struct Row {
        const char* what;
        QByteArray bytes;
        int32_t type;
        QString serial;
    } rows[] = {
        {"module flag 2", Header(2, "M-1"), 1, QStringLiteral("M-1")},
        {"cabinet", Header(0, "CAB-0000000000007"), 0, QStringLiteral("CAB-000000000000")},
        {"no serial", Header(1, noSerial), 1, QString()},
        {"0xFF in one half", Header(0, halfNone), 0, QString::fromLatin1(QByteArray(8, char(0xFF)) + "XY")},
        {"167 bytes", Header(1, "SHORT", 167), 255, QString()},
        {"empty", QByteArray(), 255, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = dir.filePath(QString::fromLatin1(row.what) + QStringLiteral(".9wCoef"));
        ASSERT_TRUE(PutBytes(path, row.bytes));
        EXPECT_EQ(s.control->GetCoefFileType(path), row.type);
        EXPECT_EQ(s.control->GetCoefFileSN(path), row.serial);
    }
    EXPECT_EQ(s.control->GetCoefFileType(dir.filePath(QStringLiteral("missing"))), 255);
    EXPECT_EQ(s.control->GetCoefFileSN(dir.filePath(QStringLiteral("missing"))), QString());
}

// The pure pieces: sizes, rectangles, keys, flags and serial bytes.
TEST(CoefFiles, SizesKeysFlagsAndSerialBytes)
{
    using namespace tqctl::coef;
    SCardSize size;
    struct SizeRow {
        uint64_t value;
        bool ok;
    } sizes[] = {{CardSize(1, 1), true}, {CardSize(65535, 65535), true}, {CardSize(0, 4), false},
                 {CardSize(4, 0), false}, {CardSize(65536, 4), false}, {CardSize(4, 65536), false},
                 {CardSize(-1, 4), false}};
    for (const SizeRow& row : sizes)
        EXPECT_EQ(SplitCardSize(row.value, size), row.ok) << std::hex << row.value;
    ASSERT_TRUE(SplitCardSize(CardSize(300, 200), size));
    EXPECT_TRUE(InsideCard(SModuleCoefRegion{290, 190, 10, 10, 0, 0, {}}, size));
    EXPECT_FALSE(InsideCard(SModuleCoefRegion{291, 190, 10, 10, 0, 0, {}}, size));
    EXPECT_FALSE(InsideCard(SModuleCoefRegion{-1, 0, 10, 10, 0, 0, {}}, size));
    EXPECT_FALSE(InsideCard(SModuleCoefRegion{0, 0, 0, 10, 0, 0, {}}, size));
    ASSERT_TRUE(SplitCardSize(CardSize(2048, 2048), size));
    EXPECT_FALSE(InsideCard(SModuleCoefRegion{0, 0, 1024, 513, 0, 0, {}}, size));

    uint16_t key = 0;
    ASSERT_TRUE(ModuleKey(1, 0, key));
    EXPECT_EQ(key, 0x0100);
    ASSERT_TRUE(ModuleKey(0, 1, key));
    EXPECT_EQ(key, 0x0001);
    EXPECT_FALSE(ModuleKey(256, 0, key));
    EXPECT_FALSE(ModuleKey(0, -1, key));

    struct FlagRow {
        SCaliCoefFileOption option;
        bool writing;
        uint8_t chroma, a, whole, b;
    } flags[] = {
        {{true, false, false, false, false, true, {}}, false, 1, 0, 0, 0},   // normal
        {{false, false, true, false, false, false, {}}, false, 0, 0, 0, 0},  // high layer
        {{false, false, false, false, false, false, {}}, true, 0, 0, 1, 0},  // low layer
        {{false, true, false, true, true, false, {}}, false, 0, 1, 0, 1},    // chip low brightness, FCCL
        {{false, true, false, false, false, true, {}}, true, 0, 0, 0, 0},    // writing: normal masks A
        {{false, true, false, false, false, true, {}}, false, 0, 1, 0, 0},
    };
    for (const FlagRow& row : flags) {
        const STransferFlags f = FlagsOf(row.option, row.writing);
        EXPECT_EQ(std::vector<int>({f.chroma, f.optionA, f.wholeLayer, f.optionB}),
                  std::vector<int>({row.chroma, row.a, row.whole, row.b}));
    }

    uint8_t serial[16];
    SerialBytes("", serial);
    EXPECT_EQ(std::vector<uint8_t>(serial, serial + 16), std::vector<uint8_t>(16, 0xFF));
    SerialBytes("ABCDEFGHIJKLMNOPQRS", serial);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(serial), 16), "ABCDEFGHIJKLMNOP");
    SerialBytes("M7", serial);
    EXPECT_EQ(serial[0], 'M');
    EXPECT_EQ(serial[2], 0);
    EXPECT_EQ(serial[15], 0);
}

// A scene whose card operations record what the control attached and can
// fill the read-back buffer or look at the store when the transfer starts.
struct CoefScene : CRcvOpScene {
    CoefScene()
    {
        cards.OnFill<int32_t, CColorCorrectCoef*>("CaliAttachCoef", [this](int32_t& link, CColorCorrectCoef*& coef) {
            attachedLink = link;
            attached = coef;
        });
    }
    CColorCorrectCoef* attached = nullptr;
    int32_t attachedLink = -1;
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// Cabinet reads: the card's cells become the target file (old content
// replaced), with the serial number and the cabinet flag; a chroma read the
// card wrote nothing into saves identity matrices; the options' flags and
// the extended read-back.
TEST(CoefFiles, CabinetReadSavesTheCardIntoTheTarget)
{
    CoefScene s;
    constexpr int32_t w = 5, h = 3;
    bool fillCells = true;
    std::vector<uint8_t> plainOptions;
    s.cards.OnFill<const int32_t*, const int32_t*, int32_t, SReadCaliCoefParamEx>(
        "ReadbackCaliCoef", [&](const int32_t*& port, const int32_t*& card, int32_t& count, SReadCaliCoefParamEx& p) {
            EXPECT_EQ(port[0], kPort);
            EXPECT_EQ(card[0], kCard);
            EXPECT_EQ(count, 1);
            EXPECT_NE(p.progress, nullptr);
            plainOptions = {p.option1, p.option2, p.option3, p.option4, p.option5, p.option6};
            if (fillCells) {
                const std::vector<float> cells = PatternCells(0, 0, w, h);
                std::memcpy(p.target, cells.data(), cells.size() * sizeof(float));
            }
        });
    std::vector<uint8_t> extendedOptions;
    s.cards.OnFill<const int32_t*, const int32_t*, int32_t, SReadCaliCoefParam>(
        "ReadbackCaliCoefOfCard", [&](const int32_t*&, const int32_t*&, int32_t&, SReadCaliCoefParam& p) {
            extendedOptions = {p.option1, p.option2, p.option3, p.option4, p.option5, p.option6};
            const std::vector<float> cells = PatternCells(0, 0, w, h);
            std::memcpy(p.target, cells.data(), cells.size() * sizeof(float));
        });

    const QString target = s.Path("cabinet.9wCoef");
    ASSERT_TRUE(PutBytes(target, "old"));
    SCaliCoefFileOption option{true, false, false, false, false, true, "CAB-7"};
    ASSERT_EQ(s.control->ReadCabinetCaliCoef(Card(), CardSize(w, h), target, option, 10.0), 0);
    EXPECT_EQ(s.attachedLink, int32_t(tqtest::kSceneLink));
    EXPECT_EQ(plainOptions, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.control->GetCoefFileType(target), 0);
    EXPECT_EQ(s.control->GetCoefFileSN(target), QStringLiteral("CAB-7"));
    {
        SStore back(true);
        back.coef->SetSize(w, h);
        SRect rect{0, 0, w, h};
        ASSERT_EQ(back.coef->LoadCoefFile(QFile::encodeName(target).constData(), &rect, 1), 0);
        EXPECT_EQ(Mismatches(back.coef.get(), true, 0, 0, w, h, CoefAt), 0);
    }

    // Nothing written by the card: identity matrices; low layer (no layer
    // flag) asks for the whole layer.
    fillCells = false;
    const QString identity = s.Path("identity");
    option = SCaliCoefFileOption{true, false, false, false, false, false, ""};
    ASSERT_EQ(s.control->ReadCabinetCaliCoef(Card(), CardSize(w, h), identity, option, 10.0), 0);
    EXPECT_EQ(plainOptions, (std::vector<uint8_t>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(s.control->GetCoefFileSN(identity), QString());
    {
        SStore back(true);
        back.coef->SetSize(w, h);
        SRect rect{0, 0, w, h};
        ASSERT_EQ(back.coef->LoadCoefFile(QFile::encodeName(identity).constData(), &rect, 1), 0);
        EXPECT_EQ(Mismatches(back.coef.get(), true, 0, 0, w, h,
                             [](int32_t, int32_t, int e) { return e % 4 == 0 ? 1.0f : 0.0f; }),
                  0);
    }

    // The extended read-back for the FCCL option, brightness.
    const QString extended = s.Path("low.3wLowCoef");
    option = SCaliCoefFileOption{false, true, false, true, true, false, "X"};
    ASSERT_EQ(s.control->ReadCabinetCaliCoef(Card(), CardSize(w, h), extended, option, 10.0), 0);
    EXPECT_EQ(extendedOptions, (std::vector<uint8_t>{0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(s.cards.CountOf("ReadbackCaliCoef"), 2u);
    {
        SStore back(false);
        back.coef->SetSize(w, h);
        SRect rect{0, 0, w, h};
        ASSERT_EQ(back.coef->LoadCoefFile(QFile::encodeName(extended).constData(), &rect, 1), 0);
        EXPECT_EQ(Mismatches(back.coef.get(), false, 0, 0, w, h, CoefAt), 0);
    }
    EXPECT_TRUE(HandOverFiles().isEmpty()) << HandOverFiles().join(QLatin1Char(' ')).toStdString();
}

// A module read: the key 0x0100 for jx 1, in 0; the module's cells land at
// its rectangle of a store sized to the card; the module flag and the
// module's serial number in the header.
TEST(CoefFiles, ModuleReadLandsAtTheModuleRectangle)
{
    CoefScene s;
    std::vector<int32_t> asked;
    s.cards.OnFill<const int32_t*, const int32_t*, const uint16_t*, int32_t, SReadCaliCoefParam>(
        "ReadbackCaliCoefByList",
        [&](const int32_t*& port, const int32_t*& card, const uint16_t*& key, int32_t& count, SReadCaliCoefParam& p) {
            asked = {port[0], card[0], key[0], count, p.option1};
            const std::vector<float> cells = PatternCells(4, 2, 3, 2);
            std::memcpy(p.target, cells.data(), cells.size() * sizeof(float));
        });
    const QString target = s.Path("module");
    const SModuleCoefRegion module{4, 2, 3, 2, 1, 0, {}};
    SCaliCoefFileOption option{true, false, false, false, false, true, "MOD-1"};
    ASSERT_EQ(s.control->ReadModuleCaliCoef(Card(), CardSize(8, 4), target, module, option, 5.0), 0);
    EXPECT_EQ(asked, (std::vector<int32_t>{kPort, kCard, 0x0100, 1, 1}));
    EXPECT_EQ(s.attached->GetWidth(), 8);
    EXPECT_EQ(s.attached->GetHeight(), 4);
    const QByteArray bytes = FileBytes(target);
    ASSERT_GE(bytes.size(), 168);
    const auto* header = reinterpret_cast<const uint8_t*>(bytes.constData());
    EXPECT_EQ(std::vector<uint32_t>({tq::LoadU32LE(header + 20), tq::LoadU32LE(header + 24),
                                     tq::LoadU32LE(header + 28), tq::LoadU32LE(header + 32)}),
              std::vector<uint32_t>({4, 2, 3, 2}));
    EXPECT_EQ(s.control->GetCoefFileType(target), 1);
    EXPECT_EQ(s.control->GetCoefFileSN(target), QStringLiteral("MOD-1"));
    SStore back(true);
    back.coef->SetSize(8, 4);
    SRect rect{4, 2, 7, 4};
    ASSERT_EQ(back.coef->LoadCoefFile(QFile::encodeName(target).constData(), &rect, 1), 0);
    EXPECT_EQ(Mismatches(back.coef.get(), true, 4, 2, 3, 2, CoefAt), 0);

    // The extended module read-back for the FCCL option.
    std::vector<uint8_t> extended;
    s.cards.OnFill<const int32_t*, const int32_t*, const uint16_t*, int32_t, SReadCaliCoefParam>(
        "ReadbackCaliCoefByListEx",
        [&](const int32_t*&, const int32_t*&, const uint16_t*& key, int32_t& count, SReadCaliCoefParam& p) {
            extended = {uint8_t(key[0] >> 8), uint8_t(key[0]), uint8_t(count), p.option3, p.option4};
        });
    option = SCaliCoefFileOption{false, true, false, true, false, false, ""};
    const SModuleCoefRegion other{0, 0, 2, 2, 0, 1, {}};
    ASSERT_EQ(s.control->ReadModuleCaliCoef(Card(), CardSize(8, 4), target, other, option, 5.0), 0);
    EXPECT_EQ(extended, (std::vector<uint8_t>{0, 1, 1, 1, 0}));
    EXPECT_TRUE(HandOverFiles().isEmpty());
}

// Failed read-backs, refused requests and failed saves leave the target as
// it was, and no hand-over file behind.
TEST(CoefFiles, ReadFailuresLeaveTheTargetAsItWas)
{
    CoefScene s;
    const QString target = s.Path("kept.9wCoef");
    const SCaliCoefFileOption option{true, false, false, false, false, true, "SN"};
    const SModuleCoefRegion module{0, 0, 2, 2, 1, 0, {}};
    const QString handOverFolder =
        QString::fromStdString(tq::DocumentsDirectory()) + QStringLiteral("/Halvane/VelmoraTQ/Temp");
    struct Row {
        const char* what;
        std::function<void()> arrange;
        std::function<int32_t()> read;
        int32_t result;
        std::function<void()> restore;
    } rows[] = {
        {"launch refused", [&] { s.cards.SetResult("ReadbackCaliCoef", int32_t(0xE083123Bu)); },
         [&] { return s.control->ReadCabinetCaliCoef(Card(), CardSize(4, 4), target, option, 1.0); },
         int32_t(0xE083123Bu), [&] { s.cards.SetResult("ReadbackCaliCoef", 0); }},
        {"read-back failed", [&] { s.manager.SetOperation(13, 0.0f, -7); },
         [&] { return s.control->ReadCabinetCaliCoef(Card(), CardSize(4, 4), target, option, 1.0); }, -7,
         [&] { s.manager.SetOperation(13, 0.0f, 0); }},
        {"module read-back failed", [&] { s.manager.SetOperation(13, 0.0f, -9); },
         [&] { return s.control->ReadModuleCaliCoef(Card(), CardSize(4, 4), target, module, option, 1.0); }, -9,
         [&] { s.manager.SetOperation(13, 0.0f, 0); }},
        {"target folder missing", [] {},
         [&] {
             return s.control->ReadCabinetCaliCoef(Card(), CardSize(4, 4), s.Path("none/x.9wCoef"), option, 1.0);
         },
         kFailure, [] {}},
        {"hand-over folder blocked",
         [&] {
             QDir(handOverFolder).removeRecursively();
             PutBytes(handOverFolder, "a file");
         },
         [&] { return s.control->ReadCabinetCaliCoef(Card(), CardSize(4, 4), target, option, 1.0); }, kFailure,
         [&] { QFile::remove(handOverFolder); }},
        {"card size 0", [] {},
         [&] { return s.control->ReadCabinetCaliCoef(Card(), CardSize(0, 4), target, option, 1.0); }, kFailure,
         [] {}},
        {"card size over 65535", [] {},
         [&] { return s.control->ReadCabinetCaliCoef(Card(), CardSize(4, 65536), target, option, 1.0); },
         kFailure, [] {}},
        {"module outside the card", [] {},
         [&] {
             return s.control->ReadModuleCaliCoef(Card(), CardSize(4, 4), target, SModuleCoefRegion{3, 0, 2, 2, 1, 0, {}},
                                                  option, 1.0);
         },
         kFailure, [] {}},
        {"module index past a byte", [] {},
         [&] {
             return s.control->ReadModuleCaliCoef(Card(), CardSize(4, 4), target,
                                                  SModuleCoefRegion{0, 0, 2, 2, 256, 0, {}}, option, 1.0);
         },
         kFailure, [] {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(PutBytes(target, "keep me"));
        row.arrange();
        EXPECT_EQ(row.read(), row.result);
        row.restore();
        EXPECT_EQ(FileBytes(target), QByteArray("keep me"));
        EXPECT_TRUE(HandOverFiles().isEmpty());
        EXPECT_FALSE(QFile::exists(s.Path("none")));
    }

    // Without exactly one selected processor nothing reaches the cards.
    s.cards.log.Clear();
    tqtest::CModelProcessor second(8192, 2160, false);
    tqtest::SelectProcessors({&s.processor, &second});
    EXPECT_EQ(s.control->ReadCabinetCaliCoef(Card(), CardSize(4, 4), target, option, 1.0), kFailure);
    tqtest::SelectProcessors({});
    EXPECT_EQ(s.control->WriteCabinetCaliCoef(Card(), CardSize(4, 4), target, option, 1.0), kFailure);
    EXPECT_TRUE(s.cards.CallNames().empty()) << s.cards.log.Text();
}

// The card store's record of the card or module is larger than the card
// size or module region given: the read-back would write past the buffer,
// so nothing is read.
TEST(CoefFiles, ReadsRefuseACardLargerThanTheirBuffer)
{
    CoefScene s;
    tqtest::CRecordingReceiverInfo info;
    s.manager.SetReceiver(&s.cards, nullptr, &info);
    s.control->Refresh();
    SRcvCardRecord record;
    std::memset(record.bytes, 0, sizeof record.bytes);
    rcvcard::SetI32(record, rcvcard::kWidth, 8);
    rcvcard::SetI32(record, rcvcard::kHeight, 4);
    info.SetResult<SRcvCardRecord*>("FindReceiver", &record);
    auto states = tqtest::ModuleStates(kCard, {{1, 0, true}});  // one module of 64 x 32
    info.SetResult<SRcvModuleStateRecord*>("FindModuleStateInfo", states.get());
    const SCaliCoefFileOption option{false, false, false, false, false, true, ""};
    const QString target = s.Path("t.3wCoef");
    EXPECT_EQ(s.control->ReadCabinetCaliCoef(Card(), CardSize(8, 3), target, option, 1.0), kFailure);
    EXPECT_EQ(s.control->ReadModuleCaliCoef(Card(), CardSize(128, 64), target, SModuleCoefRegion{0, 0, 64, 16, 1, 0, {}},
                                            option, 1.0),
              kFailure);
    EXPECT_EQ(s.cards.CountOf("ReadbackCaliCoef") + s.cards.CountOf("ReadbackCaliCoefByList"), 0u);
    EXPECT_FALSE(QFile::exists(target));
    // Sized as the card store holds them: read.
    EXPECT_EQ(s.control->ReadCabinetCaliCoef(Card(), CardSize(8, 4), target, option, 1.0), 0);
    EXPECT_EQ(s.control->ReadModuleCaliCoef(Card(), CardSize(128, 64), target, SModuleCoefRegion{0, 0, 64, 32, 1, 0, {}},
                                            option, 1.0),
              0);
    s.manager.SetReceiver(&s.cards);
}

// Cabinet writes: the file, loaded by its exact type, is in the store when
// the card takes it; refused types, sizes and options never reach the
// transfer.
TEST(CoefFiles, CabinetWriteLoadsTheFileByItsTypeBeforeTheTransfer)
{
    CoefScene s;
    constexpr int32_t w = 6, h = 4;
    int mismatches = -1;
    std::vector<uint8_t> options;
    bool chromaStore = true;
    QStringList workingFiles;
    const auto look = [&](const int32_t* ports, const int32_t* cards, int32_t count, SSendOrSaveCaliCoefParam& p) {
        EXPECT_EQ(ports[0], kPort);
        EXPECT_EQ(cards[0], kCard);
        EXPECT_EQ(count, 1);
        EXPECT_NE(p.progress, nullptr);
        options = {p.option1, p.option2, p.option3, p.option4, p.option5, p.option6, p.option7};
        mismatches = Mismatches(s.attached, chromaStore, 0, 0, w, h, CoefAt);
        workingFiles << HandOverFiles();
    };
    s.cards.OnFill<const int32_t*, const int32_t*, int32_t, SSendOrSaveCaliCoefParam>(
        "RunCaliCoefTransfer", [&](const int32_t*& ports, const int32_t*& cards, int32_t& count,
                                   SSendOrSaveCaliCoefParam& p) { look(ports, cards, count, p); });
    s.cards.OnFill<const int32_t*, const int32_t*, int32_t, SSendOrSaveCaliCoefParam>(
        "RunCaliCoefTransferByRcv", [&](const int32_t*& ports, const int32_t*& cards, int32_t& count,
                                        SSendOrSaveCaliCoefParam& p) { look(ports, cards, count, p); });

    const SCaliCoefFileOption chromaNormal{true, false, false, false, false, true, ""};
    const SCaliCoefFileOption brightHigh{false, false, true, false, false, false, ""};
    const SCaliCoefFileOption brightFccl{false, true, false, true, true, false, ""};
    struct Row {
        const char* name;
        bool chromaFile, byteFormat;
        SCaliCoefFileOption option;
        uint64_t size;
        int32_t result;
        const char* transfer;
        std::vector<uint8_t> options;
    } rows[] = {
        {"a.9wCoef", true, false, chromaNormal, CardSize(w, h), 0, "RunCaliCoefTransfer", {0, 1, 0, 0, 0, 0, 0}},
        {"a.9fCoef", true, false, chromaNormal, CardSize(w, h), 0, "RunCaliCoefTransfer", {0, 1, 0, 0, 0, 0, 0}},
        {"a.9BCoef", true, true, chromaNormal, CardSize(w, h), 0, "RunCaliCoefTransfer", {0, 1, 0, 0, 0, 0, 0}},
        {"a.3wCoef", false, false, brightHigh, CardSize(w, h), 0, "RunCaliCoefTransfer", {0, 0, 0, 0, 0, 0, 0}},
        {"a.3BCoef", false, true, brightHigh, CardSize(w, h), 0, "RunCaliCoefTransfer", {0, 0, 0, 0, 0, 0, 0}},
        {"a.3wLowCoef", false, false, brightFccl, CardSize(w, h), 0, "RunCaliCoefTransferByRcv", {1, 0, 0, 1, 1, 0, 0}},
        {"b.9BCoef", true, true, chromaNormal, CardSize(0, h), kFailure, nullptr, {}},
        {"b.3wCoef", false, false, chromaNormal, CardSize(w, h), kFailure, nullptr, {}},
        {"b.9wCoef", true, false, brightHigh, CardSize(w, h), kFailure, nullptr, {}},
        {"b.9bcoef", true, true, chromaNormal, CardSize(w, h), kFailure, nullptr, {}},
        {"noType", true, false, chromaNormal, CardSize(w, h), kFailure, nullptr, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString source = s.Path(row.name);
        ASSERT_TRUE(WritePatternFile(source, row.chromaFile, row.byteFormat, 0, 0, w, h));
        const QByteArray before = FileBytes(source);
        s.cards.log.Clear();
        mismatches = -1;
        chromaStore = row.option.bChroma;
        EXPECT_EQ(s.control->WriteCabinetCaliCoef(Card(), row.size, source, row.option, 10.0), row.result);
        if (row.transfer) {
            EXPECT_EQ(s.cards.CountOf(row.transfer), 1u);
            EXPECT_EQ(mismatches, 0);
            EXPECT_EQ(options, row.options);
            EXPECT_EQ(s.attachedLink, int32_t(tqtest::kSceneLink));
            ASSERT_EQ(s.cards.CountOf("CaliSetCoefOrigin"), 1u);
            EXPECT_EQ(tqtest::IntArg(s.cards.CallsOf("CaliSetCoefOrigin")[0], 0), 0);
        } else {
            EXPECT_EQ(s.cards.CountOf("RunCaliCoefTransfer") + s.cards.CountOf("RunCaliCoefTransferByRcv"), 0u);
        }
        EXPECT_EQ(FileBytes(source), before);
        EXPECT_TRUE(HandOverFiles().isEmpty());
    }
    // Each call had a working file of its own while the card took it.
    ASSERT_EQ(workingFiles.size(), 6);
    EXPECT_EQ(workingFiles.removeDuplicates(), 0);
    EXPECT_TRUE(workingFiles.filter(QStringLiteral("temp-")).size() == 6 && workingFiles.contains(QStringLiteral("temp.9wCoef")) == false);
    // A missing source: no transfer.
    s.cards.log.Clear();
    EXPECT_EQ(s.control->WriteCabinetCaliCoef(Card(), CardSize(w, h), s.Path("gone.9wCoef"), chromaNormal, 1.0),
              kFailure);
    EXPECT_EQ(s.cards.CountOf("RunCaliCoefTransfer"), 0u);
    // A file whose bytes are not of its type: the store's reader refuses it.
    const QString junk = s.Path("junk.9wCoef");
    ASSERT_TRUE(PutBytes(junk, QByteArray(400, 'j')));
    EXPECT_LT(s.control->WriteCabinetCaliCoef(Card(), CardSize(w, h), junk, chromaNormal, 1.0), 0);
    EXPECT_EQ(s.cards.CountOf("RunCaliCoefTransfer"), 0u);
    EXPECT_TRUE(HandOverFiles().isEmpty());
    // A file cut short after its header fails as a file that does not load
    // (the code the dialogs tell "cut short or damaged" by), for a cabinet
    // and for a module write alike; nothing is sent.
    const QString whole = s.Path("whole.3wCoef");
    ASSERT_TRUE(WritePatternFile(whole, false, false, 0, 0, w, h));
    const QByteArray bytes = FileBytes(whole);
    ASSERT_GT(bytes.size(), 168 + 16);
    const QString cut = s.Path("cut.3wCoef");
    ASSERT_TRUE(PutBytes(cut, bytes.left(bytes.size() - 16)));
    EXPECT_EQ(s.control->WriteCabinetCaliCoef(Card(), CardSize(w, h), cut, brightHigh, 1.0), hvn::E_BAD_MAGIC);
    SModuleCoefFile module;
    module.iWidth = w;
    module.iHeight = h;
    module.strFilePath = cut.toStdString();
    EXPECT_EQ(s.control->WriteModuleCaliCoef(Card(), CardSize(w, h), {module}, brightHigh, 1.0), hvn::E_BAD_MAGIC);
    EXPECT_EQ(s.cards.CountOf("RunCaliCoefTransfer") + s.cards.CountOf("RunCaliCoefTransferByList"), 0u);
}

// Module writes: every module's file at its rectangle of the card-sized
// store, keys jx x 256 + in in list order, one transfer; a list that is
// empty or holds one bad entry sends nothing.
TEST(CoefFiles, ModuleWriteKeysEveryModuleAndSendsOnce)
{
    CoefScene s;
    constexpr int32_t w = 8, h = 4;
    std::vector<int32_t> asked;
    int mismatches = -1;
    s.cards.OnFill<const int32_t*, const int32_t*, const uint16_t*, int32_t, SSendOrSaveCaliCoefParam>(
        "RunCaliCoefTransferByList", [&](const int32_t*& ports, const int32_t*& cards, const uint16_t*& keys,
                                         int32_t& count, SSendOrSaveCaliCoefParam& p) {
            asked.clear();
            for (int32_t i = 0; i < count; ++i) {
                asked.push_back(ports[i]);
                asked.push_back(cards[i]);
                asked.push_back(keys[i]);
            }
            asked.push_back(p.option2);
            asked.push_back(p.option6);
            mismatches = Mismatches(s.attached, true, 0, 0, 2, 2, CoefAt) +
                         Mismatches(s.attached, true, 4, 2, 3, 2, CoefAt);
        });
    const QString first = s.Path("m1.9wCoef");
    const QString second = s.Path("m2.9BCoef");
    ASSERT_TRUE(WritePatternFile(first, true, false, 0, 0, 2, 2));
    ASSERT_TRUE(WritePatternFile(second, true, true, 4, 2, 3, 2));
    const QList<SModuleCoefFile> modules = {
        SModuleCoefFile{0, 0, 2, 2, 1, 0, first.toStdString()},
        SModuleCoefFile{4, 2, 3, 2, 0, 1, second.toStdString()},
    };
    const SCaliCoefFileOption lowLayer{true, false, false, false, false, false, ""};
    ASSERT_EQ(s.control->WriteModuleCaliCoef(Card(), CardSize(w, h), modules, lowLayer, 10.0), 0);
    EXPECT_EQ(asked, (std::vector<int32_t>{kPort, kCard, 0x0100, kPort, kCard, 0x0001, 1, 1}));
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(s.attached->GetWidth(), w);

    std::vector<uint8_t> extended;
    s.cards.OnFill<const int32_t*, const int32_t*, const uint16_t*, int32_t, SSendOrSaveCaliCoefParam>(
        "RunCaliCoefTransferByListEx", [&](const int32_t*&, const int32_t*&, const uint16_t*& keys, int32_t& count,
                                           SSendOrSaveCaliCoefParam& p) {
            extended = {uint8_t(keys[0] >> 8), uint8_t(count), p.option2, p.option4, p.option5};
        });
    const SCaliCoefFileOption fccl{true, true, false, true, false, false, ""};
    ASSERT_EQ(s.control->WriteModuleCaliCoef(Card(), CardSize(w, h), modules, fccl, 10.0), 0);
    EXPECT_EQ(extended, (std::vector<uint8_t>{1, 2, 1, 1, 0}));

    s.cards.log.Clear();
    const std::string brightness = s.Path("b.3wCoef").toStdString();
    ASSERT_TRUE(WritePatternFile(QString::fromStdString(brightness), false, false, 0, 0, 2, 2));
    const QList<QList<SModuleCoefFile>> refused = {
        {},
        {modules[0], SModuleCoefFile{0, 0, 2, 2, 0, 1, brightness}},             // a brightness file, chroma
        {modules[0], SModuleCoefFile{0, 0, 0, 2, 0, 1, first.toStdString()}},    // width 0
        {modules[0], SModuleCoefFile{7, 0, 2, 2, 0, 1, first.toStdString()}},    // past the card
        {modules[0], SModuleCoefFile{0, 0, 2, 2, 0, 300, first.toStdString()}},  // in index past a byte
        {modules[0], SModuleCoefFile{0, 0, 2, 2, 0, 1, s.Path("gone.9wCoef").toStdString()}},
    };
    for (const QList<SModuleCoefFile>& list : refused) {
        SCOPED_TRACE(list.size());
        EXPECT_LT(s.control->WriteModuleCaliCoef(Card(), CardSize(w, h), list, lowLayer, 10.0), 0);
    }
    EXPECT_EQ(s.control->WriteModuleCaliCoef(Card(), CardSize(w, h), {}, lowLayer, 10.0), kFailure);
    EXPECT_EQ(s.cards.CountOf("RunCaliCoefTransferByList") + s.cards.CountOf("RunCaliCoefTransferByListEx"), 0u);
    EXPECT_TRUE(HandOverFiles().isEmpty());
}

// A file whose area is not its cabinet's or module's is refused before
// the transfer (0xE0831246), smaller or larger, class or byte format; one
// module of another area refuses the card's whole list; a header whose
// width no card has is 0xE0831234. The area probe answers each type by its
// header: the area, 0xE0831234 with the area as given, a file that cannot
// be opened, one that is no coefficient file of that type, a type of the
// other kind.
TEST(CoefFiles, WritesRefuseAFileOfAnotherAreaBeforeTheTransfer)
{
    CoefScene s;
    constexpr int32_t w = 6, h = 4;
    const SCaliCoefFileOption bright{false, false, false, false, false, true, ""};
    const struct {
        const char* name;
        bool byteFormat;
        int32_t fileWidth, fileHeight;
        int32_t result;
    } cabinets[] = {
        {"fits.3wCoef", false, w, h, 0},
        {"fits.3BCoef", true, w, h, 0},
        {"small.3wCoef", false, 3, 2, hvn::E_COEF_NOT_HELD},
        {"narrow.3wCoef", false, w - 1, h, hvn::E_COEF_NOT_HELD},
        {"large.3wCoef", false, 2 * w, h, hvn::E_COEF_NOT_HELD},
        {"small.3BCoef", true, 3, h, hvn::E_COEF_NOT_HELD},
    };
    for (const auto& row : cabinets) {
        SCOPED_TRACE(row.name);
        const QString source = s.Path(row.name);
        ASSERT_TRUE(WritePatternFile(source, false, row.byteFormat, 0, 0, row.fileWidth, row.fileHeight));
        s.cards.log.Clear();
        EXPECT_EQ(s.control->WriteCabinetCaliCoef(Card(), CardSize(w, h), source, bright, 1.0), row.result);
        EXPECT_EQ(s.cards.CountOf("RunCaliCoefTransfer"), row.result == 0 ? 1u : 0u);
        int32_t fileWidth = 0, fileHeight = 0;
        EXPECT_EQ(s.control->GetCoefFileArea(source, false, fileWidth, fileHeight), 0);
        EXPECT_EQ(fileWidth, row.fileWidth);
        EXPECT_EQ(fileHeight, row.fileHeight);
    }
    // The header's width field made 70000.
    QByteArray bytes = FileBytes(s.Path("fits.3wCoef"));
    tq::StoreU32LE(reinterpret_cast<uint8_t*>(bytes.data()) + 28, 70000);
    ASSERT_TRUE(PutBytes(s.Path("wide.3wCoef"), bytes));
    s.cards.log.Clear();
    EXPECT_EQ(s.control->WriteCabinetCaliCoef(Card(), CardSize(w, h), s.Path("wide.3wCoef"), bright, 1.0),
              hvn::E_AREA_WIDTH);
    int32_t fileWidth = 0, fileHeight = 0;
    EXPECT_EQ(s.control->GetCoefFileArea(s.Path("wide.3wCoef"), false, fileWidth, fileHeight), hvn::E_AREA_WIDTH);
    EXPECT_EQ(fileWidth, 70000);
    EXPECT_EQ(fileHeight, h);

    // Modules of 3 x 4 side by side: one file of 2 x 2 refuses the list.
    ASSERT_TRUE(WritePatternFile(s.Path("left.3wCoef"), false, false, 0, 0, 3, h));
    ASSERT_TRUE(WritePatternFile(s.Path("right.3wCoef"), false, false, 3, 0, 3, h));
    ASSERT_TRUE(WritePatternFile(s.Path("right-small.3wCoef"), false, false, 3, 0, 2, 2));
    const QList<SModuleCoefFile> fits = {
        SModuleCoefFile{0, 0, 3, h, 1, 0, s.Path("left.3wCoef").toStdString()},
        SModuleCoefFile{3, 0, 3, h, 0, 1, s.Path("right.3wCoef").toStdString()},
    };
    QList<SModuleCoefFile> oneSmall = fits;
    oneSmall[1].strFilePath = s.Path("right-small.3wCoef").toStdString();
    QList<SModuleCoefFile> oneWide = fits;
    oneWide[0].strFilePath = s.Path("wide.3wCoef").toStdString();
    EXPECT_EQ(s.control->WriteModuleCaliCoef(Card(), CardSize(w, h), oneSmall, bright, 1.0), hvn::E_COEF_NOT_HELD);
    EXPECT_EQ(s.control->WriteModuleCaliCoef(Card(), CardSize(w, h), oneWide, bright, 1.0), hvn::E_AREA_WIDTH);
    EXPECT_EQ(s.cards.CountOf("RunCaliCoefTransferByList"), 0u);
    EXPECT_EQ(s.control->WriteModuleCaliCoef(Card(), CardSize(w, h), fits, bright, 1.0), 0);
    EXPECT_EQ(s.cards.CountOf("RunCaliCoefTransferByList"), 1u);
    EXPECT_TRUE(HandOverFiles().isEmpty());

    // The probe by type.
    QByteArray noise(3000, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char(uint8_t((uint32_t(i) * 2654435761u) >> 13));
    ASSERT_TRUE(PutBytes(s.Path("C_random.3wCoef"), noise));
    ASSERT_TRUE(WritePatternFile(s.Path("chroma.9wCoef"), true, false, 0, 0, w, h));
    const struct {
        const char* name;
        bool chroma;
        int32_t result;
    } probes[] = {
        {"C_random.3wCoef", false, hvn::E_BAD_MAGIC},
        {"gone.3wCoef", false, hvn::E_FILE_OPEN},
        {"chroma.9wCoef", true, 0},
        {"chroma.9wCoef", false, kFailure},   // a chroma type in a brightness probe
        {"fits.3wCoef", true, kFailure},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.name);
        EXPECT_EQ(s.control->GetCoefFileArea(s.Path(probe.name), probe.chroma, fileWidth, fileHeight), probe.result);
    }
    EXPECT_EQ(s.control->WriteCabinetCaliCoef(Card(), CardSize(w, h), s.Path("C_random.3wCoef"), bright, 1.0),
              hvn::E_BAD_MAGIC);
}

// A card that no longer answers fails a write in the card operations'
// transfer, which asks the cards after its sends: the write's result is the
// transfer's, and after a success or a failed send the control reads no
// register of its own. After a transfer that went unanswered it asks the
// card once what went silent: a card that answers leaves the transfer's
// code, a silent one gives the reply time-out.
TEST(CoefFiles, WritesReportTheTransfersAnswerCheck)
{
    CoefScene s;
    constexpr int32_t kNoAnswer = int32_t(0xE0830030u);
    const QString cabinetFile = s.Path("card.3wCoef");
    ASSERT_TRUE(WritePatternFile(cabinetFile, false, false, 0, 0, 4, 4));
    const QString moduleFile = s.Path("module.3wCoef");
    ASSERT_TRUE(WritePatternFile(moduleFile, false, false, 0, 0, 2, 2));
    const SCaliCoefFileOption normal{false, false, false, false, true, false, ""};
    const SCaliCoefFileOption fccl{false, true, false, true, true, false, ""};
    const QList<SModuleCoefFile> modules = {SModuleCoefFile{0, 0, 2, 2, 1, 0, moduleFile.toStdString()}};
    struct Write {
        const char* what;
        const char* transfer;
        std::function<int32_t()> run;
    } writes[] = {
        {"cabinet", "RunCaliCoefTransfer",
         [&] { return s.control->WriteCabinetCaliCoef(Card(), CardSize(4, 4), cabinetFile, normal, 1.0); }},
        {"cabinet, chip low brightness", "RunCaliCoefTransferByRcv",
         [&] { return s.control->WriteCabinetCaliCoef(Card(), CardSize(4, 4), cabinetFile, fccl, 1.0); }},
        {"module", "RunCaliCoefTransferByList",
         [&] { return s.control->WriteModuleCaliCoef(Card(), CardSize(4, 4), modules, normal, 1.0); }},
        {"module, chip low brightness", "RunCaliCoefTransferByListEx",
         [&] { return s.control->WriteModuleCaliCoef(Card(), CardSize(4, 4), modules, fccl, 1.0); }},
    };
    const struct {
        int32_t sent;
        int32_t cardAnswer;   // what the card's register read answers
        int32_t told;
        size_t reads;
    } cases[] = {
        {0, kNoAnswer, 0, 0},
        {-7, kNoAnswer, -7, 0},
        {kNoAnswer, 0, kNoAnswer, 1},
        {kNoAnswer, kNoAnswer, int32_t(0xE0830033u), 1},
    };
    for (const Write& write : writes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(write.what) + ", " + std::to_string(c.sent) + ", " + std::to_string(c.cardAnswer));
            s.cards.log.Clear();
            s.cards.SetResult("GetEnableCorrect", c.cardAnswer);
            s.manager.SetOperation(11, 0.0f, c.sent);
            EXPECT_EQ(write.run(), c.told);
            s.manager.SetOperation(11, 0.0f, 0);
            EXPECT_EQ(s.cards.CountOf(write.transfer), 1u);
            EXPECT_EQ(s.cards.CallsOf("GetEnableCorrect").size(), c.reads);
        }
    }
}

// The stores hold one card: each transfer clears the transfer's origin flag
// before the card operations start it, so the card's rectangle is taken
// from (0, 0) of the store, and sets it back on every way out: after
// success, a refused launch, a failed operation and a file refused after
// the flag was cleared.
TEST(CoefFiles, TransfersTakeTheCardFromTheStoreOriginAndSetTheFlagBack)
{
    CoefScene s;
    bool useOrigin = true;
    int flagCalls = 0;
    s.cards.OnFill<bool>("CaliSetUseCoefOrigin", [&](bool& use) {
        useOrigin = use;
        ++flagCalls;
    });
    std::vector<int> launchedWith;   // the flag at each launch, 1 set
    for (const char* launch : {"ReadbackCaliCoef", "ReadbackCaliCoefByList", "RunCaliCoefTransfer",
                               "RunCaliCoefTransferByList"})
        s.cards.OnCall(launch, [&] { launchedWith.push_back(useOrigin ? 1 : 0); });
    const QString chromaFile = s.Path("card.9wCoef");
    ASSERT_TRUE(WritePatternFile(chromaFile, true, false, 0, 0, 4, 4));
    const QString junk = s.Path("junk.9wCoef");
    ASSERT_TRUE(PutBytes(junk, QByteArray(400, 'j')));
    const SCaliCoefFileOption option{true, false, false, false, false, true, "SN"};
    const SModuleCoefRegion module{0, 0, 2, 2, 1, 0, {}};
    const QList<SModuleCoefFile> modules = {SModuleCoefFile{0, 0, 4, 4, 1, 0, chromaFile.toStdString()}};
    struct Row {
        const char* what;
        std::function<void()> arrange;
        std::function<int32_t()> run;
        bool launched;
        bool succeeds;
        std::function<void()> restore;
    } rows[] = {
        {"cabinet read", [] {},
         [&] { return s.control->ReadCabinetCaliCoef(Card(), CardSize(4, 4), s.Path("r.9wCoef"), option, 1.0); },
         true, true, [] {}},
        {"module read", [] {},
         [&] {
             return s.control->ReadModuleCaliCoef(Card(), CardSize(4, 4), s.Path("m.9wCoef"), module, option, 1.0);
         },
         true, true, [] {}},
        {"cabinet write", [] {},
         [&] { return s.control->WriteCabinetCaliCoef(Card(), CardSize(4, 4), chromaFile, option, 1.0); }, true,
         true, [] {}},
        {"module write", [] {},
         [&] { return s.control->WriteModuleCaliCoef(Card(), CardSize(4, 4), modules, option, 1.0); }, true, true,
         [] {}},
        {"read launch refused", [&] { s.cards.SetResult("ReadbackCaliCoef", int32_t(0xE083123Bu)); },
         [&] { return s.control->ReadCabinetCaliCoef(Card(), CardSize(4, 4), s.Path("r.9wCoef"), option, 1.0); },
         true, false, [&] { s.cards.SetResult("ReadbackCaliCoef", 0); }},
        {"send failed", [&] { s.manager.SetOperation(11, 0.0f, -7); },
         [&] { return s.control->WriteCabinetCaliCoef(Card(), CardSize(4, 4), chromaFile, option, 1.0); }, true,
         false, [&] { s.manager.SetOperation(11, 0.0f, 0); }},
        {"file refused after the flag was cleared", [] {},
         [&] { return s.control->WriteCabinetCaliCoef(Card(), CardSize(4, 4), junk, option, 1.0); }, false, false,
         [] {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        launchedWith.clear();
        flagCalls = 0;
        row.arrange();
        const int32_t result = row.run();
        row.restore();
        if (row.succeeds)
            EXPECT_EQ(result, 0);
        else
            EXPECT_LT(result, 0);
        EXPECT_EQ(launchedWith, row.launched ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(flagCalls, 2);
        EXPECT_TRUE(useOrigin) << "set back";
    }
}

// Progress: the record rises from its value at the start by fraction x
// span (x the module count for modules), keeps its type and state, stops at
// 99, and is polled every 10 ms until the operation is idle.
TEST(CoefFiles, ProgressRisesFromItsStartAndStopsAt99)
{
    CoefScene s;
    const SCaliCoefFileOption option{false, false, false, false, false, true, ""};
    std::vector<int32_t> values;
    const auto shown = [&] {
        values.clear();
        for (const SProgressInfo& p : s.progress.Records()) {
            EXPECT_EQ(p.type, 11);
            EXPECT_EQ(p.state, 0);
            values.push_back(p.value);
        }
    };
    s.runtime.SetProgressInfo(SProgressInfo{11, 0, 35});
    s.progress.Clear();
    s.manager.ScriptOperation(13, {0.25f, 0.5f, 0.75f, 1.0f});
    const int64_t slept = s.clock.TotalSleptUs();
    ASSERT_EQ(s.control->ReadCabinetCaliCoef(Card(), CardSize(4, 4), s.Path("p.3wCoef"), option, 128.0), 0);
    shown();
    EXPECT_EQ(values, (std::vector<int32_t>{67, 99}));
    EXPECT_EQ(s.clock.TotalSleptUs() - slept, 4 * 10000);

    // Two modules, span 20: each fraction counts twice.
    const QString file = s.Path("m.3wCoef");
    ASSERT_TRUE(WritePatternFile(file, false, false, 0, 0, 2, 2));
    s.runtime.SetProgressInfo(SProgressInfo{11, 0, 10});
    s.progress.Clear();
    s.manager.ScriptOperation(11, {0.25f, 1.0f});
    const QList<SModuleCoefFile> modules = {SModuleCoefFile{0, 0, 2, 2, 1, 0, file.toStdString()},
                                            SModuleCoefFile{2, 0, 2, 2, 2, 0, file.toStdString()}};
    ASSERT_EQ(s.control->WriteModuleCaliCoef(Card(), CardSize(4, 4), modules, option, 20.0), 0);
    shown();
    EXPECT_EQ(values, (std::vector<int32_t>{20, 50}));
}

// The driver-chip type of the first card: from its stored parameter image,
// with the processor's link, or link 0 in network-interface mode; -1
// without cards, on a failed read-back or an image that does not load.
TEST(CoefFiles, ChipTypeOfTheFirstCard)
{
    CRcvOpScene s;
    EXPECT_EQ(s.control->ReadRcvChipType(), -1);  // no cards
    EXPECT_EQ(s.cards.CountOf("ReadStoredParam"), 0u);

    for (int card : {3, 1}) {
        SReceiverStatus status;
        status.sPortMask = CRcvOpScene::Port(kPort);
        status.index = card;
        s.Status()->SetRcvStatus(status.sPortMask, status);
    }
    CHWParamReceiver parameters;
    parameters.rcvGeneral.chipType = 305;
    // The parameter image as a card stores it (compressed when large).
    std::vector<uint8_t> image(size_t(parameters.rcvGeneral.GetFileLength(true)), 0);
    int imageLength = int(image.size());
    ASSERT_EQ(parameters.rcvGeneral.SaveToBuffer(image.data(), imageLength, true), 0);
    image.resize(size_t(imageLength));
    ASSERT_LE(image.size(), 28672u);
    std::vector<int32_t> asked;
    bool garbage = false;
    s.cards.OnFill<int32_t, int32_t, int32_t, SStoredRecordBuffer*>(
        "ReadStoredParam", [&](int32_t& link, int32_t& port, int32_t& card, SStoredRecordBuffer*& buffer) {
            asked = {link, port, card, *buffer->length};
            // The card's stored image as far as the buffer holds it.
            const size_t room = size_t(*buffer->length);
            std::memcpy(buffer->data, image.data(), std::min(room, image.size()));
            if (garbage)
                std::memset(buffer->data, 0x5A, 64);
            // A length past the buffer is the card's word, not the room.
            *buffer->length = garbage ? 1 << 20 : int32_t(std::min(room, image.size()));
        });
    EXPECT_EQ(s.control->ReadRcvChipType(), 305);
    EXPECT_EQ(asked, (std::vector<int32_t>{int32_t(tqtest::kSceneLink), kPort, 1, 28672}));

    garbage = true;
    EXPECT_EQ(s.control->ReadRcvChipType(), -1);
    garbage = false;
    s.cards.SetResult("ReadStoredParam", -3);
    EXPECT_EQ(s.control->ReadRcvChipType(), -1);
    s.cards.SetResult("ReadStoredParam", 0);

    // Network-interface mode reads on link 0; processor mode needs the one
    // selected processor.
    s.preference.SetDefaultNetworkMode(true);
    EXPECT_EQ(s.control->ReadRcvChipType(), 305);
    EXPECT_EQ(asked[0], 0);
    s.preference.SetDefaultNetworkMode(false);
    asked.clear();
    tqtest::SelectProcessors({});
    EXPECT_EQ(s.control->ReadRcvChipType(), -1);
    EXPECT_TRUE(asked.empty());
}

} // namespace coef_files_test
