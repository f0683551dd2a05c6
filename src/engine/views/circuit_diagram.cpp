#include "engine/views/circuit_diagram.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

namespace tavrel {

namespace {

// The centres of the position pictures, in position order (Y P S T W U Z X).
const QPoint kCentres[kCircuitPositionCount] = {{660, 170}, {200, 80}, {120, 80}, {70, 190},
                                                {385, 300}, {455, 300}, {525, 300}, {590, 300}};
const QColor kDischarge(170, 40, 40), kLiquid(30, 80, 170), kSuction(70, 150, 200);
constexpr double kLabelHeight = 20.0, kMargin = 4.0;

void valveBody(QPainter& p, QPoint c, bool vertical) {
    QPolygon a, b;
    if (vertical) {
        a << QPoint(c.x() - 10, c.y() - 12) << QPoint(c.x() + 10, c.y() - 12) << c;
        b << QPoint(c.x() - 10, c.y() + 12) << QPoint(c.x() + 10, c.y() + 12) << c;
    } else {
        a << QPoint(c.x() - 12, c.y() - 10) << QPoint(c.x() - 12, c.y() + 10) << c;
        b << QPoint(c.x() + 12, c.y() - 10) << QPoint(c.x() + 12, c.y() + 10) << c;
    }
    p.drawPolygon(a);
    p.drawPolygon(b);
}

void filter(QPainter& p, QPoint c) {
    const QRect r(c.x() - 18, c.y() - 9, 36, 18);
    p.drawRoundedRect(r, 8, 8);
    for (int x = r.left() + 8; x < r.right() - 4; x += 6) p.drawLine(x, r.top() + 3, x - 4, r.bottom() - 3);
}

void picture(QPainter& p, int position) {
    const QPoint c = kCentres[position];
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(235, 235, 235));
    switch (CircuitPositions()[static_cast<std::size_t>(position)].letter) {
        case 'Y':  // oil separator: an upright vessel
            p.drawRoundedRect(QRect(c.x() - 11, c.y() - 20, 22, 40), 10, 10);
            p.drawLine(c.x() - 11, c.y() + 6, c.x() - 24, c.y() + 6);
            break;
        case 'P': case 'U':
            filter(p, c);
            break;
        case 'S':  // solenoid valve: a valve with its coil
            valveBody(p, c, false);
            p.drawLine(c.x(), c.y(), c.x(), c.y() - 12);
            p.drawRect(QRect(c.x() - 8, c.y() - 22, 16, 10));
            break;
        case 'T':  // expansion valve with its bulb line
            valveBody(p, c, true);
            p.drawLine(c.x(), c.y(), c.x() + 18, c.y());
            p.drawEllipse(QPoint(c.x() + 22, c.y()), 4, 4);
            break;
        case 'W':  // pressure regulator: a valve with its spring
            valveBody(p, c, false);
            p.drawLine(c.x(), c.y(), c.x(), c.y() - 10);
            for (int i = 0; i < 3; ++i) {
                p.drawLine(c.x() - 5, c.y() - 10 - 4 * i, c.x() + 5, c.y() - 12 - 4 * i);
                p.drawLine(c.x() + 5, c.y() - 12 - 4 * i, c.x() - 5, c.y() - 14 - 4 * i);
            }
            break;
        case 'Z':  // accumulator: a tall vessel
            p.drawRoundedRect(QRect(c.x() - 12, c.y() - 22, 24, 44), 10, 10);
            break;
        default:  // ball valve
            valveBody(p, c, false);
            p.setBrush(Qt::black);
            p.drawEllipse(c, 4, 4);
            break;
    }
}

void coil(QPainter& p, const QRect& r, const QString& caption) {
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(245, 245, 250));
    p.drawRect(r);
    QPainterPath path;
    const int steps = 12;
    path.moveTo(r.left() + 6, r.center().y());
    for (int i = 0; i <= steps; ++i)
        path.lineTo(r.left() + 6 + (r.width() - 12) * i / steps, i % 2 ? r.top() + 6 : r.bottom() - 6);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.drawText(QRectF(r.left(), r.bottom() + 2, r.width(), 16), Qt::AlignCenter, caption);
}

double textWidth(const std::string& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text)) + 6.0;
}

