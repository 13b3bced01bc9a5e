#pragma once
// Reads, enters and writes the serial numbers (S/N) of the LED modules of
// one receiving card. One cell per module position, in a grid that mirrors
// the cabinet from the front or the back. Codes are typed, or read by a
// scanner that types like a keyboard and ends each code with Return: a
// cursor then walks the cells in one of sixteen scan orders. Empty S/Ns can
// be filled automatically; a write refuses repeated S/Ns, writes every
// valid module and reads the S/Ns back to compare. The card's reads and
// writes run on the thread pool with the controls disabled meanwhile.
#include "TQModuleDialog/TQModuleDialogExport.h"

#include "TQCustomControl/CustomDialog.h"

#include <QIcon>
#include <QMap>
#include <QPair>

#include <memory>

struct SReceiverStatus;
class QLabel;
class QPushButton;
class QScrollArea;
class CDropDownCombox;
class CModuleUIDWidget;
namespace tqmodule {
class CModuleTask;
}

class TQMODULEDIALOG_EXPORT CRWModuleUIDDialog : public CCustomDialog {
    Q_OBJECT
public:
    enum EnButtonId { enBtnPopulate = 19, enBtnReread = 20, enBtnSave = 21 };
    static constexpr int kScanModeCount = 16;

    CRWModuleUIDDialog(QWidget* parent, int portIndex, int rcvIndex);
    ~CRWModuleUIDDialog() override;

    QString GetTextByID(int id) const;
    // The picture of a scan order by its text id (3 to 18).
    static QIcon GetScanIcon(int id);
    void InitWidgets();
    void InitLayout();
    void InitConnections();
    void SetText() override;
    // Starts a read of the card (ignored while a read or write runs).
    void UpdateModules();
    // Starts the write and its check (ignored while a read or write runs).
    void SaveModules();
    void Populate();
    void SwitchViews();

    void DealScanMode(int mode);
    void SetMoveDirection(int mode);
    void MoveColumnOrder();
    void MoveRowOrder();
    void MoveColumnSnakeOrder();
    void MoveRowSnakeOrder();

    bool IsBusy() const { return m_bUpdating || m_bWriting; }

    // The parts, for those who look at the dialog from outside.
    QPushButton* Button(int id) const { return m_mapButtons.value(id); }
    CDropDownCombox* ViewCombox() const { return m_pViewCombox; }
    CDropDownCombox* ScanCombox() const { return m_pScanCombox; }
    QWidget* ModuleArea() const { return m_pModuleArea; }
    CModuleUIDWidget* Module(int row, int column) const { return m_mapModules.value({row, column}); }
    QPair<int, int> Cursor() const { return {m_nCurRow, m_nCurCol}; }
    int MaxRow() const { return m_nMaxRow; }
    int MaxCol() const { return m_nMaxCol; }
    int ScanMode() const;

public slots:
    void UIDChanged();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    // Not closed while the card is being read or written.
    void done(int result) override;

private:
    using GridPos = QPair<int, int>;

    void ShowRead(const SReceiverStatus& card);
    // The write's answer; a failure with `reason` on its second line.
    void ShowWrite(bool passed, const QString& reason);
    void CellPressed(QPair<int, int> pos);
    void ConnectCell(CModuleUIDWidget* cell);
    void DeleteCells();
    void SetBusy(bool busy);
    void ApplyEnabling();
    void MoveByMode();
    void FocusCursorCell();
    bool HasValidCell() const;
    bool IsBackView() const;
    int Facing() const { return IsBackView() ? -1 : 1; }
    QSize InitialSize() const;
    // One step of a mover: to the candidate when a cell is stored there.
    bool StepTo(int row, int column);

    QMap<int, QPushButton*> m_mapButtons;
    QMap<GridPos, CModuleUIDWidget*> m_mapModules;
    QMap<GridPos, QString> m_mapOriginUID;
    CDropDownCombox* m_pViewCombox = nullptr;
    CDropDownCombox* m_pScanCombox = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pModuleArea = nullptr;
    QLabel* m_pScanLabel = nullptr;
    int m_nCurRow = -1;
    int m_nCurCol = -1;
    int m_nRowStep = 0;
    int m_nColStep = 0;
    bool m_bRowForward = true;
    bool m_bColumnDown = true;
    int m_nPortIndex = 0;
    int m_nRcvIndex = 0;
    int m_nMaxRow = -1;
    int m_nMaxCol = -1;
    bool m_bUpdating = false;
    bool m_bWriting = false;
    bool m_bSized = false;
    bool m_bSaveBeforeWrite = false;
    std::unique_ptr<tqmodule::CModuleTask> m_pTask;

    // The characters a scanner typed since its last Return, shared by every
    // instance.
    static QString s_strKeyBuffer;
};
