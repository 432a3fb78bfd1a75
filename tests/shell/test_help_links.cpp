// Help, links and the calculator: topic to page, the help pages' own links, the help
// window's navigation, the link label's hover and click, and the calculator search.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "shell/Calculator.h"
#include "shell/Help.h"
#include "shell/Link.h"
#include "shell/MitigationDialog.h"

using namespace quorvane::shell;

namespace {

const QString kPagesRoot = QStringLiteral(":/help/");
const QString kContentsPage = QStringLiteral(":/help/HLP_CONTENTS.htm");

QString readPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The link targets of a page (href and src attributes), as written.
QStringList linkTargets(const QString& html) {
    static const QRegularExpression attribute(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList targets;
    for (const QRegularExpressionMatch& match : attribute.globalMatch(html))
        targets.append(match.captured(1));
    return targets;
}

bool hasAnchor(const QString& html, const QString& anchor) {
    const QRegularExpression named(
        QStringLiteral("(?:id|name)\\s*=\\s*\"%1\"").arg(QRegularExpression::escape(anchor)));
    return html.contains(named);
}

bool isExternal(const QUrl& url) {
    return !url.scheme().isEmpty();
}

// The resource path of an internal link found on `page` (both resource paths).
QString resolvePage(const QString& page, const QUrl& link) {
    if (link.path().isEmpty())
        return page;
    return QFileInfo(page).absoluteDir().filePath(link.path());
}

// Every page the contents page leads to, directly or through other pages.
QSet<QString> pagesReachableFromContents() {
    QSet<QString> seen{kContentsPage};
    QStringList queue{kContentsPage};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        for (const QString& target : linkTargets(readPage(page))) {
            const QUrl link(target);
            if (isExternal(link) || !link.path().endsWith(QLatin1String(".htm")))
                continue;
            const QString next = resolvePage(page, link);
            if (!seen.contains(next)) {
                seen.insert(next);
                queue.append(next);
            }
        }
    }
    return seen;
}

void makeExecutable(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

struct OpenedUrls {
    QList<QUrl> urls;
    UrlOpener opener() {
        return [this](const QUrl& url) {
            urls.append(url);
            return true;
        };
    }
};

}  // namespace

class HelpLinksTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void collectionFileName_data();
    void collectionFileName();
    void topicPage_data();
    void topicPage();
    void helpTopic_data();
    void helpTopic();

    void contentsReachesEveryPage();
    void internalLinksResolve();
    void helpWindowNavigation();
    void helpOverModalDialog();
    void helpLetsTheProgramEnd();

    void linkDefaults();
    void linkHoverRestores_data();
    void linkHoverRestores();
    void linkClick_data();
    void linkClick();

    void startCalculator_data();
    void startCalculator();
};

void HelpLinksTest::initTestCase() {
    InitHelpResources();
    QVERIFY(QFileInfo(kContentsPage).isFile());
}

void HelpLinksTest::collectionFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("program path") << "/opt/quorvane/QVR_32.exe"
                                  << "QVR_32.chm";
    QTest::newRow("windows path") << "C:\\Program Files\\Quorvane\\QVR_32.chm"
                                  << "QVR_32.chm";
    QTest::newRow("no extension") << "QVR_32"
                                  << "QVR_32.chm";
    QTest::newRow("dotted folder") << "/opt/q.v/QVR_32"
                                   << "QVR_32.chm";
    QTest::newRow("two extensions") << "QVR_32.help.txt"
                                    << "QVR_32.help.chm";
}

void HelpLinksTest::collectionFileName() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(HelpCollectionFileName(name), expected);
}

void HelpLinksTest::topicPage_data() {
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("expected");
    QTest::newRow("contents") << "HLP_CONTENTS" << kPagesRoot << ":/help/HLP_CONTENTS.htm";
    QTest::newRow("other extension") << "HLP_TERMS.html" << kPagesRoot << ":/help/HLP_TERMS.htm";
    QTest::newRow("last extension only") << "a.b.c" << kPagesRoot << ":/help/a.b.htm";
    QTest::newRow("dot in a folder") << "dir.x/page" << kPagesRoot << ":/help/dir.x/page.htm";
    QTest::newRow("root without slash") << "HLP_CONTENTS"
                                        << "/usr/share/help"
                                        << "/usr/share/help/HLP_CONTENTS.htm";
}

