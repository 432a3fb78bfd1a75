#include "project/ProjectSession.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <exception>

#include "project/FormModel.h"
#include "project/ParameterTable.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/Settings.h"
#include "project/SystemsList.h"
#include "project/UserInterface.h"
#include "project/Workspace.h"

namespace quorvane::project {

namespace {

const QString kRecentSection = QStringLiteral("FHIS");
const QString kHandOffSection = QStringLiteral("OpenFile");
const QString kHandOffActive = QStringLiteral("Active");
const QString kHandOffFileName = QStringLiteral("FileName");
const QString kProjectNameField = QStringLiteral("ProjectName");

const QString kNoActiveProject =
    QStringLiteral("There is currently no active project. Start a new project by clicking on "
                   "the \"New Project\" button.");

QString recentKey(std::size_t index) {
    return QStringLiteral("H") + QString::number(index + 1);
}

bool fileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The path with the extension of its file name (if any) replaced by the project's.
QString withProjectExtension(const QString& path) {
    const qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > separator ? path.left(dot) : path;
    return stem + QLatin1Char('.') + QLatin1String(ProjectSession::kProjectExtension);
}

}  // namespace

ProjectSession::ProjectSession(Workspace& workspace, TReg& settings, UserInterface& ui,
                               QObject* parent)
    : QObject(parent), m_workspace(workspace), m_settings(settings), m_ui(ui),
      m_caption(QString::fromLatin1(kApplicationTitle)) {
    // The first status panel follows the wizard's project name as it is typed.
    connect(&m_workspace.form, &FormModel::textChanged, this, [this](const QString& name) {
        if (name == kProjectNameField)
            UpdateStatusBar();
    });
}

void ProjectSession::setProjectActive(bool active) {
    if (active == m_projectActive)
        return;
    m_projectActive = active;
    emit projectActiveChanged(active);
    UpdateStatusBar();
}

bool ProjectSession::ConfirmSaveActiveProject() {
    if (!ProjectActive() || !m_workspace.project.ProjectModified())
        return true;
    const MessageAnswer answer =
        m_ui.showMessage(MessageKind::Confirmation, QStringLiteral("Save active project?"),
                         MessageButtons::YesNoCancel);
    switch (answer) {
    case MessageAnswer::Yes:
        // Only a project that was saved may be replaced or dropped: a cancelled or failed
        // save stops the caller as Cancel would.
        return SaveProject();
    case MessageAnswer::No:
        return true;
    case MessageAnswer::Ok:
    case MessageAnswer::Cancel:
    case MessageAnswer::Abort:
        break;
    }
    return false;
}

void ProjectSession::NewProject() {
    if (!ConfirmSaveActiveProject())
        return;
    Project& project = m_workspace.project;
    startNewProject();
    // The fields keep the previous project's data; only the systems are dropped.
    m_workspace.systems.setCount(0);
    project.SystemsLoaded();
    project.MarkUnmodified();
    if (showWizard)
        showWizard();
    UpdateStatusBar();
}

bool ProjectSession::NewProjectFromCurrent(const std::function<void(Workspace&)>& change) {
    if (!ConfirmSaveActiveProject())
        return false;
    startNewProject();
    // The open project's data are where the copy starts: only the change makes it new
    // content, which Close and New then offer to save.
    m_workspace.project.MarkUnmodified();
    if (change)
        change(m_workspace);
    m_workspace.project.ProjectModified();
    UpdateStatusBar();
    return true;
}

void ProjectSession::startNewProject() {
    ProjectFileName.clear();
    setCaption(QString::fromLatin1(kApplicationTitle));
    m_workspace.project.ProjectType = 1;
    ProjectReopened = false;
    setProjectActive(true);
}

void ProjectSession::OpenProject() {
    if (!ConfirmSaveActiveProject())
        return;
    setProjectActive(false);
    const QString path =
        m_ui.getOpenFileName(QStringLiteral("Open Tessaly Quorvane File"),
                             {FileFilter{QStringLiteral("Quorvane File (*.QVRProj;*.QVR)"),
                                         QStringLiteral("*.QVRProj *.QVR")}},
                             dialogDirectory());
    if (path.isEmpty()) {
        // The previous project's data stay loaded, but it is no longer active.
        UpdateStatusBar();
        return;
    }
    rememberFolderOf(path);
    Openfile(path, true);
}

void ProjectSession::Openfile(const QString& path, bool showWizardAfter) {
    // Asks nothing when the caller has already made the project inactive.
    if (!ConfirmSaveActiveProject())
        return;
    setProjectActive(false);

    Project& project = m_workspace.project;
    // The check pass keeps a faulty file from changing any system; the reader has told
    // the user what was wrong.
    const bool read = ReadProjectFile(path, ReadMode::Check, project, m_ui).ok &&
                      ReadProjectFile(path, ReadMode::Load, project, m_ui).ok;
    if (read) {
        adoptLoadedProject(path, OpenedSystemPage::FirstSystem);
        if (showWizardAfter && showWizard)
            showWizard();
        AddToRecentFiles(path);
    }
    UpdateStatusBar();
}

// A file was read: it becomes the active project, copied into the wizard's fields.
void ProjectSession::adoptLoadedProject(const QString& path, OpenedSystemPage page) {
    setProjectActive(true);
    ProjectFileName = path;
    ProjectReopened = true;
    AdoptLoadedProject(m_workspace, &m_settings, page);
    setCaption(fileCaption(path));
}

QString ProjectSession::fileCaption(const QString& path) {
    return QString::fromLatin1(kApplicationTitle) + QStringLiteral(": ") +
           QFileInfo(path).fileName();
}

void ProjectSession::rememberFolderOf(const QString& path) {
    m_lastFolder = QFileInfo(path).absolutePath();
}

QString ProjectSession::dialogDirectory() const {
    const auto existingFolderOf = [](const QString& path) {
        if (path.isEmpty())
            return QString();
        const QFileInfo folder(QFileInfo(path).absolutePath());
        return folder.isDir() ? folder.absoluteFilePath() : QString();
    };
    // The current project's folder, else the folder last used in a dialog this run, else
    // the folder of the most recent file, else the user's documents.
    for (const QString& candidate : {existingFolderOf(ProjectFileName),
                                     QFileInfo(m_lastFolder).isDir() ? m_lastFolder : QString(),
                                     existingFolderOf(m_recent[0])})
        if (!candidate.isEmpty())
            return candidate;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void ProjectSession::Load_History_File(const QString& path) {
    if (!fileExists(path))
        m_ui.showMessage(MessageKind::Error, QStringLiteral("File does not exist!"),
                         MessageButtons::Ok);
    // Tried even so: the reader reports its own failure and nothing changes.
    if (ReadProjectFile(path, ReadMode::Load, m_workspace.project, m_ui).ok) {
        // The system page stays as it was.
        adoptLoadedProject(path, OpenedSystemPage::Unchanged);
        if (showWizard)
            showWizard();
    }
    UpdateStatusBar();
}

void ProjectSession::OpenRecentFile(int slot) {
    if (slot < 1 || slot > static_cast<int>(m_recent.size()))
        return;
    if (!ConfirmSaveActiveProject())
        return;
    setProjectActive(false);
    // A copy: the load may change the list.
    const QString path = m_recent[static_cast<std::size_t>(slot - 1)];
    Load_History_File(path);
}

bool ProjectSession::SaveProject() {
    if (!reportNoActiveProject())
        return false;
    if (m_workspace.project.ProjectType == 1 && m_workspace.systems.count() == 0) {
        m_ui.showMessage(MessageKind::Confirmation,
                         QStringLiteral("This project does not contain any systems!"),
                         MessageButtons::Ok);
        return false;
    }
    if (ProjectFileName.isEmpty())
        return SaveProjectAs();
    const bool saved = writeTo(ProjectFileName);
    if (saved)
        m_workspace.project.MarkUnmodified();
    UpdateStatusBar();
    return saved;
}

bool ProjectSession::SaveProjectAs() {
    if (!reportNoActiveProject())
        return false;
    if (m_workspace.project.ProjectType == 1 && m_workspace.systems.count() == 0) {
        const MessageAnswer answer = m_ui.showMessage(
            MessageKind::Confirmation,
            QStringLiteral("This project does not contain any systems, would you like to add a "
                           "system to the active project?"),
            MessageButtons::YesNo);
        if (answer == MessageAnswer::Yes && showSystemsStep)
            showSystemsStep();
        return false;
    }

    const QString proposedName = ProjectFileName.isEmpty()
                                     ? QStringLiteral("Quorvane Project")
                                     : QFileInfo(ProjectFileName).completeBaseName();
    const QString chosen =
        m_ui.getSaveFileName(QStringLiteral("Save Tessaly Quorvane File"),
                             {FileFilter{QStringLiteral("Tessaly Quorvane Files (*.QVRProj)"),
                                         QStringLiteral("*.QVRProj")}},
                             dialogDirectory(), proposedName);
    bool saved = false;
    if (!chosen.isEmpty()) {
        const QString path = withProjectExtension(chosen);
        rememberFolderOf(path);
        const bool overwrite = ConfirmOverwrite(m_ui, path);
        // A failed write has been reported by the writer and leaves the project as it was.
        saved = overwrite && writeTo(path);
        if (saved) {
            AddToRecentFiles(path);
            ProjectFileName = path;
            m_workspace.project.MarkUnmodified();
            // The window names the file the project now lives in, as after an open.
            setCaption(fileCaption(path));
        }
    }
    UpdateStatusBar();
    return saved;
}

// Without an active project there is nothing to save: the user is told so and nothing
// is written (a closed project's data still in memory must not end up in a file).
bool ProjectSession::reportNoActiveProject() {
    if (ProjectActive())
        return true;
    m_ui.showMessage(MessageKind::Information, kNoActiveProject, MessageButtons::Ok);
    UpdateStatusBar();
    return false;
}

void ProjectSession::CloseProject() {
    if (!ConfirmSaveActiveProject())
        return;
    ProjectFileName.clear();
    setCaption(QString::fromLatin1(kApplicationTitle));
    setProjectActive(false);
    m_workspace.form.setText(kProjectNameField, QString());
    // After emptying the name, which counts as an edit of the project.
    m_workspace.project.MarkUnmodified();
    UpdateStatusBar();
}

void ProjectSession::ActiveProject() {
    if (ProjectActive()) {
        ProjectReopened = true;
        if (showWizard)
            showWizard();
    } else if (m_ui.showMessage(MessageKind::Confirmation,
                                QStringLiteral("There is currently no active project. Would "
                                               "you like to start a new project?"),
                                MessageButtons::YesCancel) == MessageAnswer::Yes) {
        NewProject();
    }
    UpdateStatusBar();
}

void ProjectSession::LoadRecentFiles() {
    for (std::size_t i = 0; i < m_recent.size(); ++i)
        m_recent[i] = m_settings.ReadString(kRecentSection, recentKey(i), QString());
}

void ProjectSession::AddToRecentFiles(const QString& path) {
    for (std::size_t i = m_recent.size() - 1; i > 0; --i)
        m_recent[i] = m_recent[i - 1];
    m_recent[0] = path;
    for (std::size_t i = 0; i < m_recent.size(); ++i)
        m_settings.WriteString(kRecentSection, recentKey(i), m_recent[i]);
    RefreshRecentFilesMenu();
}

void ProjectSession::RefreshRecentFilesMenu() {
    m_recentMenu.fill(QString());
    // In memory only: the stored list keeps its copies until the next add writes it.
    for (std::size_t i = 0; i < m_recent.size(); ++i)
        for (std::size_t j = 0; j < m_recent.size(); ++j)
            if (j != i && m_recent[i] == m_recent[j])
                m_recent[j].clear();
    for (std::size_t i = 0; i < m_recent.size(); ++i) {
        const QString& path = m_recent[i];
        if (fileExists(path) && !path.startsWith(QLatin1Char('*')))
            m_recentMenu[i] = path;
    }
    emit recentFilesChanged();
}

StatusTexts ProjectSession::statusTexts() const {
    const QString name = m_workspace.form.text(kProjectNameField);
    StatusTexts texts;
    texts.projectName =
        QStringLiteral("Project Name: ") + (name.isEmpty() ? QStringLiteral("<No Name>") : name);
    texts.projectType = ProjectActive() && m_workspace.project.ProjectType == 1
                            ? QStringLiteral("Project Type: Multi System Project")
                            : QStringLiteral("Project Type: <Not Defined>");
    texts.active = ProjectActive();
    texts.activity = ProjectActive() ? QStringLiteral("Active") : QStringLiteral("Not Active");
    return texts;
}

QString ProjectSession::caption() const {
    return m_caption;
}

void ProjectSession::OpenStartupFile(const QString& startupFileName) {
    if (!fileExists(startupFileName))
        return;
    Openfile(startupFileName, false);
}

void ProjectSession::PollHandOff() {
    // Whatever goes wrong here must not stop the poll.
    try {
        const QString active = m_settings.ReadString(kHandOffSection, kHandOffActive, QString());
        // A pending request is consumed by this read, whatever follows; an idle poll
        // writes nothing.
        if (!active.isEmpty() && active != u"0")
            m_settings.WriteString(kHandOffSection, kHandOffActive, QStringLiteral("0"));
        const QString path = m_settings.ReadString(kHandOffSection, kHandOffFileName, QString());
        if (!active.startsWith(QLatin1Char('1')) || !fileExists(path))
            return;
        if (!ConfirmSaveActiveProject())
            return;
        setProjectActive(false);
        Openfile(path, false);
        if (wizardVisible && wizardVisible() && closeWizard)
            closeWizard();
    } catch (const std::exception&) {
    }
}

void ProjectSession::startHandOffPoll(int intervalMs) {
    if (!m_pollTimer) {
        m_pollTimer = new QTimer(this);
        // Stopped while it runs: a question asked by the poll must not start another.
        connect(m_pollTimer, &QTimer::timeout, this, [this] {
            m_pollTimer->stop();
            PollHandOff();
            m_pollTimer->start();
        });
    }
    m_pollTimer->start(intervalMs);
}

void ProjectSession::WriteHandOff(TReg& settings, const QStringList& arguments) {
    const QString fileName = StartupFileName(arguments);
    settings.WriteString(kHandOffSection, kHandOffActive,
                         fileName.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    settings.WriteString(kHandOffSection, kHandOffFileName, fileName);
}

QString ProjectSession::JoinArguments(const QStringList& arguments) {
    return arguments.join(QLatin1Char(' '));
}

QString ProjectSession::StartupFileName(const QStringList& arguments) {
    const QString joined = JoinArguments(arguments);
    // Relative to this process's working folder, which the running copy does not share.
    if (joined.isEmpty() || QDir::isAbsolutePath(joined))
        return joined;
    return QDir::current().absoluteFilePath(joined);
}

void ProjectSession::setCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged();
}

bool ProjectSession::writeTo(const QString& path) {
    Project& project = m_workspace.project;
    // The writer takes the customer texts from CurrentProject.
    project.CollectProjectInfo();
    return WriteProjectFile(path, project, SaveOrder(project), m_ui);
}

}  // namespace quorvane::project
