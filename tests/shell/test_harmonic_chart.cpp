// The harmonic spectrum charts: the view shows the bars, the left axis and the value
// labels of its ChartData; the left axis keeps a handful of ticks whatever the data and
// however far its scale jumps (percent to volts and back); every order keeps its tick
// and its label at any width; the wizard's hosts get views that follow the chart set; "&Print Page"
// prints one landscape page, or nothing when the set-up is cancelled.
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <limits>

#include "shell/ChartPanel.h"
#include "shell/HarmonicChartView.h"
#include "tests/common/ChartSamples.h"

using namespace quorvane::shell;
using quorvane::results::ChartAxisScale;
using quorvane::results::ChartData;
using quorvane::results::ChartId;
using quorvane::results::ChartSet;
using quorvane::results::ChartValueLabels;
using quorvane::results::kHarmonicOrders;
using quorvane::results::LeftAxisScale;

using quorvane::tests::Fixed;
using quorvane::tests::kMostTicks;
using quorvane::tests::Spectrum;

namespace {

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

// The left axis' tick labels that Qt Charts holds now: the texts in its visible groups
// but the titles (the bottom axis' labels and its empty title are hidden; the chart's
// overlay writes them). Qt hides labels that would overlap, so this counts hidden labels too.
// `readable`: only those shown that read as a whole number, not cut short.
int LeftTickLabels(const HarmonicChartView& view, bool readable = false) {
    const QStringList titles{view.chart()->title(), LeftAxis(view)->titleText(), QString()};
    int count = 0;
    const QLocale locale;
    for (const QGraphicsItem* item : view.chart()->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (!text || !text->parentItem() || !text->parentItem()->isVisible() ||
            titles.contains(text->toPlainText()))
            continue;
        if (readable) {
            bool number = false;
            locale.toDouble(text->toPlainText(), &number);
            count += text->isVisible() && number;
        } else {
            ++count;
        }
    }
    return count;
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
    void tickCountIsBounded_data();
    void tickCountIsBounded();
    void switchBetweenPercentAndRealValues_data();
    void switchBetweenPercentAndRealValues();
    void everyOrderKeepsItsLabel_data();
    void everyOrderKeepsItsLabel();
    void hostsGetViewsThatFollowTheChartSet();
    void printPage_data();
    void printPage();
    void leftAxisLabelsRoundStepsAndTheTop();
    void barsKeepTheirHeightAndWidth_data();
    void barsKeepTheirHeightAndWidth();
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

void TestHarmonicChart::tickCountIsBounded_data() {
    quorvane::tests::AddExtremeChartRows();
}

void TestHarmonicChart::tickCountIsBounded() {
    QFETCH(ChartData, data);

    const ChartAxisScale scale = LeftAxisScale(data);
    QVERIFY(std::isfinite(scale.maximum) && scale.maximum > 0.0);
    QVERIFY(std::isfinite(scale.interval) && scale.interval > 0.0);
    QVERIFY2(std::floor(scale.maximum / scale.interval) + 1.0 <= kMostTicks,
             qPrintable(QStringLiteral("%1 / %2").arg(scale.maximum).arg(scale.interval)));

    HarmonicChartView view;
    view.resize(640, 360);
    view.show();
    view.setData(Spectrum(37.3));  // a chart on screen with its own scale
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setData(data);
    QVERIFY(LeftTickLabels(view) <= kMostTicks);
    QCoreApplication::sendPostedEvents();  // the layout at the new scale
    QVERIFY(!view.grab().isNull());
    QVERIFY(LeftTickLabels(view) >= 1);
    QVERIFY(LeftTickLabels(view) <= kMostTicks);
    QCOMPARE(LeftAxis(view)->max(), scale.maximum);
    QCOMPARE(LeftAxis(view)->tickInterval(), scale.interval);
    for (int k = 0; k < kHarmonicOrders; ++k)
        QVERIFY(std::isfinite(Bars(view)->at(k)));
    // The axis labels leave most of the width to the bars.
    QVERIFY2(view.chart()->plotArea().width() > view.chart()->size().width() * 2.0 / 3.0,
             qPrintable(QString::number(view.chart()->plotArea().width())));
}

void TestHarmonicChart::switchBetweenPercentAndRealValues_data() {
    QTest::addColumn<ChartData>("before");
    QTest::addColumn<ChartData>("after");

    // Percent with the fundamental left out of the scale: the largest harmonic is 50 %.
    const ChartData percent = Fixed(50.0);
    const ChartData amperes = Fixed(500.0);
    QTest::newRow("percent to amperes") << percent << amperes;
    QTest::newRow("amperes to percent") << amperes << percent;
    // The voltage charts' minimum increment of 0.01 under a small percentage.
    const ChartData percentVoltage = Fixed(0.05, 0.01);
    const ChartData volts = Fixed(20.0, 0.01);
    QTest::newRow("percent to volts") << percentVoltage << volts;
    QTest::newRow("volts to percent") << volts << percentVoltage;
}

void TestHarmonicChart::switchBetweenPercentAndRealValues() {
    QFETCH(ChartData, before);
    QFETCH(ChartData, after);

    HarmonicChartView view;
    view.resize(640, 360);
    view.show();
    view.setData(before);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::sendPostedEvents();

    // The ticks that Qt Charts builds at once for the new scale, before the next layout.
    view.setData(after);
    QVERIFY2(LeftTickLabels(view) <= kMostTicks, qPrintable(QString::number(LeftTickLabels(view))));

    // After the layout: every tick of the new scale, each label in full.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!view.grab().isNull());
    const ChartAxisScale scale = LeftAxisScale(after);
    QCOMPARE(LeftAxis(view)->max(), scale.maximum);
    QCOMPARE(LeftAxis(view)->tickInterval(), scale.interval);
    const int ticks = int(std::floor(scale.maximum / scale.interval + 1e-9)) + 1;
    QCOMPARE(LeftTickLabels(view), ticks);
    QCOMPARE(LeftTickLabels(view, true), ticks);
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

    // A tick under the axis at every order from -1 to 51, and none between two orders.
    const QImage image = view.grab().toImage();
    const QRectF plot = view.chart()->plotArea();
    const int y = int(plot.bottom()) + 3;
    const auto column = [&](double index) {
        QAbstractSeries* series = view.chart()->series().front();
        return view.chart()->mapToPosition(QPointF(index, 0.0), series).x();
    };
    const auto dark = [&](int x) { return qGray(image.pixel(x, y)) < 240; };
    for (int order = -1; order <= 51; ++order) {
        const double x = column(double(order - 1));
        QVERIFY2(dark(int(std::floor(x))) || dark(int(std::ceil(x))),
                 qPrintable(QString::number(order)));
        if (order < 51)
            QVERIFY2(!dark(int(std::round(column(double(order) - 0.5)))),
                     qPrintable(QString::number(order)));
    }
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

// The small charts' scale (a tenth of the maximum as increment): round ticks, top labelled.
void TestHarmonicChart::leftAxisLabelsRoundStepsAndTheTop() {
    ChartData data = Fixed(27.05);
    data.increment = 2.705;
    data.axisLabelFormat = QStringLiteral("#,##0.##");
    HarmonicChartView view;
    view.resize(640, 360);
    view.show();
    view.setData(data);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* axis = qobject_cast<QCategoryAxis*>(LeftAxis(view));
    QVERIFY(axis);
    QCOMPARE(axis->max(), 27.05);
    const QStringList expected{"0", "5", "10", "15", "20", "25", "27.05"};
    QCOMPARE(axis->categoriesLabels(), expected);
    QCOMPARE(LeftTickLabels(view, true), int(expected.size()));  // all shown, none cut short
    QCOMPARE(axis->endValue(QStringLiteral("27.05")), 27.05);
}

void TestHarmonicChart::barsKeepTheirHeightAndWidth_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("small") << QSize(360, 240);
    QTest::newRow("window") << QSize(800, 400);
}

// On screen as on paper: with the value labels on, each bar is as tall as without them,
// and every row of a bar holds at least 2 adjacent pixels of its solid colour.
void TestHarmonicChart::barsKeepTheirHeightAndWidth() {
    QFETCH(QSize, size);
    ChartData plain = Fixed(25.0);
    plain.values = {};
    plain.values[0] = 100.0;
    plain.values[4] = 25.0;
    plain.values[6] = 14.0;
    plain.values[10] = 9.0;
    ChartData labelled = plain;
    labelled.valueLabelsVisible = true;
    labelled.valueFormat = QStringLiteral("#,##0.0");

    HarmonicChartView view;
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const auto measure = [&](const ChartData& data, QList<int>& heights, int& narrowest) {
        view.setData(data);
        QApplication::processEvents();
        const QImage image = view.grab().toImage();
        const QRectF plot = view.chart()->plotArea();
        const double scale = image.width() / double(view.width());
        const auto bar = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 60 && qBlue(p) < 60; };
        heights.clear();
        narrowest = 1000;
        for (const int k : {0, 4, 6, 10}) {
            const double cx =
                view.chart()
                    ->mapToPosition(QPointF(double(k), 0.0), view.chart()->series().front())
                    .x();
            const int x = int(std::round(cx * scale));
            int rows = 0;
            for (int y = int(plot.top() * scale) - 2; y <= int(plot.bottom() * scale) + 1; ++y) {
                int run = 0;
                int widest = 0;
                for (int dx = -4; dx <= 4; ++dx) {
                    run = bar(image.pixel(x + dx, y)) ? run + 1 : 0;
                    widest = std::max(widest, run);
                }
                rows += widest > 0;
                if (widest > 0)
                    narrowest = std::min(narrowest, widest);
            }
            heights.append(rows);
        }
    };
    QList<int> without;
    QList<int> with;
    int narrowWithout = 0;
    int narrowWith = 0;
    measure(plain, without, narrowWithout);
    measure(labelled, with, narrowWith);
    QCOMPARE(with, without);
    QVERIFY2(
        with[0] >= with[1] && with[1] > with[2] && with[2] > with[3] && with[3] > 0,
        qPrintable(
            QStringLiteral("%1 %2 %3 %4").arg(with[0]).arg(with[1]).arg(with[2]).arg(with[3])));
    QVERIFY2(narrowWith >= 2, qPrintable(QString::number(narrowWith)));
    QVERIFY2(narrowWithout >= 2, qPrintable(QString::number(narrowWithout)));
}

QTEST_MAIN(TestHarmonicChart)
#include "test_harmonic_chart.moc"
