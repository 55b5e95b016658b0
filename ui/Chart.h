#pragma once

// The chart library's header includes the whole Qt Print Support module, and through it every
// header of Qt Widgets and Qt GUI; it declares nothing that needs them beyond what it includes
// itself. Marking the module as already included halves the compile time of each file that uses
// the chart. Include the chart through this header, before anything that includes the module.
#ifndef QT_QTPRINTSUPPORT_MODULE_H
#define QT_QTPRINTSUPPORT_MODULE_H
#define BRIMORA_PRINTSUPPORT_MODULE_SKIPPED
#endif
#include <qcustomplot.h>
#ifdef BRIMORA_PRINTSUPPORT_MODULE_SKIPPED
#undef QT_QTPRINTSUPPORT_MODULE_H
#undef BRIMORA_PRINTSUPPORT_MODULE_SKIPPED
#endif

namespace brimora {

// The live weight chart. Its picture is redrawn whole, on its own white ground, twice a second
// while frames stream: one opaque image that is copied to the window, instead of a transparent
// image per layer cleared and then blended over a white fill.
class LiveChart : public QCustomPlot {
public:
    explicit LiveChart(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace brimora
