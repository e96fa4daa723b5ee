// Measures how the frame's time runs in the Win32 shell, with the real
// screens, while the system runs a modal loop of its own for one of our
// windows: the loop Windows runs for a window's system menu, its move, or
// its close box held down, entered as the system enters it (the window's
// WM_SYSCOMMAND, or a press on the close box) and ended from a timer the
// loop itself dispatches, or for the close box, whose loop takes nothing but
// the mouse, by a release of the mouse away from it. Prints one JSON line:
//
// - targets drawn on the ready screen of a level-3 game (tim1, one draw a
//   tick) in 1.5 s of the shell's own loop and in 1.5 s of modal loops of
//   the ready screen's window, taking turns every 0.5 s;
// - a level-3 question's limit in the shell's own loop, then one whose game
//   window enters a modal loop 12 ms after Ctrl and stays in it 2.5 s, past
//   the 1.7 s limit: from the Ctrl press and from the end of its event, when
//   the limit timer has been armed (a limit ends when the time-over screen
//   is shown).
//
//   modal-loop.exe menu|move|close

#include "app/Application.h"
#include "app/Clock.h"
#include "app/Shell.h"
#include "app/win32/Dpi.h"
#include "app/win32/Win32Shell.h"
#include "game/RandomSource.h"
#include "screens/Clicks.h"
#include "screens/Screens.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr std::int16_t kCtrl = 17;
constexpr UINT kPollMs = 20;
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT_PTR kEnterLoopTimer = 2;
constexpr UINT_PTR kLeaveLoopTimer = 3;
constexpr UINT kEnterAfterMs = 12;
constexpr UINT kQuestionLoopMs = 2500;
constexpr UINT kStretchMs = 500;
constexpr int kRounds = 3;

class CountingRandom final : public game::RandomSource {
public:
    float next() override
    {
        ++draws;
        return m_source.next();
    }
    std::uint64_t draws = 0;

private:
    game::UnseededRandom m_source;
};

// Passes everything on to the Win32 shell and notes when the time-over
// screen is shown: the moment a limit ends.
class TimeOverWatch final : public app::Shell {
public:
    TimeOverWatch(app::Shell& shell, const app::Clock& clock)
        : m_shell(shell)
        , m_clock(clock)
    {
    }
    std::optional<std::int64_t> shownAtUs;

    void screenLoaded(app::Screen& screen) override { m_shell.screenLoaded(screen); }
    void screenUnloading(app::Screen& screen) override { m_shell.screenUnloading(screen); }
    void screenShown(app::Screen& screen) override
    {
        if (screen.name() == "Form7" && !shownAtUs)
            shownAtUs = m_clock.nowUs();
        m_shell.screenShown(screen);
    }
    void screenHidden(app::Screen& screen) override { m_shell.screenHidden(screen); }
    void focusChanged(app::Screen& screen) override { m_shell.focusChanged(screen); }
    void eventDelivered() override { m_shell.eventDelivered(); }
    void ended() override { m_shell.ended(); }

private:
    app::Shell& m_shell;
    const app::Clock& m_clock;
};

struct Stretch {
    std::int64_t fromUs = 0;
    std::int64_t toUs = 0;
    std::uint64_t draws = 0;
};

struct Question {
    std::int64_t pressUs = 0;    // Ctrl pressed
    std::int64_t armedUs = 0;    // its event over, the limit armed
    std::int64_t endUs = 0;      // the time-over screen shown
    Stretch loop;                // the modal loop, in the second question
};

enum class Step { Settle, OwnLoop, ModalLoop, FirstQuestion, SecondReady, SecondQuestion, Done };

struct Driver {
    Driver(app::Application& app, win32shell::Win32Shell& win32, TimeOverWatch& timeOver, CountingRandom& draws,
           const app::Clock& time)
        : program(app)
        , shell(win32)
        , watch(timeOver)
        , random(draws)
        , clock(time)
    {
    }

    app::Application& program;
    win32shell::Win32Shell& shell;
    TimeOverWatch& watch;
    CountingRandom& random;
    const app::Clock& clock;
    enum class Loop { Menu, Move, Close } loop = Loop::Menu;
    HWND window = nullptr;
    Step step = Step::Settle;
    std::int64_t stepSinceUs = 0;
    std::uint64_t drawsAtStep = 0;
    Stretch ownLoop; // in total
    Stretch modalLoop;
    int rounds = 0;
    Question questions[2];

    void next(Step to)
    {
        step = to;
        stepSinceUs = clock.nowUs();
        drawsAtStep = random.draws;
    }

    std::int64_t inStepMs() const { return (clock.nowUs() - stepSinceUs) / 1000; }

    HWND windowOf(const char* screen) { return shell.windowOf(program.screen(screen)); }
    // What a player waits for before pressing Ctrl.
    bool readyHasFocus() { return GetForegroundWindow() == windowOf("Form4"); }

    static void add(Stretch& total, const Stretch& one)
    {
        total.toUs += one.toUs - one.fromUs;
        total.draws += one.draws;
    }

    void pressCtrl(Question& question)
    {
        question.pressUs = clock.nowUs();
        program.keyDown(kCtrl);
        question.armedUs = clock.nowUs();
    }

