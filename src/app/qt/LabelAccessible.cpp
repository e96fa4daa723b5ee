/*
 * Gives label views and panels of labels their accessible interfaces through a factory that is
 * installed once. A label view's name is its caption, read at the moment it is asked for. A panel
 * is a grouping whose children are small item interfaces, one per label. child() creates them when
 * first asked and registers them with the toolkit by id; indexOfChild and childAt search those
 * ids, and the panel's destructor deletes them. Each item holds a guarded pointer to its panel and
 * its index, so it turns invalid once the panel is gone or has fewer labels.
 */
#include "app/qt/LabelAccessible.h"

#include "app/qt/LabelPanel.h"
#include "app/qt/LabelView.h"

#include <QPointer>

namespace qtshell {

namespace {

// One label of a panel: not an object of its own, so it answers for itself.
class PanelItemAccessible final : public QAccessibleInterface {
public:
    PanelItemAccessible(LabelPanel* panel, int index)
        : m_panel(panel)
        , m_index(index)
    {
    }

    // The item is invalid if the panel has been destroyed (the QPointer is then null) or the index
    // is past the current count; text, rect and state check this before reading the label.
    bool isValid() const override { return m_panel && m_index < m_panel->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_panel ? m_panel->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_panel.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? item().face().caption() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect& inPanel = item().rect();
        // Item rectangles are in panel coordinates; mapping the top-left corner gives the screen
        // coordinates that assistive technology works in.
        return {m_panel->mapToGlobal(inPanel.topLeft()), inPanel.size()};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Hidden if the item is invalid, its label is not shown, or the panel is not visible;
        // childAt skips such items.
        state.invisible = !isValid() || !item().isShown() || !m_panel->isVisible();
        return state;
    }

private:
    const LabelPanel::Item& item() const { return m_panel->item(m_index); }

    QPointer<LabelPanel> m_panel;
    int m_index;
};

} // namespace

LabelAccessible::LabelAccessible(LabelView* view)
    : QAccessibleWidget(view, QAccessible::StaticText)
{
}

QString LabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return static_cast<const LabelView*>(widget())->caption();
    return QAccessibleWidget::text(t);
}

void LabelAccessible::install()
{
    // A function-local static runs the lambda only once, so repeated calls never add a second
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(&LabelAccessible::create);
        return true;
    }();
    (void)installed;
}

QAccessibleInterface* LabelAccessible::create(const QString& className, QObject* object)
{
    // The factory is asked once per class of the object's ancestry; answer
    // for the most derived one only.
    if (className == QLatin1String(LabelView::staticMetaObject.className())) {
        if (auto* view = qobject_cast<LabelView*>(object))
            return new LabelAccessible(view);
    } else if (className == QLatin1String(LabelPanel::staticMetaObject.className())) {
        if (auto* panel = qobject_cast<LabelPanel*>(object))
            return new LabelPanelAccessible(panel);
    }
    return nullptr;
}

// --- A panel of labels -------------------------------------------------------------

LabelPanelAccessible::LabelPanelAccessible(LabelPanel* panel)
    : QAccessibleWidget(panel, QAccessible::Grouping)
{
}

LabelPanelAccessible::~LabelPanelAccessible()
{
    // Slots still 0 were never created; the others are registered interfaces, which are deleted
    // through the toolkit.
    for (const QAccessible::Id id : m_items) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

LabelPanel* LabelPanelAccessible::panel() const
{
    return static_cast<LabelPanel*>(widget());
}

int LabelPanelAccessible::childCount() const
{
    return panel()->count();
}

QAccessibleInterface* LabelPanelAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // The id cache grows to the current count on demand, with new slots set to 0. It never
    // shrinks, so ids past a smaller count stay until destruction.
    if (m_items.size() < static_cast<std::size_t>(childCount()))
        m_items.resize(static_cast<std::size_t>(childCount()), 0);
    QAccessible::Id& id = m_items[static_cast<std::size_t>(index)];
    // Registering passes ownership to the toolkit. Later calls return the same id's interface, so
    // an item keeps its identity between queries.
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new PanelItemAccessible(panel(), index));
    return QAccessible::accessibleInterface(id);
}

int LabelPanelAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] != 0 && QAccessible::accessibleInterface(m_items[i]) == child)
            return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface* LabelPanelAccessible::childAt(int x, int y) const
{
    // Searches from the last label down, because later labels lie over earlier ones.
    for (int i = childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* item = child(i);
        if (!item->state().invisible && item->rect().contains(x, y))
            return item;
    }
    return nullptr;
}

} // namespace qtshell
