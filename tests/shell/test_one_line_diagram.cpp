// The one-line diagrams of the wizard's system page: which picture each converter type
// shows, that every picture is drawn and differs from the others, that drawing stays
// inside its area at any size, and the widget that shows one.
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <climits>

#include "shell/OneLineDiagram.h"

using namespace quorvane::report;
using quorvane::shell::OneLineDiagramView;

// Registers DiagramGroup with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// it as a data column in groupOfType_data.
Q_DECLARE_METATYPE(quorvane::report::DiagramGroup)

namespace {

// Every group that has a picture, that is, all but None. The distinctness and bounds tests loop
// over this list, so a group added with a picture is only checked once it is listed here.
const QList<DiagramGroup> kPictures = {
    DiagramGroup::LinearLoad,           DiagramGroup::SixPulse,
    DiagramGroup::SixPulseLineReactor,  DiagramGroup::SixPulseDcReactor,
    DiagramGroup::SixPulseBothReactors, DiagramGroup::PassiveFilter,
    DiagramGroup::ActiveFilter,         DiagramGroup::TwelvePulseIsolation,
    DiagramGroup::TwelvePulseAuto,      DiagramGroup::EighteenPulse,
    DiagramGroup::TwentyFourPulse,
};

// `background` everywhere, with the diagram painted into `area`.
QImage Render(DiagramGroup group, QSize size, const QRectF& area, QColor background = Qt::white) {
    // A fixed 32-bit format, so that equal drawings compare equal byte for byte in Hash and with
    // QImage's operator==.
    QImage image(size, QImage::Format_ARGB32);
    // The background is filled before painting, so every pixel the diagram leaves alone keeps it.
    // The tests find stray or missing drawing by comparing against that colour.
    image.fill(background);
    QPainter painter(&image);
    PaintOneLineDiagram(painter, area, group);
    // Painting has to end before the image is returned and read, so that all drawing has reached
    // the pixels.
    painter.end();
    return image;
}

// Draws into the whole image. The default 400×240 is the same size as the "usual size" row of
// staysInsideItsArea.
QImage Render(DiagramGroup group, QSize size = {400, 240}) {
    return Render(group, size, QRectF(QPointF(0, 0), QSizeF(size)));
}

// Counts pixels whose qGray value is below 128. On Render's default white background these are the
// strokes of the drawing. A 400×240 image has 96000 pixels, and the tests ask for more than 500 of
// them to be dark.
int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

// Converts to ARGB32 first so that two images with the same pixels hash alike whatever their
// formats, then takes SHA-1 over the whole pixel buffer.
QByteArray Hash(const QImage& image) {
    const QImage bits = image.convertToFormat(QImage::Format_ARGB32);
    return QCryptographicHash::hash(QByteArrayView(bits.constBits(), bits.sizeInBytes()),
                                    QCryptographicHash::Sha1);
}

}  // namespace

class OneLineDiagramTest : public QObject {
    Q_OBJECT

  private slots:
    void groupOfType_data();
    void groupOfType();
    void picturesAreDrawnAndDistinct();
    void noPictureIsBlank();
    void staysInsideItsArea_data();
    void staysInsideItsArea();
    void view();
};

// Maps converter type ids to pictures. Several ids share one picture: 2, 4 and 7 all give
// SixPulseLineReactor, and 5 and 6 give SixPulseBothReactors. The valid ids run from 0 to 13.
void OneLineDiagramTest::groupOfType_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<DiagramGroup>("expected");
    const auto row = [](int id, DiagramGroup group) { QTest::addRow("id %d", id) << id << group; };
    row(0, DiagramGroup::LinearLoad);
    row(1, DiagramGroup::SixPulse);
    row(2, DiagramGroup::SixPulseLineReactor);
    row(3, DiagramGroup::SixPulseDcReactor);
    row(4, DiagramGroup::SixPulseLineReactor);
    row(5, DiagramGroup::SixPulseBothReactors);
    row(6, DiagramGroup::SixPulseBothReactors);
    row(7, DiagramGroup::SixPulseLineReactor);
    row(8, DiagramGroup::TwelvePulseIsolation);
    row(9, DiagramGroup::TwelvePulseAuto);
    row(10, DiagramGroup::EighteenPulse);
    row(11, DiagramGroup::TwentyFourPulse);
    row(12, DiagramGroup::ActiveFilter);
    row(13, DiagramGroup::PassiveFilter);
    // Not converter types: no picture.
    row(-1, DiagramGroup::None);
    row(14, DiagramGroup::None);
    // Besides the neighbours of the valid range (-1 and 14), the two extremes of int must also
    // give None.
    row(INT_MIN, DiagramGroup::None);
    row(INT_MAX, DiagramGroup::None);
}

void OneLineDiagramTest::groupOfType() {
    QFETCH(int, id);
    QFETCH(DiagramGroup, expected);
    QCOMPARE(DiagramGroupOf(id), expected);
}