    void poll()
    {
        switch (step) {
        case Step::Settle:
            if (readyHasFocus())
                next(Step::OwnLoop);
            break;
        case Step::OwnLoop:
            // Stretches of the shell's own loop and of the system's take
            // turns, so that a burst of load elsewhere on the machine falls
            // on both alike.
            if (inStepMs() >= kStretchMs) {
                add(ownLoop, Stretch{stepSinceUs, clock.nowUs(), random.draws - drawsAtStep});
                next(Step::ModalLoop);
                add(modalLoop, runLoop(windowOf("Form4"), kStretchMs));
                if (++rounds < kRounds) {
                    next(Step::OwnLoop);
                    break;
                }
                pressCtrl(questions[0]);
                next(Step::FirstQuestion);
            }
            break;
        case Step::FirstQuestion:
            if (watch.shownAtUs) {
                questions[0].endUs = *watch.shownAtUs;
                watch.shownAtUs.reset();
                screens::click(program, "Form7", "ReCmd");
                screens::startGame(program, 3);
                next(Step::SecondReady);
            }
            break;
        case Step::SecondReady:
            if (readyHasFocus()) {
                pressCtrl(questions[1]);
                SetTimer(window, kEnterLoopTimer, kEnterAfterMs, nullptr);
                next(Step::SecondQuestion);
            }
            break;
        case Step::ModalLoop: // polled from inside the loop
        case Step::SecondQuestion:
        case Step::Done:
            break;
        }
    }

    void enterLoopInQuestion()
    {
        Question& question = questions[1];
        question.loop = runLoop(windowOf("Form3"), kQuestionLoopMs);
        if (watch.shownAtUs)
            question.endUs = *watch.shownAtUs;
        next(Step::Done);
        PostQuitMessage(0);
    }

    // Runs the system's loop for the window for about ms; returns when it ends.
    Stretch runLoop(HWND target, UINT ms)
    {
        SetTimer(window, kLeaveLoopTimer, ms, nullptr);
        Stretch stretch{clock.nowUs(), 0, random.draws};
        // As the system sends it for Alt and Space, a press on the title bar
        // or on the close box: the answer is the system's loop, which
        // returns when it ends.
        switch (loop) {
        case Loop::Menu:
            SendMessageW(target, WM_SYSCOMMAND, SC_KEYMENU, L' ');
            break;
        case Loop::Move:
            SendMessageW(target, WM_SYSCOMMAND, SC_MOVE, 0);
            break;
        case Loop::Close: {
            KillTimer(window, kLeaveLoopTimer);
            std::thread release([target, ms] {
                Sleep(ms);
                // Away from the close box first, so that the release does not close.
                PostMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
                PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
            });
            RECT frame;
            GetWindowRect(target, &frame);
            SendMessageW(target, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(frame.right - 8, frame.top + 8));
            release.join();
            break;
        }
        }
        stretch.toUs = clock.nowUs();
        stretch.draws = random.draws - stretch.draws;
        return stretch;
    }

    void leaveLoop()
    {
        if (loop == Loop::Move) {
            // The keyboard's move ends with Escape.
            PostMessageW(GetCapture() ? GetCapture() : GetActiveWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
        } else {
            EndMenu();
        }
    }
};

Driver* driver = nullptr;

LRESULT CALLBACK driverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER || !driver)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (wParam) {
    case kPollTimer:
        driver->poll();
        break;
    case kEnterLoopTimer:
        KillTimer(hwnd, kEnterLoopTimer);
        driver->enterLoopInQuestion();
        break;
    case kLeaveLoopTimer:
        KillTimer(hwnd, kLeaveLoopTimer);
        driver->leaveLoop();
        break;
    default:
        break;
    }
    return 0;
}

double ms(std::int64_t us)
{
    return static_cast<double>(us) / 1000.0;
}

void printStretch(const char* name, const Stretch& stretch)
{
    std::printf("\"%s\": {\"ms\": %.1f, \"draws\": %llu}, ", name, ms(stretch.toUs - stretch.fromUs),
                static_cast<unsigned long long>(stretch.draws));
}

void printQuestion(const char* name, const Question& q)
{
    std::printf("\"%s\": {\"limit_from_press_ms\": %.1f, \"limit_from_event_end_ms\": %.1f, "
                "\"loop_from_ms\": %.1f, \"loop_to_ms\": %.1f}",
                name, q.endUs ? ms(q.endUs - q.pressUs) : -1.0, q.endUs ? ms(q.endUs - q.armedUs) : -1.0,
                ms(q.loop.fromUs - q.pressUs), ms(q.loop.toUs - q.pressUs));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc == 2 ? argv[1] : L"";
    if (mode != L"menu" && mode != L"move" && mode != L"close") {
        std::fprintf(stderr, "usage: modal-loop.exe menu|move|close\n");
        return 2;
    }
    win32shell::becomeDpiAware();
    app::SteadyClock clock;
    app::Application program(clock);
    CountingRandom random;
    screens::addAll(program, random);
    win32shell::Win32Shell shell(program, clock, nullptr);
    TimeOverWatch watch(shell, clock);
    program.setShell(&watch);

    WNDCLASSW driverClass{};
    driverClass.lpfnWndProc = &driverProc;
    driverClass.hInstance = GetModuleHandleW(nullptr);
    driverClass.lpszClassName = L"ModalLoopDriver";
    RegisterClassW(&driverClass);
    Driver state(program, shell, watch, random, clock);
    state.loop = mode == L"move" ? Driver::Loop::Move : mode == L"close" ? Driver::Loop::Close : Driver::Loop::Menu;
    state.window = CreateWindowExW(0, L"ModalLoopDriver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    driver = &state;

    screens::startGame(program, 3);
    state.next(Step::Settle);
    SetTimer(state.window, kPollTimer, kPollMs, nullptr);
    shell.loop();
    driver = nullptr;
    program.setShell(&shell);

    if (state.step != Step::Done) {
        std::fprintf(stderr, "the helper's loop ended before the second question\n");
        return 1;
    }
    std::printf("{");
    printStretch("own_loop", state.ownLoop);
    printStretch("modal_loop", state.modalLoop);
    printQuestion("question", state.questions[0]);
    std::printf(", ");
    printQuestion("question_in_loop", state.questions[1]);
    std::printf("}\n");
    return 0;
}
