#pragma once
// The configuration run of a computer without a receiving-card adapter
// library: one window that says so and shows what the run was given (the
// mode, the network adapter and the processor's address). The adapter is
// shown by the name the program's tool bar gives it, when the program
// named it so, with its id as the tool tip. The run is over when the
// window closes.
#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;

namespace hwbridge {

struct SNoAdapterRun {
    bool networkMode = false;
    QString adapterId;      // empty: none given
    QString adapterName;    // the adapter as the program's tool bar shows it (empty: not given)
    uint32_t ipAddress = 0;  // first octet most significant
};

class CNoAdapterWindow : public QDialog {
    Q_OBJECT
public:
    explicit CNoAdapterWindow(const SNoAdapterRun& run, QWidget* parent = nullptr);

    // The address as a dotted quad, first octet first.
    static QString DottedAddress(uint32_t address);

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetText();
    // The least height the texts need at the least width, and at least the
    // height they need now.
    void KeepContentsInside();

    SNoAdapterRun m_run;
    QLabel* m_pMessage = nullptr;
    QLabel* m_pModeName = nullptr;
    QLabel* m_pMode = nullptr;
    QLabel* m_pAdapterName = nullptr;
    QLabel* m_pAdapter = nullptr;
    QLabel* m_pAddressName = nullptr;
    QLabel* m_pAddress = nullptr;
    QPushButton* m_pClose = nullptr;
};

} // namespace hwbridge
