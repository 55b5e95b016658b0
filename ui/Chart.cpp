#include "ui/Chart.h"

namespace brimora {

namespace {

// Holds every layer of the chart (they all draw into it) on the chart's ground: an opaque image,
// copied to the window line by line.
class OpaquePaintBuffer : public QCPAbstractPaintBuffer {
public:
    OpaquePaintBuffer(const QSize &size, double ratio, const QColor &ground)
        : QCPAbstractPaintBuffer(size, ratio), Ground(ground) {
        OpaquePaintBuffer::reallocateBuffer();
    }

    QCPPainter *startPainting() override { return new QCPPainter(&Image); }

    void draw(QCPPainter *painter) const override {
        if (painter && painter->isActive())
            painter->drawImage(QPoint(0, 0), Image);
    }

    // The chart asks for a transparent buffer; its ground is what shows through one.
    void clear(const QColor &) override { Image.fill(Ground); }

protected:
    void reallocateBuffer() override {
        Image = QImage((QSizeF(mSize) * mDevicePixelRatio).toSize(), QImage::Format_RGB32);
        Image.setDevicePixelRatio(mDevicePixelRatio);
        Image.fill(Ground);
        mInvalidated = true;
    }

private:
    QImage Image;
    QColor Ground;
};

} // namespace

LiveChart::LiveChart(QWidget *parent) : QCustomPlot(parent) {
    setBackground(Qt::white); // the buffer's ground; the chart's own stays white for its saved pictures
    // The overlay (selection and zoom rectangles, not used here) would get a buffer of its own.
    if (QCPLayer *overlay = layer(QStringLiteral("overlay")))
        overlay->setMode(QCPLayer::lmLogical);
    // One buffer for all the layers: the chart keeps the first buffer it is given.
    mPaintBuffers.clear();
    mPaintBuffers.append(QSharedPointer<QCPAbstractPaintBuffer>(
        new OpaquePaintBuffer(viewport().size(), bufferDevicePixelRatio(), Qt::white)));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LiveChart::paintEvent(QPaintEvent *event) {
    const bool ready = mPaintBuffers.size() == 1 && dynamic_cast<OpaquePaintBuffer *>(mPaintBuffers.first().data()) &&
                       mPaintBuffers.first()->size() == viewport().size();
    if (!ready) {
        QCustomPlot::paintEvent(event); // not drawn yet at this size: the chart's own painting
        return;
    }
    QCPPainter painter(this);
    if (painter.isActive())
        mPaintBuffers.first()->draw(&painter);
}

} // namespace brimora
