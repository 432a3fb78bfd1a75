// The harmonic spectrum charts: the view shows the bars, the left axis and the value
// labels of its ChartData; every order keeps its label at any width; the painting
// function stays inside its area; the wizard's hosts get views that follow the chart
// set; "&Print Page" prints one landscape page, or nothing when the set-up is cancelled.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QValueAxis>

#include "shell/ChartPanel.h"
#include "shell/HarmonicChartView.h"

using namespace quorvane::shell;
using quorvane::results::ChartData;
using quorvane::results::ChartId;
using quorvane::results::ChartSet;
using quorvane::results::kHarmonicOrders;

Q_DECLARE_METATYPE(quorvane::results::ChartData)

namespace {

// A filled chart: order k at `fundamental` / k (order 1 the largest).
ChartData Spectrum(double fundamental = 100.0) {
    ChartData data;
    data.name = QStringLiteral("PCC2_MAIN_ITHD_CHART_M1");
    data.title = QStringLiteral("Harmonic Current Graph at PCC2 (Total System)");
    data.leftAxisTitle = QStringLiteral("%");
    for (int k = 0; k < kHarmonicOrders; ++k)
        data.values[std::size_t(k)] = fundamental / double(k + 1);
    data.bars = kHarmonicOrders;
    return data;
}

QBarSet* Bars(const HarmonicChartView& view) {
    const auto series = view.chart()->series();
    if (series.size() != 1)
        return nullptr;
    auto* bars = qobject_cast<QBarSeries*>(series.front());
    return bars && bars->count() == 1 ? bars->barSets().front() : nullptr;
}

QValueAxis* LeftAxis(const HarmonicChartView& view) {
    const auto axes = view.chart()->axes(Qt::Vertical);
    return axes.size() == 1 ? qobject_cast<QValueAxis*>(axes.front()) : nullptr;
}

int PdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(file.readAll());
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

}  // namespace

class TestHarmonicChart : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void viewShowsTheBars_data();
    void viewShowsTheBars();
    void leftAxis_data();
    void leftAxis();
    void valueLabels_data();
    void valueLabels();
    void everyOrderKeepsItsLabel_data();
    void everyOrderKeepsItsLabel();
    void paintStaysInsideItsArea_data();
    void paintStaysInsideItsArea();
    void hostsGetViewsThatFollowTheChartSet();
    void printPage_data();
    void printPage();
};

void TestHarmonicChart::viewShowsTheBars_data() {
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<bool>("barsShown");

    QTest::newRow("percent spectrum") << Spectrum() << true;
    QTest::newRow("real values") << Spectrum(1234.5) << true;
    ChartData zero = Spectrum(0.0);
    QTest::newRow("zero at every order") << zero << true;
    ChartData cleared = Spectrum();
    cleared.bars = 0;
    QTest::newRow("cleared") << cleared << false;
}

void TestHarmonicChart::viewShowsTheBars() {
    QFETCH(ChartData, data);
    QFETCH(bool, barsShown);

    HarmonicChartView view;
    view.resize(640, 360);
    view.show();
    view.setData(Spectrum(7.0));  // a refill replaces the values of the chart shown before
    view.setData(data);
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QBarSet* bars = Bars(view);
    QVERIFY(bars);
    QCOMPARE(bars->count(), kHarmonicOrders);
    QCOMPARE(view.chart()->series().front()->isVisible(), barsShown);
    if (barsShown)
        for (int k = 0; k < kHarmonicOrders; ++k)
            QCOMPARE(bars->at(k), data.values[std::size_t(k)]);
    QCOMPARE(view.chart()->title(), data.title);
    QVERIFY(!view.chart()->legend()->isVisible());
    QCOMPARE(LeftAxis(view)->titleText(), data.leftAxisTitle);
    QCOMPARE(LeftAxis(view)->min(), 0.0);
    QCOMPARE(view.chart()->titleFont().pixelSize(), 13);
    QVERIFY(view.chart()->titleFont().bold());
    QVERIFY(view.grab().toImage().pixelColor(2, 2) == QColor(Qt::white));
}

