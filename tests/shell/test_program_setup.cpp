// Program Setup and Company Logo: loading and storing the options, Cancel, the voltage
// limit fields, the power units with an active project, and choosing, refusing and
// clearing the company logo. Settings live in a temporary INI file; message boxes and
// file choices are answered from a script.
#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "project/ProgramOptions.h"
#include "project/Settings.h"
#include "shell/CompanyLogoDialog.h"
#include "shell/ProgramSetupDialog.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using project::MessageButtons;
using project::MessageKind;
using shell::CompanyLogoDialog;
using shell::ProgramSetupDialog;

namespace {

// Every key the tests store or read sits under this prefix in the INI file. Keys in the data
// tables, such as "PROGRAM/L2", are relative to it.
const QString kRoot = QStringLiteral("SOFTWARE/TESSALY/ZEZEVE/SETUP/");
// The exact warning text expected when a chosen logo file cannot be read as a picture.
const QString kInvalidPicture = QStringLiteral("Invalid graphic format, company logo not loaded !");

// The state a control shows: checked for boxes and choices, the text for text fields.
QVariant controlState(const QWidget* control) {
    // Check boxes and radio buttons both derive from QAbstractButton, so this one branch gives
    // their checked state.
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->isChecked();
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        return field->text();
    }
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(control)) {
        return area->toPlainText();
    }
    if (const auto* list = qobject_cast<const QComboBox*>(control)) {
        return list->currentText();
    }
    // Any other widget type gives an invalid QVariant, which fails a QCOMPARE against any expected
    // state.
    return {};
}

// Clicks a check box or choice on its indicator (its middle may be empty space).
void clickIndicator(QAbstractButton* button) {
    // Clicks 6 pixels in from the left at mid-height, where the indicator is drawn, instead of at
    // QTest's default position, the widget's centre.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

}  // namespace

class ProgramSetupTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void loadOpt_data();
    void loadOpt();
    void okStoresEveryKey();
    void cancelStoresNothing();
    void limitFieldLeft_data();
    void limitFieldLeft();
    void powerUnitsWithActiveProject_data();
    void powerUnitsWithActiveProject();
    void pageButtons();

    void pictureFilters_data();
    void pictureFilters();
    void logoSelectFile_data();
    void logoSelectFile();
    void logoShownWithFile_data();
    void logoShownWithFile();
    void viewSelectLogoShowsAcceptedPicture();
    void clearThenCancelKeepsStoredLogo();

  private:
    // Finds a named child of type T. A missing name aborts the whole run with qFatal instead of
    // failing one test, because every caller dereferences the result at once.
    template <typename T> T* control(QWidget& parent, const char* name) {
        auto* found = parent.findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return found;
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Writes a small picture (by the name's extension) or, for "text", a text file.
    QString fixture(const QString& name, const QString& kind);
    // store writes one value under kRoot and syncs, so the file holds it before a dialog reads
    // through m_reg.
    void store(const QString& key, const QString& value);
    QVariant stored(const QString& key) const;
    QMap<QString, QVariant> storedAll() const;
    // Shown and active, so that focus moves like the user's.
    void showActive(QWidget& window);

    // init rebuilds all of these for every test function and data row, so no state carries from
    // one test to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    // Built over m_settings, so it must be destroyed before m_settings; cleanup resets them in
    // that order.
    std::unique_ptr<project::TReg> m_reg;
    // The options in memory that the dialogs read and update. The tests check them after Ok or
    // Cancel.
    project::ProgramOptions m_options;
    // Records file-open requests and message boxes, and answers the open requests from openPaths.
    std::unique_ptr<tests::ScriptedUserInterface> m_scripted;
    tests::ScriptedUserInterface& ui() { return *m_scripted; }
};

void ProgramSetupTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The INI file lives in the temporary directory, so each test starts with an empty store and
    // touches no real user settings.
    m_settings =
        std::make_unique<QSettings>(path(QStringLiteral("settings.ini")), QSettings::IniFormat);
    m_reg = std::make_unique<project::TReg>(*m_settings);
    m_options = {};
    m_scripted = std::make_unique<tests::ScriptedUserInterface>();
}

// Reverse order of dependence: m_reg refers to m_settings, and the settings file lives inside
// m_dir, which deletes its files when reset. m_scripted is simply replaced by the next init.
void ProgramSetupTest::cleanup() {
    m_reg.reset();
    m_settings.reset();
    m_dir.reset();
}

