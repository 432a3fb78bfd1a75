/*
 * Draws the product picture (a gradient card with three periods of a distorted wave, the program
 * title and a subtitle) and shows it as the start-up splash. productPicture paints
 * drawProductPicture into a pixmap of the requested size. The SplashScreen constructor uses that
 * pixmap at its fixed size, keeps the start-up file name taken from the command line and whether
 * it names an existing regular file, then centres itself on the primary screen.
 */
#include "shell/SplashScreen.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "project/ProjectSession.h"

namespace quorvane::shell {

void drawProductPicture(QPainter& painter, const QRectF& area) {
    // Saved and restored around all drawing, so the painter handed in gets back its pen, font and
    // render hints afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0.0, QColor(16, 42, 84));
    background.setColorAt(1.0, QColor(32, 96, 150));
    painter.fillRect(area, background);

    // A few periods of a distorted wave along the lower part: a fundamental with a
    // fifth and a seventh harmonic, as a drive's line current looks.
    const QRectF wave(area.left() + area.width() * 0.08, area.top() + area.height() * 0.62,
                      area.width() * 0.84, area.height() * 0.22);
    QPainterPath path;
    constexpr int kSteps = 400;
    // Three full periods over t from 0 to 1. The sum peaks at no more than 1 + 0.2 + 0.14 = 1.34,
    // and dividing by 2.8 keeps the curve within about 0.48 of the band's height from its centre,
    // so it stays inside the band.
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const double phase = t * 3.0 * 2.0 * 3.14159265358979;
        const double y =
            std::sin(phase) + 0.2 * std::sin(5.0 * phase) + 0.14 * std::sin(7.0 * phase);
        const QPointF p(wave.left() + t * wave.width(),
                        wave.center().y() - y * wave.height() / 2.8);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    // The pen grows with the picture: at the splash's 340 px height it is 340/120 + 1, about 3.8
    // px.
    painter.setPen(QPen(QColor(255, 190, 60), area.height() / 120.0 + 1.0));
    painter.drawPath(path);

    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setBold(true);
    // Text sizes follow the area's height, with floors for tiny pictures: at 340 px the title is
    // 40 px and the subtitle 22 px.
    title.setPixelSize(std::max(8, static_cast<int>(area.height() * 0.12)));
    painter.setFont(title);
    const QRectF titleArea(area.left(), area.top() + area.height() * 0.18, area.width(),
                           area.height() * 0.2);
    painter.drawText(titleArea, Qt::AlignCenter,
                     QString::fromLatin1(project::ProjectSession::kApplicationTitle));

    QFont subtitle = title;
    subtitle.setBold(false);
    subtitle.setPixelSize(std::max(6, static_cast<int>(area.height() * 0.065)));
    painter.setFont(subtitle);
    const QRectF subtitleArea(area.left(), titleArea.bottom(), area.width(), area.height() * 0.14);
    painter.drawText(subtitleArea, Qt::AlignCenter, QStringLiteral("Harmonics estimation"));

    painter.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
    // The half-pixel inset puts the 1 px frame on pixel centres just inside the area.
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

QPixmap productPicture(const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawProductPicture(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

SplashScreen::SplashScreen(const QStringList& arguments)
    : QSplashScreen(productPicture(QSize(kWidth, kHeight)), Qt::WindowStaysOnTopHint),
      m_startupFileName(project::ProjectSession::StartupFileName(arguments)) {
    setObjectName(QStringLiteral("Loadscr"));
    setFixedSize(kWidth, kHeight);
    const QFileInfo file(m_startupFileName);
    // An empty name gives false without touching the file system, and a directory of that name
    // also gives false.
    m_startupFileExists = !m_startupFileName.isEmpty() && file.exists() && file.isFile();
    // The window's centre is placed on the centre of the primary screen's available area. Without
    // a primary screen it stays where the window system puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashScreen::mousePressEvent(QMouseEvent*) {
    // Only hides: the object lives on and its creator still owns it.
    hide();
}

}  // namespace quorvane::shell
