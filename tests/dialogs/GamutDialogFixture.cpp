/*
 * Drives a gamut dialog over fake controls. SetUp clears the call log and has the operation fake
 * work on the receiver fake's wall. A test then fills the wall with UseCards, creates the dialog
 * with Make or Shown, types or clicks, and reads back cell texts and recorded commands. The cell
 * and button helpers follow the dialog pointer unchecked, so the dialog must exist first.
 */
#include "GamutDialogFixture.h"

#include "support/gui/GuiTest.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>
#include <QtTest/QTest>

namespace tqtest {

void GamutProgressLog::Update(int code)
{
    if (code != CFakeRuntimeControl::kProgressEvent)
        return;
    // Fetched before locking, so m_mutex is not held during a call into the runtime fake.
    const SProgressInfo record = m_runtime.StoredRecord();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(record);
}

std::vector<SProgressInfo> GamutProgressLog::Records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

void GamutDialogTest::SetUp()
{
    ControlCallLog::Clear();
    rcvop.UseWall(&receivers.wall);
}

void GamutDialogTest::TearDown()
{
    // Opened first, so that no operation is still held at the gate when the dialog is destroyed.
    rcvop.gamutGate.Open();
    dialog.reset();
    ProcessEvents();
    rcvop.UseWall(nullptr);
    // The pool's threads end with the test: a thread kept for a later test
    // would take Qt's own work (image conversions) through the pool's
    // locks, which the thread checker cannot see, and be reported.
    QThreadPool::globalInstance()->waitForDone();
}

QList<SReceiverStatus> GamutDialogTest::Cards(int count, int modules)
{
    return CFakeCardWall::Make(1, count, modules);
}

std::vector<SRcvCardKey> GamutDialogTest::KeysOf(const QList<SReceiverStatus>& cards)
{
    std::vector<SRcvCardKey> keys;
    for (const SReceiverStatus& s : cards) {
        SRcvCardKey key;
        key.sPortMask = s.sPortMask;
        key.index = s.index;
        keys.push_back(key);
    }
    return keys;
}

void GamutDialogTest::UseCards(const QList<SReceiverStatus>& cards)
{
    receivers.wall.SetCards(cards);
    runtime.SetSelectedRcvList(KeysOf(cards));
}

CRWChromaDataDialog& GamutDialogTest::Make()
{
    // On a second call the new dialog is built before the old one is destroyed.
    dialog = std::make_unique<CRWChromaDataDialog>(nullptr);
    return *dialog;
}

CRWChromaDataDialog& GamutDialogTest::Shown()
{
    Make();
    dialog->show();
    ProcessEvents();
    return *dialog;
}

CRWChromaDataDialog* GamutDialogTest::ResetDialog()
{
    // The null result lets a caller clear its own pointer in the same statement.
    dialog.reset();
    return nullptr;
}

QString GamutDialogTest::Cell(int table, int row, int column) const
{
    const QTableWidgetItem* item = dialog->Table(table)->item(row, column);
    // A cell without an item reads the same as an empty one.
    return item ? item->text() : QString();
}

QStringList GamutDialogTest::Cells(int table) const
{
    QStringList texts;
    for (int r = 0; r < 4; ++r) {
        // Column 0 is left out, which gives 4 * 3 = 12 texts.
        for (int c = 1; c <= 3; ++c)
            texts << Cell(table, r, c);
    }
    return texts;
}

void GamutDialogTest::Edit(int table, int row, int column, const QString& text)
{
    CRWChromaDataTableWidget* t = dialog->Table(table);
    const QModelIndex index = t->model()->index(row, column);
    t->setCurrentIndex(index);
    t->edit(index);
    // The spin box exists only once edit() has opened it, as a child of the viewport.
    auto* editor = t->viewport()->findChild<QDoubleSpinBox*>();
    ASSERT_NE(editor, nullptr);
    QLineEdit* line = editor->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // Selecting everything makes the typed text replace the old value.
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    ProcessEvents();
}

std::vector<std::string> GamutDialogTest::Rereads() const
{
    std::vector<std::string> cards;
    for (const auto& command : rcvop.CardCommandsNamed("DetectOneReceiver")) {
        for (const SRcvCardKey& key : command.cards)
            cards.push_back(std::to_string(key.sPortMask.globalPortIndex) + ":" + std::to_string(key.index));
    }
    return cards;
}

bool GamutDialogTest::Enabled(int button) const
{
    return dialog->Button(button)->isEnabled();
}

void GamutDialogTest::ClickAndWait(int button)
{
    dialog->Button(button)->click();
    // If the click starts no work, this wait ends at once.
    ASSERT_TRUE(WaitFor([this]() { return !dialog->IsWorking(); }));
    ProcessEvents();
}

} // namespace tqtest
