// The wizard's chart views and the graph panel's "&Print Page": puts a HarmonicChartView
// into each chart host and keeps it in step with the chart set, and prints one chart on
// a landscape page after the printer set-up.
#pragma once

#include <array>
#include <functional>

#include "results/ChartData.h"

class QPrinter;
class QWidget;

namespace quorvane::shell {

class HarmonicChartView;

// Puts a view into each host under `wizardRoot` whose objectName is a chart's name (an
// empty QWidget; a QVBoxLayout is added when it has none) and shows the chart there;
// the views follow ChartSet::chartChanged from then on. Charts without a host are left
// out. Returns the views, by ChartId (null where there was no host).
std::array<HarmonicChartView*, results::kChartCount> InstallChartViews(QWidget* wizardRoot,
                                                                       results::ChartSet& charts);

// Asks the user to set up the printer; true to print. Tests pass a scripted answer.
using PrinterSetup = std::function<bool(QPrinter& printer)>;

// The printer set-up dialog (QPageSetupDialog) owned by the active window, or by
// `parent` when no window is active.
PrinterSetup PageSetupDialog(QWidget* parent);

// Sets `printer` to landscape, lets `setup` confirm it (cancelled: nothing is printed)
// and prints `chart` on one landscape page, scaled to the page. True when a page was
// printed.
bool PrintChartPage(const results::ChartData& chart, QPrinter& printer, const PrinterSetup& setup);

}  // namespace quorvane::shell
