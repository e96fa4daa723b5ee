#include "app/qt/LabelPanel.h"

#include "app/Application.h"
#include "app/Screen.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace qtshell {

LabelPanel::LabelPanel(QWidget* parent, const QColor& backColor, RepaintThrottle& repaints)
    : QWidget(parent)
    , m_backColor(backColor)
    , m_repaints(repaints)
{
    setGeometry(parent->rect());
    // Everything inside the rectangle is painted here, every time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::NoFocus);
}

LabelPanel::~LabelPanel() = default;

void LabelPanel::add(app::Label& label, const QRect& rect)
{
    m_items.push_back(std::make_unique<Item>(*this, label, rect, count()));
}

void LabelPanel::detach()
{
    for (const auto& item : m_items)
        item->detach();
}

const LabelPanel::Item* LabelPanel::itemOf(const app::Widget& label) const
{
    for (const auto& item : m_items) {
        if (item->face().label() == &label)
            return item.get();
    }
    return nullptr;
}

void LabelPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion& dirty = event->region();
    // The background shows only where no label covers the dirty area; in a
    // batch of changed labels, nowhere.
    for (const QRect& part : dirty) {
        const bool covered = std::any_of(m_items.begin(), m_items.end(), [&](const auto& item) {
            return item->isShown() && item->rect().contains(part);
        });
        if (!covered)
            painter.fillRect(part, m_backColor);
    }
    // What lies outside the dirty area is clipped away by the toolkit.
    for (const auto& item : m_items) {
        if (item->isShown() && dirty.intersects(item->rect()))
            item->face().paint(painter, item->rect(), *this);
    }
}

int LabelPanel::itemAt(QPoint pos) const
{
    for (int i = count() - 1; i >= 0; --i) {
        if (item(i).isShown() && item(i).rect().contains(pos))
            return i;
    }
    return -1;
}

void LabelPanel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? itemAt(event->position().toPoint()) : -1;
    event->accept();
}

void LabelPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = std::exchange(m_pressed, -1);
    event->accept();
    if (pressed < 0 || event->button() != Qt::LeftButton || itemAt(event->position().toPoint()) != pressed)
        return;
    // The handler may unload this panel's screen; nothing here runs after it.
    if (app::Label* label = item(pressed).face().label())
        label->screen().application().click(*label);
}

// --- One label ---------------------------------------------------------------------

LabelPanel::Item::Item(LabelPanel& panel, app::Label& label, const QRect& rect, int index)
    : m_panel(panel)
    , m_face(label, panel.font())
    , m_rect(rect)
    , m_index(index)
{
    label.setView(this);
}

LabelPanel::Item::~Item()
{
    if (m_repaintRequested)
        m_panel.m_repaints.forget(*this);
    detach();
}

void LabelPanel::Item::detach()
{
    if (app::Label* label = m_face.label())
        label->setView(nullptr);
    m_face.detach();
}

void LabelPanel::Item::requestRepaint()
{
    // The toolkit paints the panel in full when it is shown.
    if (m_repaintRequested || !isShown() || !m_panel.isVisible())
        return;
    m_repaintRequested = true;
    m_panel.m_repaints.request(*this);
}

void LabelPanel::Item::repaintIfChanged()
{
    m_repaintRequested = false;
    if (m_face.changedSincePaint())
        m_panel.update(m_rect);
}

void LabelPanel::Item::propertyChanged(app::Property property)
{
    switch (property) {
    case app::Property::Caption:
        // Only assistive technology that is listening pays for the news, and
        // only for a label it can see: one shown later is read afresh.
        if (isShown() && m_panel.isVisible() && QAccessible::isActive()) {
            QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(&m_panel);
            if (QAccessibleInterface* item = panel ? panel->child(m_index) : nullptr) {
                QAccessibleEvent event(item, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
        requestRepaint();
        break;
    case app::Property::BackColor:
        requestRepaint();
        break;
    case app::Property::Visible:
        // Shown or hidden at once, as a widget of its own would be.
        m_panel.update(m_rect);
        break;
    case app::Property::Enabled:
        break;
    }
}

} // namespace qtshell
