// Screen features: scaler, blackout fade time, fail-over, freeze, and the test
// pattern with its resets and its custom picture.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <cmath>

#include "VelmoraTQModel/PackedValue.h"
#include "features/Blackout.h"
#include "features/Failover.h"
#include "features/Freeze.h"
#include "features/Scaler.h"
#include "features/TestPattern.h"

namespace {

std::string ScreenMd5Of(const std::vector<uint8_t>& bytes)
{
    return QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// Two JFIF-like pictures that agree up to the zero byte at index 4.
std::vector<uint8_t> Jfif(uint8_t tail) { return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', tail}; }

} // namespace

// Small settings objects: defaults, one change each, their resets.
TEST(ScreenFeaturesTest, ScalerBlackoutFailoverFreeze)
{
    CScaler scaler;
    EXPECT_TRUE(scaler.GetScalerEnable());
    EXPECT_EQ(scaler.GetViewportSize(), (SAreaRect{0, 0, 1920, 1080}));
    EXPECT_EQ(scaler.GetActiveAreaRect(), (SAreaRect{0, 0, 1920, 1080}));
    EXPECT_FALSE(scaler.SetViewportSize({0, 0, 1920, 1080}));
    EXPECT_TRUE(scaler.SetViewportSize({0, 0, 1920, 1081}));
    EXPECT_TRUE(scaler.SetZoomMode(2));
    scaler.Reset();
    EXPECT_EQ(scaler.GetViewportSize().height, 1080);
    EXPECT_EQ(scaler.GetZoomMode(), 0);

    CBlackout blackout;
    EXPECT_FALSE(blackout.SetBlackoutFadeTime(0.2));
    EXPECT_TRUE(blackout.SetBlackoutFadeTime(0.2000001));
    EXPECT_TRUE(blackout.SetBlackoutFadeTime(std::nan("")));
    EXPECT_TRUE(blackout.SetBlackout(true));
    blackout.Reset();
    EXPECT_FALSE(blackout.GetBlackout());
    EXPECT_EQ(blackout.GetBlackoutFadeTime(), 0.2);

    CFailover failover;
    EXPECT_TRUE(failover.SetFailOverRole(2));
    EXPECT_FALSE(failover.SetFailOverRole(2));
    EXPECT_TRUE(failover.SetForbiddenVSyncSwitch(true));
    failover.Reset();
    EXPECT_EQ(failover.GetFailOverRole(), 0);
    EXPECT_FALSE(failover.GetForbiddenVSyncSwitch());

    CFreeze freeze;
    EXPECT_TRUE(freeze.SetFreeze(true));
    EXPECT_FALSE(freeze.SetFreeze(true));
    freeze.Reset();
    EXPECT_FALSE(freeze.GetFreeze());
}

// The partial reset turns only type 21 into 7 and keeps the enable flag; the
// full reset gives type 7 and off. Both restore format and colours and keep
// the colour's fourth value.
TEST(TestPatternTest, PartialAndFullReset)
{
    struct Case {
        int32_t type;
        bool full;
        int32_t typeAfter;
        bool enableAfter;
    };
    const Case cases[] = {{21, false, 7, true}, {5, false, 5, true}, {21, true, 7, false}, {5, true, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.full ? " full" : " partial"));
        CTestPattern pattern;
        pattern.SetTestPatternEnable(true);
        pattern.SetTestPatternType(c.type);
        pattern.SetTestpatternFormat(tqmodel::PackPair(3, 1));
        pattern.SetCustomColor({1, 2, 3, 4});
        pattern.SetAdjustment({1, 1, 1});
        pattern.Reset(c.full);
        EXPECT_EQ(pattern.GetTestPatternType(), c.typeAfter);
        EXPECT_EQ(pattern.GetTestPatternEnable(), c.enableAfter);
        EXPECT_EQ(pattern.GetTestpatternFormat(), 0u);
        EXPECT_EQ(pattern.GetAdjustment().speed, 50);
        const STestPatternColor color = pattern.GetCustomColor();
        EXPECT_EQ(color.red, 512);
        EXPECT_EQ(color.blue, 512);
        EXPECT_EQ(color.reserved, 4);
    }
}

// The format's restrict flag sits in bits 32 to 39.
TEST(TestPatternTest, FormatPacking)
{
    CTestPattern pattern;
    EXPECT_TRUE(pattern.SetTestpatternFormat(tqmodel::PackPair(-2, 0x0100)));  // bit 40: not the flag
    EXPECT_EQ(pattern.GetTestpatternFormat(), tqmodel::PackPair(-2, 0));
    EXPECT_TRUE(pattern.SetTestpatternFormat(tqmodel::PackPair(-2, 0x01)));
    EXPECT_EQ(pattern.GetTestpatternFormat(), tqmodel::PackPair(-2, 1));
}

// The picture: stored once, digested over all its bytes, refused whole when
// too long, and a reference taken before a reset still reads the old bytes.
TEST(TestPatternTest, CustomPicture)
{
    CTestPattern pattern;
    EXPECT_FALSE(pattern.SetTestPatternPicture(nullptr, 0));
    EXPECT_EQ(pattern.GetTestPatternPictureSize(), 0u);
    ASSERT_NE(pattern.GetTestPatternPictureData(), nullptr);  // an empty picture exists now
    EXPECT_TRUE(pattern.GetTestPatternPictureString().empty());
    EXPECT_TRUE(pattern.GetTestPatternPictureDigest().empty());

    const std::vector<uint8_t> first = Jfif('a');
    const std::vector<uint8_t> second = Jfif('b');
    EXPECT_TRUE(pattern.SetTestPatternPicture(first.data(), first.size()));
    EXPECT_FALSE(pattern.SetTestPatternPicture(first.data(), first.size()));
    const std::string firstDigest = pattern.GetTestPatternPictureDigest();
    EXPECT_EQ(firstDigest, ScreenMd5Of(first));
    EXPECT_TRUE(pattern.SetTestPatternPicture(second.data(), second.size()));
    EXPECT_EQ(pattern.GetTestPatternPictureDigest(), ScreenMd5Of(second));
    EXPECT_NE(pattern.GetTestPatternPictureDigest(), firstDigest);
    EXPECT_EQ(pattern.GetTestPatternPictureString(), std::string(second.begin(), second.end()));

    const std::vector<uint8_t> tooLong(size_t(kMaxStoredPictureBytes) + 1, 0x11);
    EXPECT_FALSE(pattern.SetTestPatternPicture(tooLong.data(), tooLong.size()));
    EXPECT_EQ(pattern.GetTestPatternPictureSize(), second.size());
    EXPECT_EQ(pattern.GetTestPatternPictureDigest(), ScreenMd5Of(second));
    EXPECT_FALSE(pattern.SetTestPatternPicture(nullptr, 5));

    const SharedBytes held = pattern.GetTestPatternPictureData();
    pattern.Reset(false);
    EXPECT_EQ(pattern.GetTestPatternPictureData(), nullptr);
    EXPECT_TRUE(pattern.GetTestPatternPictureDigest().empty());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, second);

