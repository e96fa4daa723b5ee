// The real screens in real (offscreen) windows, played with real key events
// through the shell's key path; time stays virtual, but for the one test
// that runs the program's own clock.

#include "app/qt/LabelFace.h"
#include "app/qt/LabelPanel.h"
#include "app/qt/QtShell.h"
#include "game/RandomSource.h"
#include "screens/Clicks.h"
#include "screens/Screens.h"
#include "support/GameDriver.h"
#include "support/QtTestEnvironment.h"

#include <QEventLoop>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace {

using testing_support::GameDriver;
using testing_support::settle;

class QtGame : public ::testing::Test {
protected:
    testing_support::GameDriver d;
    qtshell::QtShell shell{d.app, d.clock};

    QWidget* window(std::string_view screen) const { return shell.windowOf(d.app.screen(screen)); }
    void key(std::string_view screen, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window(screen)->windowHandle(), key, modifiers);
        settle();
    }
    bool viewShown(std::string_view screen, std::string_view widget) const
    {
        const QWidget* view = shell.viewOf(*d.app.screen(screen).find(widget));
        return view && view->isVisible();
    }
};

TEST_F(QtGame, CtrlThenTheTargetKeyShowsOkAndTheReadyScreenComesBack)
{
    d.app.start();
    settle();
    key("Form1", Qt::Key_1, Qt::AltModifier);
    key("Form1", Qt::Key_Q, Qt::AltModifier);
    key("Form1", Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(window("Form4")->isVisible());
    EXPECT_FALSE(window("Form1")->isVisible());

    d.keys.draw(GameDriver::indexOf("K"));
    d.wait(5);
    key("Form4", Qt::Key_Control);
    ASSERT_TRUE(window("Form3")->isVisible());
    EXPECT_FALSE(window("Form4")->isVisible());

    key("Form3", Qt::Key_J);
    EXPECT_EQ(d.caption("Form4", "Mlbl"), "1");
    key("Form3", Qt::Key_K, Qt::ShiftModifier);
    EXPECT_TRUE(viewShown("Form3", "lbl3")) << "OK is shown";
    EXPECT_EQ(d.caption("Form4", "Slbl"), "1");

    d.wait(200);
    settle();
    EXPECT_TRUE(window("Form4")->isVisible());
    EXPECT_FALSE(window("Form3")->isVisible());
    EXPECT_FALSE(viewShown("Form3", "lbl3")) << "the game screen came back with its layout";
}

// Pixels of one column inside a label's border that its caption's ink has
// darkened, even only at a glyph's anti-aliased edge.
int inkInColumn(const QImage& image, int x)
{
    const QRgb fill = image.pixel(1, 1);
    int ink = 0;
    for (int y = 1; y < image.height() - 1; ++y)
        ink += qGray(image.pixel(x, y)) < qGray(fill) - 16 ? 1 : 0;
    return ink;
}

int inkInside(const QImage& image)
{
    int ink = 0;
    for (int x = 1; x < image.width() - 1; ++x)
        ink += inkInColumn(image, x);
    return ink;
}

// How much of a label's caption its box cuts off or wraps out of sight: the
// ink the caption shows in a box four times as large, less what it shows in
// its own.
int inkCut(QWidget* view)
{
    const int shown = inkInside(view->grab().toImage());
    const QSize size = view->size();
    view->resize(size * 4);
    const int whole = inkInside(view->grab().toImage());
    view->resize(size);
    return whole - shown;
}

// The same for a label painted by a panel: its face in a box four times as
// large, painted by the same code.
int inkCut(qtshell::LabelPanel& panel, app::Label& label)
{
    const QRect rect = panel.itemOf(label)->rect();
    const int shown = inkInside(panel.grab().toImage().copy(rect));
    QImage whole(rect.size() * 4, QImage::Format_RGB32);
    QPainter painter(&whole);
    qtshell::LabelFace(label, panel.font()).paint(painter, whole.rect(), panel);
    painter.end();
    return inkInside(whole) - shown;
}

TEST_F(QtGame, DesignTextsStandWholeInTheirBoxes)
{
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("IPAPGothic")) || !families.contains(QStringLiteral("IPAGothic")))
        GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
    const auto view = [&](std::string_view screen, std::string_view widget, int index = -1) {
        return shell.viewOf(*d.app.screen(screen).find(widget, index));
    };

    d.startGame(1);
    d.click("Form4", "Command2");
    settle();
    for (int i = 0; i < 36; ++i) {
        SCOPED_TRACE(d.caption("Form2", "Label1", i));
        auto* panel = qobject_cast<qtshell::LabelPanel*>(view("Form2", "Label1", i));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(inkCut(*panel, d.screen("Form2").label("Label1", i)), 0) << "a key cap cuts its caption";
    }

    d.openQuestion("F");
    d.wait(1200);
    d.press("G");
    d.wait(100); // the miss label blinks on
    settle();
    ASSERT_TRUE(viewShown("Form3", "lbl4"));
    EXPECT_EQ(inkCut(view("Form3", "lbl4")), 0) << "ミスタッチ wraps or is cut";
    d.press("F");
    settle();
    ASSERT_TRUE(viewShown("Form3", "lbl3"));
    EXPECT_EQ(inkCut(view("Form3", "lbl3")), 0) << "OK is cut";

    // The accuracy's first four characters stand whole; a longer one is cut
    // at the box's edge after them, not wrapped away.
    d.screen("Form6").Show();
    settle();
    QWidget* accuracy = view("Form6", "Lbl8");
    app::Label& lbl8 = d.screen("Form6").label("Lbl8");
    for (const char* caption : {"00.0", "87.5", "98.3606557377049", "100"}) {
        SCOPED_TRACE(caption);
        const std::string firstFour = std::string(caption).substr(0, 4);
        lbl8.setCaption(firstFour);
        EXPECT_EQ(inkCut(accuracy), 0);
        const QImage whole = accuracy->grab().toImage();
        int inkEnd = 1; // past the rightmost column with ink
        for (int x = 1; x < whole.width() - 1; ++x)
            if (inkInColumn(whole, x) > 0)
                inkEnd = x + 1;
        lbl8.setCaption(caption);
        const QImage shown = accuracy->grab().toImage();
        EXPECT_EQ(shown.copy(0, 0, inkEnd, shown.height()), whole.copy(0, 0, inkEnd, whole.height()));
    }
}

// The program as it runs, on its steady clock and the shell's alarm: on the
// ready screen tim1 draws a target at every millisecond, so the key lit red
// on the keyboard window is gone long before the player's Ctrl and tells
// nothing of the question. A target that stood still would give it away.
// Generous margin: a loaded machine still draws far more than 200 a second.
TEST(RealTime, TheReadyScreenDrawsHundredsOfTargetsASecond)
{
    using namespace std::chrono_literals;
    app::SteadyClock clock;
    app::Application app(clock);
    game::CountingRandom random; // tim1 draws one value a tick
    screens::addAll(app, random);
    qtshell::QtShell shell(app, clock);
    screens::startGame(app, 1);
    ASSERT_TRUE(app.screen("Form4").isVisible()) << "the ready screen";

    const std::uint64_t before = random.draws();
    QEventLoop loop;
    QTimer::singleShot(1s, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GE(random.draws() - before, 200U) << "targets drawn in a second of the program's own time";
}

} // namespace
