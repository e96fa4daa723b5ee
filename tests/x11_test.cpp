// The key caps' copies through the X server's pixmaps, on an X server of
// their own (Xvfb at depth 24): what is put lands on the window's pixels
// where it was asked to and nowhere else, whichever of a label's looks the
// server still keeps, and what cannot be put is refused for the toolkit to
// paint instead; and a keyboard window whose caps were put that way shows
// them as last put after another window has lain over it.

#include "app/qt/X11LookCopier.h"
#include "support/KeyboardWindow.h"
#include "support/QtTestEnvironment.h"

#include <QBackingStore>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>

#include <memory>
#include <vector>

namespace {

using qtshell::X11LookCopier;

constexpr QSize kCap(33, 33);

QImage look(const QColor& color, QSize size = kCap, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

class X11Copies : public ::testing::Test {
protected:
    void SetUp() override
    {
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::white);
        m_window.setPalette(palette);
        m_window.setAutoFillBackground(true);
        m_window.setFixedSize(200, 100);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_copier = X11LookCopier::forWindow(m_window);
        ASSERT_NE(m_copier, nullptr) << "no copier for a window at depth 24 on X11";
    }

    // The window's pixels as the server has them: the grab's request
    // follows the copies on the same connection.
    QImage shown()
    {
        return m_window.screen()->grabWindow(m_window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    QWidget m_window;
    std::unique_ptr<X11LookCopier> m_copier;
};

TEST_F(X11Copies, ALookLandsWhereItIsPutAndNowhereElse)
{
    // In the format of the window's own backing store, which the key caps'
    // looks are drawn in.
    const QPaintDevice* device = m_window.backingStore()->paintDevice();
    ASSERT_EQ(device->devType(), QInternal::Image);
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    const QPoint at(40, 20);
    ASSERT_TRUE(m_copier->put(0, look(Qt::red, kCap, format), at)) << "backing store format " << format;
    m_copier->flush();
    const QImage pixels = shown();
    const QRect cap(at, kCap);
    for (const QPoint inside : {cap.topLeft(), cap.bottomRight(), cap.center()})
        EXPECT_EQ(pixels.pixelColor(inside), QColor(Qt::red)) << inside.x() << "," << inside.y();
    for (const QPoint outside : {cap.topLeft() - QPoint(1, 0), cap.topLeft() - QPoint(0, 1),
                                 cap.bottomRight() + QPoint(1, 0), cap.bottomRight() + QPoint(0, 1)})
        EXPECT_EQ(pixels.pixelColor(outside), QColor(Qt::white)) << outside.x() << "," << outside.y();
}

TEST_F(X11Copies, EveryLookOfALabelShowsItsOwnColourWhicheverTheServerStillKeeps)
{
    // Two looks kept a label, as the label keeps them: a red key turning
    // back and forth, then a third look that replaces the older one, then
    // the one it replaced, uploaded again; and a second label between.
    const std::vector<QImage> looks = {look(Qt::red), look(Qt::lightGray), look(Qt::blue), look(Qt::green)};
    const QImage other = look(Qt::yellow);
    struct Put {
        int owner;
        const QImage* image;
        QColor expected;
    };
    const std::vector<Put> puts = {
        {0, &looks[0], Qt::red},  {0, &looks[1], Qt::lightGray}, {0, &looks[0], Qt::red},
        {1, &other, Qt::yellow},  {0, &looks[2], Qt::blue},      {0, &looks[0], Qt::red},
        {0, &looks[1], Qt::lightGray}, {0, &looks[3], Qt::green}, {0, &looks[2], Qt::blue},
    };
    for (std::size_t i = 0; i < puts.size(); ++i) {
        const QPoint at = puts[i].owner == 0 ? QPoint(10, 10) : QPoint(100, 10);
        ASSERT_TRUE(m_copier->put(puts[i].owner, *puts[i].image, at));
        m_copier->flush();
        EXPECT_EQ(shown().pixelColor(at + QPoint(16, 16)), puts[i].expected) << "put " << i;
    }
    EXPECT_EQ(shown().pixelColor(QPoint(116, 26)), QColor(Qt::yellow)) << "the other label's look";
}

TEST_F(X11Copies, WhatTheServerCannotTakeAsItIsIsRefused)
{
    EXPECT_FALSE(m_copier->put(0, look(Qt::red, kCap, QImage::Format_RGB16), QPoint(0, 0))) << "16 bits a pixel";
    EXPECT_FALSE(m_copier->put(0, look(Qt::red, kCap, QImage::Format_RGB888), QPoint(0, 0))) << "24 bits a pixel";
    // Over the 16 MB that one request may carry with BIG-REQUESTS.
    EXPECT_FALSE(m_copier->put(0, look(Qt::red, QSize(2100, 2100)), QPoint(0, 0))) << "too large for one upload";
    ASSERT_TRUE(m_copier->put(0, look(Qt::red), QPoint(0, 0)));
    m_copier->flush();
    EXPECT_EQ(shown().pixelColor(QPoint(16, 16)), QColor(Qt::red)) << "a refusal leaves the copier working";
}

// What the server shows of a window where nothing of the program paints:
// a window of another program lies over it, then goes. The server has
// kept nothing of what lay beneath and asks the program to show it again.
void coverAndUncover(const QWindow& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const QRect area = window.geometry();
    const xcb_window_t cover = xcb_generate_id(connection);
    const std::uint32_t values[] = {screen->black_pixel, 1}; // back pixel, override-redirect
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover, screen->root, static_cast<std::int16_t>(area.x()),
                      static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, cover);
    xcb_destroy_window(connection, cover);
    xcb_flush(connection);
}

// The caps a batch puts through the server are not painted into the
// toolkit's backing store as well, which the toolkit shows when the window
// is exposed: by then it must hold the caps as last put.
TEST(X11KeyCaps, AKeyboardWindowUncoveredShowsTheCapsAsLastPut)
{
    testing_support::KeyboardWindow w;
    w.show();
    QWidget* window = w.shell.windowOf(w.form2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto light = [&](int lit, std::int64_t ms) {
        w.clock.set(ms); // a frame and more after the last batch: passed on at once
        for (int i = 0; i < 36; ++i)
            w.cap(i).setBackColor(i == lit ? 0xFF : app::kButtonFace);
        w.app.activate(w.form2); // an event that ends with the batch
    };
    // A point of a cap that no caption covers.
    const auto at = [&](int cap) { return w.panel()->mapTo(window, w.item(cap).rect().topLeft() + QPoint(2, 30)); };
    light(7, 1000);
    light(8, 1100);
    const auto* store = static_cast<const QImage*>(window->backingStore()->paintDevice());
    ASSERT_NE(store->pixelColor(at(8)), QColor(Qt::red)) << "the batch did not go through the server";
    const auto shown = [&] {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_EQ(shown().pixelColor(at(8)), QColor(Qt::red));

    struct ExposeCounter : QObject {
        int exposes = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            exposes += event->type() == QEvent::Expose ? 1 : 0;
            return false;
        }
    } counter;
    window->windowHandle()->installEventFilter(&counter);
    coverAndUncover(*window->windowHandle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.exposes > 0; })) << "the window was never exposed";
    testing_support::settle();
    const QImage pixels = shown();
    EXPECT_EQ(pixels.pixelColor(at(8)), QColor(Qt::red)) << "the lit cap lost its red";
    EXPECT_NE(pixels.pixelColor(at(7)), QColor(Qt::red)) << "the cap lit before is red again";
    EXPECT_NE(pixels.pixelColor(at(0)), QColor(Qt::black)) << "the cover's pixels stayed";
}

} // namespace
