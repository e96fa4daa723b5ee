/*
 * Gives a screen's widgets their child windows. Labels and frames use the two window classes
 * registered here and paint themselves; buttons are the system's push buttons. Each window keeps
 * its C++ object (or, for a frame, its back colour) in GWLP_USERDATA, and the procedures read it
 * back from there. A label's caption and colour changes go through the RepaintBatch, which later
 * calls repaintIfChanged. Once detach has run, nothing reaches the model widget, so the window can
 * outlive it until it is destroyed.
 */
#include "app/win32/WidgetWindows.h"

#include "app/Application.h"
#include "app/Screen.h"
#include "app/win32/Gdi.h"
#include "app/win32/LabelAccessible.h"

#include <windowsx.h>

namespace win32shell {

namespace {

constexpr wchar_t kLabelClass[] = L"TekuranLabel";
constexpr wchar_t kFrameClass[] = L"TekuranFrame";

void fill(HDC dc, const RECT& rect, COLORREF colour)
{
    // The DC's own brush spares creating one per paint.
    SetDCBrushColor(dc, colour);
    // DC_BRUSH paints with whatever colour SetDCBrushColor last gave this DC.
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void paintFrame(HWND hwnd, HDC dc)
{
    RECT rect;
    GetClientRect(hwnd, &rect);
    // For a frame, the user data holds its back colour, not a pointer.
    fill(dc, rect, static_cast<COLORREF>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
    DrawEdge(dc, &rect, EDGE_ETCHED, BF_RECT);
}

LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintFrame(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        // wParam carries the target DC, so a printed frame gets the same pixels as a painted one.
        paintFrame(hwnd, reinterpret_cast<HDC>(wParam));
        return 0;
    // Reporting the background as erased avoids a flash; paintFrame covers the whole client area
    // anyway.
    case WM_ERASEBKGND:
        return 1;
    case WM_COMMAND:
        // A button inside the frame reports to the frame: pass it on to the
        // screen's window, which handles them all.
        return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

void registerWidgetClasses(HINSTANCE instance)
{
    WNDCLASSW label{};
    label.lpfnWndProc = &LabelWindow::proc;
    label.hInstance = instance;
    label.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    label.lpszClassName = kLabelClass;
    RegisterClassW(&label);
    // The frame class copies the label's instance and cursor and changes only its procedure and
    // name.
    WNDCLASSW frame = label;
    frame.lpfnWndProc = &frameProc;
    frame.lpszClassName = kFrameClass;
    RegisterClassW(&frame);
}

// --- Labels --------------------------------------------------------------------

LabelWindow::LabelWindow(app::Label& label, HWND container, RepaintBatch& repaints)
    : m_label(&label)
    , m_repaints(repaints)
    , m_align(label.desc().align)
    , m_border(label.desc().border == app::Border::Single)
    , m_fontSize(label.desc().fontSize)
{
    const std::wstring caption = widen(label.caption());
    m_hwnd = CreateWindowExW(0, kLabelClass, caption.c_str(),
                             WS_CHILD | WS_CLIPSIBLINGS | (label.visible() ? WS_VISIBLE : 0), 0, 0, 0, 0,
                             container, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Until this line, messages from CreateWindowExW find no object, and proc paints a plain
    // button-face fill.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    label.setView(this);
}

LabelWindow::~LabelWindow()
{
    // detach comes first so the label and the batch stop calling in; clearing the user data keeps
    // later messages to the still-live window off the destroyed object.
    detach();
    if (IsWindow(m_hwnd))
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
}

void LabelWindow::detach()
{
    if (m_label)
        m_label->setView(nullptr);
    m_label = nullptr;
    // Drops any pending request, so the batch never calls a detached label.
    m_repaints.forget(*this);
    m_requested = false;
}

void LabelWindow::setFonts(const CaptionFonts& fonts)
{
    m_fonts = &fonts;
    // No real width is -1, so the next paint lays the caption out again.
    m_laidOutWidth = -1; // laid out again with them
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void LabelWindow::repaintIfChanged()
{
    m_requested = false;
    // Skips the invalidation when the last paint already showed this caption and colour. For
    // example, a caption set to "B" and back to "A" before the batch ran costs no paint.
    // m_requested is cleared first so that any later change can request again.
    if (m_label && m_painted && *m_painted == Shown{m_label->caption(), m_label->backColor()})
        return;
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void LabelWindow::nameAfterCaption()
{
    m_nameBehind = false;
    if (m_label)
        SetWindowTextW(m_hwnd, widen(m_label->caption()).c_str());
}

void LabelWindow::cameIntoSight()
{
    if (m_nameBehind && IsWindowVisible(m_hwnd))
        nameAfterCaption();
}

void LabelWindow::propertyChanged(app::Property property)
{
    switch (property) {
    case app::Property::Caption:
    case app::Property::BackColor: {
        // Only a label in sight is queued: a hidden one gets a full paint from the system when
        // shown.
        const bool inSight = IsWindowVisible(m_hwnd);
        // A label out of sight (the game screen's target, written every
        // millisecond while the ready screen shows) is named once it shows.
        if (property == app::Property::Caption) {
            if (inSight)
                nameAfterCaption();
            else
                m_nameBehind = true;
        }
        // The system paints a window in full when it is shown.
        if (!m_requested && inSight) {
            // The flag keeps a label to one request per batch, however many changes arrive.
            m_requested = true;
            m_repaints.request(*this);
        }
        break;
    }
    case app::Property::Visible:
        // SW_SHOWNA shows without activating; a detached label is hidden.
        ShowWindow(m_hwnd, m_label && m_label->visible() ? SW_SHOWNA : SW_HIDE);
        cameIntoSight();
        break;
    case app::Property::Enabled:
        break;
    }
}

void LabelWindow::paint(HDC dc)
{
    RECT rect;
    GetClientRect(m_hwnd, &rect);
    // A detached label shows only the button face.
    if (!m_label) {
        fill(dc, rect, GetSysColor(COLOR_BTNFACE));
        return;
    }
    // Recorded before drawing, for repaintIfChanged to compare against.
    m_painted = Shown{m_label->caption(), m_label->backColor()};
    fill(dc, rect, toColorRef(m_painted->backColor));
    if (m_border) {
        FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The border takes one pixel off each side of the text area.
        InflateRect(&rect, -1, -1);
    }
    if (!m_fonts)
        return;
    // Runs of the two faces on one baseline a line, cut at the text area.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    // With ascent 12, line height 16 and a text area from 0 to 30, lines draw at baselines 12 and
    // 28. The third line's top, 32, is past the bottom, so the loop stops.
    int baseline = rect.top + m_fonts->ascent();
    for (const app::CaptionLine& line : lines(dc, rect.right - rect.left)) {
        if (baseline - m_fonts->ascent() >= rect.bottom)
            break;
        for (const app::CaptionRun& run : line) {
            SelectObject(dc, m_fonts->font(run.halfWidth));
            TextOutW(dc, rect.left + run.x, baseline, reinterpret_cast<const wchar_t*>(run.text.data()),
                     static_cast<int>(run.text.size()));
        }
        baseline += m_fonts->lineHeight();
    }
    RestoreDC(dc, saved);
}

const std::vector<app::CaptionLine>& LabelWindow::lines(HDC dc, int width)
{
    // This relies on paint having set m_painted just before the call.
    const std::string& caption = m_painted->caption;
    // The cache is keyed on caption and width; setFonts forces a miss through the width.
    if (caption != m_laidOutCaption || width != m_laidOutWidth) {
        m_laidOutCaption = caption;
        m_laidOutWidth = width;
        const std::wstring text = widen(caption);
        // wchar_t is 16 bits on Windows, so the text is read as char16_t in place.
        m_lines = app::layOutCaption(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()),
                                     m_fonts->runAdvance(dc), width, m_align);
    }
    return m_lines;
}

void LabelWindow::mouseUp(LPARAM lParam)
{
    // A click counts only when the press began on this label and the release falls inside it.
    // Capture makes the release arrive here even outside the label.
    const bool pressed = m_pressed;
    m_pressed = false;
    ReleaseCapture();
    RECT rect;
    GetClientRect(m_hwnd, &rect);
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The handler may unload this label's screen; nothing here runs after it.
    if (pressed && PtInRect(&rect, at) && m_label)
        m_label->screen().application().click(*m_label);
}

LRESULT CALLBACK LabelWindow::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // self is null before the constructor sets it and after the destructor clears it.
    auto* self = reinterpret_cast<LabelWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    const auto paintLabel = [&](HDC dc) {
        if (self) {
            self->paint(dc);
            return;
        }
        RECT rect;
        GetClientRect(hwnd, &rect);
        fill(dc, rect, GetSysColor(COLOR_BTNFACE));
    };
    switch (message) {
    case WM_GETOBJECT:
        // A zero answer falls through to DefWindowProcW.
        if (const LRESULT object = answerGetObject(hwnd, wParam, lParam))
            return object;
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintLabel(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        paintLabel(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        if (self) {
            self->m_pressed = true;
            SetCapture(hwnd);
        }
        return 0;
    case WM_LBUTTONUP:
        if (self)
            self->mouseUp(lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// --- Buttons -------------------------------------------------------------------

ButtonWindow::ButtonWindow(app::Button& button, HWND container)
    : m_button(&button)
{
    const std::wstring caption = widen(button.caption());
    m_hwnd = CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_PUSHBUTTON,
                             0, 0, 0, 0, container, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The user data lets from() find this object from the button's handle.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    EnableWindow(m_hwnd, button.enabled());
    button.setView(this);
}

ButtonWindow::~ButtonWindow()
{
    detach();
    if (IsWindow(m_hwnd))
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
}

ButtonWindow* ButtonWindow::from(HWND hwnd)
{
    wchar_t name[8] = {};
    // The class name comparison ignores case; any window of another class gives nullptr.
    if (!hwnd || !GetClassNameW(hwnd, name, 8) || lstrcmpiW(name, L"BUTTON") != 0)
        return nullptr;
    return reinterpret_cast<ButtonWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void ButtonWindow::detach()
{
    if (m_button)
        m_button->setView(nullptr);
    m_button = nullptr;
}

void ButtonWindow::clicked()
{
    // The handler may unload this button's screen; nothing here runs after it.
    if (m_button)
        m_button->screen().application().click(*m_button);
}

void ButtonWindow::propertyChanged(app::Property property)
{
    // Only Enabled is mirrored; other properties leave the system button as created.
    if (property == app::Property::Enabled && m_button)
        EnableWindow(m_hwnd, m_button->enabled());
}

// --- Frames --------------------------------------------------------------------

HWND createFrameWindow(const app::WidgetDesc& desc, HWND container)
{
    // WS_CLIPCHILDREN keeps the frame's fill from painting over the widgets inside it.
    HWND hwnd = CreateWindowExW(0, kFrameClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                0, 0, container, nullptr, GetModuleHandleW(nullptr), nullptr);
    // paintFrame reads this colour back on every paint.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(toColorRef(desc.backColor)));
    return hwnd;
}

} // namespace win32shell
