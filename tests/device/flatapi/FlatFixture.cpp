/*
 * Puts a fake device manager behind the flat functions for the length of one test and checks the
 * calls its objects log. SetUp redirects the library's manager entry to Installed, which returns
 * whatever g_installed holds, and TearDown undoes both. In between, the row runners make each flat
 * call and compare its result and the log.
 */
#include "FlatFixture.h"

namespace flattest {
namespace {

// The entry function takes no fixture argument, so it finds the running test's manager here; one
// fixture at a time can be installed.
tqtest::CFakeDeviceManager* g_installed = nullptr;

} // namespace

SArgCheck Same(const void* pointer)
{
    return {[pointer](const SLoggedArg& a, const std::string& where) { EXPECT_EQ(a.address, pointer) << where; }};
}

void ExpectOneCall(const CCallLog& log, const std::string& slot, const std::vector<SArgCheck>& args,
                   const std::string& where)
{
    const std::vector<tqtest::SLoggedCall> calls = log.Calls();
    // Stops here on an empty log, since calls[0] below would read past its end.
    ASSERT_EQ(calls.size(), 1u) << where << "\n" << log.Text();
    EXPECT_EQ(calls[0].name, slot) << where;
    ASSERT_EQ(calls[0].args.size(), args.size()) << where << "\n" << log.Text();
    for (size_t i = 0; i < args.size(); ++i)
        args[i].check(calls[0].args[i], where + ", argument " + std::to_string(i + 1));
}

IDeviceManager* FlatFixture::Installed() { return g_installed; }

void FlatFixture::SetUp()
{
    g_installed = &manager;
    m_previous = hvnflat::SetManagerEntry(&Installed);
    set.SetDeviceClass(17);
    set.SetProcessorType(1);
    manager.SetCurrentSet(&set);
    manager.SetFuncCard(&cardInfo, &cardOp);
    manager.SetProcessor(&prcInfo, &prcOp);
    manager.SetProcessorS(&sInfo, &sOp);
    manager.SetProcessorZ(&zInfo, &zOp);
    manager.SetProcessorV(&vInfo, &vOp);
    manager.SetReceiver(&rcvOp, nullptr, &rcvInfo);
    manager.SetRcvManagers(&keeper, &layout, &upgradeCmds);
    vDetectParam.mode = 4;
}

void FlatFixture::TearDown()
{
    hvnflat::SetManagerEntry(m_previous);
    g_installed = nullptr;
}

void FlatFixture::ExpectForwarded(const std::vector<SOpRow>& rows, CCallLog& log, int32_t result)
{
    for (const SOpRow& row : rows) {
        // Calls left from the previous row would break the exactly-one-call check.
        log.Clear();
        EXPECT_EQ(row.call(), result) << row.function;
        ExpectOneCall(log, row.slot, row.args, row.function);
    }
}

void FlatFixture::ExpectAbsent(const std::vector<SOpRow>& rows, const std::vector<const CCallLog*>& logs)
{
    // The logs are not cleared here: they must be empty on entry, and one stray call also fails
    // every later row.
    for (const SOpRow& row : rows) {
        EXPECT_EQ(row.call(), kNoObject) << row.function;
        for (const CCallLog* log : logs)
            EXPECT_TRUE(log->Calls().empty()) << row.function << "\n" << log->Text();
    }
}

} // namespace flattest
