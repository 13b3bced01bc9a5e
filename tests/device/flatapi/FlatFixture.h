#pragma once
// The flat C functions against the shared fake device manager: a current
// device set whose function-card, processor, S and Z objects are recording
// fakes, and argument checks for the calls those fakes logged.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TQHVNDevice/HVNFlatApi.h"
#include "flatapi/FlatFrame.h"
#include "support/FakeDeviceManager.h"
#include "support/FakeFuncCard.h"
#include "support/FakeProcessorInfo.h"
#include "support/FakeProcessorS.h"
#include "support/FakeProcessorVOP.h"
#include "support/FakeProcessorZ.h"
#include "support/FakeReceiverOP.h"
#include "support/RecordingReceiverObjects.h"
#include "support/RecordingProcessorVInfo.h"
#include "FlatVCallers.h"

namespace flattest {

using tqtest::CCallLog;
using tqtest::SLoggedArg;

constexpr int32_t kNoObject = int32_t(0xE0830040);

template <typename T>
std::vector<uint8_t> BytesOf(const T& value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    return std::vector<uint8_t>(p, p + sizeof(T));
}

// A record whose bytes (padding included) count up from `seed`, so that no
// two records of a test and no two fields of one record look alike.
template <typename T>
T Pattern(uint8_t seed)
{
    static_assert(std::is_trivially_copyable<T>::value, "a plain record");
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = uint8_t(seed + i * 7);
    T value;
    std::memcpy(static_cast<void*>(&value), bytes, sizeof(T));
    return value;
}

// One expected argument of a logged call.
struct SArgCheck {
    std::function<void(const SLoggedArg& arg, const std::string& where)> check;
};

// A scalar passed by value.
template <typename T>
SArgCheck Val(T value)
{
    return {[bytes = BytesOf(value)](const SLoggedArg& a, const std::string& where) {
        EXPECT_EQ(a.address, nullptr) << where;
        EXPECT_EQ(a.bytes, bytes) << where;
    }};
}

// A pointer passed on unchanged.
SArgCheck Same(const void* pointer);

// The bytes of the fields of a T held at `p`: padding reads as zero (a
// record passed by value keeps its fields, not necessarily its padding).
template <typename T>
std::vector<uint8_t> FieldBytes(const void* p)
{
    static_assert(std::is_trivially_copyable<T>::value, "a plain record");
    T value;
    std::memcpy(static_cast<void*>(&value), p, sizeof(T));
    __builtin_clear_padding(&value);
    return BytesOf(value);
}

// The function's own copy of a record the caller passed by value: the same
// fields at another address.
template <typename T>
SArgCheck Copy(const T& caller)
{
    return {[bytes = FieldBytes<T>(&caller), at = static_cast<const void*>(&caller)](const SLoggedArg& a,
                                                                                    const std::string& where) {
        EXPECT_NE(a.address, nullptr) << where;
        EXPECT_NE(a.address, at) << where;
        ASSERT_EQ(a.bytes.size(), sizeof(T)) << where;
        EXPECT_EQ(FieldBytes<T>(a.bytes.data()), bytes) << where;
    }};
}

// A value the function made and passed by address (a scalar's own copy).
template <typename T>
SArgCheck At(T value)
{
    return {[bytes = BytesOf(value)](const SLoggedArg& a, const std::string& where) {
        EXPECT_NE(a.address, nullptr) << where;
        EXPECT_EQ(a.bytes, bytes) << where;
    }};
}

// A record the function built, read back as T and checked field by field.
template <typename T>
SArgCheck As(std::function<void(const T&)> fields)
{
    return {[fields](const SLoggedArg& a, const std::string& where) {
        EXPECT_NE(a.address, nullptr) << where;
        ASSERT_EQ(a.bytes.size(), sizeof(T)) << where;
        T record;
        std::memcpy(static_cast<void*>(&record), a.bytes.data(), sizeof(T));
        SCOPED_TRACE(where);
        fields(record);
    }};
}

// `log` holds exactly one call, of `slot`, with these arguments.
void ExpectOneCall(const CCallLog& log, const std::string& slot, const std::vector<SArgCheck>& args,
                   const std::string& where);

// One flat function over an operation: how to call it, the slot it must
// reach and the arguments that slot must see.
struct SOpRow {
    std::string function;
    std::function<int32_t()> call;
    std::string slot;
    std::vector<SArgCheck> args;
};

class FlatFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // No current device: every family object is absent.
    void NoDevice() { manager.SetCurrentSet(nullptr); }
    // Runs `rows` against `log`, each expecting `result` back.
    void ExpectForwarded(const std::vector<SOpRow>& rows, CCallLog& log, int32_t result);
    // Runs `rows` and expects 0xE0830040 with nothing reaching `logs`.
    void ExpectAbsent(const std::vector<SOpRow>& rows, const std::vector<const CCallLog*>& logs);

    std::vector<SOpRow> FuncCardRows();
    std::vector<SOpRow> ProcessorSRows();
    std::vector<SOpRow> ProcessorZRows();
    // With `nullPointers` every pointer a row passes is null (a read through
    // one would crash).
    std::vector<SOpRow> ProcessorVRows(bool nullPointers = false);
    // The receiving-card and module functions over one card operation each
    // (with `rcvResult` from every slot they reach), and those of the
    // parameter keeper (with `keeperResult`).
    std::vector<SOpRow> ReceiverRows();
    std::vector<SOpRow> ModuleRows();
    std::vector<SOpRow> KeeperRows();
    static constexpr int32_t rcvResult = int32_t(0xE0831251);
    static constexpr int32_t keeperResult = int32_t(0xE0830271);

    tqtest::CFakeDeviceManager manager;
    tqtest::CFakeDeviceSet set;
    tqtest::CFakeFuncCardOP cardOp;
    tqtest::CFakeFuncCardInfo cardInfo;
    tqtest::CFakeProcessorInfo prcInfo;
    tqtest::CFakeProcessorOP prcOp;
    tqtest::CFakeProcessorSOP sOp;
    tqtest::CFakeProcessorSInfo sInfo;
    tqtest::CFakeProcessorZOP zOp;
    tqtest::CFakeProcessorZInfo zInfo;

    // Processor lists, with counts that differ from their entries.
    const int sList[3] = {21, 22, 23};
    const unsigned int zList[3] = {31, 32, 33};

    tqtest::CFakeProcessorVOP vOp;
    tqtest::CRecordingProcessorVInfo vInfo;
    // What the V rows pass: every processor, a detection record whose mode
    // field serves as the depth, a buffer and its length, and one record for
    // each function taking one by value (distinct bytes throughout).
    unsigned int vList[1] = {0xFFFFFFFFu};
    SDetectParam vDetectParam{};
    char vBuffer[64] = {};
    int vLength = 32;
    SFlatVByValue vRecords = Pattern<SFlatVByValue>(0x31);

    tqtest::CFakeReceiverOP rcvOp;
    tqtest::CRecordingReceiverInfo rcvInfo;
    tqtest::CRecordingRcvParamKeeper keeper;
    tqtest::CRecordingRcvLayoutManager layout;
    tqtest::CRecordingRcvUpgradeCmdManager upgradeCmds;

private:
    static IDeviceManager* Installed();
    hvnflat::ManagerEntry m_previous = nullptr;
};

} // namespace flattest
