// The LUT cube view on a virtual X display with a real GL context: turning
// by the mouse, and what the shader shows for strength, luminance and the
// clear colour, read back from the view's framebuffer.
#include "TQCustomControl/3DLutCubeView.h"

#include "support/gui/GuiTest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {

// Counts the paints, so a test can tell whether a setter asked for one.
class CountingView : public C3DLutCubeView {
public:
    int paints = 0;

protected:
    void paintGL() override
    {
        ++paints;
        C3DLutCubeView::paintGL();
    }
};

struct Angles {
    int x = 0, y = 0, z = 0;
};

Angles AnglesOf(const C3DLutCubeView& view)
{
    Angles a;
    view.GetAngle(a.x, a.y, a.z);
    return a;
}

void Send(QWidget& target, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, pos, target.mapToGlobal(pos.toPoint()), button, held, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

QImage Solid(QColor color)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

bool Near(QColor got, QColor want, int tolerance)
{
    return std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance
        && std::abs(got.blue() - want.blue()) <= tolerance;
}

std::string Text(QColor c)
{
    return QString("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()).toStdString();
}

// Mesa's driver is unloaded at exit; blocks held through its globals then
// look lost to the leak checker of the sanitizer build. Pinning every loaded
// DRI driver keeps them reachable.
void PinGlDrivers()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name != nullptr && std::strstr(name, "_dri.so") != nullptr)
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// A shown view with its GL set up.
struct ShownView {
    ShownView()
    {
        view.resize(160, 160);
        view.show();
        exposed = QTest::qWaitForWindowExposed(&view, 3000);
        tqtest::WaitFor([&]() { return view.paints > 0; }, 3000);
        PinGlDrivers();
    }
    // Well inside the left face of the starting view (the centre lies on an
    // edge between two faces).
    QColor Sample() { return view.grabFramebuffer().pixelColor(58, 95); }
    QColor Corner() { return view.grabFramebuffer().pixelColor(2, 2); }
    CountingView view;
    bool exposed = false;
};

} // namespace

// Protects: the starting rotation, and that a left drag turns about x and y,
// a right drag about x and z, at eight sixteenths of a degree per pixel,
// from rounded positions.
TEST(LutCubeView, MouseTurnsTheCube)
{
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPointF to;
        Angles added;
    } cases[] = {
        {"left, right", Qt::LeftButton, {60.0, 50.0}, {0, 80, 0}},
        {"left, down", Qt::LeftButton, {50.0, 60.0}, {80, 0, 0}},
        {"left, rounded", Qt::LeftButton, {59.6, 49.4}, {-8, 80, 0}},
        {"right, right", Qt::RightButton, {60.0, 50.0}, {0, 0, 80}},
        {"right, up-left", Qt::RightButton, {45.0, 47.0}, {-24, 0, -40}},
    };
    for (const Case& c : cases) {
        C3DLutCubeView view;
        const Angles start = AnglesOf(view);
        EXPECT_EQ(start.x, 250);
        EXPECT_EQ(start.y, -2150);
        EXPECT_EQ(start.z, 0);
        QSignalSpy rotated(&view, &C3DLutCubeView::Rotated);
        Send(view, QEvent::MouseButtonPress, {50.0, 50.0}, c.button, c.button);
        Send(view, QEvent::MouseMove, c.to, Qt::NoButton, c.button);
        const Angles end = AnglesOf(view);
        EXPECT_EQ(end.x - start.x, c.added.x) << c.name;
        EXPECT_EQ(end.y - start.y, c.added.y) << c.name;
        EXPECT_EQ(end.z - start.z, c.added.z) << c.name;
        EXPECT_EQ(rotated.count(), 1) << c.name;
        // A second move continues from the last position, not the press.
        Send(view, QEvent::MouseMove, c.to, Qt::NoButton, c.button);
        EXPECT_EQ(AnglesOf(view).y, end.y) << c.name;
        EXPECT_EQ(AnglesOf(view).z, end.z) << c.name;
    }
}

