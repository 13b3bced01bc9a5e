#pragma once
// The strip above the main view: in processor mode the processor to work
// with, in network-interface mode the PC's network adapter, and the detect
// button that starts a receiving-card detection. Every 3000 ms it detects
// processors in the background (processor mode) or refreshes the adapter
// list (network-interface mode). The mode is always read from the
// preference; the tool bar does not store it.
//
// Detections run on the global thread pool and come back through signals.
// A task still running when the tool bar goes away never touches it: the
// tasks reach the tool bar only through a shared link that the destructor
// (or the application's quit) cuts.
#include "TQToolBar/TQToolBarExport.h"

#include "VelmoraTQModel/INetAdapterData.h"
#include "VelmoraTQModel/PrcListDataDefine.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CDropDownCombox;
class CMessageBox;
class CPureImageBtn;
class CToolBarTaskLink;
class IInterfaceAsk;
class QFontMetrics;
class QLabel;
class QTimer;

class TQTOOLBAR_EXPORT CTQToolBar : public QWidget {
    Q_OBJECT
public:
    // Control ids.
    enum {
        enLabelProcessor = 0,
        enLabelAdapter = 1,
        enDropDownProcessor = 2,
        enDropDownAdapter = 3,
        enBtnDetect = 4,
    };

    explicit CTQToolBar(QWidget* parent = nullptr);
    ~CTQToolBar() override;

    // The side panel, asked before every detection. Not owned.
    void SetInterface(IInterfaceAsk* ask);
    // The adapter network-interface mode starts on (named on the program's
    // command line): the first rebuild of the adapter list takes its
    // position as the old one, so it is shown, made current and detected as
    // an operator's choice would be. A name that list does not hold is
    // reported once and the first adapter is taken. Later rebuilds follow
    // the operator's choice.
    void SetStartAdapter(const std::string& name);

    QString GetTextByID(int id) const;
    QString GetToolTipByID(int id) const;
    QString GetImgPathByID(int id) const;

    // The controls by id; null for an id without one.
    QLabel* Label(int id) const { return m_mapLabel.value(id); }
    CDropDownCombox* DropDown(int id) const { return m_mapDropDown.value(id); }
    CPureImageBtn* ImageBtn(int id) const { return m_mapImageBtn.value(id); }

    // The text of processor entry i (0-based): its name, or "processor i+1"
    // without one, then its IPv4 address in brackets.
    static QString ProcessorEntryText(const SProcessorNode& node, int index);
    // The text of an adapter entry: the description, with a translated state
    // suffix in place of its own for the no-link states.
    static QString AdapterEntryText(const SNetAdapterInfo& adapter);
    // The whole texts of the adapter entries, in list order: each adapter's
    // entry text, and where two entries would read the same once shortened
    // to `width` in `metrics` (two chains of simulated cards, two network
    // cards of one make), each of those followed by its device name in
    // brackets, which tells them apart.
    static QStringList AdapterEntryTexts(const std::vector<SNetAdapterInfo>& adapters, const QFontMetrics& metrics,
                                         int width);
    // In network-interface mode the adapter entry the drop-down shows, whole
    // (as its list has it); empty in processor mode or with none shown.
    QString ShownAdapterName() const;
    // Whether an adapter state is a link speed.
    static bool HasLink(int32_t state);
    // Detection tasks of all tool bars started and not yet finished. Once it
    // reads 0, everything those tasks did happened before the reading.
    static int RunningTaskCount();
    // Waits until no detection task of any tool bar runs (the program calls
    // it before its control objects are torn down at exit).
    static void WaitForTasks();

signals:
    void DataChanged();
    void EnableActions(bool bEnable);
    void PrcDetectFinished();

public slots:
    void RefreshMode();
    void RefreshDetectData();
    void RefreshNetworkInfo();
    void RefreshProcessorInfo();
    void RefreshBtnClicked();
    void ProgressBegin();
    void ProgressFinished();
    void PrcDetectFinisedSlot();
    // The two detection tasks, run on the global thread pool. `lParam` is
    // the tool bar's task link (never the tool bar itself, which may be gone
    // by the time the task runs). They return 0.
    static unsigned int PrcDetectThread(void* lParam);
    static unsigned int RcvDetectThread(void* lParam);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void InitControl();
    void SetLayout();
    void SetStatus();
    void SetConnect();

