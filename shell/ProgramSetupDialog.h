// The Program Setup dialog: the user's preferences on three pages (Preferences,
// Calculation - Display, Report Layout), loaded from the settings store by Load_OPT and
// stored by Save_Opt, and the company logo chosen through the Company Logo dialog.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTabWidget;

namespace quorvane::project {
struct ProgramOptions;
class TReg;
}  // namespace quorvane::project

namespace quorvane::shell {

class CompanyLogoDialog;

class ProgramSetupDialog : public QDialog {
    Q_OBJECT

  public:
    enum Page { PreferencesPage = 0, CalculationDisplayPage = 1, ReportLayoutPage = 2 };

    // Voltage limit fields are clamped into this range, in %.
    static constexpr double kMaximumVoltageLimit = 50.0;
    // "Company Address Information" and "Prepared by" hold at most this many characters.
    static constexpr int kMaximumTextLength = 240;

    // `options` and `settings` must outlive the dialog; the dialog edits both.
    ProgramSetupDialog(project::ProgramOptions& options, project::TReg& settings,
                       QWidget* parent = nullptr);

    // The dialog "&View/Select Company Logo" shows; without one the button does nothing.
    // Not owned.
    void setCompanyLogoDialog(CompanyLogoDialog* dialog) { m_logoDialog = dialog; }

    // Reads every option from the settings store into memory and into the controls.
    void Load_OPT();
    // Stores the controls in the settings store and in memory.
    void Save_Opt();

    // The kW/HP choice can be changed only while no project is active.
    void setProjectActive(bool active);
    // Shows the page with the given index (Page); other values are ignored.
    void showPage(int page);
    int currentPage() const;

  signals:
    // Save_Opt stored the options; readers of the options refresh.
    void optionsSaved();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* createPreferencesPage();
    QWidget* createCalculationDisplayPage();
    QWidget* createReportLayoutPage();
    QLineEdit* createLimitField(const QString& name);
    QPlainTextEdit* createTextArea(const QString& name, const QString& hint);

    // The check boxes, the kW/HP choice and the limit fields from the options in memory.
    void showOptions();
    // The logo file name in the field and its hint, and its picture in the preview.
    void showLogo();
    // The options' company information and "Prepared by" texts into the text areas.
    void showTexts();
    void selectLogoClick();
    void clearLogoClick();
    void okClick();

    project::ProgramOptions& m_options;
    project::TReg& m_settings;
    CompanyLogoDialog* m_logoDialog = nullptr;
    bool m_projectActive = false;

    QTabWidget* m_pages = nullptr;
    QCheckBox* m_welcomeMessage = nullptr;
    QCheckBox* m_introScreen = nullptr;
    QCheckBox* m_realValues = nullptr;
    QCheckBox* m_scaleWithFundamental = nullptr;
    QCheckBox* m_specifyPcc1 = nullptr;
    QCheckBox* m_transformerLoad = nullptr;
    QComboBox* m_pcc1Resolution = nullptr;  // decimals of the PCC1 charts' value labels
    QComboBox* m_pcc2Resolution = nullptr;
    QRadioButton* m_kw = nullptr;
    QRadioButton* m_hp = nullptr;
    QLineEdit* m_limitSpecial = nullptr;
    QLineEdit* m_limitGeneral = nullptr;
    QLineEdit* m_limitDedicated = nullptr;
    QPlainTextEdit* m_companyInfo = nullptr;
    QPlainTextEdit* m_preparedBy = nullptr;
    QLineEdit* m_logoFile = nullptr;
    QLabel* m_logoPreview = nullptr;
};

// A voltage limit field's text when the field is left: the number clamped into
// 0 … 50 (not a number gives 0), with one decimal.
QString ClampVoltageLimitText(const QString& text);

}  // namespace quorvane::shell
