// The IEEE 519-2014 / 2022 panel of step 4 on the real wizard: present beside the verdicts,
// filled from the results display, its PCC1 row following the assessment, and "Details…"
// opening the details window with every failing order; the report's check box on step 5.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "project/ProjectSession.h"
#include "project/Settings.h"
#include "results/AssessmentDisplay.h"
#include "results/ResultsDisplay.h"
#include "shell/AssessmentDetailsDialog.h"
#include "shell/DesktopProgram.h"
#include "shell/WizardDialog.h"
#include "tests/common/DesktopFixture.h"
#include "tests/common/Ieee519Fixture.h"

using namespace quorvane;
using engine::Ieee519Edition;
using results::Ieee519PanelField;

namespace {

constexpr int kEstimationStep = 3;
constexpr int kReportStep = 4;

// Hands the next dialog shown over the wizard to `answer` once its modal loop runs, then
// closes it if it is still open.
class DialogAnswerer : public QObject {
  public:
    explicit DialogAnswerer(QWidget& wizard) : m_wizard(wizard) { qApp->installEventFilter(this); }
    ~DialogAnswerer() override { qApp->removeEventFilter(this); }

    std::function<void(QDialog*)> answer;
    int shown = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog || dialog == &m_wizard || !dialog->isWindow())
            return false;
        QPointer<QDialog> open = dialog;
        QMetaObject::invokeMethod(
            this,
            [this, open] {
                QDialog* const shownDialog = open.data();
                if (shownDialog == nullptr)
                    return;
                ++shown;
                if (answer)
                    answer(shownDialog);
                if (!open.isNull() && shownDialog->isVisible())
                    shownDialog->reject();
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    QWidget& m_wizard;
};

struct World : tests::DesktopFixture {
    shell::WizardDialog& wizard = program.wizard;
    DialogAnswerer dialogs{wizard};

    World() { settings.setPath(QString::fromLatin1(project::kSettingsRoot)); }

    bool open(const char* caseName) {
        program.session.Openfile(QStringLiteral(QUORVANE_TEST_DATA_DIR "/cases/") +
                                     QString::fromLatin1(caseName) +
                                     QStringLiteral("/project.QVRProj"),
                                 false);
        if (!program.session.ProjectActive())
            return false;
        wizard.show();
        return QTest::qWaitForWindowExposed(&wizard);
    }
    template <typename T = QWidget> T* find(const QString& name) {
        return wizard.findChild<T*>(name);
    }
    QLabel* label(Ieee519Edition e, engine::Pcc p, bool worst) {
        return find<QLabel>(Ieee519PanelField(e, p, worst));
    }
    void toStep(int step) {
        find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(step);
    }
};

}  // namespace

class AssessmentPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void panelFilled();
    void pcc1RowFollowsTheAssessment();
    void detailsListFailingOrders();
    void reportCheckBox();
};

// Step 4 shows the panel beside the Total System verdicts, each label mirroring its text.
void AssessmentPanelTest::panelFilled() {
    World w;
    QVERIFY(w.open("worked_example"));
    w.toStep(kEstimationStep);
    auto* panel = w.find<QGroupBox>(QStringLiteral("grpStep5Ieee519"));
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->title(), QStringLiteral("IEEE 519-2014 / 2022"));
    // The refresh of the open filled it.
    QVERIFY(w.wizard.display().assessment().last().has_value());
    QVERIFY(!w.label(Ieee519Edition::Y2014, engine::Pcc2, false)->text().isEmpty());
    QVERIFY(w.find(results::kIeee519DetailsButton)->isEnabled());

    const results::Ieee519Assessments assessments = tests::Ieee519Fixture();
    w.wizard.display().assessment().show(assessments);
    const results::NumberSeparators& separators = w.wizard.display().separators();
    for (std::size_t e = 0; e < assessments.size(); ++e) {
        const Ieee519Edition edition = engine::kIeee519Editions[e];
        QCOMPARE(w.label(edition, engine::Pcc2, false)->text(), QStringLiteral("Fail"));
        QCOMPARE(w.label(edition, engine::Pcc2, true)->text(),
                 results::Ieee519WorstText(assessments[e].pcc2, separators));
        QVERIFY(w.label(edition, engine::Pcc2, true)->isVisible());
    }
    QCOMPARE(w.label(Ieee519Edition::Y2022, engine::Pcc1, false)->text(), QStringLiteral("Pass"));
    // The existing verdicts are where they were.
    QVERIFY(w.find<QLabel>(QStringLiteral("lblStep5SpecialPcc2Value"))->isVisible());
}

