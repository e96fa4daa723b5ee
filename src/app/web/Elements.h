#pragma once

// The page's elements for a screen's widgets, one each: a label is a block
// of text the page breaks and cuts as the widget contract says, a frame a
// box with an etched edge, a button the page's own button. Like the
// window, they are detached at their screen's unload and removed after the
// running event.

#include "app/Widgets.h"

#include <string>

namespace webshell {

class WriteBatch;

class LabelElement final : public app::WidgetView {
public:
    LabelElement(app::Label& label, int handle, WriteBatch& writes);
    ~LabelElement();
    LabelElement(const LabelElement&) = delete;
    LabelElement& operator=(const LabelElement&) = delete;

    int handle() const { return m_handle; }
    void detach();
    // Called by the batch: writes what changed since the last write.
    void write();
    void propertyChanged(app::Property property) override;

private:
    struct Written {
        std::string caption;
        app::Color backColor;
        bool visible;
        bool operator==(const Written&) const = default;
    };

    app::Label* m_label;
    int m_handle;
    WriteBatch& m_writes;
    Written m_written;
    bool m_requested = false;
};

class ButtonElement final : public app::WidgetView {
public:
    ButtonElement(app::Button& button, int handle);
    ~ButtonElement();
    ButtonElement(const ButtonElement&) = delete;
    ButtonElement& operator=(const ButtonElement&) = delete;

    int handle() const { return m_handle; }
    void detach();
    void propertyChanged(app::Property property) override;

private:
    app::Button* m_button;
    int m_handle;
};

} // namespace webshell
