// The harmonic chart without widgets: the left axis' scale and labels for any data,
// the layout of the order labels and the title at any size, and the painting: inside
// its area only, a red bar at every order that has a value and none elsewhere, on
// white, with its texts kept as text in a PDF file.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

#include "results/ChartPainter.h"
#include "results/ChartScale.h"
#include "tests/common/ChartSamples.h"

using quorvane::results::ChartAxisScale;
using quorvane::results::ChartData;
using quorvane::results::HarmonicChartLayout;
using quorvane::results::kHarmonicOrders;
using quorvane::results::LayOutHarmonicChart;
using quorvane::results::LeftAxisScale;
using quorvane::results::PaintHarmonicChart;

using quorvane::tests::Fixed;
using quorvane::tests::kMostTicks;
using quorvane::tests::Spectrum;

namespace {

const QColor kOutside(10, 200, 30);

bool Red(QRgb pixel) {
    return qRed(pixel) > 200 && qRed(pixel) - qGreen(pixel) > 60 && qRed(pixel) - qBlue(pixel) > 60;
}

// `data` painted into `area` of an image filled with kOutside.
QImage Painted(const ChartData& data, const QSize& image, const QRect& area) {
    QImage picture(image, QImage::Format_ARGB32);
    picture.fill(kOutside);
    QPainter painter(&picture);
    PaintHarmonicChart(painter, QRectF(area), data);
    return picture;
}

// A pixel of a bar's solid fill (red to dark red), not a blend of red with white.
bool BarPixel(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// The height in pixels of the bar column of each order: the rows of the plot with a bar
// pixel within 3 pixels of the order's x.
QList<int> BarHeights(const QImage& image, const QRect& area, const HarmonicChartLayout& layout) {
    QList<int> heights;
    for (int order = 1; order <= kHarmonicOrders; ++order) {
        const int x = area.left() + int(std::round(layout.orderX(double(order))));
        int rows = 0;
        for (int y = area.top() + int(layout.plot.top()) - 2;
             y <= area.top() + int(layout.plot.bottom()) + 1; ++y) {
            bool bar = false;
            for (int dx = -3; dx <= 3; ++dx)
                bar = bar || BarPixel(image.pixel(x + dx, y));
            rows += bar;
        }
        heights.append(rows);
    }
    return heights;
}

int ChangedOutside(const QImage& image, const QRect& area) {
    int changed = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            changed += !area.contains(x, y) && image.pixelColor(x, y) != kOutside;
    return changed;
}

}  // namespace

class TestChartPainter : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void leftAxis_data();
    void leftAxis();
    void tickCountIsBounded_data();
    void tickCountIsBounded();
    void everyOrderKeepsItsLabel_data();
    void everyOrderKeepsItsLabel();
    void titleWrapsInANarrowChart();
    void paintsBarsInsideItsArea_data();
    void paintsBarsInsideItsArea();
    void pdfKeepsTextAsText();
    void ticksAtRoundStepsAndTheTop_data();
    void ticksAtRoundStepsAndTheTop();
    void valueLabelsKeepBarHeights();
    void barsAtLeastTwoPixelsWideWithoutGaps_data();
    void barsAtLeastTwoPixelsWideWithoutGaps();
};