// Protects: moves without a button report a turn each time and leave the
// rotation alone; a release reports a click; the setters and the getter
// agree.
TEST(LutCubeView, MovesWithoutButtonAndClicks)
{
    C3DLutCubeView view;
    QSignalSpy rotated(&view, &C3DLutCubeView::Rotated);
    QSignalSpy clicked(&view, &C3DLutCubeView::clicked);
    for (int i = 0; i < 3; ++i)
        Send(view, QEvent::MouseMove, QPointF(10.0 + 7 * i, 20.0 + 3 * i), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(rotated.count(), 3);
    Angles a = AnglesOf(view);
    EXPECT_EQ(a.x, 250);
    EXPECT_EQ(a.y, -2150);
    EXPECT_EQ(a.z, 0);
    EXPECT_EQ(clicked.count(), 0);
    Send(view, QEvent::MouseButtonRelease, {24.0, 26.0}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicked.count(), 1);

    view.SetAngle(16, -32, 48);
    view.rotateBy(1, 2, 3);
    a = AnglesOf(view);
    EXPECT_EQ(a.x, 17);
    EXPECT_EQ(a.y, -30);
    EXPECT_EQ(a.z, 51);
}

// Protects: the shader's mix. With one solid picture on every face,
// strength 1 shows it, 0 shows the side picture, 0.5 their mean; luminance
// scales the result down to black.
TEST(LutCubeView, StrengthAndLuminanceMixTheFaces)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ShownView shown;
    ASSERT_TRUE(shown.exposed);
    C3DLutCubeView& view = shown.view;
    const QColor solid(200, 40, 120);
    for (int face = 0; face < C3DLutCubeView::kFaceCount; ++face)
        view.SetImage(Solid(solid), face);

    view.SetStrength(0.0f);
    const QColor side = shown.Sample();
    // The cube covers the sample point: the side picture is not the black clear
    // colour and not the solid picture.
    EXPECT_FALSE(Near(side, Qt::black, 8)) << Text(side);
    EXPECT_FALSE(Near(side, solid, 8)) << Text(side);

    view.SetStrength(1.0f);
    const QColor processed = shown.Sample();
    EXPECT_TRUE(Near(processed, solid, 1)) << Text(processed);

    view.SetStrength(0.5f);
    const QColor mean((side.red() + processed.red()) / 2, (side.green() + processed.green()) / 2,
        (side.blue() + processed.blue()) / 2);
    EXPECT_TRUE(Near(shown.Sample(), mean, 2)) << Text(shown.Sample()) << " want " << Text(mean);

    view.SetStrength(0.0f);
    view.SetLuminance(0.5f);
    const QColor half(side.red() / 2, side.green() / 2, side.blue() / 2);
    EXPECT_TRUE(Near(shown.Sample(), half, 2)) << Text(shown.Sample()) << " want " << Text(half);
    view.SetLuminance(0.0f);
    EXPECT_TRUE(Near(shown.Sample(), Qt::black, 0)) << Text(shown.Sample());
    EXPECT_EQ(shown.Sample().alpha(), 255);
}

// Protects: a new picture for one face reaches the screen at the next
// paint, and face indexes outside 0 to 5 change nothing.
TEST(LutCubeView, NewPicturesAndFaceRange)
{
    ShownView shown;
    ASSERT_TRUE(shown.exposed);
    C3DLutCubeView& view = shown.view;
    view.SetStrength(1.0f);
    const QColor first(30, 90, 220);
    for (int face = 0; face < C3DLutCubeView::kFaceCount; ++face)
        view.SetImage(Solid(first), face);
    ASSERT_TRUE(Near(shown.Sample(), first, 1)) << Text(shown.Sample());

    for (int face : {-1, 6, 1000, -2147483647 - 1}) {
        view.SetImage(Solid(Qt::white), face);
        view.SetTexture(Solid(Qt::white), face);
    }
    EXPECT_TRUE(Near(shown.Sample(), first, 1)) << Text(shown.Sample());

    // Whichever face covers the sample point, only that one changing must show.
    const QColor second(250, 250, 10);
    int changedAt = -1;
    for (int face = 0; face < C3DLutCubeView::kFaceCount && changedAt < 0; ++face) {
        view.SetImage(Solid(second), face);
        if (Near(shown.Sample(), second, 1))
            changedAt = face;
        else
            EXPECT_TRUE(Near(shown.Sample(), first, 1)) << face << " " << Text(shown.Sample());
    }
    EXPECT_GE(changedAt, 0);

    // A null picture leaves its face black, without a crash.
    for (int face = 0; face < C3DLutCubeView::kFaceCount; ++face)
        view.SetImage(QImage(), face);
    EXPECT_TRUE(Near(shown.Sample(), Qt::black, 0)) << Text(shown.Sample());
}

// Protects: the clear colour asks for no repaint, shows opaque at the next
// one, and the other setters do ask for one.
TEST(LutCubeView, BackgroundColourAtTheNextPaint)
{
    ShownView shown;
    ASSERT_TRUE(shown.exposed);
    CountingView& view = shown.view;
    QTest::qWait(50);
    const int before = view.paints;
    view.SetBackgroundColor(QColor(10, 200, 30, 0));
    QTest::qWait(50);
    EXPECT_EQ(view.paints, before);

    view.SetLuminance(0.75f);
    EXPECT_TRUE(tqtest::WaitFor([&]() { return view.paints > before; }, 2000));
    const QColor corner = shown.Corner();
    EXPECT_TRUE(Near(corner, QColor(10, 200, 30), 0)) << Text(corner);
    EXPECT_EQ(corner.alpha(), 255);

    for (auto change : {+[](C3DLutCubeView& v) { v.SetStrength(0.25f); },
             +[](C3DLutCubeView& v) { v.SetAngle(0, 0, 0); }, +[](C3DLutCubeView& v) { v.rotateBy(16, 0, 0); },
             +[](C3DLutCubeView& v) { v.SetImage(Solid(Qt::red), 3); }}) {
        const int count = view.paints;
        change(view);
        EXPECT_TRUE(tqtest::WaitFor([&]() { return view.paints > count; }, 2000));
    }
}