void HelpLinksTest::topicPage() {
    QFETCH(QString, topic);
    QFETCH(QString, root);
    QFETCH(QString, expected);
    QCOMPARE(HelpPagePath(topic, root), expected);
}

void HelpLinksTest::helpTopic_data() {
    QTest::addColumn<QString>("pagesRoot");
    QTest::addColumn<QString>("chmFile");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("expectedChmFile");
    QTest::addColumn<QString>("expectedPage");  // empty: false, and no window

    QTest::newRow("contents") << kPagesRoot << "/opt/quorvane/QVR_32.chm"
                              << "HLP_CONTENTS"
                              << "QVR_32.chm"
                              << "qrc:/help/HLP_CONTENTS.htm";
    QTest::newRow("name from the program's path") << kPagesRoot << "/opt/quorvane/qvr_32.exe"
                                                  << "HLP_IEEE519.chm"
                                                  << "QVR_32.chm"
                                                  << "qrc:/help/HLP_IEEE519.htm";
    QTest::newRow("mitigation advisor")
        << kPagesRoot << "QVR_32.chm" << QString::fromLatin1(kMitigationHelpTopic) << "QVR_32.chm"
        << "qrc:/help/HLP_MITIGATION.htm";
    QTest::newRow("no such topic") << kPagesRoot << "QVR_32.chm"
                                   << "HLP_NO_SUCH_PAGE"
                                   << "QVR_32.chm"
                                   << "";
    QTest::newRow("collection not shipped") << kPagesRoot << "OTHER.chm"
                                            << "HLP_CONTENTS"
                                            << ""
                                            << "";
    QTest::newRow("pages absent") << ":/no-such-help/"
                                  << "QVR_32.chm"
                                  << "HLP_CONTENTS"
                                  << ""
                                  << "";
}

void HelpLinksTest::helpTopic() {
    QFETCH(QString, pagesRoot);
    QFETCH(QString, chmFile);
    QFETCH(QString, topic);
    QFETCH(QString, expectedChmFile);
    QFETCH(QString, expectedPage);

    THelp help(nullptr, pagesRoot);
    QVERIFY(!help.HelpTopic(QStringLiteral("HLP_CONTENTS")));  // nothing before setChmFile
    help.setChmFile(chmFile);
    QCOMPARE(help.ChmFile(), expectedChmFile);

    QCOMPARE(help.HelpTopic(topic), !expectedPage.isEmpty());
    if (expectedPage.isEmpty()) {
        QVERIFY(!help.window());
        return;
    }
    QVERIFY(help.window());
    QVERIFY(help.window()->isVisible());
    QCOMPARE(help.window()->currentPage(), QUrl(expectedPage));
    QVERIFY(!help.window()->browser()->toPlainText().isEmpty());
}

void HelpLinksTest::contentsReachesEveryPage() {
    const QStringList shipped = QDir(kPagesRoot).entryList({QStringLiteral("*.htm")}, QDir::Files);
    QVERIFY(shipped.size() > 5);
    const QSet<QString> reachable = pagesReachableFromContents();
    for (const QString& page : reachable)
        QVERIFY2(QFileInfo(page).isFile(), qPrintable(page + " is linked but not shipped"));
    for (const QString& name : shipped) {
        QVERIFY2(reachable.contains(kPagesRoot + name),
                 qPrintable(name + " cannot be reached from the contents"));
    }
}

void HelpLinksTest::internalLinksResolve() {
    const QStringList shipped = QDir(kPagesRoot).entryList({QStringLiteral("*.htm")}, QDir::Files);
    for (const QString& name : shipped) {
        const QString page = kPagesRoot + name;
        const QString html = readPage(page);
        QVERIFY2(html.contains(QLatin1String("<title>")), qPrintable(name + " has no title"));
        for (const QString& target : linkTargets(html)) {
            const QUrl link(target);
            const QString where = name + ": " + target;
            QVERIFY2(link.isValid() && !target.isEmpty(), qPrintable(where));
            if (isExternal(link))
                continue;
            const QString targetPage = resolvePage(page, link);
            QVERIFY2(QFileInfo(targetPage).isFile(), qPrintable(where + " leads nowhere"));
            if (link.hasFragment()) {
                QVERIFY2(hasAnchor(readPage(targetPage), link.fragment()),
                         qPrintable(where + " names a missing anchor"));
            }
        }
    }
}