// A rectangle moved inside the diagram where it would stick out.
QRectF inside(QRectF r) {
    if (r.left() < kMargin) r.moveLeft(kMargin);
    if (r.right() > kCircuitDiagramWidth - kMargin) r.moveRight(kCircuitDiagramWidth - kMargin);
    return r;
}

Qt::Alignment labelAlignment(int position) {
    switch (CircuitPositions()[static_cast<std::size_t>(position)].letter) {
        case 'Y': return Qt::AlignRight | Qt::AlignVCenter;
        case 'T': return Qt::AlignLeft | Qt::AlignVCenter;
        default: return Qt::AlignCenter;
    }
}

}  // namespace

QRect CircuitPictureRect(int position) {
    const QPoint c = kCentres[position];
    return QRect(c.x() - 24, c.y() - 24, 48, 48);
}

QFont CircuitDiagramFont(const std::string& family) {
    QFont font = family.empty() ? QFont() : QFont(QString::fromStdString(family));
    font.setPixelSize(12);
    return font;
}

QRectF CircuitLabelRect(int position, const std::string& text, const QFont& font) {
    const QRect r = CircuitPictureRect(position);
    const double width = std::max(40.0, textWidth(text, font));
    const double middle = r.center().y() - kLabelHeight / 2.0;
    switch (CircuitPositions()[static_cast<std::size_t>(position)].letter) {
        case 'Y': return inside(QRectF(r.left() - 4 - width, middle, width, kLabelHeight));
        case 'T': return inside(QRectF(r.right() + 4, middle, width, kLabelHeight));
        case 'P': case 'S': return inside(QRectF(r.center().x() - width / 2.0, r.top() - kLabelHeight, width, kLabelHeight));
        default: return inside(QRectF(r.center().x() - width / 2.0, r.bottom() + 8, width, kLabelHeight));
    }
}

QRectF CircuitModelRect(const std::string& text, const QFont& font) {
    // Under the compressor, below the row of labels of the suction line.
    const double width = std::max(60.0, textWidth(text, font));
    return inside(QRectF(660.0 - width / 2.0, 360.0, width, kLabelHeight));
}

void PaintCircuitDiagram(QPainter& p, const QRectF& target, const CircuitDiagramTexts& texts, bool withTexts,
                         const std::string& fontFamily) {
    const double scale = std::min(target.width() / kCircuitDiagramWidth, target.height() / kCircuitDiagramHeight);
    if (!(scale > 0.0)) return;
    p.save();
    p.translate(target.center().x() - scale * kCircuitDiagramWidth / 2.0, target.center().y() - scale * kCircuitDiagramHeight / 2.0);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, kCircuitDiagramWidth, kCircuitDiagramHeight), Qt::white);
    const QFont font = CircuitDiagramFont(fontFamily);
    p.setFont(font);
    auto line = [&](const QColor& colour, std::initializer_list<QPoint> points) {
        p.setPen(QPen(colour, 3));
        QPolygon poly;
        for (QPoint q : points) poly << q;
        p.drawPolyline(poly);
    };
    line(kDischarge, {{660, 266}, {660, 80}, {520, 80}});
    line(kLiquid, {{260, 80}, {70, 80}, {70, 300}, {110, 300}});
    line(kSuction, {{330, 300}, {626, 300}});
    coil(p, QRect(260, 50, 260, 60), QString::fromStdString(texts.condenser));
    coil(p, QRect(110, 270, 220, 60), QString::fromStdString(texts.evaporator));
    // The compressor.
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(210, 220, 235));
    p.drawEllipse(QPoint(660, 300), 34, 34);
    p.drawLine(640, 280, 686, 300);
    p.drawLine(640, 320, 686, 300);
    for (int i = 0; i < kCircuitPositionCount; ++i) picture(p, i);
    if (withTexts) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < kCircuitPositionCount; ++i) {
            const std::string& text = texts.labels[static_cast<std::size_t>(i)];
            if (!text.empty())
                p.drawText(CircuitLabelRect(i, text, font), labelAlignment(i), QString::fromStdString(text));
        }
        if (!texts.model.empty()) {
            QFont bold = font;
            bold.setBold(true);
            p.setFont(bold);
            p.drawText(CircuitModelRect(texts.model, bold), Qt::AlignCenter, QString::fromStdString(texts.model));
        }
    }
    p.restore();
}

}  // namespace tavrel
