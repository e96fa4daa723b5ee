#pragma once

// The window of one loaded screen on the page: a title bar with the
// screen's icon and caption (and its close box where it has one), the
// client area at the described place and size, an element for every
// widget but the timers, created in description order inside its
// container. Detached at its screen's unload, removed after the running
// event.

#include "app/Screen.h"
#include "app/web/Elements.h"

#include <memory>
#include <vector>

namespace webshell {

class WriteBatch;

class PageWindow {
public:
    PageWindow(app::Screen& screen, WriteBatch& writes);
    ~PageWindow();
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    app::Screen& screen() const { return m_screen; }
    int handle() const { return m_handle; }
    bool isAttached() const { return m_attached; }
    void detach();

    // The widget the page numbered handle, while attached.
    app::Widget* widget(int handle) const;
    // Shows on the page which button the frame has focused.
    void mirrorFocus() const;

private:
    struct Child {
        app::Widget* widget;
        int handle;
    };
    int handleOf(const app::Widget* widget) const;

    app::Screen& m_screen;
    int m_handle;
    std::vector<Child> m_children;
    std::vector<std::unique_ptr<LabelElement>> m_labels;
    std::vector<std::unique_ptr<ButtonElement>> m_buttons;
    bool m_attached = true;
};

} // namespace webshell