QString ProgramSetupTest::fixture(const QString& name, const QString& kind) {
    const QString file = path(name);
    // A "text" fixture is a file that holds text but can carry a picture's extension, such as
    // "notes.jpg" or "drawing.wmf".
    if (kind == QLatin1String("text")) {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write("not a picture\r\n") < 0) {
            qFatal("cannot write fixture");
        }
    } else {
        QImage image(40, 20, QImage::Format_RGB32);
        // Any other kind is a colour name given to QColor. QImage::save chooses the format from
        // the extension, so a picture fixture needs an extension that QImage can write.
        image.fill(QColor(kind));
        if (!image.save(file)) {
            qFatal("cannot write fixture");
        }
    }
    return file;
}

void ProgramSetupTest::store(const QString& key, const QString& value) {
    m_settings->setValue(kRoot + key, value);
    m_settings->sync();
}

// Gives an invalid QVariant when the key was never written. The tests use isValid to tell "not
// stored" from "stored empty".
QVariant ProgramSetupTest::stored(const QString& key) const {
    m_settings->sync();
    return m_settings->value(kRoot + key);
}

// A snapshot of every key in the file, used to prove that Cancel writes nothing.
QMap<QString, QVariant> ProgramSetupTest::storedAll() const {
    m_settings->sync();
    QMap<QString, QVariant> all;
    for (const QString& key : m_settings->allKeys()) {
        all.insert(key, m_settings->value(key));
    }
    return all;
}

void ProgramSetupTest::showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Each row stores at most one value, loads the dialog and checks what one control shows. Loading
// also rewrites the value: "2.25" shows as "2.3", "12" as "12.0", a non-number for the general
// limit as its default "5.0", a CRLF line break as "\n", and PCC2 resolution "2" as "0.01".
void ProgramSetupTest::loadOpt_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");  // empty: nothing stored
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("shown");

    QTest::newRow("defaults: introduction screen") << "PROGRAM/L2"
                                                   << ""
                                                   << "chkIntroScreen" << QVariant(true);
    QTest::newRow("defaults: HP") << "PROGRAM/PS"
                                  << ""
                                  << "rbHp" << QVariant(true);
    QTest::newRow("defaults: special limit") << "LIMITS/VL_SPECIAL"
                                             << ""
                                             << "edtVlSpecial" << QVariant("3.0");
    QTest::newRow("defaults: dedicated limit") << "LIMITS/VL_DEDICATED"
                                               << ""
                                               << "edtVlDedicated" << QVariant("10.0");
    QTest::newRow("L2 off") << "PROGRAM/L2"
                            << "0"
                            << "chkIntroScreen" << QVariant(false);
    QTest::newRow("L3 on") << "PROGRAM/L3"
                           << "1"
                           << "chkRealValues" << QVariant(true);
    QTest::newRow("L4 on") << "PROGRAM/L4"
                           << "1"
                           << "chkScaleWithFundamental" << QVariant(true);
    QTest::newRow("L51 off") << "PROGRAM/L51"
                             << "0"
                             << "chkSpecifyPcc1" << QVariant(false);
    QTest::newRow("L7 off") << "PROGRAM/L7"
                            << "0"
                            << "chkTransformerLoad" << QVariant(false);
    // The welcome-message box still loads its value, even though the row's name calls it hidden.
    QTest::newRow("L1 off, hidden box") << "PROGRAM/L1"
                                        << "0"
                                        << "chkWelcomeMessage" << QVariant(false);
    QTest::newRow("kW") << "PROGRAM/PS"
                        << "1"
                        << "rbKw" << QVariant(true);
    QTest::newRow("defaults: resolution") << "PROGRAM/PCC1RESOLUTION"
                                          << ""
                                          << "PCC1RESOLUTION" << QVariant("None");
    QTest::newRow("PCC2 resolution") << "PROGRAM/PCC2RESOLUTION"
                                     << "2"
                                     << "PCC2RESOLUTION" << QVariant("0.01");
    QTest::newRow("general not a number") << "LIMITS/VL_GENERAL"
                                          << "abc"
                                          << "edtVlGeneral" << QVariant("5.0");
    QTest::newRow("special one decimal") << "LIMITS/VL_SPECIAL"
                                         << "2.25"
                                         << "edtVlSpecial" << QVariant("2.3");
    QTest::newRow("dedicated whole") << "LIMITS/VL_DEDICATED"
                                     << "12"
                                     << "edtVlDedicated" << QVariant("12.0");
    QTest::newRow("logo name") << "CUSTOMREP/LOGOFN"
                               << "/nowhere/logo.bmp"
                               << "edtLogoFile" << QVariant("/nowhere/logo.bmp");
    QTest::newRow("prepared by, two lines") << "USER/PREP"
                                            << "A. Engineer\r\nPlant 4"
                                            << "txtPreparedBy" << QVariant("A. Engineer\nPlant 4");
    QTest::newRow("company address") << "USER/CPINFO"
                                     << "Works Road 1"
                                     << "txtCompanyInfo" << QVariant("Works Road 1");
}

