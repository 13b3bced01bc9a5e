// Screen-group reply blocks: elements handed to the group their byte 0
// names, the scene lists, scene names and scene layers, and the group list.
#include "processor/v/AnalyzeDetectInfo.h"

#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ScreenGroupInfo.h"
#include "tqcommon/ZeroPaddedBytes.h"

namespace {

using tq::ZeroPaddedBytes;

// One row per info code. The minimum guards the element size the block states, and copied is how
// many bytes of each element the receiver gets to see. A zero copied makes the length follow the
// element size up to cap, for elements whose length may vary.
struct SGroupRule {
    uint8_t infoCode;
    uint32_t minimum;  // 0: none
    uint32_t copied;   // 0: the element size, at most `cap`
    uint32_t cap;
    int32_t (CScreenGroupInfo::*receive)(const ZeroPaddedBytes&);
};

// In every row with a fixed copied length the minimum equals it, so an element that passes the
// size test is never read into its neighbour. Keep the two equal when adding a row. A row also
// needs a receiver that finds the group number in byte 0.
const SGroupRule kGroupRules[] = {
    {0x30, 68, 68, 0, &CScreenGroupInfo::ReceiveOutputName},
    {0x31, 24, 24, 0, &CScreenGroupInfo::ReceiveOutputSignal},
    {0x37, 0, 0, 16, &CScreenGroupInfo::ReceiveOutputSplice},
    {0x38, 68, 68, 0, &CScreenGroupInfo::ReceiveName},
    {0x39, 269, 269, 0, &CScreenGroupInfo::ReceiveEdid},
    {0x3A, 52, 52, 0, &CScreenGroupInfo::ReceiveLayer},
    {0x3B, 1114, 1114, 0, &CScreenGroupInfo::ReceiveSubtitle},
    {0x3C, 6, 6, 0, &CScreenGroupInfo::ReceiveLogo},
    {0x3D, 29, 29, 0, &CScreenGroupInfo::ReceiveColor},
    {0x3E, 144, 144, 0, &CScreenGroupInfo::ReceiveExactColor},
    {0x3F, 3, 3, 0, &CScreenGroupInfo::ReceiveHdr},
    {0x49, 136, 136, 0, &CScreenGroupInfo::ReceiveCuttingLine},
    {0x4B, 0, 0, 14, &CScreenGroupInfo::ReceiveScreenState},
    {0x4C, 32, 0, 272, &CScreenGroupInfo::ReceiveSceneOption},
    {0x4D, 136, 136, 0, &CScreenGroupInfo::ReceiveExtra1},
    {0x50, 264, 264, 0, &CScreenGroupInfo::ReceiveExtra2},
    {0x51, 16, 16, 0, &CScreenGroupInfo::ReceiveExtra3},
};

// Null tells ParseGroupElements that the code is not a plain element block. The scene and list
// codes 0x46, 0x47, 0x48 and 0x4A have parsers of their own.
const SGroupRule* RuleOf(uint8_t code)
{
    for (const SGroupRule& r : kGroupRules)
        if (r.infoCode == code)
            return &r;
    return nullptr;
}

// The sum is done in 64 bits because count and size come from the reply: 255 elements of
// 0xFFFFFFFF bytes would wrap in 32 bits and seem to fit.
bool Fits(size_t offset, uint64_t count, uint64_t size, int32_t length)
{
    return uint64_t(offset) + count * size <= uint64_t(length);
}

constexpr uint32_t kSceneNameElement = 70;
constexpr uint32_t kSceneLayerElement = 32;

} // namespace

// Elements are applied one after another with no rollback, so those before a failing one stay in
// their groups. An unknown code gives E_FAIL before the block is opened.
int32_t CAnalyzeDetectInfo::ParseGroupElements(uint8_t code, uint32_t processor, const uint8_t* reply,
                                               int32_t length)
{
    const SGroupRule* rule = RuleOf(code);
    if (!rule)
        return E_FAIL;
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(code, processor, reply, length, &record))
        return r;
    const ZeroPaddedBytes block(reply, size_t(length));
    const uint32_t stride = block.U32LE(kVBlockElementSize);
    const uint8_t count = block.U8(kVBlockCount);
    // Tested before the count, so a block with too small an element size is refused even when it
    // holds no elements.
    if (stride < rule->minimum)
        return hvn::E_V_ELEMENT_SIZE;
    if (count == 0)
        return 0;
    if (!Fits(kVBlockElements, count, stride, length))
        return hvn::E_V_ELEMENT_SIZE;
    // For 0x4C a stride of 300 gives 272 bytes and a stride of 40 gives 40. The loop still steps
    // by the full stride, so bytes past the copied part are skipped, not taken for the next
    // element.
    const uint32_t copied = rule->copied ? rule->copied : (stride < rule->cap ? stride : rule->cap);
    int32_t result = 0;
    for (uint8_t i = 0; i < count; ++i) {
        const ZeroPaddedBytes element(reply + kVBlockElements + size_t(i) * stride, copied);
        CScreenGroupInfo* group = record->FindScreenGroup(element.U8(0));
        // A group that is not held ends the whole block, not just this element. Only 0x4C reports
        // it as an error; the other codes return the last receiver's result, or 0 when it was the
        // first element.
        if (!group)
            return code == 0x4C ? hvn::E_NULL_ARG : result;
        result = (group->*(rule->receive))(element);
        if (result < 0)
            return result;
    }
    return 0;
}

