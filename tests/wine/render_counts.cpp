// Draws the ready screen of a level-1 game showing given counts, or the
// results screen such a game ends on, exactly as tekuran.exe draws them, to
// a PPM file. The windows are never shown: the drawing is asked of them
// (WM_PRINTCLIENT), so a desktop where the real program runs is left alone. The
// Wine end-to-end test compares the real window's count labels with it.
//
//   render-counts.exe --results CORRECT MISSES OUT.ppm
//   render-counts.exe --ready CORRECT MISSES OUT.ppm

#include "HiddenShell.h"
#include "app/Application.h"
#include "app/win32/Dpi.h"
#include "game/RandomSource.h"
#include "screens/Clicks.h"
#include "screens/Screens.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class MiddleKey final : public game::RandomSource {
public:
    float next() override { return 0.5f; }
};

std::string narrow(const wchar_t* text)
{
    std::string result;
    for (; *text; ++text)
        result += static_cast<char>(*text);
    return result;
}

bool writePpm(HWND hwnd, const wchar_t* path)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = client.right;
    const int height = client.bottom;
    const winetest::Picture picture(width, height);
    winetest::print(hwnd, picture.dc(), POINT{0, 0});
    bool ok = false;
    if (FILE* out = _wfopen(path, L"wb")) {
        std::fprintf(out, "P6\n%d %d\n255\n", width, height);
        const std::uint32_t* pixels = picture.pixels();
        for (int i = 0; i < width * height; ++i) {
            const std::uint32_t p = pixels[i];
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, out);
        }
        ok = std::fclose(out) == 0;
    }
    return ok;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    win32shell::becomeDpiAware();
    const std::wstring mode = argc == 5 ? argv[1] : L"";
    if (mode != L"--results" && mode != L"--ready") {
        std::fprintf(stderr, "usage: render-counts.exe --results|--ready CORRECT MISSES OUT.ppm\n");
        return 2;
    }
    app::ManualClock clock;
    app::Application program(clock);
    MiddleKey key;
    screens::addAll(program, key);
    winetest::HiddenShell shell(program, clock);
    screens::startGame(program, 1);
    app::Screen& ready = program.screen("Form4");
    ready.label("Slbl").setCaption(narrow(argv[2]));
    ready.label("Mlbl").setCaption(narrow(argv[3]));
    app::Screen* shown = &ready;
    if (mode == L"--results") {
        shown = &program.screen("Form6");
        shown->Show();
    }
    if (!writePpm(shell.windowOf(*shown), argv[4])) {
        std::fprintf(stderr, "could not write the picture\n");
        return 1;
    }
    return 0;
}
