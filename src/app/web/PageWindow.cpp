/*
 * Creates one page window for a loaded screen and one page element for each of its widgets except
 * timers, in description order. It keeps a table pairing each widget with its page number, so page
 * events can be traced back to widgets and focus can be turned into page numbers. Labels and
 * buttons get element objects that follow their later changes. Frames only serve as containers for
 * the widgets that come after them. detach() cuts the elements off at unload, and destruction also
 * removes the window from the page.
 */
#include "app/web/PageWindow.h"

#include "app/Geometry.h"
#include "app/web/Css.h"
#include "app/web/Page.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace webshell {

namespace {

int windowOf(const app::ScreenDesc& desc)
{
    // The client rectangle at 96 dpi gives the page's left and top, and its width and height as
    // the right-minus-left and bottom-minus-top differences.
    const app::PixelRect client = app::clientRect(desc, kDpi);
    const app::IconImage* icon = desc.icon ? &desc.icon->small : nullptr;
    // Without an icon the pixel array stays empty and the icon size passed is 0.
    const std::vector<std::uint8_t> pixels = icon ? iconPixels(*icon) : std::vector<std::uint8_t>{};
    // Temporary strings give the page null-terminated name and caption. The close box is passed as
    // 1 when present and 0 when absent.
    return tekuran_page_window(std::string(desc.name).c_str(), std::string(desc.caption).c_str(), client.left,
                               client.top, client.right - client.left, client.bottom - client.top, cssColor(desc.backColor).c_str(),
                               desc.closeBox != app::CloseBox::Absent, pixels.data(), icon ? icon->size : 0);
}

int kindOf(app::WidgetKind kind)
{
    switch (kind) {
    case app::WidgetKind::Button: return kPageButton;
    case app::WidgetKind::Frame: return kPageFrame;
    // Labels and any kind not listed map to the page's label. Timers never reach here because the
    // constructor skips them.
    default: return kPageLabel;
    }
}

} // namespace

PageWindow::PageWindow(app::Screen& screen, WriteBatch& writes)
    : m_screen(screen)
    , m_handle(windowOf(screen.desc()))
{
    std::unordered_map<std::string_view, int> frames;
    for (const auto& owned : screen.widgets()) {
        app::Widget& widget = *owned;
        const app::WidgetDesc& desc = widget.desc();
        if (widget.kind() == app::WidgetKind::Timer)
            continue;
        int container = -1;
        // A container is found only if its frame came earlier in the description. An empty or
        // unknown container name leaves the widget in the client area (-1).
        if (const auto it = frames.find(desc.container); it != frames.end())
            container = it->second;
        const app::PixelRect rect = app::widgetRect(desc, kDpi);
        // A label's state is its own from the load on; the rest is as designed.
        std::string text(desc.caption);
        app::Color back = desc.backColor;
        bool visible = desc.visible;
        bool enabled = desc.enabled;
        // Labels start from their current caption, colour and visibility, and buttons from their
        // current enabled state. This is what LabelElement records as already written.
        if (widget.kind() == app::WidgetKind::Label) {
            const auto& label = static_cast<const app::Label&>(widget);
            text = label.caption();
            back = label.backColor();
            visible = label.visible();
        } else if (widget.kind() == app::WidgetKind::Button) {
            enabled = static_cast<const app::Button&>(widget).enabled();
        }
        std::string name(desc.name);
        // An array element is named like "Label1(3)".
        if (desc.index >= 0)
            name += "(" + std::to_string(desc.index) + ")";
        const int handle = tekuran_page_widget(m_handle, container, name.c_str(), kindOf(widget.kind()), rect.left,
                                               rect.top, rect.right - rect.left, rect.bottom - rect.top, text.c_str(), cssColor(back).c_str(),
                                               static_cast<int>(desc.align), desc.border == app::Border::Single,
                                               fontPixels(desc.fontSize), visible, enabled);
        switch (widget.kind()) {
        case app::WidgetKind::Label:
            m_labels.push_back(std::make_unique<LabelElement>(static_cast<app::Label&>(widget), handle, writes));
            break;
        case app::WidgetKind::Button:
            m_buttons.push_back(std::make_unique<ButtonElement>(static_cast<app::Button&>(widget), handle));
            break;
        case app::WidgetKind::Frame:
            // emplace keeps the first frame with a given name, so a later duplicate name does not
            // take over its contents.
            frames.emplace(desc.name, handle);
            break;
        case app::WidgetKind::Timer:
            break;
        }
        // Frames and labels are listed as well as buttons, so widget() can resolve any page number
        // in this window.
        m_children.push_back({&widget, handle});
    }
}

PageWindow::~PageWindow()
{
    detach();
    // Detaching first withdraws any queued label writes before the page drops the window.
    tekuran_page_window_remove(m_handle);
}

void PageWindow::detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    for (const auto& label : m_labels)
        label->detach();
    for (const auto& button : m_buttons)
        button->detach();
}

app::Widget* PageWindow::widget(int handle) const
{
    // A detached window resolves no page number, so page events arriving after unload reach no
    // widget.
    if (!m_attached)
        return nullptr;
    for (const Child& child : m_children) {
        if (child.handle == handle)
            return child.widget;
    }
    return nullptr;
}

int PageWindow::handleOf(const app::Widget* widget) const
{
    for (const Child& child : m_children) {
        if (child.widget == widget)
            return child.handle;
    }
    // -1 is also the answer for a null widget, which the page reads as no focused button.
    return -1;
}

void PageWindow::mirrorFocus() const
{
    // When no button has focus, focusedButton() gives null and handleOf() turns it into -1.
    if (m_attached)
        tekuran_page_focus(m_handle, handleOf(m_screen.focusedButton()));
}

} // namespace webshell
