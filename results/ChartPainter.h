// A harmonic spectrum chart painted with QPainter alone (no widgets, no charting
// library): for the printer, PDF files and the report's many chart pictures. It draws
// what the chart view shows: the bold title, the left axis with its bounded scale, its
// labels and title, the bottom axis with a tick at every order from -1 to 51 and the
// labels 1 … 50 (upright and smaller when they stand close), its title, the red bars and
// the value labels when the chart shows them, on white.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRectF>
#include <QStringList>

#include "results/ChartData.h"
#include "results/ChartScale.h"

class QPainter;

namespace quorvane::results {

// Where the parts of a painted chart go, in the chart's own pixels (0, 0 at its top
// left corner).
struct HarmonicChartLayout {
    QRectF plot;  // the bars' area; the axes run along its left and bottom edges
    ChartAxisScale scale;
    QList<double> leftTicks;        // the left axis' tick values, 0 first
    QStringList leftLabels;         // their labels
    QList<QRectF> orderLabelBoxes;  // orders 1 … 50, left to right
    bool uprightOrders = false;     // the order labels read upwards
    QFont orderFont;
    QFont valueFont;

    // The x of order `order` (-1 … 51) on the bottom axis.
    double orderX(double order) const;
    // The y of `value` on the left axis (not limited to the plot).
    double valueY(double value) const;
};

// The layout of `data` on a chart `size` pixels large; an empty plot when the size
// leaves no room for it.
HarmonicChartLayout LayOutHarmonicChart(const QSizeF& size, const ChartData& data);

// One bar's value label: `text` reading upwards, dark on white, from just above the bar
// whose top is at `barTop` (a bar cut off at the top gets its label at the top of
// `plot`), centred on `x`. The chart view and the painter draw their labels with it.
void PaintValueLabel(QPainter& painter, const QRectF& plot, double x, double barTop,
                     const QString& text, const QFontMetricsF& metrics);

// One bar centred on `x`, `width` wide, from the bottom of `plot` up to `top` (cut off at
// the top of `plot`), in the painter's coordinates: snapped to whole device pixels, at
// least 2 device pixels wide and filled solid, so a thin bar never breaks up. The chart
// view and the painter draw their bars with it, after the value labels: a label never
// covers a bar.
void PaintBar(QPainter& painter, const QRectF& plot, double x, double width, double top);

// Paints `data` into `area` of `painter`, nothing outside it. Texts keep their on-screen
// size in points on any device (a printer, a PDF writer or an image), and stay text.
void PaintHarmonicChart(QPainter& painter, const QRectF& area, const ChartData& data);

}  // namespace quorvane::results