// Renders each picture at 400×240 on white. Each one must have more than 500 dark pixels and a
// hash that differs from every earlier picture. The map keeps the group that first produced each
// hash, so a failure message can name both matching groups.
void OneLineDiagramTest::picturesAreDrawnAndDistinct() {
    QHash<QByteArray, int> seen;  // hash → group
    for (const DiagramGroup group : kPictures) {
        const QImage image = Render(group);
        const int dark = DarkPixels(image);
        QVERIFY2(dark > 500, qPrintable(QStringLiteral("group %1 draws only %2 dark pixels")
                                            .arg(static_cast<int>(group))
                                            .arg(dark)));
        const QByteArray hash = Hash(image);
        QVERIFY2(!seen.contains(hash), qPrintable(QStringLiteral("groups %1 and %2 look the same")
                                                      .arg(seen.value(hash))
                                                      .arg(static_cast<int>(group))));
        seen.insert(hash, static_cast<int>(group));
    }
}

void OneLineDiagramTest::noPictureIsBlank() {
    // A red background proves that None paints its whole area white. Any red pixel left behind
    // makes the comparison with the all-white image fail.
    const QImage image = Render(DiagramGroup::None, {400, 240}, QRectF(0, 0, 400, 240), Qt::red);
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    QCOMPARE(image, white);
}

// Every area starts 20 pixels in from the canvas edge, so painting that strays to any side lands
// on the canvas and shows. The last two rows are degenerate areas.
void OneLineDiagramTest::staysInsideItsArea_data() {
    QTest::addColumn<QRectF>("area");
    QTest::newRow("the usual size") << QRectF(20, 20, 400, 240);
    QTest::newRow("large") << QRectF(20, 20, 1600, 800);
    QTest::newRow("tiny") << QRectF(20, 20, 24, 12);
    QTest::newRow("tall and narrow") << QRectF(20, 20, 120, 600);
    QTest::newRow("fractional placement") << QRectF(20.5, 20.25, 333.3, 111.1);
    QTest::newRow("empty") << QRectF(20, 20, 0, 0);
    QTest::newRow("negative size") << QRectF(20, 20, -50, -30);
}

void OneLineDiagramTest::staysInsideItsArea() {
    QFETCH(QRectF, area);
    const QSize canvas(1640, 840);
    // QRectF::isValid is false for zero or negative width or height, so those rows get a null rect
    // and may paint nothing. toAlignedRect rounds outward: (20.5, 20.25, 333.3×111.1) becomes x
    // 20..353 and y 20..131, that is, 334×112 pixels.
    const QRect inside = area.isValid() ? area.toAlignedRect() : QRect();
    QImage untouched(canvas, QImage::Format_ARGB32);
    untouched.fill(Qt::blue);
    for (const DiagramGroup group : kPictures) {
        const QImage image = Render(group, canvas, area, Qt::blue);
        // Everything outside the area (rounded out to whole pixels) keeps the background.
        QImage outside = image;
        // Filling the allowed rectangle, grown by one pixel for antialiased edges, erases
        // everything the diagram may paint. Whatever remains must equal the untouched blue canvas.
        QPainter(&outside).fillRect(inside.adjusted(-1, -1, 1, 1), Qt::blue);
        QVERIFY2(
            outside == untouched,
            qPrintable(
                QStringLiteral("group %1 paints outside its area").arg(static_cast<int>(group))));
        // Only areas at least 100 wide must show something inside. The tiny, empty and negative
        // areas are held only to the bounds check.
        if (area.width() >= 100.0)
            QVERIFY(DarkPixels(image.copy(inside)) > 0);
    }
}

void OneLineDiagramTest::view() {
    OneLineDiagramView view;
    // A new view shows no picture, so it has no dark pixels at its size hint.
    QCOMPARE(view.group(), DiagramGroup::None);
    QVERIFY(view.sizeHint().width() > view.sizeHint().height());
    view.resize(view.sizeHint());
    QCOMPARE(DarkPixels(view.grab().toImage()), 0);

    // Type id 8 gives TwelvePulseIsolation, as in groupOfType.
    view.setGroup(DiagramGroupOf(8));
    QCOMPARE(view.group(), DiagramGroup::TwelvePulseIsolation);
    const QImage normal = view.grab().toImage();
    QVERIFY(DarkPixels(normal) > 500);

    // The drawing follows the widget's size.
    view.resize(view.sizeHint() * 2);
    const QImage large = view.grab().toImage();
    // grab captures the widget at its current size, so doubling the size doubles the image in both
    // directions.
    QCOMPARE(large.size(), normal.size() * 2);
    // The picture scales with the widget rather than staying at its first size. At twice the size
    // it must have more than twice the dark pixels.
    QVERIFY(DarkPixels(large) > 2 * DarkPixels(normal));

    // Id 11 gives TwentyFourPulse. Changing the group at the same size must change the image.
    view.setGroup(DiagramGroupOf(11));
    QVERIFY(Hash(view.grab().toImage()) != Hash(large));
}

QTEST_MAIN(OneLineDiagramTest)
#include "test_one_line_diagram.moc"
