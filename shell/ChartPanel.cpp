#include "shell/ChartPanel.h"

#include <QApplication>
#include <QLayout>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

#include "results/ChartPainter.h"
#include "shell/HarmonicChartView.h"

namespace quorvane::shell {

using results::ChartId;
using results::ChartSet;

std::array<HarmonicChartView*, results::kChartCount> InstallChartViews(QWidget* wizardRoot,
                                                                       ChartSet& charts) {
    std::array<HarmonicChartView*, results::kChartCount> views{};
    if (!wizardRoot)
        return views;
    for (std::size_t i = 0; i < results::kChartCount; ++i) {
        const auto id = static_cast<ChartId>(i);
        const QString& name = charts.chart(id).name;
        if (name.isEmpty())
            continue;
        QWidget* host = wizardRoot->findChild<QWidget*>(name);
        if (!host)
            continue;
        QLayout* layout = host->layout();
        if (!layout) {
            layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        auto* view = new HarmonicChartView(host);
        layout->addWidget(view);
        view->setData(charts.chart(id));
        QObject::connect(&charts, &ChartSet::chartChanged, view,
                         [view, &charts, id](ChartId changed) {
                             if (changed == id)
                                 view->setData(charts.chart(id));
                         });
        views[i] = view;
    }
    return views;
}

PrinterSetup PageSetupDialog(QWidget* parent) {
    return [parent](QPrinter& printer) {
        QWidget* owner = QApplication::activeWindow();
        QPageSetupDialog dialog(&printer, owner ? owner : parent);
        return dialog.exec() == QDialog::Accepted;
    };
}

bool PrintChartPage(const results::ChartData& chart, QPrinter& printer, const PrinterSetup& setup) {
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!setup || !setup(printer))
        return false;
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    results::PaintHarmonicChart(painter, QRectF(QPointF(0.0, 0.0), QSizeF(page.size())), chart);
    return painter.end();
}

}  // namespace quorvane::shell