void TestHarmonicChart::leftAxis_data() {
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("interval");

    ChartData fixed = Spectrum();
    fixed.automaticMaximum = false;
    fixed.maximum = 20.0;
    fixed.increment = 2.0;
    QTest::newRow("fixed maximum, fundamental above the top") << fixed << 20.0 << 2.0;

    ChartData fixedNoIncrement = fixed;
    fixedNoIncrement.increment = 0.0;
    QTest::newRow("fixed maximum, automatic increment") << fixedNoIncrement << 20.0 << 5.0;

    QTest::newRow("automatic: largest bar rounded up") << Spectrum(37.3) << 40.0 << 10.0;

    ChartData zero = Spectrum(0.0);
    zero.automaticMaximum = false;  // a fixed maximum of 0 means automatic
    QTest::newRow("zero at every order") << zero << 1.0 << 0.2;

    ChartData smallVoltage = Spectrum(0.004);
    smallVoltage.voltage = true;
    smallVoltage.minimumIncrement = 0.01;
    QTest::newRow("minimum increment") << smallVoltage << 0.01 << 0.01;

    ChartData tooFine = fixed;
    tooFine.increment = 1e-6;
    QTest::newRow("increment too fine for the range") << tooFine << 20.0 << 5.0;
}

void TestHarmonicChart::leftAxis() {
    QFETCH(ChartData, data);
    QFETCH(double, maximum);
    QFETCH(double, interval);

    const ChartAxisScale scale = LeftAxisScale(data);
    QCOMPARE(scale.maximum, maximum);
    QCOMPARE(scale.interval, interval);

    HarmonicChartView view;
    view.setData(data);
    QValueAxis* axis = LeftAxis(view);
    QVERIFY(axis);
    QCOMPARE(axis->min(), 0.0);
    QCOMPARE(axis->max(), maximum);
    QCOMPARE(axis->tickInterval(), interval);
    QVERIFY(!axis->isGridLineVisible());
}

void TestHarmonicChart::valueLabels_data() {
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("fundamental");
    QTest::addColumn<QStringList>("firstLabels");  // orders 1, 2, 3

    QTest::newRow("hidden") << false << "#,##0" << 1234.56 << QStringList();
    QTest::newRow("whole numbers with grouping")
        << true << "#,##0" << 1234.56 << QStringList{"1,235", "617", "412"};
    QTest::newRow("one decimal") << true << "#,##0.0" << 1234.56
                                 << QStringList{"1,234.6", "617.3", "411.5"};
    QTest::newRow("three decimals")
        << true << "#,##0.000" << 1.0 << QStringList{"1.000", "0.500", "0.333"};
    QTest::newRow("optional decimal") << true << "#,##0.#" << 3.0 << QStringList{"3", "1.5", "1"};
    QTest::newRow("zero") << true << "#,##0.00" << 0.0 << QStringList{"0.00", "0.00", "0.00"};
}

void TestHarmonicChart::valueLabels() {
    QFETCH(bool, visible);
    QFETCH(QString, format);
    QFETCH(double, fundamental);
    QFETCH(QStringList, firstLabels);

    ChartData data = Spectrum(fundamental);
    data.valueLabelsVisible = visible;
    data.valueFormat = format;
    HarmonicChartView view;
    view.resize(800, 400);
    view.show();
    view.setData(data);
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QStringList labels = view.valueLabels();
    QCOMPARE(labels, ChartValueLabels(data));
    QCOMPARE(labels.size(), visible ? kHarmonicOrders : 0);
    QCOMPARE(labels.mid(0, 3), firstLabels);
    QVERIFY(!view.grab().isNull());  // paints with its labels
}

void TestHarmonicChart::everyOrderKeepsItsLabel_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("small chart of the system page") << QSize(300, 220);
    QTest::newRow("tab") << QSize(640, 360);
    QTest::newRow("full window") << QSize(1400, 800);
}

void TestHarmonicChart::everyOrderKeepsItsLabel() {
    QFETCH(QSize, size);
    HarmonicChartView view;
    view.resize(size);
    view.show();
    view.setData(Spectrum());
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QList<QRectF> boxes = view.orderLabelBoxes();
    QCOMPARE(boxes.size(), kHarmonicOrders);
    const QRectF chart = view.chart()->rect();
    for (qsizetype k = 0; k < boxes.size(); ++k) {
        QVERIFY2(chart.contains(boxes[k]), qPrintable(QString::number(k + 1)));
        QVERIFY(!boxes[k].isEmpty());
        if (k > 0)
            QVERIFY2(boxes[k - 1].right() <= boxes[k].left(), qPrintable(QString::number(k + 1)));
    }
}