void TestChartPainter::leftAxis_data() {
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("interval");
    QTest::addColumn<QStringList>("labels");

    ChartData fixed = Spectrum();
    fixed.automaticMaximum = false;
    fixed.maximum = 20.0;
    fixed.increment = 2.5;
    QTest::newRow("fixed maximum, fundamental above the top")
        << fixed << 20.0 << 2.5
        << QStringList{"0.0", "2.5", "5.0", "7.5", "10.0", "12.5", "15.0", "17.5", "20.0"};

    ChartData fixedNoIncrement = fixed;
    fixedNoIncrement.increment = 0.0;
    QTest::newRow("fixed maximum, automatic increment")
        << fixedNoIncrement << 20.0 << 5.0 << QStringList{"0", "5", "10", "15", "20"};

    QTest::newRow("automatic: largest bar rounded up")
        << Spectrum(37.3) << 40.0 << 10.0 << QStringList{"0", "10", "20", "30", "40"};

    QTest::newRow("grouping in amperes")
        << Spectrum(4321.0) << 5000.0 << 1000.0
        << QStringList{"0", "1,000", "2,000", "3,000", "4,000", "5,000"};

    ChartData zero = Spectrum(0.0);
    zero.automaticMaximum = false;  // a fixed maximum of 0 means automatic
    QTest::newRow("zero at every order")
        << zero << 1.0 << 0.2 << QStringList{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"};

    ChartData smallVoltage = Spectrum(0.004);
    smallVoltage.voltage = true;
    smallVoltage.minimumIncrement = 0.01;
    smallVoltage.axisLabelFormat.clear();
    QTest::newRow("minimum increment, default labels")
        << smallVoltage << 0.01 << 0.01 << QStringList{"0.00", "0.01"};

    ChartData tooFine = fixed;
    tooFine.increment = 1e-6;
    QTest::newRow("increment too fine for the range")
        << tooFine << 20.0 << 5.0 << QStringList{"0", "5", "10", "15", "20"};
}

void TestChartPainter::leftAxis() {
    QFETCH(ChartData, data);
    QFETCH(double, maximum);
    QFETCH(double, interval);
    QFETCH(QStringList, labels);

    const ChartAxisScale scale = LeftAxisScale(data);
    QCOMPARE(scale.maximum, maximum);
    QCOMPARE(scale.interval, interval);

    const HarmonicChartLayout layout = LayOutHarmonicChart(QSizeF(640.0, 360.0), data);
    QCOMPARE(layout.leftLabels, labels);
    QCOMPARE(layout.leftTicks.size(), labels.size());
    QCOMPARE(layout.valueY(0.0), layout.plot.bottom());
    QCOMPARE(layout.valueY(maximum), layout.plot.top());
}

void TestChartPainter::tickCountIsBounded_data() {
    quorvane::tests::AddExtremeChartRows();
}

void TestChartPainter::tickCountIsBounded() {
    QFETCH(ChartData, data);

    const ChartAxisScale scale = LeftAxisScale(data);
    QVERIFY(std::isfinite(scale.maximum) && scale.maximum > 0.0);
    QVERIFY(std::isfinite(scale.interval) && scale.interval > 0.0);
    QVERIFY2(std::floor(scale.maximum / scale.interval) + 1.0 <= kMostTicks,
             qPrintable(QStringLiteral("%1 / %2").arg(scale.maximum).arg(scale.interval)));

    const HarmonicChartLayout layout = LayOutHarmonicChart(QSizeF(640.0, 360.0), data);
    QVERIFY(layout.leftTicks.size() >= 1);
    QVERIFY(layout.leftTicks.size() <= kMostTicks);
    QCOMPARE(layout.leftLabels.size(), layout.leftTicks.size());
    // The axis labels leave most of the width to the bars.
    QVERIFY2(layout.plot.width() > 640.0 * 2.0 / 3.0, qPrintable(layout.leftLabels.join(' ')));

    const QRect area(20, 20, 460, 260);
    const QImage image = Painted(data, QSize(500, 300), area);
    QCOMPARE(ChangedOutside(image, area), 0);
    QCOMPARE(image.pixelColor(22, 22), QColor(Qt::white));
}

void TestChartPainter::everyOrderKeepsItsLabel_data() {
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("upright");
    QTest::newRow("small chart of the system page") << QSizeF(300.0, 220.0) << true;
    QTest::newRow("tab") << QSizeF(640.0, 360.0) << true;
    QTest::newRow("full window") << QSizeF(1400.0, 800.0) << false;
}

void TestChartPainter::everyOrderKeepsItsLabel() {
    QFETCH(QSizeF, size);
    QFETCH(bool, upright);

    const HarmonicChartLayout layout = LayOutHarmonicChart(size, Spectrum());
    QCOMPARE(layout.uprightOrders, upright);
    const QList<QRectF>& boxes = layout.orderLabelBoxes;
    QCOMPARE(boxes.size(), kHarmonicOrders);
    const QRectF chart(QPointF(0.0, 0.0), size);
    for (qsizetype k = 0; k < boxes.size(); ++k) {
        QVERIFY2(chart.contains(boxes[k]), qPrintable(QString::number(k + 1)));
        QVERIFY(!boxes[k].isEmpty());
        QVERIFY(boxes[k].top() > layout.plot.bottom());
        if (k > 0)
            QVERIFY2(boxes[k - 1].right() <= boxes[k].left(), qPrintable(QString::number(k + 1)));
    }
}

void TestChartPainter::titleWrapsInANarrowChart() {
    // The title of the system page's small chart is wider than the chart: it takes a
    // second line, and the plot starts under it.
    const ChartData data = Spectrum();
    const double wide = LayOutHarmonicChart(QSizeF(800.0, 450.0), data).plot.top();
    const double narrow = LayOutHarmonicChart(QSizeF(300.0, 220.0), data).plot.top();
    QVERIFY2(narrow > wide + 10.0, qPrintable(QStringLiteral("%1 %2").arg(narrow).arg(wide)));
}

void TestChartPainter::paintsBarsInsideItsArea_data() {
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<QSize>("size");

    ChartData labelled = Spectrum();
    labelled.valueLabelsVisible = true;
    labelled.valueFormat = QStringLiteral("#,##0.0");
    QTest::newRow("value labels") << labelled << QSize(600, 400);
    // Odd orders only, as a six-pulse drive's spectrum has gaps.
    ChartData gaps = Spectrum();
    for (int k = 1; k < kHarmonicOrders; k += 2)
        gaps.values[std::size_t(k)] = 0.0;
    QTest::newRow("zero at even orders") << gaps << QSize(600, 400);
    QTest::newRow("small chart") << gaps << QSize(300, 220);
    QTest::newRow("page") << Spectrum() << QSize(1100, 800);
    ChartData zero = Spectrum(0.0);
    zero.valueLabelsVisible = true;
    QTest::newRow("zero at every order") << zero << QSize(600, 400);
    ChartData cleared = Spectrum();
    cleared.bars = 0;
    QTest::newRow("cleared") << cleared << QSize(600, 400);
}

void TestChartPainter::paintsBarsInsideItsArea() {
    QFETCH(ChartData, data);
    QFETCH(QSize, size);

    const QRect area(QPoint(50, 40), size);
    const QImage image = Painted(data, size + QSize(100, 100), area);
    QCOMPARE(ChangedOutside(image, area), 0);
    QCOMPARE(image.pixelColor(area.topLeft() + QPoint(2, 2)), QColor(Qt::white));
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    QVERIFY(dark > 100);  // title, axes and their labels

    // A bar just above the axis at every order with a value, nothing red at the others.
    const HarmonicChartLayout layout = LayOutHarmonicChart(QSizeF(size), data);
    QVERIFY(!layout.plot.isEmpty());
    const int y = area.top() + int(layout.plot.bottom()) - 2;
    for (int order = 1; order <= kHarmonicOrders; ++order) {
        const double x = area.left() + layout.orderX(double(order));
        bool red = false;
        for (int dx = -1; dx <= 1; ++dx)
            red = red || Red(image.pixel(int(std::round(x)) + dx, y));
        const double value = data.bars > 0 ? data.values[std::size_t(order - 1)] : 0.0;
        QVERIFY2(red == (value > 0.0), qPrintable(QString::number(order)));
    }
}

void TestChartPainter::pdfKeepsTextAsText() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageOrientation(QPageLayout::Landscape);
        QPainter painter(&writer);
        ChartData data = Spectrum();
        data.valueLabelsVisible = true;
        PaintHarmonicChart(
            painter, QRectF(QPointF(0.0, 0.0), QSizeF(writer.width(), writer.height())), data);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.size() > 1000);
    // The texts go in with a font (drawn as outlines they would need none).
    QVERIFY(pdf.contains("/Type /Font") || pdf.contains("/Type/Font"));
}

