/*
 * Implements the link label. The constructor underlines the font and turns the text blue. On
 * hover, the label switches to HoverColor and a pointing-hand cursor and records what they
 * replaced; on leave, it restores them. A left press followed by a left release inside the label
 * counts as a click. click() hands the URL to the opener, and setOpener keeps the opener non-empty
 * by falling back to the desktop's.
 */
#include "shell/Link.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPalette>
#include <utility>

namespace quorvane::shell {

bool OpenWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

TLink::TLink(QWidget* parent, UrlOpener opener) : TLink(QString(), parent, std::move(opener)) {}

TLink::TLink(const QString& text, QWidget* parent, UrlOpener opener) : QLabel(text, parent) {
    setOpener(std::move(opener));
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
    resize(kDefaultWidth, height());
}

void TLink::setOpener(UrlOpener opener) {
    m_opener = opener ? std::move(opener) : UrlOpener(&OpenWithDesktop);
}

void TLink::click() {
    if (m_url.isEmpty()) {
        emit clicked();
        return;
    }
    // fromUserInput turns text without a scheme, such as a bare host name, into a usable URL. The
    // opener's bool result is discarded.
    m_opener(QUrl::fromUserInput(m_url));
}

void TLink::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    // m_hovering stops a second enter without a leave from saving the hover colour as the colour
    // to restore.
    if (m_hovering)
        return;
    m_hovering = true;
    m_savedColor = palette().color(QPalette::WindowText);
    // Remembers whether a cursor was set explicitly, so leave either restores it or unsets it to
    // return to the inherited cursor.
    m_savedHadCursor = testAttribute(Qt::WA_SetCursor);
    m_savedCursor = cursor();
    QPalette hover = palette();
    hover.setColor(QPalette::WindowText, m_hoverColor);
    setPalette(hover);
    setCursor(Qt::PointingHandCursor);
}

void TLink::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (!m_hovering)
        return;
    m_hovering = false;
    QPalette restored = palette();
    restored.setColor(QPalette::WindowText, m_savedColor);
    setPalette(restored);
    if (m_savedHadCursor)
        setCursor(m_savedCursor);
    else
        unsetCursor();
}

void TLink::mousePressEvent(QMouseEvent* event) {
    // Only a left press is claimed; other buttons get QLabel's handling.
    m_pressed = event->button() == Qt::LeftButton;
    if (m_pressed)
        event->accept();  // the release then comes back to the link
    else
        QLabel::mousePressEvent(event);
}

void TLink::mouseReleaseEvent(QMouseEvent* event) {
    // m_pressed is cleared on every release. A click needs the earlier left press and a left
    // release still inside the label, so dragging off before releasing cancels it.
    const bool wasPressed = std::exchange(m_pressed, false);
    QLabel::mouseReleaseEvent(event);
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        click();
}

}  // namespace quorvane::shell
