#pragma once

// A label as a widget of its own: its face (LabelFace.h), clickable, read
// by assistive technology as static text (LabelAccessible.h).
//
// A property write only asks for a repaint: a handler that recolours many
// labels costs as many cheap calls, and the throttle has them painted
// together once the handler has returned, at most once a display frame.

#include "app/Widgets.h"
#include "app/qt/LabelFace.h"
#include "app/qt/RepaintThrottle.h"

#include <QString>
#include <QWidget>

namespace qtshell {

class LabelView final : public QWidget, public app::WidgetView, public PacedView {
    Q_OBJECT

public:
    LabelView(app::Label& label, QWidget* parent, RepaintThrottle& repaints);
    ~LabelView() override;

    void propertyChanged(app::Property property) override;

    // The label is being unloaded: stop reading it. The view itself lives on
    // until its window is deleted.
    void detach();

    // The caption shown, empty once detached.
    QString caption() const { return m_face.caption(); }
    QColor backColor() const { return m_face.backColor(); }

    // From the throttle: repaints unless the last paint already showed the
    // current values.
    void repaintIfChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void requestRepaint();

    LabelFace m_face;
    RepaintThrottle& m_repaints;
    bool m_pressed = false;
    bool m_repaintRequested = false;
};

} // namespace qtshell
