#pragma once

// The child windows of a screen's widgets: labels and frames are windows of
// our own classes that paint themselves (a label's window text is its
// caption, and assistive technology reads it as static text), buttons are
// the system's push buttons. Each is created inside its container's window (the screen's
// client area or a frame), so that a frame clips what it contains.
//
// A widget window reads nothing of the frame's and tells it nothing once
// detached: its screen's unload detaches it at once, while the window
// itself goes only after the running event (the unload may come from one of
// its own handlers).

#include "app/CaptionLayout.h"
#include "app/Widgets.h"
#include "app/win32/CaptionFonts.h"
#include "app/win32/RepaintBatch.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace win32shell {

// Registers the label and frame window classes; once, before any screen.
void registerWidgetClasses(HINSTANCE instance);

class LabelWindow final : public app::WidgetView {
public:
    LabelWindow(app::Label& label, HWND container, RepaintBatch& repaints);
    ~LabelWindow();
    LabelWindow(const LabelWindow&) = delete;
    LabelWindow& operator=(const LabelWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }
    void detach();
    // The caption's faces at the window's resolution; the screen window
    // keeps them.
    void setFonts(const CaptionFonts& fonts);
    // The caption's size in points, as described.
    double fontSize() const { return m_fontSize; }
    // Called by the batch: invalidates the window unless it still shows
    // what it painted last.
    void repaintIfChanged();
    // The label's window has come into sight: its name catches up.
    void cameIntoSight();
    void propertyChanged(app::Property property) override;

    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Shown {
        std::string caption;
        app::Color backColor;
        bool operator==(const Shown&) const = default;
    };

    // The window text, which assistive technology reads as the label's
    // name, set to the caption.
    void nameAfterCaption();
    void paint(HDC dc);
    void mouseUp(LPARAM lParam);
    // The caption laid out for a text area width wide, measured with dc.
    const std::vector<app::CaptionLine>& lines(HDC dc, int width);

    app::Label* m_label;
    HWND m_hwnd = nullptr;
    RepaintBatch& m_repaints;
    app::Align m_align;
    bool m_border;
    double m_fontSize;
    const CaptionFonts* m_fonts = nullptr;
    // The last layout, kept until the caption, the width or the fonts change.
    std::string m_laidOutCaption;
    int m_laidOutWidth = -1;
    std::vector<app::CaptionLine> m_lines;
    bool m_requested = false;
    bool m_pressed = false;
    bool m_nameBehind = false; // the caption changed while out of sight
    std::optional<Shown> m_painted;
};

class ButtonWindow final : public app::WidgetView {
public:
    ButtonWindow(app::Button& button, HWND container);
    ~ButtonWindow();
    ButtonWindow(const ButtonWindow&) = delete;
    ButtonWindow& operator=(const ButtonWindow&) = delete;

    // The button window of a push button of ours, or nullptr.
    static ButtonWindow* from(HWND hwnd);

    HWND hwnd() const { return m_hwnd; }
    const app::Button* button() const { return m_button; }
    void detach();
    // The system reports a click of the mouse.
    void clicked();
    void propertyChanged(app::Property property) override;

private:
    app::Button* m_button;
    HWND m_hwnd = nullptr;
};

// A caption-less frame: a window that fills itself, draws an etched edge
// and clips the widgets inside it.
HWND createFrameWindow(const app::WidgetDesc& desc, HWND container);

} // namespace win32shell