// The entries vary in length, so each is measured before the next can be found: a group byte, a
// 16-bit little-endian count, then that many 16-bit scene numbers. With 3 scenes an entry takes 3
// + 2 * 3 = 9 bytes.
int32_t CAnalyzeDetectInfo::ParseSceneLists(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x46, processor, reply, length, &record))
        return r;
    const uint8_t count = ZeroPaddedBytes(reply, size_t(length)).U8(kVBlockCount);
    size_t at = kVBlockElements;
    int32_t result = 0;
    for (uint8_t i = 0; i < count; ++i) {
        // The three leading bytes must be inside the reply before the count can be read, and the
        // count must be known before the numbers can be checked.
        if (at + 3 > size_t(length))
            return hvn::E_V_ELEMENT_SIZE;
        const uint8_t groupNumber = reply[at];
        const uint16_t n = uint16_t(reply[at + 1] | (reply[at + 2] << 8));
        if (!Fits(at + 3, n, 2, length))
            return hvn::E_V_ELEMENT_SIZE;
        CScreenGroupInfo* group = record->FindScreenGroup(groupNumber);
        if (!group)
            return result;
        // The record takes at most 128 numbers; the receiver refuses a longer list.
        const size_t kept = n < CScreenGroupInfo::kMaxSceneListCount ? n : CScreenGroupInfo::kMaxSceneListCount;
        std::vector<uint16_t> scenes(kept);
        for (size_t k = 0; k < kept; ++k)
            scenes[k] = uint16_t(reply[at + 3 + 2 * k] | (reply[at + 4 + 2 * k] << 8));
        // The full count n is passed although the vector holds only the kept numbers: for n = 200
        // it holds 128. The receiver therefore has to test the count before it reads. For n = 0
        // the vector is empty and data() may be null.
        result = group->ReceiveSceneList(groupNumber, n, scenes.data());
        if (result < 0)
            return result;
        at += 3 + 2 * size_t(n);
    }
    return result;
}

// The byte that holds the count in other blocks holds the group number here, and a 16-bit name
// count follows it. All names of one block thus go to one group.
int32_t CAnalyzeDetectInfo::ParseSceneNames(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x47, processor, reply, length, &record))
        return r;
    const ZeroPaddedBytes block(reply, size_t(length));
    const uint32_t stride = block.U32LE(kVBlockElementSize);
    const uint8_t groupNumber = block.U8(kVBlockCount);
    const uint16_t count = block.U16LE(kVBlockCount + 1);
    if (stride < kSceneNameElement)
        return hvn::E_V_ELEMENT_SIZE;
    if (!Fits(kVBlockElements, count, stride, length))
        return hvn::E_V_ELEMENT_SIZE;
    int32_t result = 0;
    for (uint16_t i = 0; i < count; ++i) {
        // Looked up inside the loop, so a block without names returns 0 whether or not the group
        // exists.
        CScreenGroupInfo* group = record->FindScreenGroup(groupNumber);
        if (!group)
            return result;
        const ZeroPaddedBytes element(reply + kVBlockElements + size_t(i) * stride, kSceneNameElement);
        result = group->ReceiveSceneName(element);
        if (result < 0)
            return result;
    }
    return result;
}

int32_t CAnalyzeDetectInfo::ParseSceneLayers(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x48, processor, reply, length, &record))
        return r;
    const ZeroPaddedBytes block(reply, size_t(length));
    const uint16_t stride = block.U16LE(kVBlockElementSize);
    const uint16_t scene = block.U16LE(24);
    const uint8_t n = block.U8(26);
    if (stride < kSceneLayerElement)
        return hvn::E_V_ELEMENT_SIZE;
    if (!Fits(kVBlockElements, n, stride, length))
        return hvn::E_V_ELEMENT_SIZE;
    // The group is taken from the first element, since the block head names only the scene and the
    // layer count.
    CScreenGroupInfo* first = record->FindScreenGroup(block.U8(kVBlockElements));
    if (!first)
        return 0;
    // The scene's layers are sized before any is delivered. This also runs for n = 0, where the
    // resize is the whole effect of the block.
    const int32_t started = first->ResizeSceneLayers(scene, n);
    if (started < 0 || n == 0)
        return started;
    int32_t result = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const ZeroPaddedBytes element(reply + kVBlockElements + size_t(i) * stride, kSceneLayerElement);
        CScreenGroupInfo* group = record->FindScreenGroup(element.U8(0));
        if (!group)
            return result;
        result = group->ReceiveSceneLayer(scene, element);
        if (result < 0)
            return result;
    }
    return result;
}

int32_t CAnalyzeDetectInfo::ParseScreenGroupList(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x4A, processor, reply, length, &record))
        return r;
    const ZeroPaddedBytes block(reply, size_t(length));
    const uint8_t count = block.U8(kVBlockCount);
    const uint8_t current = block.U8(kVBlockCount + 1);
    // An empty list is refused, so the groups already held stay as they are.
    if (count == 0)
        return E_FAIL;
    std::vector<uint8_t> numbers(count, 0);
    // With an element size of 0 the numbers stay zero. Any other size only says that numbers are
    // there: they are read as one byte each.
    if (block.U32LE(kVBlockElementSize) != 0) {
        if (!Fits(kVBlockElements, count, 1, length))
            return hvn::E_V_ELEMENT_SIZE;
        block.Copy(kVBlockElements, numbers.data(), count);
    }
    return record->SetScreenGroupList(count, current, numbers.data());
}