    void OnDetectClicked();
    void OnEnableActions(bool bEnable);
    void OnProcessorChosen();
    // In processor mode, the detection a switch of mode asked for, once a
    // processor is shown (unless one ran meanwhile).
    void DetectPendingCards();
    void OnBusyTimeout();
    void RetextAdapterEntries();
    void SetControlsEnabled(bool on);
    void EnableDropDown(int id, bool on);
    // The first rebuild's use of the start adapter: its position becomes
    // the old position, with no name remembered.
    void TakeStartAdapter(int& oldPos, bool& remembered);
    // The place in the list of the adapter the control works on (it takes
    // the first one listed when its own is gone); 0 when the list does not
    // hold it.
    int FallbackAdapterPosition() const;
    // Adapter steps of a receiving-card detection; false when they ended it.
    bool PrepareAdapterDetection();
    // Makes the adapter the one the cards are reached through. When it is
    // another one than before, the cards listed were the other adapter's:
    // the control has let them go, and the views are told at once, before
    // anything can be done to them.
    void UseAdapter(const SNetAdapterInfo& adapter);
    void StartTask(unsigned int (*task)(void*));
    // The entry a rebuilt processor list shows: the processor selected
    // alone when it is listed, else the one at the place of the processor
    // shown last (the same processor under a new identity), else the first.
    int PositionToShow(const QList<QUuid>& selected) const;
    // The processor whose cards the list shows from now on (null: none).
    // Another processor than before, once any was shown: the rows listed
    // are the other one's, so the list empties at once; the operator is told
    // which processor is shown now unless he chose it; its cards are
    // detected. The same processor under a new identity (its address and
    // name unchanged, after the list was rebuilt) has its cards detected
    // again. True when a detection was started.
    bool ShowProcessor(const SProcessorNode* node, bool chosen);
    // The notice naming the processor now shown, and the one left when it
    // is no longer listed. Not modal: it waits for nobody.
    void TellProcessorShown(const SProcessorNode& now, const SProcessorNode& left);

    QTimer* m_pBusyTimer = nullptr;
    QMap<int, QLabel*> m_mapLabel;
    QMap<int, CDropDownCombox*> m_mapDropDown;
    QMap<int, CPureImageBtn*> m_mapImageBtn;
    QTimer* m_pRefreshTimer = nullptr;
    std::vector<bool> m_vecAdapterConnected;
    std::vector<SProcessorNode> m_vecProcessor;
    IInterfaceAsk* m_pInterfaceAsk = nullptr;
    bool m_bModeSwitching = false;
    std::vector<SNetAdapterInfo> m_vecNetAdapter;
    std::atomic<bool> m_bBusy{false};
    bool m_bProgressRunning = false;

    // Ends the click guard 50 ms after an accepted click.
    QTimer* m_pClickGuardTimer = nullptr;
    // The link state last told to the control layer: -1 none yet, else 0/1.
    int m_nReportedLink = -1;
    // The adapter last made current here (its name); empty before the first.
    std::string m_strAdapterInUse;
    // The start adapter, until the first rebuild has taken it.
    std::string m_strStartAdapter;
    bool m_bStartAdapterPending = false;
    // A switch of mode asks for a card detection: in network-interface mode
    // the first refresh let through runs it, in processor mode the first
    // processor list that shows one; unless a detection was asked for
    // meanwhile.
    bool m_bCardsPending = false;
    std::shared_ptr<CToolBarTaskLink> m_pTaskLink;
    // The processor whose cards the list shows, and the last one shown
    // (kept while none is).
    SProcessorNode m_shownProcessor;
    bool m_bProcessorShown = false;
    SProcessorNode m_lastShownProcessor;
    bool m_bAnyProcessorShown = false;
    QPointer<CMessageBox> m_pProcessorNotice;
};
