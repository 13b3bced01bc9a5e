#pragma once
// A main view over the recording fakes of the five controls its list calls,
// with the receiver fake's wall of cards behind the receiving-card operation
// fake. The view is shown (offscreen) wide enough for every column.
#include "TQMainView/TQMainView.h"

#include "view/ReceiverListHeader.h"
#include "view/ReceiverListView.h"

#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"

#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class QSortFilterProxyModel;

namespace tqtest {

class ListTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the view in the mode, with the wall's cards, and rebuilds it
    // once as the tool bar's first detection would.
    void Make(bool networkMode, const QList<SReceiverStatus>& cards);
    CReceiverListView* List() const;
    CReceiverListHeader* Header() const;
    QSortFilterProxyModel* Proxy() const;
    int Rows() const;
    // The display text of a cell, by row and column of the view.
    QString Text(int row, int column) const;
    // One column's texts, top to bottom.
    QStringList Column(int column) const;
    QVariant Data(int row, int column, int role) const;
    // Presses and releases the mouse on the header (viewport coordinates).
    void ClickHeader(const QPoint& pos);
    // The middle of a header section.
    QPoint SectionCentre(int column) const;
    // Paints the header so that the reset icon's place is known.
    QImage PaintHeader() const;
    // Lets every reset worker end and the signals they queued arrive.
    bool Settle();

    CFakeRuntimeControl runtime;
    CFakePreferenceControl preference;
    CFakeReceiverControl receivers;
    CFakeRcvOpControl rcvOp;
    CFakeCabinetLibControl library;
    ScopedRuntimeControl scopedRuntime{&runtime};
    ScopedControl<IPreferenceControl> scopedPreference{g_pPreferenceControl, &preference};
    ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvOp};
    ScopedControl<ICabinetLibraryControl> scopedLibrary{g_pCabinetLibControl, &library};
    std::unique_ptr<CTQMainView> view;
};

// A card with every field at the wall's values, at a port and position.
SReceiverStatus Card(int port, int index);
SRcvCardKey Key(const SOutputMask& port, int index);

} // namespace tqtest
