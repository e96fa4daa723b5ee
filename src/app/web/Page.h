#pragma once

// What the shell asks of its page (page.js), through library.js. Windows
// and widgets are numbered by the page; lengths are CSS pixels of the
// desktop, colours CSS colours.

#include <cstdint>

extern "C" {

enum TekuranWidgetKind { kPageLabel = 0, kPageButton = 1, kPageFrame = 2 };

void tekuran_page_desktop(int width, int height);
int tekuran_page_window(const char* name, const char* caption, int left, int top, int width, int height,
                        const char* background, int closeBox, const std::uint8_t* iconRgba, int iconSize);
void tekuran_page_window_shown(int window, int shown);
void tekuran_page_window_active(int window); // -1: none
void tekuran_page_window_remove(int window);
// container: a frame's number, or -1 for the window's client area.
int tekuran_page_widget(int window, int container, const char* name, int kind, int left, int top, int width, int height,
                        const char* text, const char* background, int align, int border, double fontPx,
                        int visible, int enabled);
void tekuran_page_label(int widget, const char* text, const char* background, int visible);
void tekuran_page_enabled(int widget, int enabled);
void tekuran_page_focus(int window, int widget); // -1: no button has it
void tekuran_page_frame_wanted();
void tekuran_page_wake_in(double ms); // the fallback wake
void tekuran_page_ended();
}