// Stores the row's value, runs Load_OPT, then checks both the control and the in-memory options.
void ProgramSetupTest::loadOpt() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, control);
    QFETCH(QVariant, shown);
    if (!value.isEmpty()) {
        store(key, value);
    }
    // The test reads m_options afterwards, so it expects the dialog to update this same object.
    ProgramSetupDialog dialog(m_options, *m_reg);
    dialog.Load_OPT();
    auto* widget = dialog.findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(controlState(widget), shown);
    // Memory agrees with the store: a fresh read gives the same options.
    const project::ProgramOptions fresh = project::LoadProgramOptions(*m_reg);
    QCOMPARE(m_options.VoltageLimits.General, fresh.VoltageLimits.General);
    QCOMPARE(m_options.UseKilowatts, fresh.UseKilowatts);
    QCOMPARE(m_options.LogoFileName, fresh.LogoFileName);
    QCOMPARE(m_options.ShowIntroScreen, fresh.ShowIntroScreen);
}

// Changes several options away from their defaults, then presses Ok. Every key must then be in the
// store, including untouched ones at their defaults. The intro screen starts at 1 and one click
// gives "0", and the dedicated limit typed as "8" is stored as "8.0".
void ProgramSetupTest::okStoresEveryKey() {
    ProgramSetupDialog dialog(m_options, *m_reg);
    QSignalSpy saved(&dialog, &ProgramSetupDialog::optionsSaved);
    dialog.Load_OPT();
    showActive(dialog);

    clickIndicator(control<QCheckBox>(dialog, "chkIntroScreen"));
    clickIndicator(control<QCheckBox>(dialog, "chkRealValues"));
    clickIndicator(control<QCheckBox>(dialog, "chkTransformerLoad"));
    clickIndicator(control<QRadioButton>(dialog, "rbKw"));
    auto* dedicated = control<QLineEdit>(dialog, "edtVlDedicated");
    // Selecting all first makes "8" replace the default "10.0" instead of being added to it.
    dedicated->selectAll();
    QTest::keyClicks(dedicated, QStringLiteral("8"));
    control<QComboBox>(dialog, "PCC1RESOLUTION")->setCurrentIndex(3);
    // Switches to the page that holds txtPreparedBy before typing into it.
    dialog.showPage(ProgramSetupDialog::ReportLayoutPage);
    QTest::keyClicks(control<QPlainTextEdit>(dialog, "txtPreparedBy"), QStringLiteral("Me"));
    QTest::mouseClick(control<QPushButton>(dialog, "btnOk"), Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(saved.count(), 1);
    const QMap<QString, QString> expected = {{"CUSTOMREP/LOGOFN", ""},
                                             {"USER/PREP", "Me"},
                                             {"USER/CPINFO", ""},
                                             {"PROGRAM/L1", "1"},
                                             {"PROGRAM/L2", "0"},
                                             {"PROGRAM/L3", "1"},
                                             {"PROGRAM/L4", "0"},
                                             {"PROGRAM/L51", "1"},
                                             {"PROGRAM/L7", "0"},
                                             {"PROGRAM/PS", "1"},
                                             {"LIMITS/VL_SPECIAL", "3.0"},
                                             {"LIMITS/VL_GENERAL", "5.0"},
                                             {"LIMITS/VL_DEDICATED", "8.0"},
                                             {"PROGRAM/PCC1RESOLUTION", "3"},
                                             {"PROGRAM/PCC2RESOLUTION", "0"}};
    // Each key must exist and not just compare equal: a key never written is invalid and fails the
    // first check.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant value = stored(it.key());
        QVERIFY2(value.isValid(), qPrintable(it.key()));
        QCOMPARE(value.toString(), it.value());
    }
    QCOMPARE(m_options.ShowIntroScreen, false);
    QCOMPARE(m_options.ChartsInRealValues, true);
    QCOMPARE(m_options.ReportTransformerLoad, false);
    QCOMPARE(m_options.UseKilowatts, true);
    QCOMPARE(m_options.VoltageLimits.Dedicated, 8.0);
    QCOMPARE(m_options.PreparedBy, QStringLiteral("Me"));
    QCOMPARE(m_options.Pcc1Resolution, 3);
}

