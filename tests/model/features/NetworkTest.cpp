// Network settings: defaults, comparison rules, the frame images with their
// digests and limits, and references that outlive a replaced image.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "features/Network.h"

namespace {

std::string Md5Of(const std::vector<uint8_t>& bytes)
{
    return QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

} // namespace

TEST(NetworkTest, Defaults)
{
    CNetwork network;
    EXPECT_FALSE(network.GetLowLatency());
    EXPECT_EQ(network.GetVideoNetworkBitDepth(), 1);
    const SFramerateMulti multi = network.GetFramerateMulti();
    EXPECT_EQ(multi.FramerateMultiMode, 0);
    EXPECT_EQ(multi.FrequencyMultiplication, 1);
    EXPECT_EQ(multi.FramerateMultiplication, 2);
    EXPECT_EQ(network.GetGenlockSource().signalType, -1);
    EXPECT_EQ(network.GetGenlockSource().frameRate, 60.0);
    EXPECT_EQ(network.GetFrameImageDigestList(), std::vector<std::string>(10));
    EXPECT_EQ(network.GetFrameMultiplexing()[9].reserved, 255);
    EXPECT_EQ(network.Get3DInfo().iDoubleUsDelay, 884);
    EXPECT_EQ(network.Get3DInfo().RightEye1.eSignalType, -1);
    EXPECT_TRUE(network.GetShutterSync().bPrioritiseRefreshRate);
}

// Comparison rules: the same-board index never takes part; doubles within 1e-6.
TEST(NetworkTest, ComparisonRules)
{
    CNetwork network;
    EXPECT_FALSE(network.SetAdditionalVideoDelay(0));
    EXPECT_TRUE(network.SetAdditionalVideoDelay(-12));
    EXPECT_EQ(network.GetAdditionalVideoDelay(), -12);

    SGenlockInfo genlock;
    genlock.source = 2;
    EXPECT_TRUE(network.SetGenlockSource(genlock));
    SGenlockInfo sameBoard = genlock;
    sameBoard.sameBoardIndex = 3;
    EXPECT_FALSE(network.SetGenlockSource(sameBoard));
    EXPECT_EQ(network.GetGenlockSource().sameBoardIndex, 0);
    SGenlockInfo rate = genlock;
    rate.frameRate += 5e-7;
    EXPECT_FALSE(network.SetGenlockSource(rate));

    S3DInfo info;
    info.inputs.push_back(S3DInput{1, 2, 0, 3, 4, 5});
    EXPECT_TRUE(network.Set3DInfo(info));
    S3DInfo eyes = info;
    eyes.RightEye1.sameBoardIndex = 9;
    eyes.inputs[0].sameBoardIndex = 9;
    EXPECT_FALSE(network.Set3DInfo(eyes));
    eyes.inputs.push_back(S3DInput{});
    EXPECT_TRUE(network.Set3DInfo(eyes));

    FrameInfoArray frames;
    EXPECT_FALSE(network.SetFrameMultiplexing(frames));
    frames[9].reserved = 254;
    EXPECT_TRUE(network.SetFrameMultiplexing(frames));

    SPhaseOffset phase;
    phase.angleDegree = 0.0000005;
    EXPECT_FALSE(network.SetPhaseOffset(phase));
    SShutterSync shutter;
    shutter.dShutterAngle = 180.00001;
    EXPECT_TRUE(network.SetShutterSync(shutter));

    network.Reset();
    EXPECT_EQ(network.GetAdditionalVideoDelay(), 0);
    EXPECT_EQ(network.GetGenlockSource().source, 0);
    EXPECT_TRUE(network.Get3DInfo().inputs.empty());
}

// Frame images: the digest is the MD5 of every byte; the largest image fits,
// a longer one or an index outside 0..9 changes nothing.
TEST(NetworkTest, FrameImages)
{
    CNetwork network;
    const std::vector<uint8_t> largest(size_t(kMaxStoredPictureBytes), 0x5A);
    EXPECT_TRUE(network.SetFrameImage(9, largest.data(), largest.size()));
    EXPECT_EQ(network.GetFrameImageSize(9), kMaxStoredPictureBytes);
    EXPECT_EQ(network.GetFrameImageDigest(9), Md5Of(largest));
    EXPECT_EQ(network.GetFrameImageDigestList()[9], Md5Of(largest));

    const std::vector<uint8_t> tooLong(size_t(kMaxStoredPictureBytes) + 1, 0x01);
    EXPECT_FALSE(network.SetFrameImage(9, tooLong.data(), tooLong.size()));
    EXPECT_FALSE(network.SetFrameImage(10, largest.data(), 4));
    EXPECT_FALSE(network.SetFrameImage(-1, largest.data(), 4));
    EXPECT_FALSE(network.SetFrameImage(3, nullptr, 4));
    EXPECT_EQ(network.GetFrameImageSize(9), kMaxStoredPictureBytes);
    EXPECT_EQ(network.GetFrameImageDigest(9), Md5Of(largest));
    EXPECT_EQ(network.GetFrameImageDigestList()[3], "");
    EXPECT_EQ(network.GetFrameImageData(10), nullptr);
    EXPECT_EQ(network.GetFrameImageDigest(10), "");

    // JFIF-like images that agree up to their first zero byte differ.
    const std::vector<uint8_t> a = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'a'};
    const std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'b'};
    EXPECT_TRUE(network.SetFrameImage(0, a.data(), a.size()));
    EXPECT_FALSE(network.SetFrameImage(0, a.data(), a.size()));
    const SharedBytes held = network.GetFrameImageData(0);
    EXPECT_TRUE(network.SetFrameImage(0, b.data(), b.size()));
    EXPECT_NE(network.GetFrameImageDigest(0), Md5Of(a));
    EXPECT_EQ(network.GetFrameImageDigest(0), Md5Of(b));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, a);

    EXPECT_FALSE(network.SetFrameImage(1, nullptr, 0));  // a slot that never held one holds the empty image
    EXPECT_TRUE(network.SetFrameImage(0, nullptr, 0));
    EXPECT_EQ(network.GetFrameImageSize(0), 0u);
    EXPECT_EQ(network.GetFrameImageDigest(0), "d41d8cd98f00b204e9800998ecf8427e");

    network.Reset();
    EXPECT_EQ(network.GetFrameImageDigestList(), std::vector<std::string>(10));
    EXPECT_EQ(*held, a);
}

