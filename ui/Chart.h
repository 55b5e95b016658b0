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