// The two text fields start from stored values, so the test can tell a reload from the store apart
// from edits that were kept.
void ProgramSetupTest::cancelStoresNothing() {
    store(QStringLiteral("USER/PREP"), QStringLiteral("Stored preparer"));
    store(QStringLiteral("USER/CPINFO"), QStringLiteral("Stored address"));
    ProgramSetupDialog dialog(m_options, *m_reg);
    QSignalSpy saved(&dialog, &ProgramSetupDialog::optionsSaved);
    dialog.Load_OPT();
    // The snapshot is taken after Load_OPT, so nothing Load_OPT writes counts against Cancel.
    const QMap<QString, QVariant> before = storedAll();
    showActive(dialog);

    clickIndicator(control<QCheckBox>(dialog, "chkIntroScreen"));
    clickIndicator(control<QRadioButton>(dialog, "rbKw"));
    dialog.showPage(ProgramSetupDialog::ReportLayoutPage);
    QTest::keyClicks(control<QPlainTextEdit>(dialog, "txtPreparedBy"), QStringLiteral(" edited"));
    control<QPlainTextEdit>(dialog, "txtCompanyInfo")->setPlainText(QStringLiteral("Other"));
    QTest::mouseClick(control<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(saved.count(), 0);
    QCOMPARE(storedAll(), before);
    // Memory is unchanged too: the defaults are intro screen on and horsepower, so UseKilowatts
    // stays false.
    QCOMPARE(m_options.ShowIntroScreen, true);
    QCOMPARE(m_options.UseKilowatts, false);

    // Shown again: the edits are gone, texts come from the store once more.
    dialog.show();
    QCOMPARE(control<QPlainTextEdit>(dialog, "txtPreparedBy")->toPlainText(),
             QStringLiteral("Stored preparer"));
    QCOMPARE(control<QPlainTextEdit>(dialog, "txtCompanyInfo")->toPlainText(),
             QStringLiteral("Stored address"));
    QCOMPARE(control<QCheckBox>(dialog, "chkIntroScreen")->isChecked(), true);
    QCOMPARE(control<QRadioButton>(dialog, "rbHp")->isChecked(), true);
}

// Each row types into one limit field and leaves it. "75" is above 50 and shows as "50.0". In
// "7a5" the letter is refused, so "75" is entered and also gives "50.0". In "-6" the sign is
// refused, so "6" gives "6.0". "1.2.3" and an empty field both give "0.0".
void ProgramSetupTest::limitFieldLeft_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("above 50") << "edtVlGeneral"
                              << "75"
                              << "50.0";
    QTest::newRow("letters refused") << "edtVlGeneral"
                                     << "7a5"
                                     << "50.0";
    QTest::newRow("whole number") << "edtVlSpecial"
                                  << "4"
                                  << "4.0";
    QTest::newRow("rounded to one decimal") << "edtVlDedicated"
                                            << "7.25"
                                            << "7.3";
    QTest::newRow("two points") << "edtVlSpecial"
                                << "1.2.3"
                                << "0.0";
    QTest::newRow("empty") << "edtVlDedicated"
                           << ""
                           << "0.0";
    QTest::newRow("sign refused") << "edtVlGeneral"
                                  << "-6"
                                  << "6.0";
}

void ProgramSetupTest::limitFieldLeft() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ProgramSetupDialog dialog(m_options, *m_reg);
    dialog.Load_OPT();
    dialog.showPage(ProgramSetupDialog::CalculationDisplayPage);
    showActive(dialog);
    auto* edit = dialog.findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->setFocus();
    // Selecting all and pressing Backspace empties the field, so the typed text replaces the
    // loaded default.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, typed);
    // Tab moves focus away from the field, which is when the field is expected to be tidied. The
    // check that follows confirms focus really moved.
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), shown);
}

