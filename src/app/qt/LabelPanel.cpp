#include "app/qt/LabelPanel.h"

#include "app/Application.h"
#include "app/Screen.h"

#include <QAccessible>
#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <optional>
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
    const Item& added = *m_items.back();
    if (!added.isShown())
        return;
    for (std::size_t i = 0; i + 1 < m_items.size(); ++i)
        m_items[i]->coverBy(added);
}

void LabelPanel::restack()
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        Item& item = *m_items[i];
        item.m_shownPart = item.isShown() ? QRegion(item.rect()) : QRegion();
        for (std::size_t above = i + 1; above < m_items.size(); ++above) {
            if (m_items[above]->isShown())
                item.coverBy(*m_items[above]);
        }
    }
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

bool LabelPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Before the toolkit's own handling, which shows the window's pixels
    // from its backing store.
    if (event->type() == QEvent::Expose && !m_notInStore.isEmpty())
        update(m_notInStore);
    return QWidget::eventFilter(watched, event);
}

void LabelPanel::paintEvent(QPaintEvent* event)
{
    const QRegion& dirty = event->region();
    m_notInStore -= dirty;
    const bool batch = !m_pending.empty() && dirty == m_pendingArea;
    if (batch)
        paintBatch();
    else
        paintAll(dirty);
    m_pending.clear();
    m_pendingArea = QRegion();
}

void LabelPanel::paintGathered()
{
    // Out of sight nothing is painted, and the labels are painted whole
    // when the panel shows.
    putThroughServer();
    if (!m_pending.empty())
        repaint(m_pendingArea);
    m_pending.clear();
    m_pendingArea = QRegion();
}

void LabelPanel::putThroughServer()
{
    if (!m_copierAsked) {
        m_copierAsked = true;
        m_copier = X11LookCopier::forWindow(*window());
        if (m_copier)
            window()->windowHandle()->installEventFilter(this);
    }
    QBackingStore* store = m_copier ? backingStore() : nullptr;
    const QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return;
    // The looks are made in the backing store's format, which the copier
    // takes as it is or refuses.
    const QImage::Format format = static_cast<const QImage&>(*device).format();
    // Device pixels are window pixels only at a pixel ratio of 1.
    if (device->devicePixelRatio() != 1.0)
        return;
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    QRegion restArea;
    std::erase_if(m_pending, [&](Item* item) {
        const QImage* look = item->isWhole() ? item->face().lookNow(item->rect().size(), format, 1.0, *this) : nullptr;
        if (look && m_copier->put(item->m_index, *look, item->rect().topLeft() + offset)) {
            m_notInStore += item->rect();
            return true;
        }
        restArea += item->shownPart();
        return false;
    });
    m_copier->flush();
    m_pendingArea = restArea;
}

void LabelPanel::paintBatch()
{
    // Exactly what the changed labels asked for: each copies an image of
    // its look straight into the pixels the toolkit paints this panel into
    // (where it has one, in their format), without a painter, which costs
    // more to set up than the copy itself; the rest paint clipped to their
    // one rectangle, which keeps the toolkit's copy on its fast way.
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    QImage* pixels = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    std::optional<QPainter> painter;
    for (Item* item : m_pending) {
        if (pixels && item->isWhole() && item->face().copyLook(*pixels, item->rect().translated(-offset), *this))
            continue;
        if (!painter)
            painter.emplace(this);
        painter->setClipRect(item->rect());
        item->paint(*painter);
    }
}

void LabelPanel::paintAll(const QRegion& dirty)
{
    // The background where no label covers a dirty rectangle, and every
    // label in it, the lower ones first.
    QPainter painter(this);
    for (const QRect& rect : dirty) {
        if (std::none_of(m_items.begin(), m_items.end(), [&](const auto& item) {
                return std::any_of(item->shownPart().begin(), item->shownPart().end(),
                                   [&](const QRect& part) { return part.contains(rect); });
            }))
            painter.fillRect(rect, m_backColor);
    }
    for (const auto& item : m_items) {
        if (dirty.intersects(item->shownPart()))
            item->paint(painter);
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
    , m_shownPart(isShown() ? QRegion(rect) : QRegion())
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
    if (!m_face.changedSincePaint())
        return;
    if (m_panel.m_pending.empty())
        m_panel.m_repaints.paintAfterBatch(m_panel);
    m_panel.m_pending.push_back(this);
    m_panel.m_pendingArea += m_shownPart;
}

void LabelPanel::Item::paint(QPainter& painter)
{
    m_face.paint(painter, m_rect, m_shownPart, m_panel);
}

namespace {

// Whether two rectangles overlap in one line of pixels only, the outermost
// of both.
bool edgesMeet(const QRect& a, const QRect& b)
{
    const QRect both = a & b;
    const auto onEdge = [&](const QRect& r) {
        return (both.width() == 1 && (both.left() == r.left() || both.left() == r.right())) ||
               (both.height() == 1 && (both.top() == r.top() || both.top() == r.bottom()));
    };
    return onEdge(a) && onEdge(b);
}

} // namespace

void LabelPanel::Item::coverBy(const Item& above)
{
    if (!above.rect().intersects(m_rect))
        return;
    // Neighbouring key caps share their border's line: both draw it black,
    // so either may paint it, and each is painted whole, in one copy.
    const bool bordersMeet = m_face.label() && above.m_face.label() &&
                             m_face.label()->desc().border == app::Border::Single &&
                             above.m_face.label()->desc().border == app::Border::Single &&
                             edgesMeet(m_rect, above.rect());
    if (!bordersMeet)
        m_shownPart -= above.rect();
}

void LabelPanel::Item::propertyChanged(app::Property property)
{
    if (property == app::Property::Visible) {
        // Shown or hidden at once, as a widget of its own would be.
        m_panel.restack();
        m_panel.update(m_rect);
        return;
    }
    if (property == app::Property::Caption)
        announceCaption();
    if (property != app::Property::Enabled)
        requestRepaint();
}

void LabelPanel::Item::announceCaption() const
{
    // As for a label view: news only for listening assistive technology,
    // of a label it can see.
    if (!isShown() || !m_panel.isVisible() || !QAccessible::isActive())
        return;
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(&m_panel);
    if (QAccessibleInterface* item = panel ? panel->child(m_index) : nullptr) {
        QAccessibleEvent event(item, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace qtshell
