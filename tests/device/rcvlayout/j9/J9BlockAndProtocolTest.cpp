#include "TQHVNDevice/J9MappingDataManager.h"
#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Le32(int32_t v)
{
    const uint32_t u = uint32_t(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

CJ9OneSmallCardLayoutInfo Card(int index, int x, int y, int w, int h, int type, int rotation)
{
    CJ9OneSmallCardLayoutInfo c;
    c.SetSmallCardIndex(uint16_t(index));
    c.SetX(uint16_t(x));
    c.SetY(uint16_t(y));
    c.SetWidth(uint16_t(w));
    c.SetHeight(uint16_t(h));
    c.SetSmallCardType(uint8_t(type));
    c.SetRotationType(uint8_t(rotation));
    c.SetIsInited(true);
    return c;
}

// An initialised layout (0, 1, 2) of 128 x 64 with two cards on port 3 and one type.
void FillLayout(CJ9OneLayoutInfo& l)
{
    l.SetSenderIndex(0);
    l.SetSenderPortIndex(1);
    l.SetJ9Index(2);
    l.SetWidth(128);
    l.SetHeight(64);
    l.SetIsInited(true);
    const CJ9OneSmallCardLayoutInfo a = Card(0, 0, 0, 64, 32, 1, 0);
    const CJ9OneSmallCardLayoutInfo b = Card(1, 64, 0, 64, 32, 1, 2);
    l.QureyPortLayoutInfo(3)->AddSmallCardInfo(&a);
    l.QureyPortLayoutInfo(3)->AddSmallCardInfo(&b);
    CJ9LayoutOneSmallCardTypeInfo t;
    t.SetSmallCardType(1);
    t.SetWidth(64);
    t.SetHeight(32);
    t.SetIsInited(true);
    t.SetName("S64", 3);
    l.AddSmallCardTypeInfo(&t);
}

} // namespace

// Protects: the stored form of an empty layout against a fixed byte image,
// and the record lengths and offsets of a layout with cards and a type.
TEST(J9Block, FixedImagesAndLengths)
{
    CJ9AllLayoutManager empty;
    EXPECT_EQ(empty.GetJ9LayoutInfoBufLen(), 0);
    uint8_t untouched = 0xEE;
    EXPECT_EQ(empty.SaveJ9LayoutInfoToBlock(&untouched), 0);
    EXPECT_EQ(untouched, 0xEE);

    CJ9AllLayoutManager m;
    CJ9OneLayoutInfo* l = m.GetJ9LayoutInfo(0, 1, 2, 128, 64);
    l->SetIsInited(true);
    ASSERT_EQ(m.GetJ9LayoutInfoBufLen(), 925);
    Bytes expected = Le32(0) + Le32(1) + Le32(2) + Le32(128) + Le32(64) + Bytes{0x01} + Le32(8) + Le32(0) +
        Bytes(256, 0) + Bytes(64, 0);
    for (int port = 0; port < 8; ++port)
        expected = expected + Le32(0) + Le32(port) + Bytes(64, 0);
    Bytes block(925, 0xEE);
    ASSERT_EQ(m.SaveJ9LayoutInfoToBlock(block.data()), 0);
    EXPECT_EQ(block, expected);

    CJ9AllLayoutManager full;
    CJ9OneLayoutInfo one;
    FillLayout(one);
    full.AddJ9LayoutInfo(&one);
    ASSERT_EQ(full.GetJ9LayoutInfoBufLen(), 1188);
    Bytes image(1188);
    full.SaveJ9LayoutInfoToBlock(image.data());
    EXPECT_EQ(Bytes(image.begin() + 565, image.begin() + 573), Le32(2) + Le32(3));
    EXPECT_EQ(Bytes(image.begin() + 25, image.begin() + 29), Le32(1)); // type count
    // Card 1 of port 3: index 1, flags, rotation 2, x 64.
    EXPECT_EQ(image[565 + 72 + 77], 1);
    EXPECT_EQ(image[565 + 72 + 77 + 3], 2);
    EXPECT_EQ(image[565 + 72 + 77 + 4], 64);

    CJ9AllLayoutManager back;
    ASSERT_EQ(back.LoadJ9LayoutInfoFromBlock(image.data(), 1, 1188), 0);
    ASSERT_EQ(back.GetJ9LayoutInfoCount(), 1);
    Bytes again(1188);
    back.SaveJ9LayoutInfoToBlock(again.data());
    EXPECT_EQ(again, image);
    char name[3];
    back.QureyJ9LayoutInfo(0)->QureySmallCardTypeInfo(0)->GetName(name, 3);
    EXPECT_EQ(std::string(name, 3), "S64");
}

// Protects: uninitialised layouts are counted but not written; a reader given
// the initialised count reads them back; deleting selected cards saves N as
// the cards that remain.
TEST(J9Block, InitialisedOnlyAndEditedPorts)
{
    CJ9AllLayoutManager m;
    CJ9OneLayoutInfo one;
    FillLayout(one);
    m.AddJ9LayoutInfo(&one);
    m.GetJ9LayoutInfo(5, 5, 5, 64, 64);
    EXPECT_EQ(m.GetJ9LayoutInfoBufLen(), 1188 + 925);
    m.QureyJ9LayoutInfo(0)->SetCardSelected(3, 0, true);
    m.QureyJ9LayoutInfo(0)->DeleteSelectedCardInfo();
    const int len = m.GetJ9LayoutInfoBufLen();
    EXPECT_EQ(len, 1188 - 77 + 925);
    Bytes block(size_t(len), 0xEE);
    m.SaveJ9LayoutInfoToBlock(block.data());
    EXPECT_EQ(block[1111], 0xEE); // the uninitialised layout's bytes are not written
    EXPECT_EQ(Bytes(block.begin() + 565, block.begin() + 569), Le32(1));

    CJ9AllLayoutManager back;
    back.LoadJ9LayoutInfoFromBlock(block.data(), 1, len);
    ASSERT_EQ(back.GetJ9LayoutInfoCount(), 1);
    const CJ9OnePortLayoutInfo* port = back.QureyJ9LayoutInfo(0)->QureyPortLayoutInfo(3);
    ASSERT_EQ(port->GetOnePortSmallCardCount(), 1);
    EXPECT_EQ(port->QureyOneSmallCardLayoutInfo(0)->GetX(), 64);
}

// Protects: a header-only block gives one layout with eight empty ports; a
// type count the bytes cannot hold creates no types (only records present are
// read), and hostile counts never allocate beyond the input.
TEST(J9Block, ShortAndHostileBlocks)
{
    CJ9AllLayoutManager m;
    CJ9OneLayoutInfo one;
    FillLayout(one);
    m.AddJ9LayoutInfo(&one);
    Bytes image(1188);
    m.SaveJ9LayoutInfoToBlock(image.data());

    CJ9AllLayoutManager shortRead;
    shortRead.LoadJ9LayoutInfoFromBlock(image.data(), 1, 349);
    ASSERT_EQ(shortRead.GetJ9LayoutInfoCount(), 1);
    const CJ9OneLayoutInfo* l = shortRead.QureyJ9LayoutInfo(0);
    EXPECT_EQ(l->GetWidth(), 128);
    EXPECT_TRUE(l->IsInited());
    EXPECT_EQ(l->GetPortLayoutInfoCount(), 8);
    EXPECT_EQ(l->GetAllSmallCardCount(), 0);
    EXPECT_EQ(l->GetSmallCardTypeInfoCount(), 0);

    Bytes hostile = image;
    const Bytes huge = Le32(0x7FFFFFFF);
    std::copy(huge.begin(), huge.end(), hostile.begin() + 25);  // T
    std::copy(huge.begin(), huge.end(), hostile.begin() + 565); // N of port 3
    CJ9AllLayoutManager h;
    h.LoadJ9LayoutInfoFromBlock(hostile.data(), 1000000, int(hostile.size()));
    ASSERT_GE(h.GetJ9LayoutInfoCount(), 1);
    EXPECT_LE(h.QureyJ9LayoutInfo(0)->QureyPortLayoutInfo(3)->GetOnePortSmallCardCount(), 9);

    const Bytes negative = Le32(-4);
    Bytes neg = image;
    std::copy(negative.begin(), negative.end(), neg.begin() + 25);
    CJ9AllLayoutManager n;
    n.LoadJ9LayoutInfoFromBlock(neg.data(), 1, int(neg.size()));
    EXPECT_EQ(n.QureyJ9LayoutInfo(0)->GetSmallCardTypeInfoCount(), 0);
    EXPECT_EQ(n.QureyJ9LayoutInfo(0)->GetSmallCardTypeCount(), 0);
    EXPECT_EQ(n.LoadJ9LayoutInfoFromBlock(nullptr, 1, 10), hvn::E_MALFORMED);
    EXPECT_EQ(n.SaveJ9LayoutInfoToBlock(nullptr), hvn::E_LIST_MISSING);
}

// Protects: the protocol record of one card, byte for byte.
TEST(J9Protocol, SmallCardRecord)
{
    CJ9OneSmallCardLayoutInfo card = Card(0, 100, 50, 64, 32, 2, 1);
    CProtocolJ9SmallCardLayoutInfo rec;
    rec.SetPortNumber(3);
    CJ9MappingDataManager::CopySmallCardInfo(&card, &rec);
    uint8_t out[16];
    ASSERT_EQ(rec.SaveToBuffer(out, 16), 0);
    const Bytes expected = {0x02, 0x03, 0x00, 0x00, 0x40, 0x64, 0x00, 0x32,
        0x00, 0x20, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bytes(out, out + 16), expected);
    EXPECT_EQ(rec.SaveToBuffer(out, 15), hvn::E_NULL_ARG);
}

// Protects: conversion of the initialised layouts into protocol images: counts
// big-endian in port order, records in port order (reversed for a backup
// copy), a buffer one byte short refused untouched, 300 cards counted 01 2C.
TEST(J9Protocol, ConversionAndImages)
{
    CJ9MappingDataManager mgr;
    EXPECT_EQ(mgr.J9LayoutDataConversion(), 0);
    mgr.GetJ9AllLayoutManager()->GetJ9LayoutInfo(0, 0, 0, 64, 64); // not initialised
    EXPECT_EQ(mgr.J9LayoutDataConversion(), 0);
    EXPECT_EQ(mgr.GetProtocalJ9AllLayoutManger()->GetCount(), 0);

    CJ9OneLayoutInfo layout;
    layout.SetSenderIndex(1);
    layout.SetSenderPortIndex(2);
    layout.SetJ9Index(3);
    const CJ9OneSmallCardLayoutInfo p0b = Card(1, 64, 0, 64, 32, 1, 0);
    const CJ9OneSmallCardLayoutInfo p0a = Card(0, 0, 0, 64, 32, 1, 0);
    const CJ9OneSmallCardLayoutInfo p1 = Card(0, 0, 32, 64, 32, 7, 0);
    layout.QureyPortLayoutInfo(0)->AddSmallCardInfo(&p0b);
    layout.QureyPortLayoutInfo(0)->AddSmallCardInfo(&p0a);
    layout.QureyPortLayoutInfo(1)->AddSmallCardInfo(&p1);
    mgr.GetJ9AllLayoutManager()->AddJ9LayoutInfo(&layout);
    ASSERT_EQ(mgr.J9LayoutDataConversion(), 0);
    CProtocolLayoutList* list = mgr.GetProtocalJ9AllLayoutManger();
    ASSERT_EQ(list->GetCount(), 1);
    list->AddBackupCopy(list->GetItem(0), 6);
    const CProtocalJ9OneLayoutInfo* entry = list->GetItem(0);
    const CProtocalJ9OneLayoutInfo* backup = list->GetItem(1);
    EXPECT_EQ(list->Find(1, 2, 3), entry);
    EXPECT_EQ(backup->GetPortIndex(), 6);
    EXPECT_EQ(backup->GetSenderIndex(), 1);
    ASSERT_EQ(entry->GetBufferLength(), 1024 + 48);

    Bytes img(1072, 0xFF);
    ASSERT_EQ(entry->SaveToBuffer(img.data(), 1072), 0);
    EXPECT_EQ(Bytes(img.begin(), img.begin() + 4), (Bytes{0x00, 0x02, 0x00, 0x01}));
    EXPECT_EQ(img[16], 0xFF);
    EXPECT_EQ(img[1024 + 4 + 1], 0x00);  // x of port 0's first record (index 0)
    EXPECT_EQ(img[1024 + 16 + 4 + 1], 64);
    EXPECT_EQ(img[1024 + 32], 7);        // port 1's record last
    Bytes bimg(1072, 0xFF);
    ASSERT_EQ(backup->SaveToBuffer(bimg.data(), 1072), 0);
    EXPECT_EQ(Bytes(bimg.begin(), bimg.begin() + 4), (Bytes{0x00, 0x02, 0x00, 0x01}));
    EXPECT_EQ(bimg[1024], 7);            // port 1's record first
    EXPECT_EQ(bimg[1024 + 1], 1);

    Bytes shortBuf(1071, 0xAB);
    EXPECT_EQ(entry->SaveToBuffer(shortBuf.data(), 1071), hvn::E_NULL_ARG);
    EXPECT_TRUE(std::all_of(shortBuf.begin(), shortBuf.end(), [](uint8_t b) { return b == 0xAB; }));

    CProtocalJ9OneLayoutInfo bare;
    bare.Reset();
    ASSERT_EQ(bare.GetBufferLength(), 1024);
    Bytes bareImg(1024, 0xFF);
    bare.SaveToBuffer(bareImg.data(), 1024);
    EXPECT_EQ(Bytes(bareImg.begin(), bareImg.begin() + 16), Bytes(16, 0));

    CProtocolJ9SmallCardLayoutInfo rec;
    for (int i = 0; i < 300; ++i)
        bare.GetPort(2)->Add(&rec);
    Bytes big(size_t(bare.GetBufferLength()));
    bare.SaveToBuffer(big.data(), int(big.size()));
    EXPECT_EQ(big[4], 0x01);
    EXPECT_EQ(big[5], 0x2C);

    CJ9MappingDataManager copy;
    copy.Copy(&mgr);
    EXPECT_EQ(copy.GetJ9Count(), 2);
    EXPECT_EQ(copy.GetProtocalJ9AllLayoutManger()->GetCount(), 2);
}
