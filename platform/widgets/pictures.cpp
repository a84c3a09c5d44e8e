/*
 * Builds each of the program's icons from a small drawing function instead of image files. Every
 * drawing paints on a 16-unit square, and drawnIcon renders it into pixmaps of 16, 24, 32, 48 and
 * 64 pixels held in one QIcon, so Qt can pick the best fit for each place. The helpers pen, sheet,
 * rulings, arrowHead and tile share one colour set, and each sets pen and brush itself and leaves
 * them set, so a drawing resets them before its next shape. The public functions at the end tie
 * each icon to its drawing, and imageList16 keeps a fixed order that callers index by position.
 */
#include "platform/widgets/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace platform {

namespace {

// Every picture is drawn on a 16 x 16 grid and scaled, so one drawing serves each
// size; shapes sit on whole or half units to stay sharp at 16 pixels.
using Drawing = void (*)(QPainter&);

const QColor kBlue(0x1E, 0x5F, 0xA8);
const QColor kLightBlue(0x4A, 0x90, 0xD9);
const QColor kGrey(0x9A, 0xA3, 0xAD);
const QColor kDarkGrey(0x4A, 0x50, 0x58);
const QColor kGreen(0x2E, 0x9E, 0x3A);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kPaperEdge(0x7A, 0x84, 0x90);
const QColor kRuling(0xA8, 0xB4, 0xC4);

// Scales the 16-unit grid to each pixmap size: at 48 the factor is 3, so a line at 1.5 units lands
// on pixel 4.5. The transparent fill comes first because a new QPixmap's contents are undefined,
// and painting is ended before the pixmap is added to the icon.
QIcon drawnIcon(Drawing draw) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPen pen(const QColor& color, qreal width = 1.0) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void sheet(QPainter& p, const QRectF& rect) {
    p.setPen(pen(kPaperEdge));
    p.setBrush(kPaper);
    p.drawRect(rect);
}

// Draws one horizontal line from left to right at each y, and leaves the ruling pen set
// afterwards.
void rulings(QPainter& p, qreal left, qreal right, std::initializer_list<qreal> rows) {
    p.setPen(pen(kRuling));
    for (qreal y : rows)
        p.drawLine(QPointF(left, y), QPointF(right, y));
}

// Fills a triangle centred on tip and pointing along the angle, counted anticlockwise from the +x
// axis; sin is negated because screen y grows downward. At angle 0, along is (1, 0) and across is
// (0, 1), so the corners are tip+(1.6, 0), tip+(-1.6, 2) and tip+(-1.6, -2): 3.2 units long and 4
// wide.
void arrowHead(QPainter& p, const QPointF& tip, qreal angleDegrees, const QColor& color) {
    const qreal a = qDegreesToRadians(angleDegrees);
    const QPointF along(std::cos(a), -std::sin(a));
    const QPointF across(-along.y(), along.x());
    QPainterPath head;
    head.moveTo(tip + along * 1.6);
    head.lineTo(tip - along * 1.6 + across * 2.0);
    head.lineTo(tip - along * 1.6 - across * 2.0);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(head);
}

// An outlineless filled square with corners rounded by 0.8 units.
void tile(QPainter& p, const QRectF& rect, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(rect, 0.8, 0.8);
}

// Four 6.5-unit tiles in a 2 x 2 grid with a 1.5-unit gap: blue at top left, light blue at bottom
// right, grey on the other diagonal.
void applicationPicture(QPainter& p) {
    tile(p, QRectF(1, 1, 6.5, 6.5), kBlue);
    tile(p, QRectF(8.5, 1, 6.5, 6.5), kGrey);
    tile(p, QRectF(1, 8.5, 6.5, 6.5), kGrey);
    tile(p, QRectF(8.5, 8.5, 6.5, 6.5), kLightBlue);
}

void listPanelPicture(QPainter& p) {
    p.setPen(pen(kDarkGrey));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(1.5, 1.5, 13, 3));
    // Inside the loop the pen is off for each bullet and on for its line, then off again so the
    // next bullet gets no outline.
    for (qreal y : {7.0, 9.5, 12.0}) {
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(4.5, y), 1.2, 1.2);
        p.setPen(pen(kDarkGrey));
        p.drawLine(QPointF(7, y), QPointF(12.5, y));
        p.setPen(Qt::NoPen);
    }
}

