// "About Tessaly Quorvane": the product picture, the version and a link to the maker's
// web site. Created once, hidden, and shown modally from the Help menu.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

#include "shell/Link.h"

class QLabel;
class QPushButton;

namespace quorvane::shell {

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // Opens the web address; the desktop's browser unless replaced.
    std::function<void(const QUrl&)> openUrl;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setLinkHot(bool hot);

    QLabel* m_link = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace quorvane::shell