// Covers one case where the unit can change and one where it is locked.
void ProgramSetupTest::powerUnitsWithActiveProject_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("storedUnit");  // PS after clicking "kW" and "&Ok"

    QTest::newRow("no project: unit changes") << false << "1";
    QTest::newRow("active project: unit kept") << true << "0";
}

void ProgramSetupTest::powerUnitsWithActiveProject() {
    QFETCH(bool, active);
    QFETCH(QString, storedUnit);
    ProgramSetupDialog dialog(m_options, *m_reg);
    dialog.Load_OPT();
    // With a project active both unit choices are disabled. QTest's click on a disabled button
    // then does nothing, so PS stays at its default "0" and UseKilowatts stays false.
    dialog.setProjectActive(active);
    dialog.showPage(ProgramSetupDialog::CalculationDisplayPage);
    showActive(dialog);
    auto* kw = control<QRadioButton>(dialog, "rbKw");
    QCOMPARE(kw->isEnabled(), !active);
    QCOMPARE(control<QRadioButton>(dialog, "rbHp")->isEnabled(), !active);
    clickIndicator(kw);
    QTest::mouseClick(control<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("PROGRAM/PS")).toString(), storedUnit);
    QCOMPARE(m_options.UseKilowatts, !active);
}

// The window title and the three tab labels are checked first. Then come the edges of paging: Back
// on the first page stays at 0, three Nexts from page 0 stop at the last page, 2, and an
// out-of-range showPage(7) leaves the page as it was.
void ProgramSetupTest::pageButtons() {
    ProgramSetupDialog dialog(m_options, *m_reg);
    dialog.show();
    auto* tabs = control<QTabWidget>(dialog, "tabPages");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Program Setup"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("Preferences"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Calculation - Display"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Report Layout"));

    auto* back = control<QPushButton>(dialog, "btnGoBack");
    auto* next = control<QPushButton>(dialog, "btnNextPage");
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(dialog.currentPage(), 0);
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(dialog.currentPage(), 2);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(dialog.currentPage(), 1);
    dialog.showPage(7);
    QCOMPARE(dialog.currentPage(), 1);
    dialog.showPage(ProgramSetupDialog::ReportLayoutPage);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("pageReportLayout"));
}

// "&Select File" offers a format of the program's list only when the image reader here
// reads it (the Windows metafiles it never does): its own entry and its place in "All".
void ProgramSetupTest::pictureFilters_data() {
    QTest::addColumn<QString>("label");  // the entry's label when it is offered
    QTest::addColumn<QString>("pattern");
    QTest::newRow("jpg") << "JPEG Image File (*.jpg)"
                         << "*.jpg";
    QTest::newRow("jpeg") << "JPEG Image File (*.jpeg)"
                          << "*.jpeg";
    QTest::newRow("bmp") << "Bitmaps (*.bmp)"
                         << "*.bmp";
    QTest::newRow("emf") << "Enhanced Metafiles (*.emf)"
                         << "*.emf";
    QTest::newRow("wmf") << "Metafiles (*.wmf)"
                         << "*.wmf";
}

void ProgramSetupTest::pictureFilters() {
    QFETCH(QString, label);
    QFETCH(QString, pattern);
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    // The data tag ("jpg", "emf", and so on) doubles as the format name that QImageReader reports.
    const bool supported = readable.contains(QTest::currentDataTag());
    const QList<project::FileFilter> filters = CompanyLogoDialog::PictureFileFilters();

    bool listed = false;
    for (const project::FileFilter& filter : filters) {
        listed = listed || (filter.label == label && filter.patterns == pattern);
        // Every offered pattern must be readable here. section with -1 takes the text after the
        // last dot, so "*.jpeg" gives "jpeg".
        for (const QString& offered : filter.patterns.split(u' '))
            QVERIFY2(readable.contains(offered.section(u'.', -1).toLatin1()), qPrintable(offered));
    }
    QCOMPARE(listed, supported);
    QVERIFY(!filters.isEmpty());
    // The first filter is the combined "All (...)" entry, whose label and patterns list each
    // supported format.
    const project::FileFilter& all = filters.first();
    QVERIFY(all.label.startsWith(QLatin1String("All (")));
    QCOMPARE(all.patterns.split(u' ').contains(pattern), supported);
    QCOMPARE(all.label.contains(pattern), supported);
}

