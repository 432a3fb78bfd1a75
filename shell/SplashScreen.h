// The start-up picture: a borderless title card on top of everything, centred, that a
// click hides. Creating it also reads the command line into the start-up file name.
#pragma once

#include <QPixmap>
#include <QRectF>
#include <QSplashScreen>
#include <QStringList>

class QPainter;

namespace quorvane::shell {

// The product picture of the splash and the About dialog, drawn into `area`.
void drawProductPicture(QPainter& painter, const QRectF& area);
QPixmap productPicture(const QSize& size);

class SplashScreen : public QSplashScreen {
    Q_OBJECT

  public:
    static constexpr int kWidth = 513;   // px
    static constexpr int kHeight = 340;  // px

    // `arguments`: the command line without the program's own name.
    explicit SplashScreen(const QStringList& arguments = {});

    // All arguments joined with one blank (a path with blanks that arrived unquoted is
    // whole again); empty without arguments.
    QString startupFileName() const { return m_startupFileName; }
    bool startupFileExists() const { return m_startupFileExists; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QString m_startupFileName;
    bool m_startupFileExists = false;
};

}  // namespace quorvane::shell
