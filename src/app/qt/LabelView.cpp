#include "app/qt/LabelView.h"

#include "app/Application.h"
#include "app/Screen.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace qtshell {

LabelView::LabelView(app::Label& label, QWidget* parent, RepaintThrottle& repaints)
    : QWidget(parent)
    , m_face(label, font())
    , m_repaints(repaints)
{
    const app::WidgetDesc& desc = label.desc();
    if (desc.fontSize != app::kDefaultFont)
        setFont(designFont(desc.fontSize));
    // Everything inside the rectangle is painted here, every time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::NoFocus);
    setVisible(label.visible());
    label.setView(this);
}

LabelView::~LabelView()
{
    if (m_repaintRequested)
        m_repaints.forget(*this);
    detach();
}

void LabelView::detach()
{
    if (app::Label* label = m_face.label())
        label->setView(nullptr);
    m_face.detach();
}

void LabelView::requestRepaint()
{
    // The toolkit paints a view in full when it is shown.
    if (m_repaintRequested || !isVisible())
        return;
    m_repaintRequested = true;
    m_repaints.request(*this);
}

void LabelView::repaintIfChanged()
{
    m_repaintRequested = false;
    if (m_face.changedSincePaint())
        update();
}

void LabelView::propertyChanged(app::Property property)
{
    switch (property) {
    case app::Property::Caption:
        // Only assistive technology that is listening pays for the news, and
        // only for a label it can see: one shown later is read afresh.
        if (isVisible() && QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        requestRepaint();
        break;
    case app::Property::BackColor:
        requestRepaint();
        break;
    case app::Property::Visible:
        setVisible(m_face.label() && m_face.label()->visible());
        break;
    case app::Property::Enabled:
        break;
    }
}

void LabelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_face.paint(painter, rect(), *this);
}

void LabelView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void LabelView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // The handler may unload this label's screen; nothing here runs after it.
    if (app::Label* label = m_face.label(); click && label)
        label->screen().application().click(*label);
}

} // namespace qtshell