void textPanelPicture(QPainter& p) {
    p.setPen(pen(QColor(0xB0, 0x8A, 0x10)));
    p.setBrush(QColor(0xFF, 0xE0, 0x6A));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.setPen(pen(QColor(0x20, 0x20, 0x20), 1.2));
    p.drawLine(QPointF(3.5, 6), QPointF(9.5, 6));
    p.setPen(pen(QColor(0xC8, 0x9A, 0x20)));
    p.drawLine(QPointF(3.5, 8.5), QPointF(12.5, 8.5));
    p.drawLine(QPointF(3.5, 10.5), QPointF(12.5, 10.5));
}

void duplicatesPanelPicture(QPainter& p) {
    tile(p, QRectF(1, 6, 5, 4.5), kBlue);
    tile(p, QRectF(7, 6, 5, 4.5), kLightBlue);
    tile(p, QRectF(1, 11.5, 5, 4.5), kLightBlue);
    tile(p, QRectF(7, 11.5, 5, 4.5), kBlue);
    // The pin: needle first, then the red head over it.
    p.setPen(pen(kDarkGrey, 1.2));
    p.drawLine(QPointF(11.5, 5.5), QPointF(8, 10.5));
    p.setPen(pen(QColor(0x90, 0x10, 0x10)));
    p.setBrush(QColor(0xE0, 0x20, 0x20));
    p.drawEllipse(QPointF(12, 4), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xA0, 0xA0));
    p.drawEllipse(QPointF(11, 3), 0.9, 0.9);
}

void exitPicture(QPainter& p) {
    // The door frame, the door swung open, and a green figure stepping out.
    p.setPen(pen(QColor(0x6B, 0x4A, 0x2A)));
    p.setBrush(QColor(0x3A, 0x2A, 0x1C));
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    p.setBrush(QColor(0xB0, 0x7A, 0x40));
    // The door is hinged on the frame's left edge; its free edge at x 5.5 is pulled in 1.5 units
    // at top and bottom so it looks swung open.
    QPolygonF door({QPointF(2.5, 1.5), QPointF(5.5, 3), QPointF(5.5, 13), QPointF(2.5, 14.5)});
    p.drawPolygon(door);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    // A head, then a body down to a hip at (9.8, 9.5) with two legs from it, and two arms from a
    // shoulder at (10.2, 6.8).
    p.drawEllipse(QPointF(10.5, 3.5), 1.6, 1.6);
    p.setPen(pen(kGreen, 1.8));
    p.drawLine(QPointF(10.3, 5.5), QPointF(9.8, 9.5));
    p.drawLine(QPointF(9.8, 9.5), QPointF(8.3, 14));
    p.drawLine(QPointF(9.8, 9.5), QPointF(12.5, 13.5));
    p.drawLine(QPointF(10.2, 6.8), QPointF(13.5, 8.3));
    p.drawLine(QPointF(10.2, 6.8), QPointF(8, 8.8));
}

void notebookPicture(QPainter& p) {
    p.setPen(pen(QColor(0x12, 0x3C, 0x70)));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(3.5, 1.5, 10, 13), 1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(QRectF(6.5, 4, 5, 3));
    p.setPen(pen(kDarkGrey, 1.2));
    p.setBrush(Qt::NoBrush);
    // Short strokes across the cover's left edge, from x 2 to 5, as the binding rings.
    for (qreal y : {3.5, 6.5, 9.5, 12.5})
        p.drawLine(QPointF(2, y), QPointF(5, y));
}

void floppyPicture(QPainter& p) {
    // The body outline has its top-right corner cut at 45 degrees, from (12.5, 1.5) to (14.5,
    // 3.5).
    QPainterPath body;
    body.moveTo(1.5, 1.5);
    body.lineTo(12.5, 1.5);
    body.lineTo(14.5, 3.5);
    body.lineTo(14.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.closeSubpath();
    p.setPen(pen(QColor(0x10, 0x2A, 0x50)));
    p.setBrush(QColor(0x2A, 0x4D, 0x8F));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xCE, 0xD6));
    // The grey shutter, then a slot in the body colour on it, then the white label with two
    // rulings.
    p.drawRect(QRectF(4, 1.5, 7.5, 4.5));
    p.setBrush(QColor(0x2A, 0x4D, 0x8F));
    p.drawRect(QRectF(8.5, 2.3, 1.8, 3));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
    rulings(p, 4.5, 11.5, {10.5, 12.5});
}

