/*
 * Mirrors label and button widgets onto their page elements. A label element remembers the state
 * last written and asks the write batch only once per run of changes. The batch later calls
 * write(), which sends nothing if the state ended up unchanged. A button element forwards its
 * enabled state at once. detach() unhooks either one from its widget, and unhooks a label from the
 * batch as well.
 */
#include "app/web/Elements.h"

#include "app/web/Css.h"
#include "app/web/Page.h"
#include "app/web/WriteBatch.h"

namespace webshell {

// m_written starts at the label's current state, which matches what the page element was created
// with.
LabelElement::LabelElement(app::Label& label, int handle, WriteBatch& writes)
    : m_label(&label)
    , m_handle(handle)
    , m_writes(writes)
    , m_written{label.caption(), label.backColor(), label.visible()}
{
    label.setView(this);
}

LabelElement::~LabelElement()
{
    detach();
}

void LabelElement::detach()
{
    if (m_label)
        m_label->setView(nullptr);
    m_label = nullptr;
    // A pending request is withdrawn so the batch never calls write() on a detached or destroyed
    // element.
    if (m_requested)
        m_writes.forget(*this);
    m_requested = false;
}

void LabelElement::propertyChanged(app::Property property)
{
    // Enabled does not show on a label. Any later change before the write is already covered by
    // the one request.
    if (property == app::Property::Enabled || m_requested)
        return;
    m_requested = true;
    m_writes.request(*this);
}

void LabelElement::write()
{
    // This is cleared first so that a change after this write can request again, even when the
    // element is detached.
    m_requested = false;
    if (!m_label)
        return;
    Written now{m_label->caption(), m_label->backColor(), m_label->visible()};
    // A stream of changes often comes back to what the page shows.
    if (now == m_written)
        return;
    m_written = std::move(now);
    tekuran_page_label(m_handle, m_written.caption.c_str(), cssColor(m_written.backColor).c_str(), m_written.visible);
}

ButtonElement::ButtonElement(app::Button& button, int handle)
    : m_button(&button)
    , m_handle(handle)
{
    button.setView(this);
}

ButtonElement::~ButtonElement()
{
    detach();
}

void ButtonElement::detach()
{
    if (m_button)
        m_button->setView(nullptr);
    m_button = nullptr;
}

void ButtonElement::propertyChanged(app::Property property)
{
    if (property == app::Property::Enabled && m_button)
        tekuran_page_enabled(m_handle, m_button->enabled());
}

} // namespace webshell
