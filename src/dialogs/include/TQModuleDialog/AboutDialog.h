#pragma once
// The About box: a small frameless window with the product's picture,
// logo and version, the build number and build time (read once from
// "versioninfo.xml" in the user's configuration folder, with built-in
// texts when that file cannot be used), a link that opens the third-party
// licence text installed beside it, and a link to the maker's web site. It
// hides itself as soon as it loses the focus, so the owner keeps one and
// shows it again.
#include "TQModuleDialog/TQModuleDialogExport.h"

#include <QDialog>
#include <QMap>
#include <QPixmap>
#include <QString>

class QLabel;

class TQMODULEDIALOG_EXPORT CAboutDialog : public QDialog {
    Q_OBJECT
public:
    // The build texts shown when the version file gives none.
    static constexpr const char* kFallbackBuildNumber = "5613";
    static constexpr const char* kFallbackBuildTime = "2022-06-8T01:23:02.458691Z";

    // english: the interface language at creation; later changes follow
    // by themselves.
    CAboutDialog(QWidget* parent, bool bEnglish);
    ~CAboutDialog() override;

    // Building steps, called once by the constructor.
    void InitControl();
    void InitLayout();
    void ReadVersionXml();
    void SetText();

    // The caption of row 0 to 3, translated; empty for other numbers.
    QString GetLabelByID(int id) const;
    // The configuration folder (created when missing), ending in "/".
    static QString GetVersionInfoPath();
    // The licence text's path, or an empty text when it is not there.
    static QString GetThirdPartyInfoTextPath();
    // The maker's web address: the setting TQ_MAKER_WEB_ADDRESS (an http
    // or https address), else an example address.
    static QString MakerWebAddress();

    // Label 0 to 7: four captions, build number, build time and the two links.
    QLabel* Label(int id) const { return m_mapLabels.value(id); }
    bool IsEnglish() const { return m_bEnglish; }

public slots:
    void openFile(QString);
    void openUrl(QString);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Keeps the box wholly on its screen as it shows.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString LicenceLinkText() const;
    // Condenses the values' fonts where a value is wider than the room
    // right of the captions.
    void FitValues();

    QMap<int, QLabel*> m_mapLabels;
    QString m_strVersion;
    QPixmap m_pixBackground;
    QPixmap m_pixLogo;
    bool m_bEnglish = true;
    // True while the box tells of a missing file: losing the focus to that
    // message does not hide the box.
    bool m_bTelling = false;
};
