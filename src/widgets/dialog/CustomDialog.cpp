/*
 * A frameless dialog that draws its own background and does its own moving and resizing.
 * resizeEvent places the title strip and has UpdateRects split the window into numbered regions.
 * GetState maps the mouse to a region, kept in m_nState, and while the button is down
 * mouseMoveEvent passes the movement to UpdateWindowSize. Clicks on OK and Cancel run through
 * DealBtnByID to hooks that can refuse to close. Subclasses override the hooks and call Init,
 * SetLayout and SetText again from their own constructor.
 */
#include "TQCustomControl/CustomDialog.h"

#include "look/EdgeCursor.h"

#include "TQCustomControl/PureImageBtn.h"
#include "TQCustomControl/ScreenFit.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Shared by the title buttons, the strip geometry and drag region 9. The top margin of 34 in
// SetLayout must stay at least this large, or content slides under the strip.
constexpr int kTitleHeight = 32;
constexpr int kTitleBtnWidth = 46;
const char* const kIconClose = ":/image/titlebar/close.svg";
const char* const kIconMax = ":/image/titlebar/maxmize.svg";
const char* const kIconRestore = ":/image/titlebar/maxrestore.svg";
} // namespace

CCustomDialog::CCustomDialog(QWidget* parent, QString title, bool noButtons)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Without tracking, moves arrive only while a button is down, and the edge cursors would not
    // show on hover.
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(92, 32);

    // Runs this class's versions: a subclass calls Init/SetLayout/SetText
    // again from its own constructor.
    CCustomDialog::Init();
    // Needs the widgets from Init. Called during construction, it sees this class's GetBtnIDS even
    // if a subclass overrides it.
    SetConnect();
    // Buttons carry their captions from the start, also for a dialog used
    // without a subclass.
    CCustomDialog::SetText();
    m_pTitle->setText(title);
    if (noButtons) {
        // The buttons still exist and stay connected; they are hidden and no layout is made, which
        // leaves the window free for the subclass to arrange.
        for (QPushButton* btn : qAsConst(m_mapBtns))
            btn->hide();
    } else {
        // At this point SetControlLayout is still this class's version and adds an empty body. The
        // subclass's own body appears when it calls SetLayout again.
        CCustomDialog::SetLayout();
    }
}

void CCustomDialog::SetTitle(QString text)
{
    if (m_pTitle)
        m_pTitle->setText(text);
}

// Can be called repeatedly: the checks keep existing widgets, so the connections made in the
// constructor stay valid.
void CCustomDialog::Init()
{
    if (!m_pTitle) {
        m_pTitle = new QLabel(this);
        m_pTitle->setIndent(10);
        m_pTitle->setObjectName("Header");
        // Lets presses on the title reach the dialog, where they start a move.
        m_pTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!m_pBtnClose) {
        m_pBtnClose = new CPureImageBtn(this);
        m_pBtnClose->setFixedSize(kTitleBtnWidth, kTitleHeight);
        m_pBtnClose->setIcon(QIcon(kIconClose));
        m_pBtnClose->setIconSize(QSize(kTitleBtnWidth, kTitleHeight));
        m_pBtnClose->hide();
    }
    if (!m_pBtnMax) {
        m_pBtnMax = new CPureImageBtn(this);
        m_pBtnMax->setFixedSize(kTitleBtnWidth, kTitleHeight);
        m_pBtnMax->setIcon(QIcon(kIconMax));
        m_pBtnMax->setIconSize(QSize(kTitleBtnWidth, kTitleHeight));
        m_pBtnMax->hide();
    }
    if (m_mapBtns.isEmpty()) {
        // Always this class's two buttons: an overridden button list adds
        // no buttons here.
        for (int id : {int(enBtn_Cancel), int(enBtn_Ok)}) {
            auto* btn = new QPushButton(this);
            m_mapBtns.insert(id, btn);
            btn->setFixedSize(71, 24);
            btn->setDefault(false);
            // Keeps Enter from triggering Cancel; OK is made the default below.
            btn->setAutoDefault(false);
            btn->setObjectName("Orange");
        }
        QPushButton* ok = m_mapBtns.value(enBtn_Ok);
        ok->setDefault(true);
        ok->setAutoDefault(true);
        ok->setFocus(Qt::OtherFocusReason);
    }
    // Outside the checks, so the hook runs on every Init call.
    InitControl();
}

