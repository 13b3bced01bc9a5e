// Presets and health settings: slot indexes, the store's change report,
// blocks that outlive their slot, alert merges and the mail password kept
// out of every diagnostic.
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

#include "features/HealthSetting.h"
#include "features/PresetsParam.h"
#include "tqcommon/Assert.h"

namespace {

// Checks two settings stores, with a new object in each test. CPresetsParam keeps 128 slots whose
// bytes sit in shared, constant vectors, so a record handed out stays readable whatever happens to
// its slot. CHealthSetting is written group by group and read back whole through GetHealthSetting.
// The last test redirects process-wide outputs, runs the store inside that window and restores
// them before it checks what was captured.
SharedBytes Block(std::initializer_list<uint8_t> bytes) { return std::make_shared<const std::vector<uint8_t>>(bytes); }

// The length is left unset because the store takes it from the block: a three-byte block reads
// back with length 3.
SPresetInfo Preset(SharedBytes block, const std::string& name = "Show")
{
    SPresetInfo info;
    info.Valid = true;
    info.bColorMask = true;
    info.sName = name;
    info.data = std::move(block);
    return info;
}

} // namespace

// Indexes outside 0..127 are refused; slots clear and rename.
TEST(PresetsParamTest, SlotIndexes)
{
    CPresetsParam presets;
    EXPECT_EQ(presets.GetPresetCount(), 128);
    // -1 and 128 lie just outside the range on either side; 127, the last slot, is accepted
    // further down.
    for (int32_t index : {-1, 128, 100000}) {
        EXPECT_FALSE(presets.ClearPreset(index)) << index;
        EXPECT_FALSE(presets.IsPresetValid(index));
        EXPECT_FALSE(presets.SetPresetName(index, "x"));
        EXPECT_FALSE(presets.SetPreset(index, Preset(Block({1}))));
        EXPECT_FALSE(presets.GetPresetInfo(index).Valid);
    }
    // Clearing a slot that was never filled still answers true, so the result means that the index
    // is in range, not that something changed.
    EXPECT_TRUE(presets.ClearPreset(5));
    EXPECT_FALSE(presets.SetPresetName(5, ""));
    EXPECT_TRUE(presets.SetPresetName(5, "Evening"));
    EXPECT_EQ(presets.GetPresetInfo(5).sName, "Evening");
    EXPECT_TRUE(presets.SetPreset(127, Preset(Block({1}))));
    EXPECT_TRUE(presets.IsPresetValid(127));
    presets.ClearAllPresets();
    for (int32_t i = 0; i < 128; ++i)
        EXPECT_FALSE(presets.IsPresetValid(i));
    EXPECT_EQ(presets.GetPresetInfo(127).data, nullptr);
}

// The store reports a change exactly when flags, name, length or bytes changed;
// a record without a block drops the slot's block.
TEST(PresetsParamTest, StoreReportsRealChanges)
{
    CPresetsParam presets;
    // A default record equals an empty slot, so storing it is no change.
    EXPECT_FALSE(presets.SetPreset(3, SPresetInfo()));
    EXPECT_TRUE(presets.SetPreset(3, Preset(Block({1, 2, 3}))));
    // The same bytes arrive in a different vector, so blocks must be compared by content and not
    // by pointer.
    EXPECT_FALSE(presets.SetPreset(3, Preset(Block({1, 2, 3}))));
    // Only the last byte differs and the length stays 3, so comparing lengths alone would miss
    // this change.
    EXPECT_TRUE(presets.SetPreset(3, Preset(Block({1, 2, 4}))));
    EXPECT_TRUE(presets.SetPreset(3, Preset(Block({1, 2, 4}), "Other")));
    SPresetInfo flags = Preset(Block({1, 2, 4}), "Other");
    flags.bVideoMask = true;
    EXPECT_TRUE(presets.SetPreset(3, flags));
    const SPresetInfo stored = presets.GetPresetInfo(3);
    EXPECT_EQ(stored.length, 3u);
    ASSERT_NE(stored.data, nullptr);

    SPresetInfo withoutBlock = flags;
    withoutBlock.data.reset();
    withoutBlock.length = 99;  // the length is the block's own
    EXPECT_TRUE(presets.SetPreset(3, withoutBlock));
    EXPECT_EQ(presets.GetPresetInfo(3).data, nullptr);
    EXPECT_EQ(presets.GetPresetInfo(3).length, 0u);
    // The record still says 99 while the slot holds 0. If the given length took part in the
    // comparison, this repeat would be reported as a change.
    EXPECT_FALSE(presets.SetPreset(3, withoutBlock));
}

