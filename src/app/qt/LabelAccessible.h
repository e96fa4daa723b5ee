#pragma once

// How assistive technology reads labels: static text whose name is the
// current caption. The name is asked for when it is needed, so caption
// writes in a burst cost nothing extra. A label view is such an item
// itself; a panel of labels (LabelPanel.h) is a group with an item for
// each of its labels.

#include <QAccessible>
#include <QAccessibleWidget>

#include <vector>

namespace qtshell {

class LabelView;
class LabelPanel;

class LabelAccessible final : public QAccessibleWidget {
public:
    explicit LabelAccessible(LabelView* view);

    QString text(QAccessible::Text t) const override;

    // Registers the factory that gives every label view and label panel its
    // interface; safe to call more than once.
    static void install();

private:
    static QAccessibleInterface* create(const QString& className, QObject* object);
};

class LabelPanelAccessible final : public QAccessibleWidget {
public:
    explicit LabelPanelAccessible(LabelPanel* panel);
    ~LabelPanelAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    LabelPanel* panel() const;

    // The items' interfaces, made when first asked for and registered with
    // the toolkit, which owns them until this interface goes.
    mutable std::vector<QAccessible::Id> m_items;
};

} // namespace qtshell
