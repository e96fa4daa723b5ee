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
    // Paints that copied an image of the look instead of drawing it.
    int copiesOfImages() const { return m_copiesOfImages; }

    // Paints the label into rect of the painter's device; metrics gives the
    // resolution (the widget painted in).
    void paint(QPainter& painter, const QRect& rect, const QPaintDevice& metrics);
    // The same, only within shown (a part of rect): where other labels lie
    // over it.
    void paint(QPainter& painter, const QRect& rect, const QRegion& shown, const QPaintDevice& metrics);
    // The image of the look shown now, at size in format and pixel ratio,
    // made first if there is none: for the labels of a batch, whose looks
    // come back (a key cap's two). Counts as a paint of the label, which
    // shows the image's pixels from then on; nullptr once detached.
    const QImage* lookNow(QSize size, QImage::Format format, qreal ratio, const QPaintDevice& metrics);
    // Paints the label into rect (in target's coordinates, scaled by its
    // pixel ratio) by copying the pixels of lookNow() in target's format:
    // the image copied, or nullptr where it would not fit.
    const QImage* copyLook(QImage& target, const QRect& rect, const QPaintDevice& metrics);

private:
    struct Shown {
        std::string caption;
        app::Color backColor;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shownNow() const;
    void paintLook(QPainter& painter, const QRect& rect);
    // A label that keeps changing between a few looks, as a key cap of the
    // keyboard window turns red and back dozens of times a second, is
    // painted from images of its last two looks: laying out and drawing its
    // text again costs many times what copying its pixels does. Painted,
    // an image is made for a look that comes back, so that the many labels
    // that never change cost no memory, and one whose every look is new
    // (the target letter, a count) no image it would never copy again.
    struct Look {
        Shown shown;
        QImage image; // null until the look comes back
    };
    // The last two looks painted: the one of shown, or nullptr.
    Look* keptLook(const Shown& shown);
    Look& keep(const Shown& shown);
    // The image of the look last painted, for a paint by onto at size, or
    // nullptr where none is kept or onto paints into no image.
    const QImage* lookImage(const QPainter& onto, QSize size, const QPaintDevice& metrics);
    // look's image at size in format and pixel ratio, made now if it has
    // none that fits.
    const QImage& imageOf(Look& look, QSize size, QImage::Format format, qreal ratio, const QPaintDevice& metrics);
    // The caption's lines for a text area width wide, laid out again only
    // when the caption or the width has changed since the last paint.
    const std::vector<CaptionLine>& lines(int width);

    app::Label* m_label;
    Qt::Alignment m_alignment;
    bool m_border;
    CaptionFont m_font;
    std::optional<Shown> m_painted;
    int m_copiesOfImages = 0;
    std::array<std::optional<Look>, 2> m_looks;
    std::size_t m_olderLook = 0;
    std::string m_laidOutCaption;
    int m_laidOutWidth = -1;
    std::vector<CaptionLine> m_lines;
};

} // namespace qtshell
