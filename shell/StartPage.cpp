/*
 * Builds the main window's home area as two pages in a stacked widget inside a frameless scroll
 * area. The start page holds the title, New and Open buttons, four recent-project link buttons and
 * a Help link. The summary page holds the project's name, system count, four PCC2 verdicts, a red
 * problem line and the wizard button. refresh() picks the page from
 * ProjectSession::ProjectActive(), and session and form signals keep the texts current, with
 * status and form changes batched through scheduleSummary.
 */
#include "shell/StartPage.h"

#include <QAction>
#include <QCommandLinkButton>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "project/ProjectSession.h"
#include "project/Workspace.h"

namespace quorvane::shell {

namespace {

// The form's fields of the PCC2 verdicts, in the order of the wizard's compliance table.
constexpr std::array<const char*, 4> kVerdictCaptions{"Special", "General", "Dedicated", "IEC"};
// Parallel to kVerdictCaptions: index i names the form field shown beside caption i, so index 0
// pairs Special with lblStep5SpecialPcc2Value.
constexpr std::array<const char*, 4> kVerdictFields{
    "lblStep5SpecialPcc2Value", "lblStep5GeneralPcc2Value", "lblStep5DedicatedPcc2Value",
    "lblStep5IecPcc2Value"};
const char* const kProblemField = "ErrorMessage";

QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

QToolButton* commandButton(QWidget* parent, const QString& objectName, QAction* action) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    // The button takes its text, icon and enabled state from the action and triggers it when
    // clicked, so it follows the menu entry.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(false);
    return button;
}

void setHeading(QLabel* label, double scale) {
    QFont font = label->font();
    font.setBold(true);
    // Scales the label's current point size, so 1.0 only bolds and 2.0 doubles the size for the
    // start title.
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
}

// The menu caption as it reads in a sentence: without its mnemonic marker.
QString plainCaption(const QAction* action) {
    QString caption = action->text();
    // Removes each '&' not followed by another '&': "&Contents" becomes "Contents", and "A && B"
    // keeps its first '&' and drops the second, giving "A & B".
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return caption;
}

}  // namespace

