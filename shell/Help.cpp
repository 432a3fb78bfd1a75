/*
 * Shows the program's HTML help pages in a separate window and works out the page file for a
 * topic. THelp turns help on only when setChmFile gets the expected collection name and the pages
 * folder holds .htm files. HelpTopic then maps a topic to a page path, creates one HelpWindow on
 * first use and keeps it parented to whichever modal dialog is active. HelpWindow follows qrc,
 * file and relative links itself and passes every other link to its opener.
 */
#include "shell/Help.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

// Resources of a static library are registered by hand; Q_INIT_RESOURCE must be used
// outside any namespace.
static void registerHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace quorvane::shell {

namespace {

// `name` with the extension of its last path piece replaced by `extension` (added when
// there is none).
QString changeExtension(const QString& name, const QString& extension) {
    // The last piece starts after the last '/' or '\\'; with neither, lastIndexOf gives -1 and
    // pieceStart is 0.
    const qsizetype pieceStart =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot before pieceStart belongs to a folder and is ignored: "a.b/c" with ".htm" gives
    // "a.b/c.htm", while "c.txt" gives "c.htm".
    const QString stem = dot >= pieceStart ? name.left(dot) : name;
    return stem + extension;
}

QUrl pageUrl(const QString& path) {
    // A resource path such as ":/pages/x.htm" becomes "qrc:/pages/x.htm"; any other path is taken
    // as a local file.
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

bool isCollectionPage(const QUrl& url) {
    const QString scheme = url.scheme();
    // A relative link has no scheme, so it counts as a collection page and is resolved against the
    // current page.
    return scheme.isEmpty() || scheme == QLatin1String("qrc") || scheme == QLatin1String("file");
}

}  // namespace

void InitHelpResources() {
    // A function-local static is initialised once, so the resources are registered on the first
    // call only, however many THelp objects call this.
    static const bool registered = (registerHelpResources(), true);
    Q_UNUSED(registered);
}

QString HelpCollectionFileName(const QString& name) {
    const qsizetype pieceStart =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1;
    // Only the file name is kept, so "dir\\Name.hlp" gives "Name.chm" and can be compared with
    // kHelpFileName.
    return changeExtension(name.mid(pieceStart), QStringLiteral(".chm"));
}

QString HelpPagePath(const QString& topic, const QString& pagesRoot) {
    QString root = pagesRoot;
    // A separator is added only to a non-empty root without one; an empty root leaves the page
    // path relative.
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root + changeExtension(topic, QStringLiteral(".htm"));
}

HelpWindow::HelpWindow(const QUrl& homePage, UrlOpener opener, QWidget* parent)
    : QWidget(parent, Qt::Window), m_home(homePage),
      m_opener(opener ? std::move(opener) : UrlOpener(&OpenWithDesktop)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Quorvane Help"));
    // The program ends when its main window closes: an open help window neither keeps it
    // (and its single-instance lock) alive nor ends it when closed last.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto makeButton = [this](const QString& name, const QString& text, const QString& hint) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(text);
        button->setToolTip(hint);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return button;
    };
    m_back = makeButton(QStringLiteral("btnHelpBack"), tr("&Back"), tr("Previous page"));
    m_forward = makeButton(QStringLiteral("btnHelpForward"), tr("&Forward"), tr("Next page"));
    m_homeButton = makeButton(QStringLiteral("btnHelpHome"), tr("&Contents"), tr("Help contents"));
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    // The browser does not follow links itself; anchorClicked goes to openLink, which picks the
    // browser or the opener.
    m_browser->setOpenLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_homeButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_homeButton, &QToolButton::clicked, this, [this] { showPage(m_home); });
    // The buttons start disabled and these signals enable them once the browser has history to
    // move through.
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::openLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateTitle);

    // Escape closes the window, as it closes a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    resize(760, 560);
}

void HelpWindow::showPage(const QUrl& page) {
    m_browser->setSource(page);
}

QUrl HelpWindow::currentPage() const {
    return m_browser->source();
}

void HelpWindow::openLink(const QUrl& link) {
    if (!isCollectionPage(link)) {
        m_opener(link);
        return;
    }
    // Resolving against the current source makes links between pages relative to the page that
    // holds them.
    showPage(m_browser->source().resolved(link));
}

void HelpWindow::updateTitle() {
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Quorvane Help") : tr("Quorvane Help - %1").arg(title));
}

THelp::THelp(QObject* parent, const QString& pagesRoot, UrlOpener opener)
    : QObject(parent), m_pagesRoot(pagesRoot), m_opener(std::move(opener)) {
    InitHelpResources();
}

THelp::~THelp() {
    // A window shown over a modal dialog belongs to that dialog.
    HelpWindow* window = m_window.data();
    // A window with a parent is left to that parent, which deletes it along with itself.
    if (window != nullptr && window->parentWidget() == nullptr)
        delete window;
}

void THelp::setChmFile(const QString& name) {
    const QString fileName = HelpCollectionFileName(name);
    // The comparison ignores case; for any other name m_chmFile stays as it was, and while it is
    // empty HelpTopic returns false.
    if (fileName.compare(QLatin1String(kHelpFileName), Qt::CaseInsensitive) != 0)
        return;
    const QDir pages(m_pagesRoot);
    // A missing folder, or one without a single .htm file, leaves help off.
    if (!pages.exists() || pages.entryList({QStringLiteral("*.htm")}, QDir::Files).isEmpty())
        return;
    m_chmFile = QLatin1String(kHelpFileName);
}

bool THelp::HelpTopic(const QString& topic) {
    if (m_chmFile.isEmpty())
        return false;
    const QString path = HelpPagePath(topic, m_pagesRoot);
    // A missing page returns false without creating, showing or reparenting the window.
    if (!QFileInfo(path).isFile())
        return false;

    // A window without a parent takes no input while a modal dialog (the wizard) is
    // open, so the help window goes with the dialog that asked for it.
    QWidget* modal = QApplication::activeModalWidget();
    HelpWindow* window = m_window.data();
    if (window == nullptr) {
        // The home page used by the Contents button is fixed here from kContentsTopic.
        window = new HelpWindow(pageUrl(HelpPagePath(QLatin1String(kContentsTopic), m_pagesRoot)),
                                m_opener, modal);
        m_window = window;
    } else if (window->parentWidget() != modal) {
        // setParent hides the widget; passing its current flags keeps it a separate window, and
        // show() below makes it visible again.
        window->setParent(modal, window->windowFlags());
    }
    window->showPage(pageUrl(path));
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

}  // namespace quorvane::shell
