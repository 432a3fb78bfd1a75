// The link label: a blue, underlined label that opens its URL through the desktop (a web
// address in the browser) or, without a URL, reports a plain click. Also the maker's web
// address and the desktop opener that the help window shares.
#pragma once

#include <QColor>
#include <QCursor>
#include <QLabel>
#include <QString>
#include <QUrl>
#include <functional>

class QEnterEvent;
class QEvent;
class QMouseEvent;

namespace quorvane::shell {

// The maker's web site ("Visit us on the web", the About dialog's link).
inline constexpr char kMakerWebAddress[] = "https://www.tessaly.example/quorvane";

// Hands a URL to something that opens it; true when it was opened.
using UrlOpener = std::function<bool(const QUrl&)>;

// The desktop's "open" action (QDesktopServices::openUrl).
bool OpenWithDesktop(const QUrl& url);

class TLink : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE setURL)
    Q_PROPERTY(QColor HoverColor READ HoverColor WRITE setHoverColor)

  public:
    static constexpr int kDefaultWidth = 50;  // px

    // A link opens URLs through `opener`; an empty opener means the desktop's.
    explicit TLink(QWidget* parent = nullptr, UrlOpener opener = {});
    TLink(const QString& text, QWidget* parent = nullptr, UrlOpener opener = {});

    QString URL() const { return m_url; }
    void setURL(const QString& url) { m_url = url; }
    QColor HoverColor() const { return m_hoverColor; }
    void setHoverColor(const QColor& color) { m_hoverColor = color; }
    void setOpener(UrlOpener opener);

    // What a click does: opens URL (the opener's result is ignored) or, when URL is
    // empty, emits clicked().
    void click();

  signals:
    void clicked();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QString m_url;
    QColor m_hoverColor = Qt::red;
    UrlOpener m_opener;
    bool m_pressed = false;
    // What the pointer's arrival replaced, restored when it leaves.
    bool m_hovering = false;
    QColor m_savedColor;
    bool m_savedHadCursor = false;
    QCursor m_savedCursor;
};

}  // namespace quorvane::shell
