#include "shell/ProgramSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "project/ParameterTable.h"
#include "project/ProgramOptions.h"
#include "project/Settings.h"
#include "shell/CompanyLogoDialog.h"

namespace quorvane::shell {

namespace {

void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

QCheckBox* createCheckBox(QWidget* parent, const QString& name, const QString& caption,
                          const QString& hint = {}) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    if (!hint.isEmpty()) {
        setHint(box, hint);
    }
    return box;
}

QLabel* createLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* createButton(QWidget* parent, const QString& name, const QString& caption,
                          const QString& hint = {}) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    if (!hint.isEmpty()) {
        setHint(button, hint);
    }
    return button;
}

QString limitText(double value) {
    return project::FormatFixed(value, 1);
}

// Stored texts may carry the line ends of another platform.
QString normalisedLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool isExistingFile(const QString& fileName) {
    const QFileInfo info(fileName);
    return !fileName.isEmpty() && info.exists() && info.isFile();
}

}  // namespace

QString ClampVoltageLimitText(const QString& text) {
    double value = project::ParseDecimalText(text.trimmed()).value_or(0.0);
    if (!std::isfinite(value) || value < 0.0) {
        value = 0.0;
    }
    value = std::min(value, ProgramSetupDialog::kMaximumVoltageLimit);
    return limitText(value);
}

namespace {

// A limit field left by the user: its text checked and shown again.
void limitFieldExit(QLineEdit* field) {
    const QString text = ClampVoltageLimitText(field->text());
    if (text != field->text()) {
        field->setText(text);
    }
}

}  // namespace

ProgramSetupDialog::ProgramSetupDialog(project::ProgramOptions& options, project::TReg& settings,
                                       QWidget* parent)
    : QDialog(parent), m_options(options), m_settings(settings) {
    setObjectName(QStringLiteral("ProgramSetupDialog"));
    setWindowTitle(QStringLiteral("Program Setup"));
    setModal(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("tabPages"));
    m_pages->addTab(createPreferencesPage(), QStringLiteral("Preferences"));
    m_pages->addTab(createCalculationDisplayPage(), QStringLiteral("Calculation - Display"));
    m_pages->addTab(createReportLayoutPage(), QStringLiteral("Report Layout"));

    auto* goBack = createButton(this, QStringLiteral("btnGoBack"), QStringLiteral("&Go Back"),
                                QStringLiteral("Go back one page"));
    auto* nextPage = createButton(this, QStringLiteral("btnNextPage"), QStringLiteral("&Next Page"),
                                  QStringLiteral("Go to next page"));
    auto* cancel = createButton(this, QStringLiteral("btnCancel"), QStringLiteral("&Cancel"));
    auto* ok = createButton(this, QStringLiteral("btnOk"), QStringLiteral("&Ok"));
    ok->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(goBack);
    buttons->addWidget(nextPage);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(goBack, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(nextPage, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(cancel, &QPushButton::clicked, this, &ProgramSetupDialog::reject);
    connect(ok, &QPushButton::clicked, this, &ProgramSetupDialog::okClick);

    showOptions();
    showLogo();
}

QWidget* ProgramSetupDialog::createPreferencesPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pagePreferences"));
    // Kept for the report's addressee block; the user does not see it.
    m_welcomeMessage = createCheckBox(page, QStringLiteral("chkWelcomeMessage"),
                                      QStringLiteral("Welcome message"));
    m_welcomeMessage->setVisible(false);
    m_introScreen = createCheckBox(
        page, QStringLiteral("chkIntroScreen"), QStringLiteral("Project introduction screen"),
        QStringLiteral("Show project introduction screen when a new project is started"));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_welcomeMessage);
    layout->addWidget(m_introScreen);
    layout->addStretch();
    return page;
}

QLineEdit* ProgramSetupDialog::createLimitField(const QString& name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setMaximumWidth(60);
    field->setAlignment(Qt::AlignRight);
    // Digits and the point only; editing keys such as backspace are not text.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), field));
    // Bound to the field alone: the field can still be left while the dialog is being
    // destroyed.
    connect(field, &QLineEdit::editingFinished, field, [field] { limitFieldExit(field); });
    return field;
}