StartPage::StartPage(project::ProjectSession& session, project::Workspace& workspace,
                     const Commands& commands, QWidget* parent)
    : QWidget(parent), m_session(session), m_workspace(workspace), m_commands(commands) {
    setObjectName(QStringLiteral("StartPage"));
    // Scrolled rather than squeezed: the page never sets a minimum size on the window.
    auto* scroll = new QScrollArea(this);
    // The stack fills the viewport while it fits instead of staying at its size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_stack = new QStackedWidget(scroll);
    scroll->setWidget(m_stack);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // No project: the program's name, New, Open, the recent projects and Help.
    m_start = new QWidget(m_stack);
    m_start->setObjectName(QStringLiteral("pgStart"));
    auto* start = new QVBoxLayout(m_start);
    start->setContentsMargins(32, 24, 32, 24);
    QLabel* title = makeLabel(m_start, QStringLiteral("lblStartTitle"),
                              QString::fromLatin1(project::ProjectSession::kApplicationTitle));
    setHeading(title, 2.0);
    start->addWidget(title);
    start->addSpacing(16);
    auto* commandsRow = new QHBoxLayout;
    commandsRow->addWidget(
        commandButton(m_start, QStringLiteral("btnStartNewProject"), commands.newProject));
    commandsRow->addWidget(
        commandButton(m_start, QStringLiteral("btnStartOpenProject"), commands.openProject));
    commandsRow->addStretch(1);
    start->addLayout(commandsRow);
    start->addSpacing(16);
    QLabel* recentHeading =
        makeLabel(m_start, QStringLiteral("lblStartRecent"), QStringLiteral("Recent Projects"));
    setHeading(recentHeading, 1.0);
    start->addWidget(recentHeading);
    m_noRecent = makeLabel(m_start, QStringLiteral("lblStartNoRecent"), QStringLiteral("None"));
    start->addWidget(m_noRecent);
    // commands.recent has the same four slots as m_recentButtons, so index i pairs button
    // btnStartRecent(i+1) with menu slot i. Texts and visibility are set later by refreshRecent.
    for (std::size_t i = 0; i < m_recentButtons.size(); ++i) {
        auto* entry = new QCommandLinkButton(m_start);
        entry->setObjectName(QStringLiteral("btnStartRecent%1").arg(i + 1));
        QAction* action = commands.recent[i];
        // The menu's entry for the same slot, so that both open the same way.
        connect(entry, &QAbstractButton::clicked, action, [action] { action->trigger(); });
        start->addWidget(entry);
        m_recentButtons[i] = entry;
    }
    start->addSpacing(16);
    // The caption is HTML-escaped because the label renders rich text, and the shortcut is written
    // the platform's way. The sentence is built once, so later changes to the action's text or
    // shortcut do not reach it.
    const QString helpText =
        QStringLiteral("For help, choose <a href=\"help\">%1</a> on the "
                       "Help menu or press %2.")
            .arg(plainCaption(commands.helpContents).toHtmlEscaped(),
                 commands.helpContents->shortcut().toString(QKeySequence::NativeText));
    QLabel* help = makeLabel(m_start, QStringLiteral("lblStartHelp"), helpText);
    help->setTextFormat(Qt::RichText);
    // Any link in the label runs Help Contents; the href is never inspected.
    connect(help, &QLabel::linkActivated, commands.helpContents, &QAction::trigger);
    start->addWidget(help);
    start->addStretch(1);
    m_stack->addWidget(m_start);

    // An active project: its name, systems, PCC2 verdicts, problem line and the wizard.
    m_summary = new QWidget(m_stack);
    m_summary->setObjectName(QStringLiteral("pgSummary"));
    auto* summary = new QVBoxLayout(m_summary);
    summary->setContentsMargins(32, 24, 32, 24);
    m_name = makeLabel(m_summary, QStringLiteral("lblSummaryName"));
    setHeading(m_name, 1.5);
    summary->addWidget(m_name);
    m_systems = makeLabel(m_summary, QStringLiteral("lblSummarySystems"));
    summary->addWidget(m_systems);
    summary->addSpacing(12);
    auto* verdicts = new QGridLayout;
    QLabel* standard =
        makeLabel(m_summary, QStringLiteral("lblSummaryIeee"), QStringLiteral("IEEE 519"));
    setHeading(standard, 1.0);
    QLabel* point = makeLabel(m_summary, QStringLiteral("lblSummaryPcc2"), QStringLiteral("PCC2"));
    setHeading(point, 1.0);
    verdicts->addWidget(standard, 0, 0);
    verdicts->addWidget(point, 0, 1);
    for (std::size_t i = 0; i < kVerdictFields.size(); ++i) {
        // Row 0 holds the two headings, so verdict i goes to row i + 1. Its caption is in column 0
        // and its value label, such as lblSummarySpecialPcc2, in column 1.
        const int row = static_cast<int>(i) + 1;
        verdicts->addWidget(new QLabel(QString::fromLatin1(kVerdictCaptions[i]), m_summary), row,
                            0);
        m_verdicts[i] = makeLabel(
            m_summary,
            QStringLiteral("lblSummary%1Pcc2").arg(QString::fromLatin1(kVerdictCaptions[i])));
        verdicts->addWidget(m_verdicts[i], row, 1);
    }
    // The empty third column takes all spare width, keeping the caption and value columns at the
    // left.
    verdicts->setColumnStretch(2, 1);
    summary->addLayout(verdicts);
    summary->addSpacing(12);
    m_problem = makeLabel(m_summary, QStringLiteral("lblSummaryProblem"));
    m_problem->setWordWrap(true);
    // Only this label's palette turns red; the rest of the page keeps the normal text colour.
    QPalette problemPalette = m_problem->palette();
    problemPalette.setColor(QPalette::WindowText, QColor(Qt::red));
    m_problem->setPalette(problemPalette);
    summary->addWidget(m_problem);
    summary->addSpacing(12);
    auto* wizardRow = new QHBoxLayout;
    wizardRow->addWidget(
        commandButton(m_summary, QStringLiteral("btnSummaryWizard"), commands.activeProject));
    wizardRow->addStretch(1);
    summary->addLayout(wizardRow);
    summary->addStretch(1);
    m_stack->addWidget(m_summary);

    connect(&m_session, &project::ProjectSession::projectActiveChanged, this, &StartPage::refresh);
    // Recent-file changes refill the start page's buttons even while the summary is shown, so they
    // are current when the start page returns.
    connect(&m_session, &project::ProjectSession::recentFilesChanged, this,
            &StartPage::refreshRecent);
    // Status and form changes can arrive many at a time and matter only with a project open, so
    // they go through the batching path.
    connect(&m_session, &project::ProjectSession::statusChanged, this, &StartPage::scheduleSummary);
    connect(&m_workspace.form, &project::FormModel::textChanged, this, &StartPage::scheduleSummary);
    // Sets the initial page, since no signal has fired yet.
    refresh();
}

