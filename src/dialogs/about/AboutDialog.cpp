#include "TQModuleDialog/AboutDialog.h"

#include "about/VersionInfo.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTextDocumentFragment>
#include <QUrl>

#include "TQCustomControl/MessageBox.h"
#include "TQCustomControl/ScreenFit.h"
#include "TQCustomControl/TextFit.h"

#include <algorithm>

namespace {

constexpr int kCaptions = 4;
constexpr int kBuildNumber = 4;
constexpr int kBuildTime = 5;
constexpr int kLicenceLink = 6;
constexpr int kWebLink = 7;

const char* const kConfigFolder = "/Halvane/VelmoraTQ/Config/";
const char* const kLicenceFile = "ThirdPartyLicense.txt";
const char* const kVersionFile = "versioninfo.xml";
// The maker's address unless the setting names one: a domain reserved
// for examples.
const char* const kDefaultWebAddress = "https://www.example.com/";
const char* const kLinkStart = "<a style='color: rgb(20,150,255);' href=' '>";

// The logo's painted place; the rows keep clear of it and of the right
// edge.
const QRect kLogoRect(18, 44, 101, 100);
constexpr int kLogoGap = 6;
constexpr int kRightMargin = 4;
constexpr int kColumnSpacing = 18;

QString Documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

CAboutDialog::CAboutDialog(QWidget* parent, bool bEnglish)
    : QDialog(parent)
{
    setStyleSheet(QStringLiteral("QDialog{border:1px solid rgba(74, 77, 82, 4);}"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(417, 192);
    m_pixBackground = QPixmap(QStringLiteral(":/image/about/background.png"));
    m_pixLogo = QPixmap(QStringLiteral(":/image/about/TQlogo.png"));
    m_strVersion = QStringLiteral("1.2");
    m_bEnglish = bEnglish;
    InitControl();
    InitLayout();
    ReadVersionXml();
    FitValues();
}

CAboutDialog::~CAboutDialog() = default;

QString CAboutDialog::LicenceLinkText() const
{
    return QLatin1String(kLinkStart) + tr("Third Party License Agreement");
}

void CAboutDialog::InitControl()
{
    for (int id = 0; id < kCaptions; ++id) {
        auto* caption = new QLabel(GetLabelByID(id), this);
        caption->setObjectName(QStringLiteral("LabelSubTitle_12px"));
        m_mapLabels.insert(id, caption);
    }
    const QString fallbacks[] = {QLatin1String(kFallbackBuildNumber), QLatin1String(kFallbackBuildTime)};
    for (int id : {kBuildNumber, kBuildTime}) {
        auto* value = new QLabel(fallbacks[id - kBuildNumber], this);
        value->setObjectName(QStringLiteral("LabelTitle_12px"));
        m_mapLabels.insert(id, value);
    }
    // The links open nothing by themselves: their target is a space, and
    // their activation runs the slots.
    auto* licence = new QLabel(LicenceLinkText(), this);
    licence->setOpenExternalLinks(false);
    connect(licence, &QLabel::linkActivated, this, &CAboutDialog::openFile);
    m_mapLabels.insert(kLicenceLink, licence);
    auto* web = new QLabel(QLatin1String(kLinkStart) + MakerWebAddress().toHtmlEscaped(), this);
    web->setOpenExternalLinks(false);
    connect(web, &QLabel::linkActivated, this, &CAboutDialog::openUrl);
    m_mapLabels.insert(kWebLink, web);
}

void CAboutDialog::InitLayout()
{
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 40, 0, 40);
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(kColumnSpacing);
    for (int row = 0; row < kCaptions; ++row) {
        grid->addWidget(m_mapLabels.value(row), row, 0, Qt::AlignRight);
        grid->addWidget(m_mapLabels.value(row + kCaptions), row, 1, Qt::AlignLeft);
    }
    // The grid sits right of the logo.
    auto* main = new QHBoxLayout(this);
    QMargins margins = main->contentsMargins();
    margins.setLeft(kLogoRect.right() + 1 + kLogoGap);
    margins.setRight(kRightMargin);
    main->setContentsMargins(margins);
    main->addStretch(3);
    main->addLayout(grid, 6);
    main->addStretch(1);
}

void CAboutDialog::FitValues()
{
    int captions = 0;
    for (int id = 0; id < kCaptions; ++id) {
        QLabel* caption = m_mapLabels.value(id);
        caption->ensurePolished();
        captions = std::max(captions, caption->sizeHint().width());
    }
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right() - captions - kColumnSpacing;
    for (int id = kBuildNumber; id <= kWebLink; ++id) {
        QLabel* value = m_mapLabels.value(id);
        value->ensurePolished();
        // The links are rich text; what shows is their plain text.
        const QString shown = id >= kLicenceLink ? QTextDocumentFragment::fromHtml(value->text()).toPlainText()
                                                 : value->text();
        const QFont fitted = tqlook::FittingFont(value->font(), {shown}, room);
        if (fitted.stretch() != value->font().stretch())
            value->setFont(fitted);
    }
}

void CAboutDialog::ReadVersionXml()
{
    const tqabout::SVersionInfo info = tqabout::ReadVersionInfo(GetVersionInfoPath() + QLatin1String(kVersionFile));
    if (!info.usable)
        return;
    m_mapLabels.value(kBuildNumber)->setText(tr("%1").arg(info.revision));
    m_mapLabels.value(kBuildTime)->setText(tr("%1").arg(tqabout::LocalBuildTime(info.commitDate)));
}

void CAboutDialog::SetText()
{
    for (int id = 0; id < kCaptions; ++id)
        m_mapLabels.value(id)->setText(GetLabelByID(id));
}

QString CAboutDialog::GetLabelByID(int id) const
{
    switch (id) {
    case 0:
        return tr("Build number");
    case 1:
        return tr("Build time");
    case 2:
        return tr("License");
    case 3:
        return tr("Website");
    default:
        return QString();
    }
}

QString CAboutDialog::GetVersionInfoPath()
{
    const QString folder = Documents() + QLatin1String(kConfigFolder);
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    return folder;
}

QString CAboutDialog::GetThirdPartyInfoTextPath()
{
    const QString path = Documents() + QLatin1String(kConfigFolder) + QLatin1String(kLicenceFile);
    return QFileInfo::exists(path) ? path : QString();
}

QString CAboutDialog::MakerWebAddress()
{
    const QUrl url(qEnvironmentVariable("TQ_MAKER_WEB_ADDRESS"), QUrl::StrictMode);
    const bool web = url.isValid() && !url.host().isEmpty() &&
                     (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    return web ? url.toString() : QLatin1String(kDefaultWebAddress);
}

void CAboutDialog::openFile(QString)
{
    const QString path = GetThirdPartyInfoTextPath();
    if (!path.isEmpty()) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            return;
        // No program on this desktop takes the file: said, as a missing one is.
        m_bTelling = true;
        CMessageBox::critical(this, tr("License"),
                              tr("No program on this system opens %1.").arg(QDir::toNativeSeparators(path)), CMB_Ok,
                              CMB_Ok);
        m_bTelling = false;
        return;
    }
    // Said, not left to the desktop's standard error.
    const QString missing = Documents() + QLatin1String(kConfigFolder) + QLatin1String(kLicenceFile);
    m_bTelling = true;
    CMessageBox::critical(this, tr("License"),
                          tr("The file %1 does not exist.").arg(QDir::toNativeSeparators(missing)), CMB_Ok, CMB_Ok);
    m_bTelling = false;
}

void CAboutDialog::openUrl(QString)
{
    QDesktopServices::openUrl(QUrl(MakerWebAddress()));
}

void CAboutDialog::focusOutEvent(QFocusEvent*)
{
    // Kept for the next time; the owner shows it again.
    if (!m_bTelling)
        hide();
}

void CAboutDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        tqdialog::KeepOnScreen(this);
}

void CAboutDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(QRect(0, 0, width(), height()), m_pixBackground);
    painter.drawPixmap(kLogoRect, m_pixLogo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QFont font;
    font.setWeight(75);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(55, 160), m_strVersion);
}

void CAboutDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        SetText();
        m_mapLabels.value(kLicenceLink)->setText(LicenceLinkText());
        FitValues();
    }
    QDialog::changeEvent(event);
}