QWidget* ProgramSetupDialog::createCalculationDisplayPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageCalculationDisplay"));

    auto* program = new QGroupBox(QStringLiteral("Program"), page);
    program->setObjectName(QStringLiteral("grpProgram"));
    m_realValues = createCheckBox(
        program, QStringLiteral("chkRealValues"),
        QStringLiteral("Display harmonic charts using real values (A/V)"),
        QStringLiteral(
            "Check box to display harmonic charts in amps or volts, uncheck for percent"));
    m_scaleWithFundamental = createCheckBox(
        program, QStringLiteral("chkScaleWithFundamental"),
        QStringLiteral("Include fundamental in automatic graph scaling "),
        QStringLiteral(
            "When checked the software automatically scales graphs based on fundamental"));
    m_specifyPcc1 = createCheckBox(program, QStringLiteral("chkSpecifyPcc1"),
                                   QStringLiteral("Specify utility transformer"),
                                   QStringLiteral("Check to specify utility transformer"));
    m_transformerLoad = createCheckBox(
        program, QStringLiteral("chkTransformerLoad"),
        QStringLiteral("Show estimated transformer load in final report"),
        QStringLiteral("Check to show transformer load information on final report."));
    auto* programLayout = new QVBoxLayout(program);
    programLayout->addWidget(m_realValues);
    programLayout->addWidget(m_scaleWithFundamental);
    programLayout->addWidget(m_specifyPcc1);
    programLayout->addWidget(m_transformerLoad);

    auto* units = new QGroupBox(QStringLiteral(" Power Units "), page);
    units->setObjectName(QStringLiteral("grpPowerUnits"));
    m_kw = new QRadioButton(QStringLiteral("kW"), units);
    m_kw->setObjectName(QStringLiteral("rbKw"));
    m_hp = new QRadioButton(QStringLiteral("HP"), units);
    m_hp->setObjectName(QStringLiteral("rbHp"));
    auto* unitsNote = createLabel(units, QStringLiteral("lblPowerUnitsNote"),
                                  QStringLiteral("Power Units can only be changed when there is no "
                                                 "active project. Use Close Project to change."));
    unitsNote->setWordWrap(true);
    auto* unitsLayout = new QGridLayout(units);
    unitsLayout->addWidget(m_kw, 0, 0);
    unitsLayout->addWidget(m_hp, 1, 0);
    unitsLayout->addWidget(unitsNote, 0, 1, 2, 1);
    unitsLayout->setColumnStretch(1, 1);

    auto* limits = new QGroupBox(QStringLiteral("IEEE Voltage Limits"), page);
    limits->setObjectName(QStringLiteral("grpVoltageLimits"));
    m_limitSpecial = createLimitField(QStringLiteral("edtVlSpecial"));
    m_limitGeneral = createLimitField(QStringLiteral("edtVlGeneral"));
    m_limitDedicated = createLimitField(QStringLiteral("edtVlDedicated"));
    auto* limitsLayout = new QGridLayout(limits);
    const struct {
        const char* caption;
        const char* name;
        QLineEdit* field;
    } rows[] = {{"Special", "lblVlSpecial", m_limitSpecial},
                {"General", "lblVlGeneral", m_limitGeneral},
                {"Dedicated", "lblVlDedicated", m_limitDedicated}};
    int row = 0;
    for (const auto& r : rows) {
        auto* caption =
            createLabel(limits, QString::fromLatin1(r.name), QString::fromLatin1(r.caption));
        caption->setBuddy(r.field);
        limitsLayout->addWidget(caption, row, 0);
        limitsLayout->addWidget(r.field, row, 1);
        limitsLayout->addWidget(new QLabel(QStringLiteral("%"), limits), row, 2);
        ++row;
    }
    limitsLayout->setColumnStretch(3, 1);

    auto* resolution = new QGroupBox(QStringLiteral("Harmonic Graph Values Resolution"), page);
    resolution->setObjectName(QStringLiteral("grpResolution"));
    auto* resolutionLayout = new QFormLayout(resolution);
    for (auto [combo, name, caption] : {std::tuple{&m_pcc1Resolution, "PCC1RESOLUTION", "PCC1:"},
                                        std::tuple{&m_pcc2Resolution, "PCC2RESOLUTION", "PCC2:"}}) {
        *combo = new QComboBox(resolution);
        (*combo)->setObjectName(QString::fromLatin1(name));
        (*combo)->addItems({QStringLiteral("None"), QStringLiteral("0.1"), QStringLiteral("0.01"),
                            QStringLiteral("0.001")});
        resolutionLayout->addRow(QString::fromLatin1(caption), *combo);
    }

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(program);
    layout->addWidget(units);
    layout->addWidget(limits);
    layout->addWidget(resolution);
    layout->addStretch();
    return page;
}

