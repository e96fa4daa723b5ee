#pragma once

// A screen of nothing but labels (the keyboard window: 36 key caps) has
// them painted by one widget of their own, covering the client area. Each
// label stays a view to the frame, clickable and read by assistive
// technology as its own item (LabelAccessible.h), but not a widget: while
// targets are drawn, two key caps change at every tick, and with a widget
// each the toolkit spent most of a batch's repaint working out which of
// the sibling caps cover the dirty ones, then painted each in a paint event
// of its own. Here a batch is one paint event in which each changed label
// copies the image of its look into its rectangle, painted as the batch is
// passed on: the toolkit's update request would be posted, and wake the
// event loop once more for every batch. On X11 even that paint is skipped:
// the server copies the looks it keeps (X11LookCopier.h).

#include "app/Widgets.h"
#include "app/qt/LabelFace.h"
#include "app/qt/RepaintThrottle.h"
#include "app/qt/X11LookCopier.h"

#include <QColor>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

namespace qtshell {

class LabelPanel final : public QWidget, public BatchPainter {
    Q_OBJECT

public:
    // Covers parent, painting backColor where no label is.
    LabelPanel(QWidget* parent, const QColor& backColor, RepaintThrottle& repaints);
    ~LabelPanel() override;

    // Adds label at rect (in the panel), over the labels added before.
    void add(app::Label& label, const QRect& rect);
    // The labels are being unloaded: stop reading them.
    void detach();

    // One label of the panel.
    class Item final : public app::WidgetView, public PacedView {
    public:
        Item(LabelPanel& panel, app::Label& label, const QRect& rect, int index);
        ~Item();
        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;

        void propertyChanged(app::Property property) override;
        void repaintIfChanged() override;

        const LabelFace& face() const { return m_face; }
        LabelFace& face() { return m_face; }
        const QRect& rect() const { return m_rect; }
        // What of its rectangle it paints: all but where a label above it
        // covers more than the border line both draw.
        const QRegion& shownPart() const { return m_shownPart; }
        bool isWhole() const { return m_shownPart.rectCount() == 1 && m_shownPart.boundingRect() == m_rect; }
        bool isShown() const { return m_face.label() && m_face.label()->visible(); }
        void detach();

    private:
        void requestRepaint();
        void announceCaption() const;
        void paint(QPainter& painter);
        // Leaves to above what of this one it covers.
        void coverBy(const Item& above);

        friend class LabelPanel;

        LabelPanel& m_panel;
        LabelFace m_face;
        QRect m_rect;
        QRegion m_shownPart;
        int m_index;
        bool m_repaintRequested = false;
    };

    int count() const { return static_cast<int>(m_items.size()); }
    const Item& item(int index) const { return *m_items[static_cast<std::size_t>(index)]; }
    // The item of a label of this panel, or nullptr.
    const Item* itemOf(const app::Widget& label) const;

    // Paints the labels the batch just passed on found changed.
    void paintGathered() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The topmost shown item at pos, or -1.
    int itemAt(QPoint pos) const;
    // Works out again what of each label shows, after one was shown or hidden.
    void restack();
    void paintBatch();
    // On X11, puts what it can of the batch on the window through the
    // server's copies of the looks (X11LookCopier.h); leaves the rest
    // pending.
    void putThroughServer();
    void paintAll(const QRegion& dirty);

    QColor m_backColor;
    RepaintThrottle& m_repaints;
    std::vector<std::unique_ptr<Item>> m_items;
    // Items passed on by the throttle and what they asked to have painted.
    std::vector<Item*> m_pending;
    QRegion m_pendingArea;
    int m_pressed = -1;
    std::unique_ptr<X11LookCopier> m_copier;
    bool m_copierAsked = false;
    // Where the window shows looks put through the server that the
    // toolkit's backing store does not have: they are painted into it
    // before the toolkit shows it again, when the window is exposed.
    // Painting them into it at every batch as well cost a third of the
    // batch, for pixels that are seldom shown.
    QRegion m_notInStore;
};

} // namespace qtshell
