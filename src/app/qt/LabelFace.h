#pragma once

// How one label looks, painted into any rectangle of any widget: its
// rectangle filled with BackColor, an optional single-line border and the
// caption, aligned left, right or centred at the top, wrapped at word
// boundaries and cut off at the edges. A label view paints the one face of
// its label; a panel of labels paints a face for each of them.
//
// The face reads the label's current values when it paints, so a property
// write only asks for a repaint.

#include "app/Widgets.h"
#include "app/qt/CaptionLayout.h"
#include "app/qt/Fonts.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QFont;
class QPainter;
class QPaintDevice;
class QRegion;

namespace qtshell {

class LabelFace {
public:
    // defaultFont: the font of the widget it is painted in, for a label
    // whose description names no font size.
    LabelFace(app::Label& label, const QFont& defaultFont);
    LabelFace(const LabelFace&) = delete;
    LabelFace& operator=(const LabelFace&) = delete;

    // The label is being unloaded: stop reading it.
    void detach() { m_label = nullptr; }
    app::Label* label() const { return m_label; }

    // The caption shown, empty once detached.
    QString caption() const;
    QColor backColor() const;

    // Whether what the label shows now differs from the last paint, as it
    // does not for most key caps of the keyboard window, which turn red and
    // back within one frame while targets are drawn.
    bool changedSincePaint();
    // Changes found after the first paint.
    int changes() const { return m_changes; }

    // Paints the label into rect of the painter's device; metrics gives the
    // resolution (the widget painted in).
    void paint(QPainter& painter, const QRect& rect, const QPaintDevice& metrics);
    // The same, only within shown (a part of rect): where other labels lie
    // over it.
    void paint(QPainter& painter, const QRect& rect, const QRegion& shown, const QPaintDevice& metrics);
    // Paints the label into rect (in target's coordinates, scaled by its
    // pixel ratio) by copying the pixels of an image of its look, if it has
    // one in target's format: the image copied, or nullptr if it has none.
    const QImage* copyLook(QImage& target, const QRect& rect);

private:
    struct Shown {
        std::string caption;
        app::Color backColor;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shownNow() const;
    void paintLook(QPainter& painter, const QRect& rect);
    const QImage* lookImage(const QPainter& onto, QSize size, const QPaintDevice& metrics);
    // The image of look at pixels in format, if there is one.
    const QImage* findLook(const Shown& look, QSize pixels, QImage::Format format) const;
    // The caption's lines for a text area width wide, laid out again only
    // when the caption or the width has changed since the last paint.
    const std::vector<CaptionLine>& lines(int width);

    app::Label* m_label;
    Qt::Alignment m_alignment;
    bool m_border;
    CaptionFont m_font;

    std::optional<Shown> m_painted;
    int m_changes = 0;

    // A label that keeps changing between a few looks, as a key cap of the
    // keyboard window turns red and back dozens of times a second, is
    // painted from images of its last two looks: laying out and drawing its
    // text again costs many times what copying its pixels does. Kept only
    // for labels that have changed a few times, so that the many labels
    // that never change cost no memory.
    static constexpr int kChangesBeforeImages = 4;
    struct Look {
        Shown shown;
        QImage image;
    };
    std::array<std::optional<Look>, 2> m_looks;
    std::size_t m_olderLook = 0;

    std::string m_laidOutCaption;
    int m_laidOutWidth = -1;
    std::vector<CaptionLine> m_lines;
};

} // namespace qtshell
