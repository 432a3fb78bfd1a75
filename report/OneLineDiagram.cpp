#include "report/OneLineDiagram.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "report/DiagramCanvas.h"

namespace quorvane::report {

DiagramGroup DiagramGroupOf(int applicationType) {
    switch (applicationType) {
    case 0:
        return DiagramGroup::LinearLoad;
    case 1:
        return DiagramGroup::SixPulse;
    case 2:
    case 4:
    case 7:
        return DiagramGroup::SixPulseLineReactor;
    case 3:
        return DiagramGroup::SixPulseDcReactor;
    case 5:
    case 6:
        return DiagramGroup::SixPulseBothReactors;
    case 8:
        return DiagramGroup::TwelvePulseIsolation;
    case 9:
        return DiagramGroup::TwelvePulseAuto;
    case 10:
        return DiagramGroup::EighteenPulse;
    case 11:
        return DiagramGroup::TwentyFourPulse;
    case 12:
        return DiagramGroup::ActiveFilter;
    case 13:
        return DiagramGroup::PassiveFilter;
    default:
        return DiagramGroup::None;
    }
}

namespace {

// The drawing is laid out on a 480 × 240 canvas and scaled to the target area.
constexpr qreal kCanvasWidth = 480.0;
constexpr qreal kCanvasHeight = 240.0;
constexpr qreal kMidY = 120.0;  // the main line

constexpr qreal kBusX = 14.0;
constexpr qreal kShuntX = 50.0;  // input filter tap
constexpr qreal kLineReactorLeft = 76.0;
constexpr qreal kLineReactorRight = 116.0;
constexpr qreal kTransformerX = 140.0;
constexpr qreal kTurnX = 172.0;  // where the transformer outputs fan out
constexpr qreal kBridgeLeft = 194.0;
constexpr qreal kBridgeWidth = 40.0;
constexpr qreal kCollectorX = 254.0;
constexpr qreal kDcReactorLeft = 264.0;
constexpr qreal kDcReactorRight = 302.0;
constexpr qreal kCapacitorX = 318.0;
constexpr qreal kInverterLeft = 338.0;
constexpr qreal kConverterBox = 40.0;
constexpr qreal kMotorX = 436.0;
constexpr qreal kMotorRadius = 20.0;

constexpr qreal kLineWidth = 2.0;
constexpr qreal kDotRadius = 2.8;

struct Layout {
    bool lineReactor = false;
    bool dcReactor = false;
    bool passiveFilter = false;
    bool activeFilter = false;
    enum class Transformer { None, Isolation, Auto } transformer = Transformer::None;
    QStringList shifts;  // one per bridge when a transformer feeds several
};

Layout LayoutOf(DiagramGroup group) {
    Layout layout;
    switch (group) {
    case DiagramGroup::SixPulseLineReactor:
        layout.lineReactor = true;
        break;
    case DiagramGroup::SixPulseDcReactor:
        layout.dcReactor = true;
        break;
    case DiagramGroup::SixPulseBothReactors:
        layout.lineReactor = true;
        layout.dcReactor = true;
        break;
    case DiagramGroup::PassiveFilter:
        layout.passiveFilter = true;
        break;
    case DiagramGroup::ActiveFilter:
        layout.activeFilter = true;
        break;
    case DiagramGroup::TwelvePulseIsolation:
        layout.transformer = Layout::Transformer::Isolation;
        layout.dcReactor = true;
        layout.shifts = {QStringLiteral("0°"), QStringLiteral("30°")};
        break;
    case DiagramGroup::TwelvePulseAuto:
        layout.transformer = Layout::Transformer::Auto;
        layout.dcReactor = true;
        layout.shifts = {QStringLiteral("+15°"), QStringLiteral("−15°")};
        break;
    case DiagramGroup::EighteenPulse:
        layout.transformer = Layout::Transformer::Auto;
        layout.dcReactor = true;
        layout.shifts = {QStringLiteral("+20°"), QStringLiteral("0°"), QStringLiteral("−20°")};
        break;
    case DiagramGroup::TwentyFourPulse:
        layout.transformer = Layout::Transformer::Isolation;
        layout.shifts = {QStringLiteral("+30°"), QStringLiteral("+15°"), QStringLiteral("0°"),
                         QStringLiteral("−15°")};
        break;
    case DiagramGroup::SixPulse:
    case DiagramGroup::LinearLoad:
    case DiagramGroup::None:
        break;
    }
    return layout;
}

qreal Radians(qreal degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The centre lines of `count` bridges stacked about the main line.
std::vector<qreal> BridgeRows(qsizetype count) {
    if (count <= 1)
        return {kMidY};
    const qreal spacing = count == 2 ? 72.0 : count == 3 ? 60.0 : 54.0;
    std::vector<qreal> rows;
    const qreal first = kMidY - spacing * static_cast<qreal>(count - 1) / 2.0;
    for (qsizetype i = 0; i < count; ++i)
        rows.push_back(first + spacing * static_cast<qreal>(i));
    return rows;
}

class Drawer {
  public:
    explicit Drawer(QPainter& painter) : p(painter) {}

    void line(qreal x1, qreal y1, qreal x2, qreal y2) {
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }

    void dot(qreal x, qreal y) {
        p.save();
        p.setBrush(kDiagramInk);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(x, y), kDotRadius, kDotRadius);
        p.restore();
    }

    void text(const QRectF& box, const QString& s, qreal pixelSize, bool bold = false,
              Qt::Alignment align = Qt::AlignCenter) {
        QFont font(QStringLiteral("Sans Serif"));
        font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
        font.setBold(bold);
        font.setStyleHint(QFont::SansSerif);
        p.setFont(font);
        p.drawText(box, static_cast<int>(align), s);
    }

    // A coil of `turns` humps from (x1, y) to (x2, y), bulging upwards.
    void horizontalCoil(qreal x1, qreal x2, qreal y, int turns = 4) {
        const qreal step = (x2 - x1) / turns;
        QPainterPath path(QPointF(x1, y));
        for (int i = 0; i < turns; ++i) {
            const qreal left = x1 + step * i;
            path.arcTo(QRectF(left, y - step / 2.0, step, step), 180.0, -180.0);
        }
        p.drawPath(path);
    }

    // A coil from (x, y1) down to (x, y2), bulging to the right.
    void verticalCoil(qreal x, qreal y1, qreal y2, int turns = 3) {
        const qreal step = (y2 - y1) / turns;
        QPainterPath path(QPointF(x, y1));
        for (int i = 0; i < turns; ++i) {
            const qreal top = y1 + step * i;
            path.arcTo(QRectF(x - step / 2.0, top, step, step), 90.0, -180.0);
        }
        p.drawPath(path);
    }

    // Capacitor plates across a vertical lead at x, centred on y.
    void capacitor(qreal x, qreal y) {
        line(x - 9.0, y - 3.0, x + 9.0, y - 3.0);
        line(x - 9.0, y + 3.0, x + 9.0, y + 3.0);
    }

    void ground(qreal x, qreal y) {
        line(x - 9.0, y, x + 9.0, y);
        line(x - 6.0, y + 4.0, x + 6.0, y + 4.0);
        line(x - 3.0, y + 8.0, x + 3.0, y + 8.0);
    }

    // A small sine wave centred on c.
    void sine(QPointF c, qreal width) {
        QPainterPath path;
        const int n = 16;
        for (int i = 0; i <= n; ++i) {
            const qreal t = static_cast<qreal>(i) / n;
            const QPointF pt(c.x() - width / 2.0 + width * t,
                             c.y() - std::sin(t * 2.0 * std::numbers::pi) * width / 5.0);
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        p.drawPath(path);
    }

    // "=" drawn as two short bars centred on c.
    void direct(QPointF c, qreal width) {
        line(c.x() - width / 2.0, c.y() - 2.0, c.x() + width / 2.0, c.y() - 2.0);
        line(c.x() - width / 2.0, c.y() + 2.0, c.x() + width / 2.0, c.y() + 2.0);
    }

    // The converter box: a square with a diagonal, AC in one corner and DC in the other.
    void converter(const QRectF& box, bool rectifier) {
        p.drawRect(box);
        line(box.left(), box.bottom(), box.right(), box.top());
        const qreal mark = box.width() * 0.32;
        const QPointF topLeft(box.left() + box.width() * 0.3, box.top() + box.height() * 0.28);
        const QPointF bottomRight(box.left() + box.width() * 0.7, box.top() + box.height() * 0.72);
        if (rectifier) {
            sine(topLeft, mark);
            direct(bottomRight, mark);
        } else {
            direct(topLeft, mark);
            sine(bottomRight, mark);
        }
    }

    void motor(qreal x, qreal y, qreal r) {
        p.drawEllipse(QPointF(x, y), r, r);
        text(QRectF(x - r, y - r, 2.0 * r, 2.0 * r), QStringLiteral("M"), r * 1.05, true);
    }

    QPainter& p;
};

void PaintBus(Drawer& d) {
    QPen bus = d.p.pen();
    bus.setWidthF(kLineWidth * 2.5);
    bus.setCapStyle(Qt::FlatCap);
    d.p.save();
    d.p.setPen(bus);
    d.line(kBusX, 22.0, kBusX, 218.0);
    d.p.restore();
    d.text(QRectF(2.0, 2.0, 80.0, 16.0), QStringLiteral("Supply"), 11.0, false,
           Qt::AlignLeft | Qt::AlignVCenter);
}

void PaintLinearLoad(Drawer& d) {
    const qreal motorX = 150.0;
    d.line(kBusX, kMidY, motorX - kMotorRadius, kMidY);
    d.motor(motorX, kMidY, kMotorRadius);
}

// Where the lead to a bridge leaves the transformer, and whether it leaves vertically.
struct Feed {
    QPointF start;
    bool vertical = false;
};

// Draws the transformer and returns the lead of each bridge, top to bottom.
std::vector<Feed> PaintTransformer(Drawer& d, Layout::Transformer kind, qsizetype outputs,
                                   qreal inputStartX) {
    const qreal x = kTransformerX;
    if (kind == Layout::Transformer::Isolation) {
        const qreal primary = 20.0;
        const qreal secondary = outputs > 2 ? 11.0 : 14.0;
        const qreal distance = outputs > 2 ? 28.0 : 26.0;
        const qreal px = x - 8.0;
        d.line(inputStartX, kMidY, px - primary, kMidY);
        d.p.drawEllipse(QPointF(px, kMidY), primary, primary);
        const std::vector<qreal> angles = outputs > 2 ? std::vector<qreal>{75.0, 25.0, -25.0, -75.0}
                                                      : std::vector<qreal>{40.0, -40.0};
        std::vector<Feed> feeds;
        for (qsizetype i = 0; i < outputs && i < static_cast<qsizetype>(angles.size()); ++i) {
            const qreal degrees = angles[static_cast<std::size_t>(i)];
            const qreal a = Radians(degrees);
            const QPointF c(px + distance * std::cos(a), kMidY - distance * std::sin(a));
            d.p.drawEllipse(c, secondary, secondary);
            // The outer secondaries sit above and below the primary: their leads leave
            // upwards or downwards so that they pass clear of the inner ones.
            if (degrees > 60.0)
                feeds.push_back({QPointF(c.x(), c.y() - secondary), true});
            else if (degrees < -60.0)
                feeds.push_back({QPointF(c.x(), c.y() + secondary), true});
            else
                feeds.push_back({QPointF(c.x() + secondary, c.y()), false});
        }
        return feeds;
    }
    // Auto transformer: one winding, with its tap drawn as an arc leaving the circle.
    const qreal r = 20.0;
    d.line(inputStartX, kMidY, x - r, kMidY);
    d.p.drawEllipse(QPointF(x, kMidY), r, r);
    {
        QPainterPath outside;
        outside.addRect(QRectF(0.0, 0.0, kCanvasWidth, kCanvasHeight));
        QPainterPath circle;
        circle.addEllipse(QPointF(x, kMidY), r, r);
        d.p.save();
        d.p.setClipPath(outside.subtracted(circle), Qt::IntersectClip);
        const qreal tap = r * 0.75;
        d.p.drawEllipse(QPointF(x - r * 0.35, kMidY - r * 0.85), tap, tap);
        d.p.restore();
    }
    const std::vector<qreal> angles =
        outputs > 2 ? std::vector<qreal>{35.0, 0.0, -35.0} : std::vector<qreal>{30.0, -30.0};
    std::vector<Feed> feeds;
    for (qsizetype i = 0; i < outputs && i < static_cast<qsizetype>(angles.size()); ++i) {
        const qreal a = Radians(angles[static_cast<std::size_t>(i)]);
        feeds.push_back({QPointF(x + r * std::cos(a), kMidY - r * std::sin(a)), false});
    }
    return feeds;
}

void PaintConverter(Drawer& d, const Layout& layout) {
    qreal x = kBusX;  // the end of the input line drawn so far

    if (layout.passiveFilter || layout.activeFilter) {
        d.line(x, kMidY, kShuntX, kMidY);
        d.dot(kShuntX, kMidY);
        x = kShuntX;
        if (layout.passiveFilter) {
            d.line(kShuntX, kMidY, kShuntX, 136.0);
            d.verticalCoil(kShuntX, 136.0, 166.0);
            d.line(kShuntX, 166.0, kShuntX, 177.0);
            d.capacitor(kShuntX, 180.0);
            d.line(kShuntX, 183.0, kShuntX, 196.0);
            d.ground(kShuntX, 196.0);
        } else {
            const QRectF box(kShuntX - 18.0, 150.0, 36.0, 28.0);
            d.line(kShuntX, kMidY, kShuntX, box.top());
            d.p.drawRect(box);
            d.text(box, QStringLiteral("AF"), 13.0, true);
        }
    }

    if (layout.lineReactor) {
        d.line(x, kMidY, kLineReactorLeft, kMidY);
        d.horizontalCoil(kLineReactorLeft, kLineReactorRight, kMidY);
        x = kLineReactorRight;
    }

    const qsizetype bridges = std::max<qsizetype>(1, layout.shifts.size());
    const std::vector<qreal> rows = BridgeRows(bridges);
    const qreal boxHeight = bridges > 1 ? 30.0 : kConverterBox;
    const qreal boxWidth = bridges > 1 ? 34.0 : kBridgeWidth;
    const qreal boxLeft = kBridgeLeft + (kBridgeWidth - boxWidth) / 2.0;

    if (layout.transformer == Layout::Transformer::None) {
        d.line(x, kMidY, boxLeft, kMidY);
    } else {
        const std::vector<Feed> feeds = PaintTransformer(d, layout.transformer, bridges, x);
        for (std::size_t i = 0; i < feeds.size() && i < rows.size(); ++i) {
            const QPointF s = feeds[i].start;
            QPainterPath lead(s);
            if (feeds[i].vertical) {
                lead.lineTo(s.x(), rows[i]);
            } else {
                lead.lineTo(kTurnX, s.y());
                lead.lineTo(kTurnX, rows[i]);
            }
            lead.lineTo(boxLeft, rows[i]);
            d.p.drawPath(lead);
        }
    }

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QRectF box(boxLeft, rows[i] - boxHeight / 2.0, boxWidth, boxHeight);
        d.converter(box, true);
        if (bridges > 1) {
            d.text(QRectF(box.left() - 10.0, box.top() - 14.0, box.width() + 20.0, 13.0),
                   layout.shifts[static_cast<qsizetype>(i)], 10.0);
            d.line(box.right(), rows[i], kCollectorX, rows[i]);
            d.dot(kCollectorX, rows[i]);
        }
    }
    qreal dcX = boxLeft + boxWidth;
    if (bridges > 1) {
        d.line(kCollectorX, rows.front(), kCollectorX, rows.back());
        d.dot(kCollectorX, kMidY);
        dcX = kCollectorX;
    }

    // DC link: optional reactor, then the capacitor to the DC common.
    if (layout.dcReactor) {
        d.line(dcX, kMidY, kDcReactorLeft, kMidY);
        d.horizontalCoil(kDcReactorLeft, kDcReactorRight, kMidY);
        dcX = kDcReactorRight;
    }
    d.line(dcX, kMidY, kInverterLeft, kMidY);
    d.dot(kCapacitorX, kMidY);
    d.line(kCapacitorX, kMidY, kCapacitorX, 141.0);
    d.capacitor(kCapacitorX, 144.0);
    d.line(kCapacitorX, 147.0, kCapacitorX, 160.0);
    d.ground(kCapacitorX, 160.0);
    d.text(QRectF(kCapacitorX - 20.0, kMidY - 22.0, 40.0, 14.0), QStringLiteral("DC"), 10.0);

    const QRectF inverter(kInverterLeft, kMidY - kConverterBox / 2.0, kConverterBox, kConverterBox);
    d.converter(inverter, false);
    d.line(inverter.right(), kMidY, kMotorX - kMotorRadius, kMidY);
    d.motor(kMotorX, kMidY, kMotorRadius);
}

}  // namespace

void PaintOneLineDiagram(QPainter& painter, const QRectF& area, DiagramGroup group) {
    if (!area.isValid() || !std::isfinite(area.width()) || !std::isfinite(area.height()))
        return;

    if (group == DiagramGroup::None) {
        painter.fillRect(area, Qt::white);
        return;
    }

    painter.save();
    BeginDiagramCanvas(painter, area, QSizeF(kCanvasWidth, kCanvasHeight), kLineWidth, Qt::RoundCap,
                       Qt::RoundJoin);

    Drawer d(painter);
    PaintBus(d);
    if (group == DiagramGroup::LinearLoad)
        PaintLinearLoad(d);
    else
        PaintConverter(d, LayoutOf(group));
    painter.restore();
}

QSizeF OneLineDiagramSize() {
    return {kCanvasWidth, kCanvasHeight};
}

}  // namespace quorvane::report
