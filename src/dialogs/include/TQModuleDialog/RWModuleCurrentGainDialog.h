#pragma once
// Reads, shows and writes the four current gains (R, G, B, Global) of every
// LED module of one receiving card. One cell per module position, in a
// grid that mirrors the cabinet from the front or the back; a log line per
// position after each read; a write of each module's own gains, or of one
// set to all modules, checked by reading the gains back. The card's reads
// and writes run on the thread pool with the controls disabled meanwhile,
// so the window keeps painting through the waits between modules.
#include "TQModuleDialog/TQModuleDialogExport.h"

#include "TQCustomControl/CustomDialog.h"

#include <QMap>
#include <QPair>

#include <memory>

struct SPModuleGain;
struct SReceiverStatus;
class QCheckBox;
class QPushButton;
class QScrollArea;
class QTextEdit;
class CDropDownCombox;
class CModuleCurrentGainWidget;
namespace tqmodule {
class CModuleTask;
}

class TQMODULEDIALOG_EXPORT CRWModuleCurrentGainDialog : public CCustomDialog {
    Q_OBJECT
public:
    enum EnButtonId { enBtnReread = 3, enBtnWrite = 4 };

    CRWModuleCurrentGainDialog(QWidget* parent, int portIndex, int rcvIndex);
    ~CRWModuleCurrentGainDialog() override;

    QString GetTextByID(int id) const;
    void InitWidgets();
    void InitLayout();
    void InitConnections();
    void SetText() override;
    // Starts a read of the card (ignored while a read or write runs).
    void UpdateModules();
    // Starts the write and its check (ignored while a read or write runs).
    void SaveModules();
    void SwitchViews();

    // A read or write is running.
    bool IsBusy() const { return m_bUpdating || m_bWriting; }

    // The parts, for those who look at the dialog from outside.
    QPushButton* Button(int id) const { return m_mapButtons.value(id); }
    QCheckBox* SameGainCheck() const { return m_pSameGainCheck; }
    QTextEdit* Logs() const { return m_pLogs; }
    CDropDownCombox* ViewCombox() const { return m_pViewCombox; }
    QWidget* ModuleArea() const { return m_pModuleArea; }
    CModuleCurrentGainWidget* Module(int row, int column) const { return m_mapModules.value({row, column}); }
    int MaxRow() const { return m_nMaxRow; }
    int MaxCol() const { return m_nMaxCol; }

protected:
    // Not closed while the card is being read or written. The place it
    // leaves is where the next opening shows it.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    using GridPos = QPair<int, int>;
    // What the write task needs of a cell.
    struct SCellGains {
        QPair<int, int> moduleIndex;
        int gains[4] = {0, 0, 0, 0};
    };

    // A read's record shown; `answered` is how many of its valid modules
    // answered the read (-1: nothing could be asked).
    void ShowRead(const SReceiverStatus& card, int answered);
    void ShowUnansweredRead(const SReceiverStatus& card, int answered, int valid);
    void ShowWrite(bool passed, bool sameGain, const SPModuleGain& written);
    void SetBusy(bool busy);
    void ApplyEnabling();
    void DeleteCells();
    bool FirstValidGains(SPModuleGain& gains) const;
    bool IsBackView() const;
    QSize InitialSize() const;
    // Moves the dialog so that its centre is at `centre`, kept wholly on the
    // available area of the screen it is on and held to it.
    void PlaceAt(const QPoint& centre);

    QMap<int, QPushButton*> m_mapButtons;
    QMap<GridPos, CModuleCurrentGainWidget*> m_mapModules;
    QCheckBox* m_pSameGainCheck = nullptr;
    QTextEdit* m_pLogs = nullptr;
    CDropDownCombox* m_pViewCombox = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pModuleArea = nullptr;
    int m_nPortIndex = 0;
    int m_nRcvIndex = 0;
    int m_nMaxRow = -1;
    int m_nMaxCol = -1;
    bool m_bUpdating = false;
    bool m_bWriting = false;
    bool m_bReadSucceeded = false;
    bool m_bSized = false;
    std::unique_ptr<tqmodule::CModuleTask> m_pTask;
};