void TestChartPainter::ticksAtRoundStepsAndTheTop_data() {
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<QStringList>("labels");

    // The small charts' increment of a tenth of the maximum no longer sets the ticks.
    ChartData mini = Fixed(27.05);
    mini.increment = 2.705;
    QTest::newRow("small chart, a tenth as increment")
        << mini << QStringList{"0", "5", "10", "15", "20", "25", "27.05"};
    QTest::newRow("fixed 27.05") << Fixed(27.05) << QStringList{"0", "10", "20", "27.05"};
    QTest::newRow("fixed 7.3") << Fixed(7.3) << QStringList{"0", "2", "4", "6", "7.3"};
    QTest::newRow("fixed 12.6") << Fixed(12.6) << QStringList{"0", "5", "10", "12.6"};
    QTest::newRow("fixed 12, steps of 2.5")
        << Fixed(12.0) << QStringList{"0.0", "2.5", "5.0", "7.5", "10.0", "12.0"};
    QTest::newRow("fixed 100") << Fixed(100.0) << QStringList{"0", "20", "40", "60", "80", "100"};
    QTest::newRow("amperes with grouping")
        << Fixed(1234.5) << QStringList{"0", "250", "500", "750", "1,000", "1,234.5"};
    // A multiple too close under the top leaves its place to the top's label.
    ChartData volts = Fixed(0.42, 0.01);
    volts.axisLabelFormat.clear();
    QTest::newRow("top close above a round step")
        << volts << QStringList{"0.0", "0.1", "0.2", "0.3", "0.42"};
}

