// The wizard on small screens: the size it opens at, what stays inside the window at the
// sizes of common laptop screens, and the size the user chose kept for the next time.
// The offscreen platform is given a 1366 x 768 screen (see main()).
#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "project/Settings.h"
#include "project/Wizard.h"
#include "project/Workspace.h"
#include "shell/DesktopProgram.h"
#include "shell/HarmonicChartView.h"
#include "shell/WizardDialog.h"
#include "tests/common/DesktopFixture.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;
using quorvane::tests::ScriptedUserInterface;

namespace {

constexpr QSize kScreen{1366, 768};

struct World : tests::DesktopFixture {
    shell::WizardDialog& wizard = program.wizard;

    World() {
        settings.setPath(QString::fromLatin1(project::kSettingsRoot));
        program.workspace.options.ShowIntroScreen = false;
        program.workspace.project.ProjectType = 1;
    }
    bool show() {
        wizard.show();
        return QTest::qWaitForWindowExposed(&wizard);
    }
    template <typename T = QWidget> T* find(const QString& name) {
        return wizard.findChild<T*>(name);
    }
    void click(const QString& name) {
        auto* button = find<QAbstractButton>(name);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // The visible buttons and the problem line outside every scrolling area: what must lie
    // inside the window. Empty when everything does; otherwise the names of those cut.
    QStringList cut() {
        QStringList names;
        QList<QWidget*> fixed;
        for (QAbstractButton* button : wizard.findChildren<QAbstractButton*>())
            fixed << button;
        fixed << find(QStringLiteral("ErrorMessage"));
        for (QWidget* widget : fixed) {
            if (!widget->isVisibleTo(&wizard))
                continue;
            bool scrolls = false;
            for (QWidget* p = widget->parentWidget(); p && p != &wizard; p = p->parentWidget())
                scrolls = scrolls || qobject_cast<QScrollArea*>(p) != nullptr;
            const QRect inWindow(widget->mapTo(&wizard, QPoint(0, 0)), widget->size());
            if (!scrolls && !wizard.rect().contains(inWindow))
                names << widget->objectName();
        }
        return names;
    }
};

}  // namespace

class WizardFitTest : public QObject {
    Q_OBJECT

