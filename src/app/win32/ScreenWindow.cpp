#include "app/win32/ScreenWindow.h"

#include "app/Application.h"
#include "app/Placement.h"
#include "app/win32/Dpi.h"
#include "app/win32/Gdi.h"

#include <imm.h>

#include <string_view>
#include <unordered_map>

namespace win32shell {

namespace {

constexpr wchar_t kScreenClass[] = L"TekuranScreen";

DWORD styleFor(app::CloseBox closeBox)
{
    // A fixed border and a caption; the system menu brings the icon and the
    // close box, and only a screen with a close box has it.
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (closeBox != app::CloseBox::Absent)
        style |= WS_SYSMENU;
    return style;
}

// The window's place, frame included, moved as little as needed to be
// whole inside the work area of the display it is (mostly) on.
RECT insideWorkArea(const RECT& outer)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor))
        return outer;
    const RECT& work = monitor.rcWork;
    const app::PixelRect placed = app::placeInside({outer.left, outer.top, outer.right, outer.bottom},
                                                   {work.left, work.top, work.right, work.bottom});
    return RECT{placed.left, placed.top, placed.right, placed.bottom};
}

} // namespace

void ScreenWindow::registerClass(HINSTANCE instance)
{
    WNDCLASSW screen{};
    screen.lpfnWndProc = &ScreenWindow::proc;
    screen.hInstance = instance;
    screen.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    screen.lpszClassName = kScreenClass;
    RegisterClassW(&screen);
}

ScreenWindow::ScreenWindow(app::Screen& screen, WindowOwner& owner, RepaintBatch& repaints, HICON fallbackIcon)
    : m_screen(screen)
    , m_owner(owner)
    , m_style(styleFor(screen.desc().closeBox))
{
    const app::ScreenDesc& desc = screen.desc();
    const std::wstring caption = widen(desc.caption);
    // Placed once the window knows the resolution of the display it is on.
    m_hwnd = CreateWindowExW(0, kScreenClass, caption.c_str(), m_style, 0, 0, 0, 0, nullptr, nullptr,
                             GetModuleHandleW(nullptr), this);
    if (desc.icon) {
        m_smallIcon = createIcon(desc.icon->small);
        m_largeIcon = createIcon(desc.icon->large);
    }
    SendMessageW(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon ? m_smallIcon : fallbackIcon));
    SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_largeIcon ? m_largeIcon : fallbackIcon));
    createChildren(repaints);
    // Keys must reach the handlers as keys: no input method for this window
    // or its children, even one the player has switched on.
    ImmAssociateContext(m_hwnd, nullptr);
    ImmAssociateContextEx(m_hwnd, nullptr, IACE_CHILDREN);
    layout(dpiOf(m_hwnd), nullptr);
    // Access keys are shown underlined, and the focused button framed, from
    // the start, not only once the keyboard has been used.
    SendMessageW(m_hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
    m_focusTarget = m_hwnd;
}

ScreenWindow::~ScreenWindow()
{
    detach();
    DestroyWindow(m_hwnd);
    m_labels.clear();
    m_buttons.clear();
    for (const auto& [size, font] : m_fonts)
        DeleteObject(font);
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
    if (m_largeIcon)
        DestroyIcon(m_largeIcon);
}

void ScreenWindow::createChildren(RepaintBatch& repaints)
{
    std::unordered_map<std::string_view, HWND> frames;
    for (const auto& owned : m_screen.widgets()) {
        app::Widget& widget = *owned;
        const app::WidgetDesc& desc = widget.desc();
        HWND container = m_hwnd;
        if (!desc.container.empty()) {
            if (const auto it = frames.find(desc.container); it != frames.end())
                container = it->second;
        }
        HWND hwnd = nullptr;
        switch (widget.kind()) {
        case app::WidgetKind::Label:
            m_labels.push_back(std::make_unique<LabelWindow>(static_cast<app::Label&>(widget), container, repaints));
            hwnd = m_labels.back()->hwnd();
            break;
        case app::WidgetKind::Button:
            m_buttons.push_back(std::make_unique<ButtonWindow>(static_cast<app::Button&>(widget), container));
            hwnd = m_buttons.back()->hwnd();
            break;
        case app::WidgetKind::Frame:
            hwnd = createFrameWindow(desc, container);
            frames.emplace(desc.name, hwnd);
            break;
        case app::WidgetKind::Timer:
            continue;
        }
        // A later widget lies over an earlier one.
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_children.push_back({&widget, hwnd});
    }
}

HFONT ScreenWindow::fontOf(double pointSize)
{
    HFONT& font = m_fonts[pointSize];
    if (!font)
        font = createFont(captionFaces().proportional, pointSize, m_dpi);
    return font;
}

const CaptionFonts& ScreenWindow::captionFontsOf(double pointSize)
{
    std::unique_ptr<CaptionFonts>& fonts = m_captionFonts[pointSize];
    if (!fonts)
        fonts = std::make_unique<CaptionFonts>(pointSize, m_dpi);
    return *fonts;
}