    const std::vector<uint8_t> largest(size_t(kMaxStoredPictureBytes), 0x22);
    EXPECT_TRUE(pattern.SetTestPatternPicture(largest.data(), largest.size()));
    EXPECT_EQ(pattern.GetTestPatternPictureSize(), kMaxStoredPictureBytes);
}

// A picture handed over as a buffer is kept as it is; its digest is worked
// out on first use and answers as for copied bytes, also after the picture
// changes again.
TEST(TestPatternTest, CustomPictureTakenOver)
{
    CTestPattern pattern;
    const std::vector<uint8_t> first(3000, 0x31);
    auto given = std::make_shared<const std::vector<uint8_t>>(first);
    EXPECT_TRUE(pattern.SetTestPatternPicture(given));
    EXPECT_EQ(pattern.GetTestPatternPictureData(), given);
    EXPECT_FALSE(pattern.SetTestPatternPicture(std::make_shared<const std::vector<uint8_t>>(first)));
    EXPECT_FALSE(pattern.SetTestPatternPicture(first.data(), first.size()));
    EXPECT_EQ(pattern.GetTestPatternPictureDigest(), ScreenMd5Of(first));

    const std::vector<uint8_t> second = {9, 8, 7};
    EXPECT_TRUE(pattern.SetTestPatternPicture(second.data(), second.size()));
    EXPECT_EQ(pattern.GetTestPatternPictureDigest(), ScreenMd5Of(second));
    EXPECT_FALSE(pattern.SetTestPatternPicture(
        std::make_shared<const std::vector<uint8_t>>(size_t(kMaxStoredPictureBytes) + 1, uint8_t(1))));
    EXPECT_EQ(pattern.GetTestPatternPictureDigest(), ScreenMd5Of(second));
    EXPECT_EQ(*given, first);
}