// Columns: the picture picked in the file choice, whether the logo dialog closes with Ok, and the
// expected warning, acceptance and name. A text file named ".jpg" warns, is not accepted, yet
// keeps the chosen name. Cancel restores the previous name. A cancelled choice with Ok keeps the
// old, still loaded, picture accepted.
void ProgramSetupTest::logoSelectFile_data() {
    QTest::addColumn<QString>("chosen");  // fixture name; empty: the choice is cancelled
    QTest::addColumn<QString>("kind");    // colour of a picture, or "text"
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("nameIsChosen");  // otherwise the name the dialog opened with

    QTest::newRow("jpeg, Ok") << "new.jpg"
                              << "red" << true << false << true << true;
    QTest::newRow("bitmap, Ok") << "new.bmp"
                                << "blue" << true << false << true << true;
    QTest::newRow("jpeg, Cancel restores") << "new.jpg"
                                           << "red" << false << false << false << false;
    QTest::newRow("text named jpg, Ok accepts nothing") << "notes.jpg"
                                                        << "text" << true << true << false << true;
    QTest::newRow("metafile name, Ok accepts nothing") << "drawing.wmf"
                                                       << "text" << true << true << false << true;
    QTest::newRow("choice cancelled, Ok keeps old") << ""
                                                    << "" << true << false << true << false;
}