void crossPicture(QPainter& p) {
    p.setPen(pen(Qt::black, 2.6));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void tickPicture(QPainter& p) {
    p.setPen(pen(kGreen, 3));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    p.drawPath(tick);
}

void arrowsPicture(QPainter& p) {
    const QRectF circle(2.5, 2.5, 11, 11);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kBlue, 1.8));
    // drawArc takes angles in sixteenths of a degree, anticlockwise from 3 o'clock, so this arc
    // runs from 30 to 160 degrees. The circle is centred at (8, 8) with radius 5.5.
    p.drawArc(circle, 30 * 16, 130 * 16);  // upper half, right to left
    // The arc's end point at 160 degrees, about (2.83, 6.12); angle 250 is 160 plus 90, the arc's
    // direction at that end.
    arrowHead(p, QPointF(8 + 5.5 * std::cos(qDegreesToRadians(160.0)), 8 - 5.5 * std::sin(qDegreesToRadians(160.0))),
              250, kBlue);
    p.setPen(pen(kGreen, 1.8));
    p.drawArc(circle, 210 * 16, 130 * 16);  // lower half, left to right
    // The lower arc ends at 340 degrees; 340 plus 90 is 430, which is 70 degrees.
    arrowHead(p, QPointF(8 + 5.5 * std::cos(qDegreesToRadians(340.0)), 8 - 5.5 * std::sin(qDegreesToRadians(340.0))),
              70, kGreen);
}

void notepadPicture(QPainter& p) {
    sheet(p, QRectF(1.5, 2.5, 9.5, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xB8, 0x20));
    // The yellow binding band is drawn over the top of the sheet.
    p.drawRect(QRectF(1.5, 1.5, 9.5, 2.5));
    rulings(p, 3, 9.5, {6.5, 8.5, 10.5, 12.5});
    // The pen lies across the pad, its point at the last line.
    p.setPen(pen(QColor(0x12, 0x3C, 0x70), 2.4));
    p.drawLine(QPointF(14.2, 2.5), QPointF(8.8, 10.2));
    // A thinner dark stroke as the pen's point, continuing the body's line toward the last ruling.
    p.setPen(pen(kDarkGrey, 1.2));
    p.drawLine(QPointF(8.6, 10.5), QPointF(7.6, 12.2));
}

void tablePicture(QPainter& p) {
    sheet(p, QRectF(1.5, 2.5, 13, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(pen(kPaperEdge));
    // Column dividers run the full height, through the blue header band as well.
    for (qreal x : {6.0, 10.5})
        p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
    for (qreal y : {8.5, 11.0})
        p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
}

void twoPagesPicture(QPainter& p) {
    // The back page is drawn first, so the front page drawn after it covers its lower left.
    sheet(p, QRectF(5.5, 1.5, 9, 10.5));
    rulings(p, 7, 13, {4, 6, 8});
    sheet(p, QRectF(1.5, 4.5, 9, 10));
    rulings(p, 3, 9, {7, 9, 11, 13});
}

}  // namespace

// Each call draws the icon again at every size; nothing is cached.
QIcon applicationIcon() { return drawnIcon(applicationPicture); }
QIcon listPanelIcon() { return drawnIcon(listPanelPicture); }
QIcon textPanelIcon() { return drawnIcon(textPanelPicture); }
QIcon duplicatesPanelIcon() { return drawnIcon(duplicatesPanelPicture); }

// Positions matter to callers: exitPicture sits at both 0 and 9. Every call redraws all ten icons.
QList<QIcon> imageList16() {
    QList<QIcon> pictures;
    for (Drawing draw : {exitPicture, notebookPicture, floppyPicture, crossPicture, tickPicture, arrowsPicture,
                         notepadPicture, tablePicture, twoPagesPicture, exitPicture})
        pictures << drawnIcon(draw);
    return pictures;
}

}  // namespace platform