void StartPage::refresh() {
    const bool active = m_session.ProjectActive();
    m_stack->setCurrentWidget(active ? m_summary : m_start);
    // The summary is refilled at once here, not through the batch. The recent list is refilled
    // when its page becomes visible.
    if (active)
        refreshSummary();
    else
        refreshRecent();
}

void StartPage::refreshRecent() {
    const auto& paths = m_session.recentFiles();
    bool any = false;
    // Every call redoes each slot of the session's list, so a file that went missing since the
    // last call turns grey now.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        QCommandLinkButton* entry = m_recentButtons[i];
        // Entries the menu never lists (marked with '*') are left out here as well.
        const bool listed = !path.isEmpty() && !path.startsWith(QLatin1Char('*'));
        entry->setVisible(listed);
        if (!listed)
            continue;
        any = true;
        const QFileInfo file(path);
        const bool exists = file.exists() && file.isFile();
        // The title is the name up to its last dot and the description is the folder:
        // /work/Mill.a.b shows as Mill.a over /work, with native separators.
        entry->setText(file.completeBaseName());
        entry->setDescription(QDir::toNativeSeparators(file.absolutePath()));
        // A missing file is shown greyed and cannot be clicked.
        entry->setEnabled(exists);
        entry->setToolTip(exists ? QDir::toNativeSeparators(path)
                                 : QStringLiteral("File does not exist!"));
    }
    // "None" shows only when no slot produced a visible button, an empty list included.
    m_noRecent->setVisible(!any);
}

void StartPage::scheduleSummary() {
    // Returns while a refresh is already queued. For example, thirty textChanged signals from one
    // form update queue a single refreshSummary, which runs once control returns to the event
    // loop.
    if (m_summaryPending)
        return;
    m_summaryPending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before refreshing, so a change made during the refresh queues
        // another pass. The project may have closed while the call waited, hence the check.
        m_summaryPending = false;
        if (m_session.ProjectActive())
            refreshSummary();
    });
}

void StartPage::refreshSummary() {
    const project::FormModel& form = m_workspace.form;
    // The name comes from the session's status texts and the count from the workspace's system
    // table. Every other text is read straight from the form's fields, so the summary shows what
    // the wizard's labels hold.
    m_name->setText(m_session.statusTexts().projectName);
    m_systems->setText(QStringLiteral("Systems: %1").arg(m_workspace.systems.count()));
    for (std::size_t i = 0; i < kVerdictFields.size(); ++i)
        m_verdicts[i]->setText(form.text(QString::fromLatin1(kVerdictFields[i])));
    const QString problem = form.text(QString::fromLatin1(kProblemField));
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

}  // namespace quorvane::shell