void CCustomDialog::InitControl() {}

void CCustomDialog::SetLayout()
{
    // Frees the window for a new layout when this runs again; the buttons are children of the
    // dialog and survive.
    delete layout();
    auto* main = new QVBoxLayout(this);
    main->setSpacing(0);
    // The strip is positioned by resizeEvent, not by this layout, so the top margin of 34 keeps
    // the content clear of its 32 pixels.
    main->setContentsMargins(24, 34, 24, 16);

    auto* body = new QVBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    SetControlLayout(body);
    main->addLayout(body, 1);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch();
    for (auto it = m_mapBtns.constBegin(); it != m_mapBtns.constEnd(); ++it)
        row->addWidget(it.value());
    main->addLayout(row, 0);

    resize(minimumSizeHint());
}

void CCustomDialog::SetText()
{
    for (auto it = m_mapBtns.constBegin(); it != m_mapBtns.constEnd(); ++it)
        it.value()->setText(GetBtnText(it.key()));
}

QList<int> CCustomDialog::GetBtnIDS()
{
    return {enBtn_Cancel, enBtn_Ok};
}

QString CCustomDialog::GetBtnText(int id)
{
    switch (id) {
    case enBtn_Cancel:
        return tr("Cancel");
    case enBtn_Ok:
        return tr("OK");
    default:
        return QString();
    }
}

// A hook that returns false leaves the dialog open. Cancel takes the route through close() and
// closeEvent, while OK sets the accepted result. Other ids do nothing.
void CCustomDialog::DealBtnByID(int id)
{
    if (id == enBtn_Cancel) {
        if (ClickedCancel())
            close();
    } else if (id == enBtn_Ok) {
        if (ClickedOk())
            accept();
    }
}

QList<int> CCustomDialog::GetBtnVisibleIDS()
{
    return {enBtn_Cancel, enBtn_Ok};
}

void CCustomDialog::SetControlLayout(QVBoxLayout* body)
{
    body->addWidget(new QWidget(this));
}

bool CCustomDialog::ClickedOk()
{
    return true;
}

bool CCustomDialog::ClickedCancel()
{
    return true;
}

void CCustomDialog::SetBtnVisible()
{
    const QList<int> visible = GetBtnVisibleIDS();
    for (auto it = m_mapBtns.constBegin(); it != m_mapBtns.constEnd(); ++it)
        it.value()->setVisible(visible.contains(it.key()));
}

void CCustomDialog::SetConnect()
{
    connect(m_pBtnClose, &QAbstractButton::clicked, this, &QWidget::close);
    // m_bMaximized also switches off dragging and the edge cursors, so it has to change together
    // with the window state.
    connect(m_pBtnMax, &QAbstractButton::clicked, this, [this]() {
        if (m_bMaximized) {
            showNormal();
            m_pBtnMax->setIcon(QIcon(kIconMax));
        } else {
            showMaximized();
            m_pBtnMax->setIcon(QIcon(kIconRestore));
        }
        m_pBtnMax->setIconSize(QSize(kTitleBtnWidth, kTitleHeight));
        m_bMaximized = !m_bMaximized;
    });
    for (int id : GetBtnIDS()) {
        QPushButton* btn = m_mapBtns.value(id);
        // An id without a button in the map is skipped.
        if (btn)
            connect(btn, &QAbstractButton::clicked, this, [this, id]() { DealBtnByID(id); });
    }
}

// Turning this off does more than block moving: UpdateWindowSize then also keeps resizing within
// the main window's top and bottom.
void CCustomDialog::SetCanMove(bool on)
{
    m_bCanMove = on;
}

// Turning this off stops resizing and cursor changes; moving by the title strip still works.
void CCustomDialog::SetCanResize(bool on)
{
    m_bCanResize = on;
}

// Returns the first main window among the top-level widgets, or null if there is none.
QMainWindow* CCustomDialog::GetMainWindow()
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (auto* main = qobject_cast<QMainWindow*>(w))
            return main;
    }
    return nullptr;
}