void TestChartPainter::ticksAtRoundStepsAndTheTop() {
    QFETCH(ChartData, data);
    QFETCH(QStringList, labels);

    const ChartAxisScale scale = LeftAxisScale(data);
    QCOMPARE(scale.labels, labels);
    QCOMPARE(scale.ticks.size(), labels.size());
    QCOMPARE(scale.ticks.back(), data.maximum);
    // Every tick under the top is a multiple of a round step (1, 2, 2.5 or 5 times 10^n).
    const double power = std::pow(10.0, std::floor(std::log10(scale.interval)));
    const double mantissa = scale.interval / power;
    QVERIFY2(std::abs(mantissa - 1.0) < 1e-9 || std::abs(mantissa - 2.0) < 1e-9 ||
                 std::abs(mantissa - 2.5) < 1e-9 || std::abs(mantissa - 5.0) < 1e-9,
             qPrintable(QString::number(scale.interval)));
    for (qsizetype k = 0; k + 1 < scale.ticks.size(); ++k)
        QVERIFY(std::abs(scale.ticks[k] - double(k) * scale.interval) < 1e-9 * data.maximum);

    const HarmonicChartLayout layout = LayOutHarmonicChart(QSizeF(640.0, 360.0), data);
    QCOMPARE(layout.leftLabels, labels);
    QCOMPARE(layout.valueY(layout.leftTicks.back()), layout.plot.top());
}

// A fundamental cut off at the top with its label on: each bar as tall as without labels.
void TestChartPainter::valueLabelsKeepBarHeights() {
    ChartData plain = Fixed(25.0);
    plain.values = {};
    plain.values[0] = 100.0;
    plain.values[4] = 25.0;
    plain.values[6] = 14.0;
    plain.values[10] = 9.0;
    ChartData labelled = plain;
    labelled.valueLabelsVisible = true;
    labelled.valueFormat = QStringLiteral("#,##0.0");

    const QSize size(640, 360);
    const QRect area(QPoint(20, 20), size);
    const HarmonicChartLayout layout = LayOutHarmonicChart(QSizeF(size), plain);
    const QList<int> without = BarHeights(Painted(plain, size + QSize(40, 40), area), area, layout);
    const QList<int> with = BarHeights(Painted(labelled, size + QSize(40, 40), area), area, layout);
    QCOMPARE(with, without);
    QVERIFY2(
        with[0] >= with[4] && with[4] > with[6] && with[6] > with[10],
        qPrintable(
            QStringLiteral("%1 %2 %3 %4").arg(with[0]).arg(with[4]).arg(with[6]).arg(with[10])));
    QVERIFY(with[0] >= int(layout.plot.height()) - 1);
}

void TestChartPainter::barsAtLeastTwoPixelsWideWithoutGaps_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("small chart") << QSize(300, 220);
    QTest::newRow("system page") << QSize(420, 260);
    QTest::newRow("window") << QSize(640, 360);
}

// Every row of every bar holds at least 2 adjacent pixels of solid bar colour.
void TestChartPainter::barsAtLeastTwoPixelsWideWithoutGaps() {
    QFETCH(QSize, size);
    const ChartData data = Spectrum();
    const QRect area(QPoint(10, 10), size);
    const QImage image = Painted(data, size + QSize(20, 20), area);
    const HarmonicChartLayout layout = LayOutHarmonicChart(QSizeF(size), data);
    for (int order = 1; order <= kHarmonicOrders; ++order) {
        const int x = area.left() + int(std::round(layout.orderX(double(order))));
        const double top =
            std::max(layout.plot.top(), layout.valueY(data.values[std::size_t(order - 1)]));
        for (int y = area.top() + int(std::ceil(top)) + 1;
             y < area.top() + int(std::floor(layout.plot.bottom())) - 1; ++y) {
            int run = 0;
            int widest = 0;
            for (int dx = -3; dx <= 3; ++dx) {
                run = BarPixel(image.pixel(x + dx, y)) ? run + 1 : 0;
                widest = std::max(widest, run);
            }
            QVERIFY2(widest >= 2,
                     qPrintable(
                         QStringLiteral("order %1 row %2 width %3").arg(order).arg(y).arg(widest)));
        }
    }
}

QTEST_MAIN(TestChartPainter)
#include "test_chart_painter.moc"
