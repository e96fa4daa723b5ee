/*
 * Paints one label (background, optional border and wrapped caption), reading the label's current
 * caption and colour at paint time. Each paint records what it showed in m_painted, and
 * changedSincePaint compares that record with the label. The last two looks are kept in two slots,
 * with the older slot overwritten first. A look's first paint only records it; when the same look
 * is painted again, an image of it is made and copied instead of drawing the text. lookNow and
 * copyLook serve batch painting: they make or reuse that image in the target's format and ratio,
 * and copyLook writes its rows straight into the target's bytes.
 */
#include "app/qt/LabelFace.h"

#include "app/qt/Colors.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <cstring>

namespace qtshell {

namespace {

Qt::Alignment alignmentOf(app::Align align)
{
    switch (align) {
    case app::Align::Right: return Qt::AlignRight | Qt::AlignTop;
    case app::Align::Center: return Qt::AlignHCenter | Qt::AlignTop;
    case app::Align::Left: break;
    }
    // Left, and any value not listed, falls back to left alignment; every case is aligned to the
    // top.
    return Qt::AlignLeft | Qt::AlignTop;
}

} // namespace

LabelFace::LabelFace(app::Label& label, const QFont& defaultFont)
    : m_label(&label)
    , m_alignment(alignmentOf(label.desc().align))
    , m_border(label.desc().border == app::Border::Single)
    , m_font(label.desc().fontSize != app::kDefaultFont ? CaptionFont(label.desc().fontSize) : CaptionFont(defaultFont))
{
}

QString LabelFace::caption() const
{
    if (!m_label)
        return {};
    const std::string& text = m_label->caption();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor LabelFace::backColor() const
{
    return toQColor(m_label ? m_label->backColor() : app::kButtonFace);
}

std::optional<LabelFace::Shown> LabelFace::shownNow() const
{
    if (!m_label)
        return std::nullopt;
    return Shown{m_label->caption(), m_label->backColor()};
}

bool LabelFace::changedSincePaint()
{
    // Compared in place, without a copy of the caption: at every batch,
    // each key cap lit since the last one is asked.
    return !m_painted || !m_label || m_painted->backColor != m_label->backColor() ||
           m_painted->caption != m_label->caption();
}

void LabelFace::paint(QPainter& painter, const QRect& rect, const QPaintDevice& metrics)
{
    m_painted = shownNow();
    if (const QImage* look = lookImage(painter, rect.size(), metrics))
        painter.drawImage(rect.topLeft(), *look);
    else
        paintLook(painter, rect);
}

void LabelFace::paint(QPainter& painter, const QRect& rect, const QRegion& shown, const QPaintDevice& metrics)
{
    // A region that is exactly the whole rectangle needs neither clipping nor a part-by-part copy.
    if (shown.rectCount() == 1 && shown.boundingRect() == rect) {
        paint(painter, rect, metrics);
        return;
    }
    m_painted = shownNow();
    if (const QImage* look = lookImage(painter, rect.size(), metrics)) {
        // Copied part by part: a clip of more than one rectangle would make
        // the copy a slow one. (A part costs about twice a whole copy.)
        const qreal ratio = look->devicePixelRatio();
        for (const QRect& part : shown) {
            // The source is the part's offset within the label, scaled to image pixels. At ratio
            // 2, a part at (10,4) of a label at (0,0) starts at (20,8) in the image.
            const QRectF source(QPointF(part.topLeft() - rect.topLeft()) * ratio, QSizeF(part.size()) * ratio);
            painter.drawImage(QRectF(part), *look, source);
        }
        return;
    }
    painter.save();
    painter.setClipRegion(shown, Qt::IntersectClip);
    paintLook(painter, rect);
    painter.restore();
}

void LabelFace::paintLook(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.fillRect(rect, backColor());
    QRect textArea = rect;
    if (m_border) {
        // A pen of width 0 draws one-pixel lines. The rectangle is shrunk by one pixel so the line
        // falls on the last column and row, and the text area is inset by one pixel on each side.
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        textArea.adjust(1, 1, -1, -1);
    }
    painter.setPen(Qt::black);
    // The painter clips whatever runs past the rectangle.
    painter.setClipRect(textArea, Qt::IntersectClip);
    int baseline = textArea.top() + m_font.ascent();
    for (const CaptionLine& line : lines(textArea.width())) {
        // Stops at the first line whose top is past the area's bottom; a line cut by the bottom
        // edge is still drawn, clipped.
        if (baseline - m_font.ascent() > textArea.bottom())
            break;
        for (const CaptionRun& run : line) {
            painter.setFont(m_font.font(run.halfWidth));
            painter.drawText(QPoint(textArea.left() + run.x, baseline), run.text);
        }
        baseline += m_font.lineHeight();
    }
    painter.restore();
}

const std::vector<CaptionLine>& LabelFace::lines(int width)
{
    static const std::string detached;
    const std::string& text = m_label ? m_label->caption() : detached;
    // Comparing the stored std::string avoids converting from UTF-8 and laying out again unless
    // the caption or the width has changed.
    if (text != m_laidOutCaption || width != m_laidOutWidth) {
        m_laidOutCaption = text;
        m_laidOutWidth = width;
        m_lines = layOutCaption(caption(), m_font, width, m_alignment);
    }
    return m_lines;
}

LabelFace::Look* LabelFace::keptLook(const Shown& shown)
{
    for (std::optional<Look>& look : m_looks) {
        if (look && look->shown == shown)
            return &*look;
    }
    return nullptr;
}

LabelFace::Look& LabelFace::keep(const Shown& shown)
{
    // The slots alternate, so keep always overwrites the older of the two looks, and the new
    // look's image starts null.
    std::optional<Look>& slot = m_looks[m_olderLook];
    m_olderLook = 1 - m_olderLook;
    return slot.emplace(Look{shown, QImage()});
}

const QImage* LabelFace::lookImage(const QPainter& onto, QSize size, const QPaintDevice& metrics)
{
    if (!m_painted)
        return nullptr;
    Look* look = keptLook(*m_painted);
    // A look painted for the first time is only recorded; its image is made the next time that
    // look is painted, so looks seen once cost no image.
    if (!look) {
        keep(*m_painted);
        return nullptr;
    }
    const QPaintDevice* device = onto.paintEngine() ? onto.paintEngine()->paintDevice() : nullptr;
    // Copying needs a painter that targets a QImage, whose format and ratio the image is made in;
    // other devices are drawn directly.
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    ++m_copiesOfImages;
    const auto& target = static_cast<const QImage&>(*device);
    return &imageOf(*look, size, target.format(), target.devicePixelRatio(), metrics);
}

const QImage& LabelFace::imageOf(Look& look, QSize size, QImage::Format format, qreal ratio, const QPaintDevice& metrics)
{
    const QSize pixels = size * ratio;
    QImage& image = look.image;
    // A kept image is reused only when its pixel size, format and ratio all match; any change
    // draws it again.
    if (image.size() == pixels && image.format() == format && image.devicePixelRatio() == ratio)
        return image;
    // Drawn into an image of the very format, pixel ratio and resolution
    // of the one the window paints into, the look has the same pixels as
    // when painted there, and is copied without conversion.
    image = QImage(pixels, format);
    image.setDevicePixelRatio(ratio);
    // Converts dots per inch to dots per metre: 96 / 0.0254 rounds to 3780, so text is laid out as
    // it would be in the widget.
    image.setDotsPerMeterX(qRound(metrics.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(metrics.logicalDpiY() / 0.0254));
    QPainter painter(&image);
    paintLook(painter, QRect(QPoint(0, 0), size));
    return image;
}

const QImage* LabelFace::lookNow(QSize size, QImage::Format format, qreal ratio, const QPaintDevice& metrics)
{
    const std::optional<Shown> now = shownNow();
    if (!now)
        return nullptr;
    Look* kept = keptLook(*now);
    // Unlike lookImage, this makes an image even on a look's first appearance, so every batch item
    // can be copied.
    const QImage& image = imageOf(kept ? *kept : keep(*now), size, format, ratio, metrics);
    m_painted = now;
    ++m_copiesOfImages;
    return &image;
}

const QImage* LabelFace::copyLook(QImage& target, const QRect& rect, const QPaintDevice& metrics)
{
    const qreal ratio = target.devicePixelRatio();
    const QRect inPixels(rect.topLeft() * ratio, rect.size() * ratio);
    // Copying by rows needs whole-byte pixels and a rectangle lying wholly inside the target;
    // otherwise it returns nullptr and the caller paints instead.
    if (target.depth() % 8 != 0 || !target.rect().contains(inPixels))
        return nullptr;
    const QImage* image = lookNow(rect.size(), target.format(), ratio, metrics);
    if (!image)
        return nullptr;
    // The looks are opaque: a copy gives the pixels a painter would.
    const int bytesPerPixel = target.depth() / 8;
    // Bytes per row: a rectangle 100 pixels wide at 32 bits per pixel gives 400. Destination rows
    // advance by the target's bytesPerLine, which may include padding.
    const auto lineBytes = static_cast<std::size_t>(inPixels.width() * bytesPerPixel);
    uchar* to = target.bits() + inPixels.top() * target.bytesPerLine() + inPixels.left() * bytesPerPixel;
    for (int y = 0; y < inPixels.height(); ++y, to += target.bytesPerLine())
        std::memcpy(to, image->constScanLine(y), lineBytes);
    return image;
}

} // namespace qtshell