QPlainTextEdit* ProgramSetupDialog::createTextArea(const QString& name, const QString& hint) {
    auto* area = new QPlainTextEdit;
    area->setObjectName(name);
    area->setTabChangesFocus(true);
    area->setFixedHeight(90);
    setHint(area, hint);
    // Refuses what goes beyond the limit: the surplus just typed or pasted before the
    // cursor is taken out again, otherwise the end is cut.
    connect(area, &QPlainTextEdit::textChanged, this, [area] {
        const int length = area->document()->characterCount() - 1;  // without the final break
        const int surplus = length - kMaximumTextLength;
        if (surplus <= 0) {
            return;
        }
        QTextCursor cursor = area->textCursor();
        if (cursor.position() >= surplus) {
            cursor.setPosition(cursor.position() - surplus, QTextCursor::KeepAnchor);
        } else {
            cursor.setPosition(kMaximumTextLength);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
    });
    return area;
}

QWidget* ProgramSetupDialog::createReportLayoutPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageReportLayout"));

    m_companyInfo = createTextArea(QStringLiteral("txtCompanyInfo"),
                                   QStringLiteral("Enter company address information"));
    m_preparedBy = createTextArea(QStringLiteral("txtPreparedBy"),
                                  QStringLiteral("Enter your information here"));
    auto* companyCaption = createLabel(page, QStringLiteral("lblCompanyInfo"),
                                       QStringLiteral("Company Address Information"));
    companyCaption->setBuddy(m_companyInfo);
    auto* preparedCaption =
        createLabel(page, QStringLiteral("lblPreparedBy"), QStringLiteral("Prepared by"));
    preparedCaption->setBuddy(m_preparedBy);

    auto* logoCaption =
        createLabel(page, QStringLiteral("lblLogoFile"), QStringLiteral("Custom Logo Filename:"));
    m_logoFile = new QLineEdit(page);
    m_logoFile->setObjectName(QStringLiteral("edtLogoFile"));
    m_logoFile->setReadOnly(true);
    logoCaption->setBuddy(m_logoFile);

    m_logoPreview = new QLabel(page);
    m_logoPreview->setObjectName(QStringLiteral("imgLogoPreview"));
    m_logoPreview->setFixedSize(CompanyLogoDialog::kPictureWidth,
                                CompanyLogoDialog::kPictureHeight);
    m_logoPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_logoPreview->setVisible(false);
    // Keeps the page's size when the preview is hidden.
    QSizePolicy keepSpace = m_logoPreview->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    m_logoPreview->setSizePolicy(keepSpace);

    auto* selectLogo = createButton(page, QStringLiteral("btnSelectLogo"),
                                    QStringLiteral("&View/Select Company Logo"),
                                    QStringLiteral("View/Select company logo"));
    auto* clearLogo = createButton(page, QStringLiteral("btnClearLogo"), QStringLiteral("&Clear"),
                                   QStringLiteral("Clear logo"));
    connect(selectLogo, &QPushButton::clicked, this, &ProgramSetupDialog::selectLogoClick);
    connect(clearLogo, &QPushButton::clicked, this, &ProgramSetupDialog::clearLogoClick);

    auto* logoButtons = new QHBoxLayout;
    logoButtons->addWidget(selectLogo);
    logoButtons->addWidget(clearLogo);
    logoButtons->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(companyCaption);
    layout->addWidget(m_companyInfo);
    layout->addWidget(preparedCaption);
    layout->addWidget(m_preparedBy);
    layout->addWidget(logoCaption);
    layout->addWidget(m_logoFile);
    layout->addWidget(m_logoPreview);
    layout->addLayout(logoButtons);
    layout->addWidget(createLabel(page, QStringLiteral("lblLogoNote1"),
                                  QStringLiteral("Your company logo will be displayed/printed")));
    layout->addWidget(
        createLabel(page, QStringLiteral("lblLogoNote2"),
                    QStringLiteral("in the upper left section on the report (above block #1).")));
    layout->addWidget(createLabel(page, QStringLiteral("lblCustomerNote"),
                                  QStringLiteral("#3: Indicates customer information.")));
    layout->addStretch();
    return page;
}

void ProgramSetupDialog::Load_OPT() {
    // Assigned in place: others hold references into the options.
    m_options = project::LoadProgramOptions(m_settings);
    showLogo();
    showOptions();
    showTexts();
}