void ScreenWindow::layout(UINT dpi, const RECT* suggested)
{
    // The fonts of the old resolution go once every window has the new ones.
    std::map<double, HFONT> oldFonts;
    std::map<double, std::unique_ptr<CaptionFonts>> oldCaptionFonts;
    if (dpi != m_dpi) {
        m_dpi = dpi;
        oldFonts.swap(m_fonts);
        oldCaptionFonts.swap(m_captionFonts);
    }
    const RECT wanted = clientRect(m_screen.desc(), dpi);
    RECT outer = wanted;
    adjustWindowRect(outer, m_style, dpi);
    if (suggested) {
        // Moved to a display of another resolution: where the system put
        // it, at the size the client area has there.
        OffsetRect(&outer, suggested->left - outer.left, suggested->top - outer.top);
    } else {
        outer = insideWorkArea(outer);
    }
    SetWindowPos(m_hwnd, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A system that draws the frame at another resolution than the window's
    // (Wine draws it at the system's) leaves the client area off by the
    // difference: sized again by the frame the window really has.
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int dx = (wanted.right - wanted.left) - client.right;
    const int dy = (wanted.bottom - wanted.top) - client.bottom;
    if (dx != 0 || dy != 0)
        SetWindowPos(m_hwnd, nullptr, 0, 0, outer.right - outer.left + dx, outer.bottom - outer.top + dy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const Child& child : m_children) {
        const RECT rect = widgetRect(child.widget->desc(), dpi);
        SetWindowPos(child.hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (child.widget->kind() == app::WidgetKind::Button)
            SendMessageW(child.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(child.widget->desc().fontSize)), TRUE);
    }
    for (const auto& label : m_labels)
        label->setFonts(captionFontsOf(label->fontSize()));
    for (const auto& [size, font] : oldFonts)
        DeleteObject(font);
    // Everything is drawn again at the new resolution, the frames' edges and
    // the title bar included: a resize alone repaints only what it uncovers.
    if (suggested)
        RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void ScreenWindow::detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    for (const auto& label : m_labels)
        label->detach();
    for (const auto& button : m_buttons)
        button->detach();
}

HWND ScreenWindow::windowOf(const app::Widget& widget) const
{
    for (const Child& child : m_children) {
        if (child.widget == &widget)
            return child.hwnd;
    }
    return nullptr;
}

void ScreenWindow::mirrorFocus()
{
    if (!m_attached)
        return;
    const app::Button* focused = m_screen.focusedButton();
    HWND target = focused ? windowOf(*focused) : nullptr;
    m_focusTarget = target ? target : m_hwnd;
    // Focusing a child of an inactive window would activate it: the focus
    // waits for the window's activation instead.
    if (GetActiveWindow() == m_hwnd && GetFocus() != m_focusTarget)
        SetFocus(m_focusTarget);
}

void ScreenWindow::cameIntoSight()
{
    for (const auto& label : m_labels)
        label->cameIntoSight();
}

void ScreenWindow::paint(HDC dc) const
{
    RECT rect;
    GetClientRect(m_hwnd, &rect);
    SetDCBrushColor(dc, toColorRef(m_screen.desc().backColor));
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

LRESULT ScreenWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        paint(BeginPaint(m_hwnd, &ps));
        EndPaint(m_hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
        // The frame decides what the close box does: end, hide or nothing.
        if (m_attached)
            m_screen.application().closeRequested(m_screen);
        return 0;
    case WM_ACTIVATE:
        // Told in the middle of a show or hide, perhaps inside a handler:
        // the shell hears of it from the loop, once the event is over.
        PostMessageW(m_hwnd, LOWORD(wParam) == WA_INACTIVE ? kDeactivatedMessage : kActivatedMessage, 0, 0);
        break;
    case WM_MOUSEACTIVATE:
        // Asked on a click, and by Wine when a window manager offers the
        // focus to a window just shown. A click makes its window active all
        // the same, through the shell, once the frame has been told.
        return m_attached && m_owner.mayActivate(*this) ? MA_ACTIVATE : MA_NOACTIVATE;
    case kActivatedMessage:
        // One that no longer holds is the leftover of an earlier move.
        if (m_attached && GetActiveWindow() == m_hwnd)
            m_owner.windowActivated(*this);
        return 0;
    case kDeactivatedMessage:
        if (m_attached)
            m_owner.windowDeactivated(*this);
        return 0;
    case WM_SETFOCUS:
        if (m_focusTarget != m_hwnd && IsWindow(m_focusTarget))
            SetFocus(m_focusTarget);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            if (ButtonWindow* button = ButtonWindow::from(reinterpret_cast<HWND>(lParam))) {
                m_owner.buttonClicked(*this, *button);
                return 0;
            }
        }
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_CONTEXTMENU:
    case WM_SYSCOMMAND: {
        // The system's answer may be a loop of its own that lasts as long as
        // the player holds the mouse or the menu: a held caption waiting to
        // become a move, the move itself, a held close box, the system menu.
        m_owner.modalLoopMayStart();
        const LRESULT result = DefWindowProcW(m_hwnd, message, wParam, lParam);
        m_owner.modalLoopEnded();
        return result;
    }
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
        m_owner.modalLoopMayStart();
        break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
        m_owner.modalLoopEnded();
        break;
    case WM_DPICHANGED:
        layout(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ScreenWindow::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        reinterpret_cast<ScreenWindow*>(create->lpCreateParams)->m_hwnd = hwnd;
    }
    auto* self = reinterpret_cast<ScreenWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

} // namespace win32shell
