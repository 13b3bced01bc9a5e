#pragma once
// The main window's menu bar: send mode, settings, tools, language and
// help. Building it imports the user's cabinet packages and installs the
// interface language of the user's preference, so the main window creates
// it before every other view.
//
// One integer space names the menus (0 to 4) and the actions (6 to 23);
// every caption comes from GetTextByID and is applied again on a language
// change. The tool entries follow the receiving-card selection; while a
// side-panel operation runs (ProgressBegin to ProgressFinished) every
// action is off, and the tool bar switches them all off while it detects.
#include "TQMenuBar/TQMenuBarExport.h"

#include <QKeySequence>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>

class QAction;
class QMenu;
class CAboutDialog;
class CRWChromaDataDialog;

class TQMENUBAR_EXPORT CTQMenuBar : public QMenuBar {
    Q_OBJECT
public:
    enum {
        // Menus, left to right.
        enMenuSendMode = 0,
        enMenuSettings = 1,
        enMenuTools = 2,
        enMenuLanguage = 3,
        enMenuHelp = 4,
        // Actions.
        enActNetworkMode = 6,
        enActProcessorMode = 7,
        enActAbout = 8,
        enActUserManual = 9,
        enActCabinetLibrary = 10,
        enActFahrenheit = 11,
        enActModuleSN = 12,
        enActModuleCurrentGain = 13,
        enActCabinetGamut = 14,
        enActBrightnessData = 15,  // opens the submenu of 16 and 17
        enActBrightnessRead = 16,
        enActBrightnessWrite = 17,
        enActChromaData = 18,  // opens the submenu of 19 and 20
        enActChromaRead = 19,
        enActChromaWrite = 20,
        enActCabinetConfig = 21,
        enActEnglish = 22,
        enActChinese = 23,
    };
    static constexpr int kFirstAction = enActNetworkMode;
    static constexpr int kLastAction = enActChinese;

    explicit CTQMenuBar(QWidget* parent);
    // Deletes the About box (a child of the main window) and the gamut
    // dialog with the bar, once a gamut detection still running has ended.
    ~CTQMenuBar() override;

    // Construction steps, called once by the constructor.
    void InitAction();
    void InitMenu();
    void InitSendMode();
    void InitSettings();
    void InitTools();
    void InitLanguages();
    void InitHelp();
    void SetConnection();
    void SetText();

    // The translated caption of a menu or action id; empty for any other id.
    QString GetTextByID(int id) const;
    // Where "Configure cabinet parameters..." reads the network adapter's
    // name as the tool bar shows it, for the tool to show the same (the
    // main window hands the tool bar's).
    void SetAdapterNameSource(std::function<QString()> source) { m_adapterNameSource = std::move(source); }
    // No entry has a keyboard shortcut.
    QKeySequence GetShortCutByID(int id) const;

    // What a triggered action does, by its id.
    void DealMenuBar(int id);
    // Imports the cabinet packages ("*.cbp") of the user's cabinet library
    // folder, in name order; creates the folder when it is missing.
    void LoadCabinetLib();

    // The action or menu of an id; null for an id without one.
    QAction* Action(int id) const { return m_mapAction.value(id); }
    QMenu* Menu(int id) const { return m_mapMenu.value(id); }
    bool IsEnglish() const { return m_bEnglish; }
    // The About box, made on the first use of its entry; null before.
    CAboutDialog* AboutDialog() const;
    // The gamut dialog, made when the tools entry is first used; null before.
    CRWChromaDataDialog* ChromaDataDialog() const { return m_pChromaDataDialog; }
    bool IsProgress() const { return m_bProgress; }
    // True while a calibration-data entry's dialog is up.
    bool IsCaliDataBusy() const { return m_bCaliDataBusy.load(); }

    // The room the tools menu keeps beside its widest submenu entry.
    static constexpr int kToolsMenuMargin = 60;
    static constexpr int kMenuMinWidth = 150;

signals:
    void RefreshSidePanel();
    // A tool dialog changed what the selected cards show (the gamut
    // dialog's calibration mode, or the cards read again when it closed).
    void CardStatesChanged();
    void ModeChanged();
    void ShowFahrenheit();

public slots:
    void RcvSelectChanged();
    void ProgressBegin();
    void ProgressFinished();
    void EnableActions(bool bEnable);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The gamut entry: with cards selected, runs the gamut dialog (made once
    // and kept) modally with the tool-dialog flag raised; it reads the
    // cabinets when it shows.
    void StartGamutDetection();
    // The calibration-data entries: with the tool-dialog flag raised, runs
    // the entry's dialog, which reads the module serial numbers of every
    // card when it shows.
    void StartCaliDataDialog(int id);
    // Runs the dialog of the entry modally, then lowers the flag.
    void RunCaliDataDialog(int id);
    QMenu* AddMenu(int id);
    void FitToolsMenu();
    void SetAllEnabled(bool on);
    void SwitchSendMode(bool networkMode);
    void SwitchLanguage(bool english);
    void SwitchFahrenheit();
    void OpenUserManual();
    void ShowAbout();
    void RunCabinetLibrary();
    void RunCabinetConfig();
    // The one selected card's port and index; false unless exactly one
    // card is selected.
    bool OneSelectedCard(int& port, int& card) const;
    // Runs a module dialog of the one selected card modally, with the
    // tool-dialog flag raised meanwhile.
    template <typename Dialog>
    void RunModuleDialog();

    QMap<int, QAction*> m_mapAction;
    QMap<int, QMenu*> m_mapMenu;
    bool m_bProgress = false;
    bool m_bEnglish = true;
    bool m_bNetworkMode = false;
    std::function<QString()> m_adapterNameSource;
    QPointer<CAboutDialog> m_pAboutDialog;
    CRWChromaDataDialog* m_pChromaDataDialog = nullptr;
    // While the gamut dialog is up (GUI thread).
    bool m_bGamutOpen = false;
    // One calibration-data dialog at a time.
    std::atomic<bool> m_bCaliDataBusy{false};
};