void ProgramSetupDialog::Save_Opt() {
    m_options.LogoFileName = m_logoFile->text();
    m_options.PreparedBy = m_preparedBy->toPlainText();
    m_options.CompanyInfo = m_companyInfo->toPlainText();
    m_options.ShowCustomerBlock = m_welcomeMessage->isChecked();
    m_options.ShowIntroScreen = m_introScreen->isChecked();
    m_options.ChartsInRealValues = m_realValues->isChecked();
    m_options.ScaleWithFundamental = m_scaleWithFundamental->isChecked();
    m_options.SpecifyPcc1 = m_specifyPcc1->isChecked();
    m_options.ReportTransformerLoad = m_transformerLoad->isChecked();
    m_options.UseKilowatts = m_kw->isChecked();
    m_options.Pcc1Resolution = m_pcc1Resolution->currentIndex();
    m_options.Pcc2Resolution = m_pcc2Resolution->currentIndex();
    project::SaveProgramOptions(
        m_settings, m_options,
        {m_limitSpecial->text(), m_limitGeneral->text(), m_limitDedicated->text()});
    emit optionsSaved();
}

void ProgramSetupDialog::setProjectActive(bool active) {
    m_projectActive = active;
    m_kw->setEnabled(!active);
    m_hp->setEnabled(!active);
}

void ProgramSetupDialog::showPage(int page) {
    if (page >= 0 && page < m_pages->count()) {
        m_pages->setCurrentIndex(page);
    }
}

int ProgramSetupDialog::currentPage() const {
    return m_pages->currentIndex();
}

void ProgramSetupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;  // back from being minimised: not a new showing
    }
    if (const QScreen* s = screen()) {
        move(s->availableGeometry().center() - rect().center());
    }
    setProjectActive(m_projectActive);
    showOptions();
    showLogo();
    showTexts();
}

void ProgramSetupDialog::showOptions() {
    m_welcomeMessage->setChecked(m_options.ShowCustomerBlock);
    m_introScreen->setChecked(m_options.ShowIntroScreen);
    m_realValues->setChecked(m_options.ChartsInRealValues);
    m_scaleWithFundamental->setChecked(m_options.ScaleWithFundamental);
    m_specifyPcc1->setChecked(m_options.SpecifyPcc1);
    m_transformerLoad->setChecked(m_options.ReportTransformerLoad);
    m_pcc1Resolution->setCurrentIndex(m_options.Pcc1Resolution);
    m_pcc2Resolution->setCurrentIndex(m_options.Pcc2Resolution);
    // The choice follows memory, which the project file reader also sets.
    m_kw->setChecked(m_options.UseKilowatts);
    m_hp->setChecked(!m_options.UseKilowatts);
    m_limitSpecial->setText(limitText(m_options.VoltageLimits.Special));
    m_limitGeneral->setText(limitText(m_options.VoltageLimits.General));
    m_limitDedicated->setText(limitText(m_options.VoltageLimits.Dedicated));
}

void ProgramSetupDialog::showLogo() {
    const QString& fileName = m_options.LogoFileName;
    m_logoFile->setText(fileName);
    setHint(m_logoFile, fileName);
    if (!isExistingFile(fileName)) {
        m_logoPreview->setVisible(false);
        return;
    }
    // A picture that cannot be read leaves the preview as it was; the Company Logo
    // dialog is where the user hears about it.
    const QImage image = LoadPictureFitting(fileName, CompanyLogoDialog::kPictureWidth,
                                            CompanyLogoDialog::kPictureHeight);
    if (!image.isNull()) {
        m_logoPreview->setPixmap(QPixmap::fromImage(image));
    }
    m_logoPreview->setVisible(true);
}

void ProgramSetupDialog::showTexts() {
    m_companyInfo->setPlainText(normalisedLines(m_options.CompanyInfo));
    m_preparedBy->setPlainText(normalisedLines(m_options.PreparedBy));
}

void ProgramSetupDialog::selectLogoClick() {
    if (m_logoDialog == nullptr) {
        return;
    }
    m_options.LogoFileName = m_logoFile->text();
    m_logoDialog->exec();
    if (m_logoDialog->LogoAccepted()) {
        showLogo();
    }
}

void ProgramSetupDialog::clearLogoClick() {
    m_logoPreview->setVisible(false);
    m_logoPreview->clear();
    m_options.LogoFileName.clear();
    m_logoFile->clear();
    setHint(m_logoFile, {});
}

void ProgramSetupDialog::okClick() {
    // "&Ok" by its accelerator leaves the focus where it is: a limit field that was not
    // left is checked here, so no unchecked value is stored.
    for (QLineEdit* field : {m_limitSpecial, m_limitGeneral, m_limitDedicated}) {
        limitFieldExit(field);
    }
    Save_Opt();
    accept();
}

}  // namespace quorvane::shell
