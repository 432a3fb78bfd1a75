// Stand-in for the estimation wizard: the window the project commands open and close,
// titled as the wizard is, until the wizard's pages exist.
#pragma once

#include <QDialog>

namespace quorvane::shell {

class WizardDialog : public QDialog {
    Q_OBJECT

  public:
    explicit WizardDialog(QWidget* parent = nullptr);
};

}  // namespace quorvane::shell
