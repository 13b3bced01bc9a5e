#pragma once
// A gamut dialog over recording fakes of the controls it calls: the cards
// of a wall the test fills, all of them selected; the receiving-card
// operation fake writes gamuts and modes into the same wall.
#include "TQModuleDialog/RWChromaDataDialog.h"
#include "gamut/RWChromaDataTableWidget.h"

#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"

#include "VelmoraTQControl/ObserverPattern.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tqtest {

// Every progress record the run-time control was given, as it was stored.
class GamutProgressLog : public CObserver {
public:
    explicit GamutProgressLog(CFakeRuntimeControl& runtime) : m_runtime(runtime) { m_runtime.Attach(this); }
    ~GamutProgressLog() { m_runtime.Detach(this); }
    void Update(int code) override;
    std::vector<SProgressInfo> Records() const;

private:
    CFakeRuntimeControl& m_runtime;
    mutable std::mutex m_mutex;
    std::vector<SProgressInfo> m_records;
};

class GamutDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the cards on the wall and selects them all, in this order.
    void UseCards(const QList<SReceiverStatus>& cards);
    // `count` cards on port 0, each with `modules` valid modules; every
    // gamut the default.
    static QList<SReceiverStatus> Cards(int count, int modules);
    static std::vector<SRcvCardKey> KeysOf(const QList<SReceiverStatus>& cards);

    CRWChromaDataDialog& Make();
    CRWChromaDataDialog& Shown();
    CRWChromaDataDialog& Dialog() { return *dialog; }
    CRWChromaDataDialog* Pointer() { return dialog.get(); }
    CRWChromaDataDialog* ResetDialog();
    CRWChromaDataDialog* TakeDialog() { return dialog.release(); }

    QString Cell(int table, int row, int column) const;
    // The twelve value texts of a table, row by row.
    QStringList Cells(int table) const;
    // Types the text into a cell's editor and commits it with Return.
    void Edit(int table, int row, int column, const QString& text);
    bool Enabled(int button) const;
    // The cards read again one by one ("port:card"), in order.
    std::vector<std::string> Rereads() const;
    // Clicks a button and waits for the read-back or write it starts.
    void ClickAndWait(int button);

    CFakeRuntimeControl runtime;
    CFakePreferenceControl preference;
    CFakeReceiverControl receivers;
    CFakeRcvOpControl rcvop;
    CFakePrcBasicControl prcBasic;
    ScopedRuntimeControl scopedRuntime{&runtime};
    ScopedControl<IPreferenceControl> scopedPreference{g_pPreferenceControl, &preference};
    ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvop};
    ScopedControl<IProcessorBasicControl> scopedPrcBasic{g_pPrcBasicControl, &prcBasic};

private:
    std::unique_ptr<CRWChromaDataDialog> dialog;
};

} // namespace tqtest