// A block handed out keeps reading right after its slot is cleared or replaced.
TEST(PresetsParamTest, HandedOutBlockOutlivesItsSlot)
{
    CPresetsParam presets;
    presets.SetPreset(0, Preset(Block({9, 8, 7})));
    // The copy holds its own share of the block, which keeps the three bytes alive when the slot
    // lets go of them.
    const SPresetInfo info = presets.GetPresetInfo(0);
    presets.ClearPreset(0);
    presets.SetPreset(0, Preset(Block({1})));
    ASSERT_NE(info.data, nullptr);
    EXPECT_EQ(*info.data, (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(info.length, 3u);
}

// Pins what a new object answers before any setter runs. Alerts that start off still carry limits,
// such as 12.0 for the fourth voltage.
TEST(HealthSettingTest, Defaults)
{
    CHealthSetting health;
    SHealthSetting s;
    health.GetHealthSetting(s);
    EXPECT_TRUE(s.sRcvTemperature.bRcvTemperature);
    EXPECT_EQ(s.sRcvTemperature.dRcvTemperature, 60.0);
    EXPECT_TRUE(s.sRcvHumidity.bRcvHumidity);
    EXPECT_EQ(s.sRcvHumidity.iRcvHumidity, 85);
    EXPECT_TRUE(s.bPSU);
    EXPECT_FALSE(s.sRcvVoltage.bVoltage1);
    EXPECT_FALSE(s.sRcvVoltage.bVoltage4);
    EXPECT_EQ(s.sRcvVoltage.dVoltage3Min, 5.0);
    EXPECT_EQ(s.sRcvVoltage.dVoltage4Max, 12.0);
    EXPECT_TRUE(s.sSenderMail.sSenderAddress.empty());
    EXPECT_TRUE(s.lInputSignals.empty());
    EXPECT_TRUE(s.lReceiverMails.empty());
}

// Per-input alerts merge by mask equality; the other setters report changes.
TEST(HealthSettingTest, SettersAndMerges)
{
    CHealthSetting health;
    SHealthInputAlert alert;
    alert.sMask = SSignalMask{1, 2, 0, 3, 4};
    alert.iExpectWidth = 1920;
    EXPECT_TRUE(health.SetInputSignalInfo(alert));
    // A repeated input alert answers true, unlike the repeats of the other setters below, so this
    // result does not signal a change.
    EXPECT_TRUE(health.SetInputSignalInfo(alert));
    SHealthInputAlert sameBoard = alert;
    // The same-board index takes no part in mask equality, so this alert replaces the first one
    // whole, index 6 and width 3840 included. A different source index does count, so the four
    // calls leave two entries.
    sameBoard.sMask.sameBoardIndex = 6;
    sameBoard.iExpectWidth = 3840;
    EXPECT_TRUE(health.SetInputSignalInfo(sameBoard));
    SHealthInputAlert other = alert;
    other.sMask.sourceIndex = 9;
    EXPECT_TRUE(health.SetInputSignalInfo(other));
    SHealthSetting s;
    health.GetHealthSetting(s);
    ASSERT_EQ(s.lInputSignals.size(), 2u);
    EXPECT_EQ(s.lInputSignals[0].sMask.sameBoardIndex, 6);
    EXPECT_EQ(s.lInputSignals[0].iExpectWidth, 3840);

    const std::vector<SReceiverMail> mails = {{"A", "a@example.org"}, {"B", "b@example.org"}};
    EXPECT_TRUE(health.SetReceiverMails(mails));
    EXPECT_FALSE(health.SetReceiverMails(mails));
    // Order matters for the mail list: the same two entries swapped count as a change.
    EXPECT_TRUE(health.SetReceiverMails({mails[1], mails[0]}));

    // The limit is 0.0000001 away from the default 60.0, which is within the tolerance; in the
    // next call the flag alone makes the change.
    EXPECT_FALSE(health.SetRcvTemperature(SRcvTemperatureAlert{true, 60.0000001}));
    EXPECT_TRUE(health.SetRcvTemperature(SRcvTemperatureAlert{false, 60.0}));
    EXPECT_FALSE(health.SetRcvHumidity(SRcvHumidityAlert{true, 85}));
    SRcvVoltageAlert voltage;
    voltage.dVoltage4Max = 12.5;
    EXPECT_TRUE(health.SetVoltage(voltage));
    EXPECT_FALSE(health.SetVoltage(voltage));
    EXPECT_FALSE(health.SetPSU(true));
    EXPECT_TRUE(health.SetFan(true));

    SSenderMail sender;
    sender.sSenderSMTPServer = "smtp.example.org";
    EXPECT_TRUE(health.SetSenderMail(sender));
    EXPECT_FALSE(health.SetSenderMail(sender));

    health.Reset();
    health.GetHealthSetting(s);
    EXPECT_TRUE(s.lInputSignals.empty());
    EXPECT_TRUE(s.sSenderMail.sSenderSMTPServer.empty());
    EXPECT_FALSE(s.bFan);
}

// The sender password never reaches standard error, Qt's message output, the
// consistency-check reporter or a printout of the record.
TEST(HealthSettingTest, PasswordStaysOutOfDiagnostics)
{
    // Static, so that the lambdas below can use it without capturing; only a captureless lambda
    // converts to the plain function pointer that Qt's handler needs. Clearing it covers a
    // repeated run in the same process.
    static std::string captured;
    captured.clear();
    const QtMessageHandler previousHandler = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { captured += text.toStdString(); });
    const tq::AssertSink previousSink =
        tq::SetAssertSink([](const tq::AssertReport& report) { captured += report.expression; });
    // Text buffered earlier must go to the real standard error before the descriptor is
    // redirected.
    std::fflush(stderr);
    // mkstemp writes the final name over the X characters, so this must be a writable array.
    char path[] = "/tmp/tq-health-stderr-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    // The duplicate keeps the real standard error reachable. Redirecting descriptor 2 itself
    // catches stdio, C++ streams and direct writes alike.
    const int savedStderr = dup(2);
    dup2(file, 2);

    const std::string password = "s3cret-P4ss";
    std::ostringstream printed;
    {
        CHealthSetting health;
        SSenderMail sender;
        sender.sSenderAddress = "wall@example.org";
        sender.sSenderPassword = password;
        sender.iSenderPort = 465;
        EXPECT_TRUE(health.SetSenderMail(sender));
        // The equal second call takes the no-change path while the capture is still running.
        EXPECT_FALSE(health.SetSenderMail(sender));
        SHealthSetting s;
        health.GetHealthSetting(s);
        // The store must really hold the password, or its absence from the output would prove
        // nothing.
        EXPECT_EQ(s.sSenderMail.sSenderPassword, password);
        printed << s << sender;
        EXPECT_EQ(testing::PrintToString(sender).find(password), std::string::npos);
        health.Reset();
    }

    // Flushing comes before the restore; otherwise buffered text would go to the real standard
    // error and escape the check.
    std::fflush(stderr);
    dup2(savedStderr, 2);
    close(savedStderr);
    qInstallMessageHandler(previousHandler);
    tq::SetAssertSink(previousSink);
    std::string errText;
    char buffer[4096];
    // Writes through descriptor 2 moved the offset that both descriptors share, so reading must
    // start again from the beginning.
    lseek(file, 0, SEEK_SET);
    for (ssize_t n; (n = read(file, buffer, sizeof(buffer))) > 0;)
        errText.append(buffer, size_t(n));
    close(file);
    unlink(path);

    EXPECT_EQ(errText.find(password), std::string::npos);
    EXPECT_EQ(captured.find(password), std::string::npos);
    EXPECT_EQ(printed.str().find(password), std::string::npos);
    // The address must appear, which shows that the records were really printed and the password
    // check did not pass on empty text.
    EXPECT_NE(printed.str().find("wall@example.org"), std::string::npos);
}