void TestHarmonicChart::paintStaysInsideItsArea_data() {
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<bool>("redBars");

    ChartData labelled = Spectrum();
    labelled.valueLabelsVisible = true;
    labelled.valueFormat = QStringLiteral("#,##0.0");
    QTest::newRow("bars with value labels") << labelled << true;
    ChartData zero = Spectrum(0.0);
    zero.valueLabelsVisible = true;
    QTest::newRow("zero at every order") << zero << false;
}

void TestHarmonicChart::paintStaysInsideItsArea() {
    QFETCH(ChartData, data);
    QFETCH(bool, redBars);

    const QColor outside(10, 200, 30);
    QImage image(700, 500, QImage::Format_ARGB32);
    image.fill(outside);
    const QRect area(50, 40, 600, 400);
    {
        QPainter painter(&image);
        PaintHarmonicChart(painter, QRectF(area), data);
    }

    int changedOutside = 0;
    int dark = 0;
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (!area.contains(x, y)) {
                changedOutside += colour != outside;
                continue;
            }
            dark += qGray(colour.rgb()) < 100;
            red += colour.red() > 150 && colour.green() < 80 && colour.blue() < 80;
        }
    }
    QCOMPARE(changedOutside, 0);
    QVERIFY(dark > 100);  // title, axes and their labels
    QCOMPARE(red > 20, redBars);
    QCOMPARE(image.pixelColor(area.topLeft() + QPoint(2, 2)), QColor(Qt::white));
}

void TestHarmonicChart::hostsGetViewsThatFollowTheChartSet() {
    QWidget root;
    auto* rootLayout = new QVBoxLayout(&root);
    auto* withLayout = new QWidget(&root);
    withLayout->setObjectName(QStringLiteral("PCC2_MAIN_ITHD_CHART_M1"));
    new QVBoxLayout(withLayout);
    auto* bare = new QWidget(&root);
    bare->setObjectName(QStringLiteral("ITHD_CHART_MINI"));
    rootLayout->addWidget(withLayout);
    rootLayout->addWidget(bare);

    ChartSet charts;
    charts.edit(ChartId::Pcc2CurrentTotal) = Spectrum();
    charts.edit(ChartId::CurrentMini).name = QStringLiteral("ITHD_CHART_MINI");
    charts.edit(ChartId::Pcc1CurrentTotal).name = QStringLiteral("PCC1_MAIN_ITHD_CHART_M1");

    const auto views = InstallChartViews(&root, charts);
    HarmonicChartView* total = views[ChartSet::index(ChartId::Pcc2CurrentTotal)];
    HarmonicChartView* mini = views[ChartSet::index(ChartId::CurrentMini)];
    QVERIFY(total && total->parentWidget() == withLayout);
    QVERIFY(mini && mini->parentWidget() == bare && bare->layout());
    QCOMPARE(withLayout->findChild<HarmonicChartView*>(), total);
    QVERIFY(!views[ChartSet::index(ChartId::Pcc1CurrentTotal)]);  // no such host
    QCOMPARE(Bars(*total)->at(0), 100.0);

    charts.edit(ChartId::Pcc2CurrentTotal).values[0] = 55.0;
    charts.edit(ChartId::Pcc2CurrentTotal).leftAxisTitle = QStringLiteral("Amps.");
    charts.notify(ChartId::Pcc2CurrentTotal);
    QCOMPARE(Bars(*total)->at(0), 55.0);
    QCOMPARE(LeftAxis(*total)->titleText(), QStringLiteral("Amps."));
    QCOMPARE(mini->data().bars, 0);  // another chart's change leaves it alone
}

void TestHarmonicChart::printPage_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("set-up cancelled") << false;
    QTest::newRow("set-up confirmed") << true;
}

void TestHarmonicChart::printPage() {
    QFETCH(bool, confirmed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageOrientation(QPageLayout::Portrait);

    bool asked = false;
    const bool printed = PrintChartPage(Spectrum(), printer, [&](QPrinter& shown) {
        asked = true;
        // The set-up opens on the landscape page it will print.
        return shown.pageLayout().orientation() == QPageLayout::Landscape && confirmed;
    });

    QVERIFY(asked);
    QCOMPARE(printed, confirmed);
    QCOMPARE(QFile::exists(path), confirmed);
    if (!confirmed)
        return;
    QCOMPARE(PdfPages(path), 1);
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Point).size();
    QVERIFY(paper.width() > paper.height());
}

QTEST_MAIN(TestHarmonicChart)
#include "test_harmonic_chart.moc"