void AssessmentPanelTest::pcc1RowFollowsTheAssessment() {
    World w;
    QVERIFY(w.open("worked_example"));
    w.toStep(kEstimationStep);
    results::Ieee519Assessments assessments = tests::Ieee519Fixture();
    w.wizard.display().assessment().show(assessments);
    QVERIFY(w.find(results::kIeee519Pcc1Caption)->isVisible());
    for (engine::Ieee519Assessment& a : assessments)
        a.pcc1.reset();
    w.wizard.display().assessment().show(assessments);
    QVERIFY(!w.find(results::kIeee519Pcc1Caption)->isVisible());
    for (const Ieee519Edition e : engine::kIeee519Editions) {
        QVERIFY(!w.label(e, engine::Pcc1, true)->isVisible());
        QVERIFY(w.label(e, engine::Pcc2, true)->isVisible());
    }
}

// "Details…" opens the details modally: a row for each criterion and each failing order,
// the 2014 second order among them; "&Close" closes it.
void AssessmentPanelTest::detailsListFailingOrders() {
    World w;
    QVERIFY(w.open("worked_example"));
    w.toStep(kEstimationStep);
    w.wizard.display().assessment().show(tests::Ieee519Fixture());

    QStringList rows;
    bool closed = false;
    w.dialogs.answer = [&](QDialog* dialog) {
        auto* details = qobject_cast<shell::AssessmentDetailsDialog*>(dialog);
        QVERIFY(details);
        QVERIFY(details->isModal());
        const QTableWidget* table = details->table();
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text().trimmed();
            rows << cells.join(u'|');
        }
        auto* close = details->findChild<QPushButton*>(QStringLiteral("btnAssessmentDetailsClose"));
        QVERIFY(close);
        QCOMPARE(close->text(), QStringLiteral("&Close"));
        QTest::mouseClick(close, Qt::LeftButton);
        closed = !details->isVisible();
    };
    auto* button = w.find<QPushButton>(results::kIeee519DetailsButton);
    QVERIFY(button && button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(w.dialogs.shown, 1);
    QVERIFY(closed);
    QCOMPARE(rows.size(), 22);
    QVERIFY2(rows.contains(QStringLiteral("PCC2|IEEE 519-2014|order I h2|4.0|3.0|1.33|Fail")),
             qPrintable(rows.join(u'\n')));
    QVERIFY(rows.contains(QStringLiteral("PCC2|IEEE 519-2022|TDD|89.1|15.0|5.94|Fail")));
    QVERIFY(!rows.contains(QStringLiteral("PCC2|IEEE 519-2022|order I h2|4.0|6.0|0.67|Pass")));
}

// Step 5 offers the assessment page, off by default, in either kind of report.
void AssessmentPanelTest::reportCheckBox() {
    World w;
    QVERIFY(w.open("worked_example"));
    w.toStep(kReportStep);
    auto* box = w.find<QCheckBox>(QStringLiteral("PAGE_R2D"));
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("IEEE 519-2014/2022 Assessment"));
    QVERIFY(!box->isChecked());
    QTest::mouseClick(w.find<QAbstractButton>(QStringLiteral("PAGE_R1")), Qt::LeftButton);
    QVERIFY(box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(w.program.workspace.form.selection(QStringLiteral("PAGE_R2D")), 1);
}

QTEST_MAIN(AssessmentPanelTest)
#include "test_assessment_panel.moc"