// Handing a buffer over: the slot keeps that very buffer (no copy), its
// digest is the MD5 of its bytes, equal bytes in another buffer change
// nothing, a null buffer is the empty image and an over-long one is refused.
TEST(NetworkTest, FrameImagesTakenOver)
{
    CNetwork network;
    const std::vector<uint8_t> a = {1, 2, 3, 4, 5};
    auto given = std::make_shared<const std::vector<uint8_t>>(a);
    EXPECT_TRUE(network.SetFrameImage(2, given));
    EXPECT_EQ(network.GetFrameImageData(2), given);
    EXPECT_EQ(network.GetFrameImageDigest(2), Md5Of(a));
    EXPECT_FALSE(network.SetFrameImage(2, given));
    EXPECT_FALSE(network.SetFrameImage(2, std::make_shared<const std::vector<uint8_t>>(a)));
    EXPECT_EQ(network.GetFrameImageData(2), given);

    EXPECT_FALSE(network.SetFrameImage(10, given));
    EXPECT_FALSE(network.SetFrameImage(
        3, std::make_shared<const std::vector<uint8_t>>(size_t(kMaxStoredPictureBytes) + 1, uint8_t(7))));
    EXPECT_EQ(network.GetFrameImageData(3), nullptr);
    EXPECT_FALSE(network.SetFrameImage(4, SharedBytes()));
    EXPECT_EQ(network.GetFrameImageDigest(4), "");

    EXPECT_TRUE(network.SetFrameImage(2, SharedBytes()));
    EXPECT_EQ(network.GetFrameImageSize(2), 0u);
    EXPECT_EQ(network.GetFrameImageDigest(2), "d41d8cd98f00b204e9800998ecf8427e");
    // The buffer handed over earlier is unchanged and still readable.
    EXPECT_EQ(*given, a);
}