// Regions 1 to 8 run clockwise from the top left corner: odd numbers are corners, even ones edges.
// Region 9 is the title strip. At width 400 the top edge covers x 4 to 395 and the right corner
// 396 to 399, so neighbours neither overlap nor leave a gap.
void CCustomDialog::UpdateRects()
{
    const int w = width();
    const int h = height();
    m_mapRegions.clear();
    // QRect(left, top, width, height) with inclusive bounds as in the table.
    m_mapRegions.insert(1, QRect(QPoint(0, 0), QPoint(3, 7)));
    m_mapRegions.insert(2, QRect(QPoint(4, 0), QPoint(w - 5, 2)));
    m_mapRegions.insert(3, QRect(QPoint(w - 4, 0), QPoint(w - 1, 7)));
    m_mapRegions.insert(4, QRect(QPoint(w - 4, 8), QPoint(w - 1, h - 9)));
    m_mapRegions.insert(5, QRect(QPoint(w - 4, h - 8), QPoint(w - 1, h - 1)));
    m_mapRegions.insert(6, QRect(QPoint(4, h - 8), QPoint(w - 5, h - 1)));
    m_mapRegions.insert(7, QRect(QPoint(0, h - 8), QPoint(3, h - 1)));
    m_mapRegions.insert(8, QRect(QPoint(0, 8), QPoint(3, h - 9)));
    m_mapRegions.insert(9, QRect(QPoint(0, 0), QPoint(w - 1, kTitleHeight - 1)));
}

// The strip overlaps the upper edges, so the map has to be walked in key order for an edge to win:
// point (1, 1) lies in both 1 and 9 and must give 1. 0 means the interior.
int CCustomDialog::GetState(QPoint pos) const
{
    for (auto it = m_mapRegions.constBegin(); it != m_mapRegions.constEnd(); ++it) {
        if (it.value().contains(pos))
            return it.key();
    }
    return 0;
}

void CCustomDialog::UpdateMouseStyle(int state)
{
    if (!m_bCanResize)
        return;
    const bool fixedW = minimumWidth() == maximumWidth();
    const bool fixedH = minimumHeight() == maximumHeight();
    // Reads m_nState as well as the argument, so callers update the member first. With both sizes
    // fixed, the title strip is the one region that still gets its cursor.
    if (fixedW && fixedH && m_nState != 9)
        return;
    // A fixed width makes the left and right edges useless for dragging; the next test does the
    // same for top and bottom with a fixed height.
    if ((state == 4 || state == 8) && fixedW)
        return;
    if ((state == 2 || state == 6) && fixedH)
        return;
    if (state >= 1 && state <= 8 && m_bMaximized)
        return;
    setCursor(EdgeCursorShape(state));
}

// Applies one mouse movement to the geometry in m_rectStart, depending on the region in m_nState.
// The caller must refresh both before calling.
void CCustomDialog::UpdateWindowSize(QPoint delta)
{
    const bool fixedW = minimumWidth() == maximumWidth();
    const bool fixedH = minimumHeight() == maximumHeight();
    int dx = delta.x();
    int dy = delta.y();
    // Each retry starts from the same start geometry with one direction
    // dropped; two retries at most.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int L = m_rectStart.left();
        int T = m_rectStart.top();
        int R = m_rectStart.right();
        int B = m_rectStart.bottom();
        if (!m_bCanMove && m_nState == 9)
            return;
        if (fixedW && fixedH && m_nState != 9)
            return;
        // Dropping the movement along a fixed side lets a corner drag still change the other side.
        if (fixedW && m_nState != 9)
            dx = 0;
        if (fixedH) {
            // A window of fixed height can still be moved, so this comes before dy is cleared.
            if (m_nState == 9) {
                move(L + dx, T + dy);
                return;
            }
            dy = 0;
            if (dx == 0)
                return;
        } else if (dx == 0 && dy == 0) {
            if (m_nState == 9)
                move(L, T);
            return;
        }
        switch (m_nState) {
        case 1:
            L += dx;
            T += dy;
            break;
        case 2: {
            T += dy;
            const QScreen* screen = QGuiApplication::primaryScreen();
            // Stops the top edge at the upper limit of the primary screen's usable area, so the
            // title strip is not pulled above it.
            if (screen && T < screen->availableGeometry().top())
                T = screen->availableGeometry().top();
            break;
        }
        case 3:
            T += dy;
            R += dx;
            break;
        case 4:
            R += dx;
            break;
        case 5:
            R += dx;
            B += dy;
            break;
        case 6:
            B += dy;
            break;
        case 7:
            L += dx;
            B += dy;
            break;
        case 8:
            L += dx;
            break;
        case 9:
            // Moving needs no size checks and returns before the m_bCanResize test.
            move(L + dx, T + dy);
            return;
        default:
            break;
        }
        if (!m_bCanMove) {
            // Without a main window there is nothing to stay inside.
            if (const QMainWindow* main = GetMainWindow()) {
                const QRect mainRect = main->geometry();
                // With the main window's bottom at 800, any bottom from 771 on is set to 770.
                if (B >= mainRect.bottom() - 29)
                    B = mainRect.bottom() - 30;
                if (T < mainRect.top())
                    T = mainRect.top();
            }
        }
        // QRect's right and bottom are inclusive, hence the + 1: top 100 and bottom 299 make a
        // height of 200.
        const int newH = B - T + 1;
        const int newW = R - L + 1;
        // Example with the minimum of 92 by 32: pulling the top left corner of a 100 by 60 window
        // by (20, 10) gives 80 by 50. The width is too small, so dx becomes 0 and the next pass
        // resizes to 100 by 50.
        if (newH < minimumHeight()) {
            if (newW < minimumWidth())
                dx = 0;
            dy = 0;
            continue;
        }
        if (newW < minimumWidth()) {
            dx = 0;
            continue;
        }
        if (m_bCanResize)
            setGeometry(L, T, newW, newH);
        return;
    }
}