  private slots:
    void fitSize_data();
    void fitSize();
    void opensInsideTheScreen();
    void nothingCut_data();
    void nothingCut();
    void sizeRemembered();
    void miniChartsReadable_data();
    void miniChartsReadable();
    void converterTypesShownWhole();
};

void WizardFitTest::fitSize_data() {
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("expected");
    const QSize none;
    const QSize small(600, 400);
    QTest::newRow("first time, 1366x768")
        << none << small << QRect(0, 0, 1366, 768) << QSize(1200, 728);
    QTest::newRow("first time, 1366x768 less a panel")
        << none << small << QRect(0, 0, 1366, 728) << QSize(1200, 688);
    QTest::newRow("first time, 1280x720")
        << none << small << QRect(0, 0, 1280, 720) << QSize(1200, 680);
    QTest::newRow("first time, 1024x600")
        << none << small << QRect(0, 0, 1024, 600) << QSize(1008, 560);
    QTest::newRow("first time, large screen")
        << none << small << QRect(0, 0, 1920, 1080) << QSize(1200, 780);
    QTest::newRow("stored size kept")
        << QSize(900, 640) << small << QRect(0, 0, 1366, 768) << QSize(900, 640);
    QTest::newRow("stored size larger than the screen")
        << QSize(3000, 2000) << small << QRect(1366, 0, 1024, 600) << QSize(1008, 560);
    QTest::newRow("stored size below what the pages need")
        << QSize(300, 200) << small << QRect(0, 0, 1366, 768) << small;
    QTest::newRow("stored width only")
        << QSize(900, 0) << small << QRect(0, 0, 1366, 768) << QSize(1200, 728);
}

void WizardFitTest::fitSize() {
    QFETCH(QSize, stored);
    QFETCH(QSize, minimum);
    QFETCH(QRect, available);
    QFETCH(QSize, expected);
    QCOMPARE(shell::FitWizardSize(stored, shell::kWizardPreferredSize, minimum, available),
             expected);
}

void WizardFitTest::opensInsideTheScreen() {
    World w;
    QVERIFY(w.show());
    const QRect available = w.wizard.screen()->availableGeometry();
    QCOMPARE(available.size(), kScreen);
    QVERIFY2(available.contains(w.wizard.frameGeometry()),
             qPrintable(QStringLiteral("%1x%2").arg(w.wizard.width()).arg(w.wizard.height())));
    QVERIFY(w.wizard.height() <= kScreen.height() - shell::kWizardFrameAllowance.top() -
                                     shell::kWizardFrameAllowance.bottom());
}

void WizardFitTest::nothingCut_data() {
    QTest::addColumn<QRect>("available");
    QTest::newRow("1366x768") << QRect(QPoint(0, 0), kScreen);
    QTest::newRow("1280x720") << QRect(0, 0, 1280, 720);
    QTest::newRow("1024x600") << QRect(0, 0, 1024, 600);
}

// Every step, the add-system page and the introduction at the size the wizard takes on
// such a screen: the pages need no more room than that, and nothing fixed is cut.
void WizardFitTest::nothingCut() {
    QFETCH(QRect, available);
    World w;
    QVERIFY(w.show());
    const QSize size = shell::FitWizardSize({}, shell::kWizardPreferredSize,
                                            w.wizard.minimumSizeHint(), available);
    QVERIFY2(QRect(QPoint(0, 0), size).contains(QRect(QPoint(0, 0), w.wizard.minimumSizeHint())),
             "the pages need more room than the screen has");
    w.wizard.resize(size);
    QTRY_COMPARE(w.wizard.size(), size);

    auto* steps = w.find<QTabWidget>(QStringLiteral("PageControl"));
    for (int step = 0; step < steps->count(); ++step) {
        if (step > 0)
            w.click(QStringLiteral("btnContinue"));
        QCOMPARE(steps->currentIndex(), step);
        QCoreApplication::processEvents();
        QVERIFY2(w.cut().isEmpty(),
                 qPrintable(QStringLiteral("step %1: %2").arg(step + 1).arg(w.cut().join(u' '))));
    }
    steps->setCurrentIndex(2);
    w.click(QStringLiteral("AddSystem"));
    QVERIFY(w.find(QStringLiteral("pnlSystemPage"))->isVisible());
    QCoreApplication::processEvents();
    QVERIFY2(w.cut().isEmpty(), qPrintable(w.cut().join(u' ')));
}

void WizardFitTest::sizeRemembered() {
    World w;
    QVERIFY(w.show());
    w.wizard.resize(1000, 640);
    QTRY_COMPARE(w.wizard.size(), QSize(1000, 640));
    w.wizard.reject();  // the close button's way
    QVERIFY(!w.wizard.isVisible());
    const QString section = QString::fromLatin1(shell::kWizardSizeSection);
    QCOMPARE(w.settings.ReadInteger(section, QString::fromLatin1(shell::kWizardWidthKey), 0), 1000);
    QCOMPARE(w.settings.ReadInteger(section, QString::fromLatin1(shell::kWizardHeightKey), 0), 640);

    w.wizard.resize(1200, 700);
    QVERIFY(w.show());
    QCOMPARE(w.wizard.size(), QSize(1000, 640));
    w.wizard.reject();

    // A size kept from a larger screen is fitted to this one.
    w.settings.WriteInteger(section, QString::fromLatin1(shell::kWizardWidthKey), 2400);
    w.settings.WriteInteger(section, QString::fromLatin1(shell::kWizardHeightKey), 1500);
    QVERIFY(w.show());
    QVERIFY(w.wizard.screen()->availableGeometry().contains(w.wizard.frameGeometry()));
}

void WizardFitTest::miniChartsReadable_data() {
    nothingCut_data();
}

// The add-system page's small chart, on its first visit: its left axis title fits along
// the plot, so Qt Charts need not shorten it.
void WizardFitTest::miniChartsReadable() {
    QFETCH(QRect, available);
    World w;
    QVERIFY(w.show());
    w.wizard.resize(shell::FitWizardSize({}, shell::kWizardPreferredSize,
                                         w.wizard.minimumSizeHint(), available));
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(2);
    w.click(QStringLiteral("AddSystem"));
    // The names of the charts shown, each followed by what is cut of its axis title.
    const auto check = [&w] {
        QStringList shown;
        for (const char* name : {"ITHD_CHART_MINI", "VTHD_CHART_MINI"}) {
            QWidget* host = w.find(QString::fromLatin1(name));
            auto* view = host ? host->findChild<shell::HarmonicChartView*>() : nullptr;
            if (!view || !host->isVisible())
                continue;
            QCoreApplication::processEvents();
            QChart* chart = view->chart();
            const QAbstractAxis* left = chart->axes(Qt::Vertical).value(0);
            const double title =
                left ? QFontMetricsF(left->titleFont()).horizontalAdvance(left->titleText()) : 0;
            shown << QString::fromLatin1(name);
            if (chart->plotArea().height() < title)
                shown << QStringLiteral("plot %1 px high, title %2 px long")
                             .arg(chart->plotArea().height())
                             .arg(title);
        }
        return shown;
    };
    QTRY_COMPARE(check(), QStringList{"ITHD_CHART_MINI"});
    // As small as the user can make the window: the page scrolls rather than squash them.
    w.wizard.resize(w.wizard.minimumSizeHint());
    QTRY_COMPARE(check(), QStringList{"ITHD_CHART_MINI"});
}

// The converter type list: its popup is as wide as its longest entry, and the field
// names the chosen type whole in its tooltip.
void WizardFitTest::converterTypesShownWhole() {
    World w;
    QVERIFY(w.show());
    w.find<QTabWidget>(QStringLiteral("PageControl"))->setCurrentIndex(2);
    w.click(QStringLiteral("AddSystem"));
    auto* types = w.find<QComboBox>(QStringLiteral("AppType"));
    QVERIFY(types);
    int longest = 0;
    int longestIndex = 0;
    for (int i = 0; i < types->count(); ++i) {
        const int width = types->view()->fontMetrics().horizontalAdvance(types->itemText(i));
        if (width > longest) {
            longest = width;
            longestIndex = i;
        }
    }
    QVERIFY(longest > types->width());  // the closed field cannot show it whole
    types->setCurrentIndex(longestIndex);
    QCOMPARE(types->toolTip(), types->itemText(longestIndex));
    types->setCurrentIndex(0);
    QCOMPARE(types->toolTip(), types->itemText(0));

    types->showPopup();
    QTRY_VERIFY(types->view()->isVisible());
    const QRect item = types->view()->visualRect(types->model()->index(longestIndex, 0));
    QVERIFY2(types->view()->viewport()->width() >= longest,
             qPrintable(QStringLiteral("popup %1 px, entry %2 px")
                            .arg(types->view()->viewport()->width())
                            .arg(longest)));
    QVERIFY(item.width() >= longest);
    types->hidePopup();
}

// The screen is set before the application starts: the offscreen platform reads its
// screens from a configuration file.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screen.json"));
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral("{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, "
                                "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                     .arg(kScreen.width())
                     .arg(kScreen.height())
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    WizardFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_wizard_fit.moc"