void ProgramSetupTest::logoSelectFile() {
    QFETCH(QString, chosen);
    QFETCH(QString, kind);
    QFETCH(bool, pressOk);
    QFETCH(bool, warned);
    QFETCH(bool, accepted);
    QFETCH(bool, nameIsChosen);
    // A readable old logo is loaded first, so PictureLoaded holds before any new choice.
    const QString previous = fixture(QStringLiteral("old.bmp"), QStringLiteral("green"));
    // An empty chosen name puts an empty path in openPaths, which the last data row treats as a
    // cancelled file choice.
    const QString chosenPath = chosen.isEmpty() ? QString() : fixture(chosen, kind);
    m_options.LogoFileName = previous;
    ui().openPaths = {chosenPath};

    CompanyLogoDialog dialog(m_options, ui());
    dialog.show();
    QVERIFY(dialog.PictureLoaded());
    QTest::mouseClick(control<QPushButton>(dialog, "btnSelectFile"), Qt::LeftButton);
    // Exactly one file-open request is expected, and its filters must match PictureFileFilters
    // entry by entry, in label and patterns.
    QCOMPARE(ui().openRequests.size(), 1);
    const QList<project::FileFilter> filters = ui().openRequests.at(0).filters;
    const QList<project::FileFilter> offered = CompanyLogoDialog::PictureFileFilters();
    QCOMPARE(filters.size(), offered.size());
    for (qsizetype i = 0; i < filters.size(); ++i) {
        QCOMPARE(filters.at(i).label, offered.at(i).label);
        QCOMPARE(filters.at(i).patterns, offered.at(i).patterns);
    }
    QTest::mouseClick(control<QPushButton>(dialog, pressOk ? "btnOk" : "btnCancel"),
                      Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    // A warning is expected only when the chosen file is not a readable picture, and then exactly
    // one, with Ok as its only button.
    QCOMPARE(ui().messages.size(), warned ? 1 : 0);
    if (warned) {
        QCOMPARE(ui().messages.at(0).kind, MessageKind::Warning);
        QCOMPARE(ui().messages.at(0).buttons, MessageButtons::Ok);
        QCOMPARE(ui().messages.at(0).text, kInvalidPicture);
    }
    QCOMPARE(dialog.LogoAccepted(), accepted);
    QCOMPARE(dialog.LogoFileName(), nameIsChosen ? chosenPath : previous);
    // Whatever name the dialog ends with is also written back into the shared options.
    QCOMPARE(m_options.LogoFileName, dialog.LogoFileName());
}

void ProgramSetupTest::logoShownWithFile_data() {
    QTest::addColumn<QString>("kind");  // colour of a picture, "text", or "" for no file
    QTest::addColumn<bool>("warned");
    QTest::addColumn<int>("pictureHeight");

    // A loaded picture makes the label kPictureHeight tall. Without one its height is 0.
    QTest::newRow("picture") << "red" << false << CompanyLogoDialog::kPictureHeight;
    QTest::newRow("not a picture") << "text" << true << 0;
    QTest::newRow("missing file") << "" << false << 0;
}

void ProgramSetupTest::logoShownWithFile() {
    QFETCH(QString, kind);
    QFETCH(bool, warned);
    QFETCH(int, pictureHeight);
    // With no kind, the name points to a file that was never written: a missing file gives no
    // warning, only no picture.
    m_options.LogoFileName = kind.isEmpty() ? path(QStringLiteral("gone.bmp"))
                                            : fixture(QStringLiteral("logo.bmp"), kind);
    CompanyLogoDialog dialog(m_options, ui());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Company Logo"));
    QCOMPARE(ui().messages.size(), warned ? 1 : 0);
    // Ok accepts the logo only when a picture was loaded, so a missing or unreadable file is never
    // accepted.
    QCOMPARE(dialog.PictureLoaded(), pictureHeight > 0);
    QCOMPARE(control<QLabel>(dialog, "imgLogo")->height(), pictureHeight);
    QTest::mouseClick(control<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
    QCOMPARE(dialog.LogoAccepted(), pictureHeight > 0);
}

// Sets the logo dialog's file choice to answer with a readable JPEG. With no logo stored, the
// preview is hidden.
void ProgramSetupTest::viewSelectLogoShowsAcceptedPicture() {
    const QString chosen = fixture(QStringLiteral("company.jpg"), QStringLiteral("navy"));
    ui().openPaths = {chosen};
    ProgramSetupDialog dialog(m_options, *m_reg);
    CompanyLogoDialog logo(m_options, ui());
    // The setup dialog opens this logo dialog when "Select Logo" is pressed, so the test can reach
    // it.
    dialog.setCompanyLogoDialog(&logo);
    dialog.Load_OPT();
    dialog.showPage(ProgramSetupDialog::ReportLayoutPage);
    dialog.show();
    QVERIFY(!control<QLabel>(dialog, "imgLogoPreview")->isVisible());

    // The logo dialog runs modally: answer it once it is up, and never leave it open.
    std::function<void()> answer = [&logo, &answer] {
        if (!logo.isVisible()) {
            QTimer::singleShot(0, &logo, answer);
            return;
        }
        QTest::mouseClick(logo.findChild<QPushButton*>(QStringLiteral("btnSelectFile")),
                          Qt::LeftButton);
        QTest::mouseClick(logo.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        // Rejecting when Ok did not close the dialog ends the modal loop, so the click on
        // btnSelectLogo can return and the checks can report the failure.
        if (logo.isVisible()) {
            logo.reject();
        }
    };
    QTimer::singleShot(0, &logo, answer);
    QTest::mouseClick(control<QPushButton>(dialog, "btnSelectLogo"), Qt::LeftButton);

    QVERIFY(logo.LogoAccepted());
    auto* field = control<QLineEdit>(dialog, "edtLogoFile");
    QCOMPARE(field->text(), chosen);
    QCOMPARE(field->toolTip(), chosen);
    QVERIFY(control<QLabel>(dialog, "imgLogoPreview")->isVisible());
    // Nothing is stored yet: the setup dialog writes the logo name only on its own Ok.
    QVERIFY(!stored(QStringLiteral("CUSTOMREP/LOGOFN")).isValid());
}

// A stored, readable logo makes the preview visible before Clear is pressed.
void ProgramSetupTest::clearThenCancelKeepsStoredLogo() {
    const QString logoFile = fixture(QStringLiteral("logo.bmp"), QStringLiteral("red"));
    store(QStringLiteral("CUSTOMREP/LOGOFN"), logoFile);
    ProgramSetupDialog dialog(m_options, *m_reg);
    dialog.Load_OPT();
    dialog.showPage(ProgramSetupDialog::ReportLayoutPage);
    dialog.show();
    auto* preview = control<QLabel>(dialog, "imgLogoPreview");
    QVERIFY(preview->isVisible());

    QTest::mouseClick(control<QPushButton>(dialog, "btnClearLogo"), Qt::LeftButton);
    QVERIFY(!preview->isVisible());
    QCOMPARE(control<QLineEdit>(dialog, "edtLogoFile")->text(), QString());
    QTest::mouseClick(control<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);

    // Cancel leaves the stored name alone, but the in-memory name was already emptied by Clear. So
    // showing the dialog again gives an empty field, not the stored file.
    QCOMPARE(stored(QStringLiteral("CUSTOMREP/LOGOFN")).toString(), logoFile);
    QCOMPARE(m_options.LogoFileName, QString());
    dialog.show();
    QCOMPARE(control<QLineEdit>(dialog, "edtLogoFile")->text(), QString());
}

QTEST_MAIN(ProgramSetupTest)
#include "test_program_setup.moc"
