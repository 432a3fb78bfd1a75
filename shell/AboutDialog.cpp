#include "shell/AboutDialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/SplashScreen.h"

namespace quorvane::shell {

namespace {
constexpr int kPictureWidth = 342;   // px
constexpr int kPictureHeight = 227;  // px, the splash's proportions
}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Help"));
    setModal(true);
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgProduct"));
    picture->setPixmap(productPicture(QSize(kPictureWidth, kPictureHeight)));

    auto* version = new QLabel(QStringLiteral("Version 2.00"), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);

    m_link = new QLabel(QString::fromLatin1(kMakerWebAddress), this);
    m_link->setObjectName(QStringLiteral("lblWebLink"));
    m_link->setAlignment(Qt::AlignCenter);
    m_link->setToolTip(QStringLiteral("Click here to visit our website"));
    m_link->setCursor(Qt::PointingHandCursor);
    QFont underlined = m_link->font();
    underlined.setUnderline(true);
    m_link->setFont(underlined);
    m_link->installEventFilter(this);
    setLinkHot(false);

    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(version);
    layout->addWidget(m_link);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutDialog::showEvent(QShowEvent* event) {
    setWindowTitle(QStringLiteral("About Tessaly Quorvane"));
    setLinkHot(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_link) {
        switch (event->type()) {
        case QEvent::Enter:
            setLinkHot(true);
            break;
        case QEvent::Leave:
            setLinkHot(false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && openUrl)
                openUrl(QUrl(QString::fromLatin1(kMakerWebAddress)));
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::setLinkHot(bool hot) {
    QPalette palette = m_link->palette();
    palette.setColor(QPalette::WindowText, hot ? QColor(Qt::red) : QColor(Qt::blue));
    m_link->setPalette(palette);
}

}  // namespace quorvane::shell