void CCustomDialog::mousePressEvent(QMouseEvent* event)
{
    m_nState = GetState(event->localPos().toPoint());
    UpdateMouseStyle(m_nState);
    if (m_nState != 0 && event->button() == Qt::LeftButton) {
        // Screen coordinates are used because the window itself moves during a drag, which would
        // shift positions local to it.
        m_ptLast = QCursor::pos();
        m_bPressed = true;
        m_rectStart = geometry();
    }
    QWidget::mousePressEvent(event);
}

void CCustomDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_bPressed = false;
    m_nState = 0;
    // Runs after the state is cleared, since UpdateMouseStyle reads m_nState too.
    UpdateMouseStyle(0);
    QWidget::mouseReleaseEvent(event);
}

void CCustomDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bMaximized)
        return;
    if (m_bPressed && m_nState != 0) {
        m_ptCur = QCursor::pos();
        // The start geometry and m_ptLast are renewed on every move, so deltas do not add up: a
        // cursor going from 100 to 104 to 107 yields 4, then 3.
        m_rectStart = geometry();
        UpdateWindowSize(m_ptCur - m_ptLast);
        m_ptLast = m_ptCur;
    } else {
        // No drag is running: keep the region and the cursor shape up to date while the mouse
        // hovers.
        m_nState = GetState(event->localPos().toPoint());
        UpdateMouseStyle(m_nState);
    }
}

void CCustomDialog::leaveEvent(QEvent* event)
{
    m_nState = 0;
    unsetCursor();
    QWidget::leaveEvent(event);
}

void CCustomDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(47, 50, 55), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The window background is translucent, so this fill is what gives the dialog its solid
    // surface.
    painter.setBrush(QColor(28, 30, 33));
    painter.drawRect(0, 0, width(), height());
}

void CCustomDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_pTitle->setGeometry(0, 0, width(), kTitleHeight);
    // At width 400 the close button starts at x 354 and the maximise button at 308.
    m_pBtnClose->setGeometry(width() - kTitleBtnWidth, 0, kTitleBtnWidth, kTitleHeight);
    m_pBtnMax->setGeometry(width() - 2 * kTitleBtnWidth, 0, kTitleBtnWidth, kTitleHeight);
    // The regions depend on the size, so they must be rebuilt here or hits would be tested against
    // the old edges.
    UpdateRects();
}

void CCustomDialog::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored; those leave the position alone.
void CCustomDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Before the window is mapped: it shows on the screen at once.
    if (!event->spontaneous())
        KeepOnScreen();
}

void CCustomDialog::KeepOnScreen()
{
    tqdialog::KeepOnScreen(this, kTitleHeight);
}

void CCustomDialog::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}

void CCustomDialog::changeEvent(QEvent* event)
{
    // By now the subclass's GetBtnText is in effect, so its captions are renewed as well.
    if (event->type() == QEvent::LanguageChange)
        SetText();
    QWidget::changeEvent(event);
}