void HelpLinksTest::helpWindowNavigation() {
    OpenedUrls opened;
    THelp help(nullptr, kPagesRoot, opened.opener());
    help.setChmFile(QStringLiteral("QVR_32.chm"));
    QVERIFY(help.HelpTopic(QStringLiteral("HLP_CONTENTS")));
    HelpWindow* window = help.window();
    QVERIFY(window);
    auto* back = window->findChild<QToolButton*>(QStringLiteral("btnHelpBack"));
    auto* forward = window->findChild<QToolButton*>(QStringLiteral("btnHelpForward"));
    auto* home = window->findChild<QToolButton*>(QStringLiteral("btnHelpHome"));
    QVERIFY(back && forward && home);
    QVERIFY(!back->isEnabled());
    QVERIFY(window->windowTitle().contains(QLatin1String("Contents")));

    // A link between pages stays in the window; a web link goes to the opener.
    window->openLink(QUrl(QStringLiteral("HLP_TERMS.htm#kfactor")));
    const QUrl terms(QStringLiteral("qrc:/help/HLP_TERMS.htm#kfactor"));
    QCOMPARE(window->currentPage(), terms);
    window->openLink(QUrl(QStringLiteral("https://www.tessaly.example/quorvane")));
    QCOMPARE(opened.urls,
             QList<QUrl>{QUrl(QStringLiteral("https://www.tessaly.example/quorvane"))});
    QCOMPARE(window->currentPage(), terms);

    QVERIFY(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(window->currentPage(), QUrl(QStringLiteral("qrc:/help/HLP_CONTENTS.htm")));
    QVERIFY(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(window->currentPage(), terms);
    QTest::mouseClick(home, Qt::LeftButton);
    QCOMPARE(window->currentPage(), QUrl(QStringLiteral("qrc:/help/HLP_CONTENTS.htm")));

    // A second topic reuses the window.
    QVERIFY(help.HelpTopic(QStringLiteral("HLP_IEC61000")));
    QCOMPARE(help.window(), window);
    QCOMPARE(window->currentPage(), QUrl(QStringLiteral("qrc:/help/HLP_IEC61000.htm")));

    // Escape closes it, wherever the focus is in it.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->browser()->setFocus();
    QTest::keyClick(window->browser(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

void HelpLinksTest::helpOverModalDialog() {
    THelp help(nullptr, kPagesRoot);
    help.setChmFile(QStringLiteral("QVR_32.chm"));
    QVERIFY(help.HelpTopic(QStringLiteral("HLP_CONTENTS")));
    QVERIFY(!help.window()->parentWidget());

    // Asked from a modal dialog (the wizard), the window goes with that dialog so that it
    // takes input; asked again without one, it stands on its own.
    {
        QDialog wizard;
        wizard.setModal(true);
        wizard.show();
        QCOMPARE(QApplication::activeModalWidget(), &wizard);
        QVERIFY(help.HelpTopic(QStringLiteral("HLP_STEP2_UTILITY")));
        QCOMPARE(help.window()->parentWidget(), &wizard);
        QVERIFY(help.window()->isWindow());
    }
    QVERIFY(!help.window());  // went with the dialog
    QVERIFY(help.HelpTopic(QStringLiteral("HLP_CONTENTS")));
    QVERIFY(help.window() && !help.window()->parentWidget());
}

// The program ends when its main window closes: help opened from it and still open
// keeps neither the event loop nor the single-instance lock alive.
void HelpLinksTest::helpLetsTheProgramEnd() {
    QWidget mainWindow;
    mainWindow.show();
    THelp help(&mainWindow, kPagesRoot);
    help.setChmFile(QStringLiteral("QVR_32.chm"));
    QVERIFY(help.HelpTopic(QStringLiteral("HLP_CONTENTS")));
    QVERIFY(help.window()->isVisible());
    QVERIFY(!help.window()->testAttribute(Qt::WA_QuitOnClose));

    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, &mainWindow, &QWidget::close);
    QTimer kept;  // what a window that keeps the program alive leads to
    kept.setSingleShot(true);
    connect(&kept, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    kept.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(lastClosed.count(), 1);
}

void HelpLinksTest::linkDefaults() {
    TLink link;
    QVERIFY(link.font().underline());
    QCOMPARE(link.palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(link.width(), TLink::kDefaultWidth);
    QCOMPARE(QString::fromLatin1(kMakerWebAddress),
             QStringLiteral("https://www.tessaly.example/quorvane"));
}

void HelpLinksTest::linkHoverRestores_data() {
    QTest::addColumn<QColor>("ownColor");
    QTest::addColumn<bool>("ownCursor");
    QTest::newRow("new link") << QColor(Qt::blue) << false;
    QTest::newRow("owner's colour and cursor") << QColor(Qt::darkGreen) << true;
}

void HelpLinksTest::linkHoverRestores() {
    QFETCH(QColor, ownColor);
    QFETCH(bool, ownCursor);
    QWidget window;  // a link inside a window, as in the program
    TLink link(QStringLiteral("Click here to visit our website"), &window);
    link.setHoverColor(Qt::red);
    QPalette palette = link.palette();
    palette.setColor(QPalette::WindowText, ownColor);
    link.setPalette(palette);
    if (ownCursor)
        link.setCursor(Qt::IBeamCursor);
    const Qt::CursorShape before = link.cursor().shape();

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&link, &enter);
    QCOMPARE(link.palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    QCOMPARE(link.palette().color(QPalette::WindowText), ownColor);
    QCOMPARE(link.cursor().shape(), before);
    QCOMPARE(link.testAttribute(Qt::WA_SetCursor), ownCursor);
}

void HelpLinksTest::linkClick_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QList<QUrl>>("expectedOpened");
    QTest::addColumn<int>("expectedClicks");
    QTest::newRow("web address") << QString::fromLatin1(kMakerWebAddress)
                                 << QList<QUrl>{QUrl(
                                        QStringLiteral("https://www.tessaly.example/quorvane"))}
                                 << 0;
    QTest::newRow("no address") << QString() << QList<QUrl>{} << 1;
}

void HelpLinksTest::linkClick() {
    QFETCH(QString, url);
    QFETCH(QList<QUrl>, expectedOpened);
    QFETCH(int, expectedClicks);
    OpenedUrls opened;
    TLink link(QStringLiteral("Visit us on the web"), nullptr, opened.opener());
    link.setURL(url);
    link.resize(120, 20);
    QSignalSpy clicks(&link, &TLink::clicked);

    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(opened.urls, expectedOpened);
    QCOMPARE(clicks.count(), expectedClicks);

    // Other buttons do nothing.
    QTest::mouseClick(&link, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(opened.urls, expectedOpened);
    QCOMPARE(clicks.count(), expectedClicks);
}

void HelpLinksTest::startCalculator_data() {
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<bool>("starterSucceeds");
    QTest::addColumn<QString>("expectedStarted");  // file name, empty: nothing started
    QTest::addColumn<bool>("expectedResult");
    QTest::newRow("first installed wins")
        << QStringList{"quorvane-no-calc", "fake-calc", "other-calc"} << true << "fake-calc"
        << true;
    QTest::newRow("order of the list")
        << QStringList{"other-calc", "fake-calc"} << true << "other-calc" << true;
    QTest::newRow("none installed") << QStringList{"quorvane-no-calc", ""} << true << "" << false;
    QTest::newRow("empty list") << QStringList{} << true << "" << false;
    QTest::newRow("does not start") << QStringList{"fake-calc"} << false << "fake-calc" << false;
}

void HelpLinksTest::startCalculator() {
    QFETCH(QStringList, programs);
    QFETCH(bool, starterSucceeds);
    QFETCH(QString, expectedStarted);
    QFETCH(bool, expectedResult);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    makeExecutable(folder.filePath(QStringLiteral("fake-calc")));
    makeExecutable(folder.filePath(QStringLiteral("other-calc")));

    QStringList started;
    const ProcessStarter starter = [&](const QString& program, const QStringList& arguments) {
        started.append(program);
        return arguments.isEmpty() && starterSucceeds;
    };
    QCOMPARE(StartCalculator(starter, {programs, {folder.path()}}), expectedResult);
    const QStringList expected =
        expectedStarted.isEmpty() ? QStringList{} : QStringList{folder.filePath(expectedStarted)};
    QCOMPARE(started, expected);
}

QTEST_MAIN(HelpLinksTest)
#include "test_help_links.moc"
