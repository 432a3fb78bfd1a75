#include "shell/WizardDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvane::shell {

WizardDialog::WizardDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fan"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setModal(true);

    auto* text =
        new QLabel(QStringLiteral("The estimation steps are not available in this build."), this);
    text->setObjectName(QStringLiteral("lblWizardPlaceholder"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnWizardClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    resize(640, 480);
}

}  // namespace quorvane::shell
