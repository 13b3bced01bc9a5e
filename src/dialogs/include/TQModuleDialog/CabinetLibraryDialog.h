#pragma once
// The cabinet library: every cabinet type the program knows, grouped by
// maker, with the pack that supplies each type's parameters (its source
// pack), which the operator can choose among the packs holding the type;
// and, behind "Manage packs", the packs themselves, which the operator
// adds from files, deletes, exports and reorders, with the cabinet types
// of the pack at hand below them. Everything shown comes from the
// cabinet-library control and is read again whenever a view is shown; the
// dialog keeps no library data of its own.
#include "TQModuleDialog/TQModuleDialogExport.h"

#include "TQCustomControl/CustomDialog.h"

class QAction;
class QLabel;
class QPushButton;
class CDropDownCombox;
class CLibraryTreeView;
class CPackageTreeView;
class CCabinetTreeView;

class TQMODULEDIALOG_EXPORT CCabinetLibraryDialog : public CCustomDialog {
    Q_OBJECT
public:
    explicit CCabinetLibraryDialog(QWidget* parent);
    ~CCabinetLibraryDialog() override;

    // Construction steps, called once by the constructor.
    void InitWidgets();
    void InitLayout();
    void SetControlStatus();
    void SetConnection();

    // Shows the type's source pack in the drop-down; with two or more packs
    // holding the type the drop-down offers them.
    void UpdateSourcePack(unsigned typeId);

    // The parts, for those who look at the dialog from outside.
    bool IsManageMode() const { return m_bManageMode; }
    QPushButton* ManageButton() const { return m_pBtnManage; }
    QLabel* SourcePackLabel() const { return m_pLabelSourcePack; }
    CDropDownCombox* SourcePack() const { return m_pSourcePack; }
    CLibraryTreeView* LibraryView() const { return m_pLibraryView; }
    CPackageTreeView* PackageView() const { return m_pPackageView; }
    CCabinetTreeView* CabinetView() const { return m_pCabinetView; }

    // The drop-down's room for a text: its width less the arrow's.
    static constexpr int kSourceTextMargin = 30;

private:
    void SwitchView();
    void LibraryRowChanged(const QModelIndex& index);
    void SourcePackChosen(QAction* action);
    // Elided to the drop-down's room, with the whole text as tool tip.
    void ShowSourcePackText(const QString& text);
    // Enables or disables the drop-down, keeping its tool tip.
    void EnableSourcePack(bool on);
    void DropSourcePackMenu();
    QString FitSourcePackText(const QString& text) const;

    bool m_bManageMode = false;
    QPushButton* m_pBtnManage = nullptr;
    QLabel* m_pLabelSourcePack = nullptr;
    CDropDownCombox* m_pSourcePack = nullptr;
    CLibraryTreeView* m_pLibraryView = nullptr;
    CPackageTreeView* m_pPackageView = nullptr;
    CCabinetTreeView* m_pCabinetView = nullptr;
    bool m_bMenuUpdating = false;
};
