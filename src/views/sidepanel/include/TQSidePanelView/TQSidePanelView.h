#pragma once
// The side panel at the right of the main window: the settings of the
// cabinets selected in the main view and the long operations on them
// (firmware update, cabinet configuration). It answers the tool bar, through
// IInterfaceAsk, whether one of its operations is running.
#include "TQSidePanelView/TQSidePanelViewExport.h"
#include "TQViews/IInterfaceAsk.h"

#include <QWidget>

#include <atomic>

class TQSIDEPANELVIEW_EXPORT CTQSidePanelView : public QWidget, public IInterfaceAsk {
    Q_OBJECT
public:
    explicit CTQSidePanelView(QWidget* parent);

    // True while a configuration or firmware update runs, or for a short
    // while after a brightness or frame-rate command.
    bool IsProgressRunning() override;
    bool GetUpgradeStatus() const { return m_bUpgrading; }
    bool GetConfigStatus() const { return m_bConfiguring; }

signals:
    void DataChanged();
    void ProgressBegin();
    void ProgressChanged();
    void ProgressFinished();
    void UpgradeDetectFinished();
    void ConfigDetectFinished();
    void ErrorMessage();

public slots:
    void RefreshWindow();

protected:
    void paintEvent(QPaintEvent* event) override;

    std::atomic<bool> m_bUpgrading{false};
    std::atomic<bool> m_bConfiguring{false};
    std::atomic<bool> m_bBrightnessPending{false};
    std::atomic<bool> m_bFrameRatePending{false};

private:
    friend struct SidePanelTestAccess;
};
