// The project's status and the file commands: the save question, New, Open, Save, Save
// As, Close and Active Project, the recent files, the status panels and the hand-off of
// a file from a second copy of the program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "engine/SystemRecord.h"
#include "project/Messages.h"
#include "project/ProjectFile.h"
#include "project/ProjectSession.h"
#include "project/Settings.h"
#include "project/SingleByteText.h"
#include "project/SystemsList.h"
#include "project/UserInterface.h"
#include "project/Workspace.h"
#include "tests/common/Files.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane::project;
using quorvane::tests::ScriptedUserInterface;

using quorvane::tests::ReadFile;

namespace {

const QString kTitle = QStringLiteral("Tessaly Quorvane");
const QString kSaveQuestion = QStringLiteral("Save active project?");
const QString kNoActive =
    QStringLiteral("There is currently no active project. Start a new project by clicking on "
                   "the \"New Project\" button.");
const QString kNoSystems = QStringLiteral("This project does not contain any systems!");

// A project file holding the named project and its systems, as the program writes one.
void writeFixture(const QString& path, const QString& projectName, const QStringList& systems,
                  bool kilowatts = false) {
    ProgramOptions options;
    options.UseKilowatts = kilowatts;
    Workspace source(options);
    source.form.setText(QStringLiteral("ProjectName"), projectName);
    source.project.CollectProjectInfo();
    source.systems.setCount(static_cast<int>(systems.size()));
    std::vector<int> order;
    for (int n = 1; n <= source.systems.count(); ++n) {
        quorvane::engine::SystemRecord& system = source.systems.slot(n);
        system.SystemName = toRecordText(systems[n - 1]);
        system.ApplicationType = 1;
        system.MotorHp = 100.0f;
        system.MotorKw = 74.6f;
        system.MotorEfficiency = 0.95f;
        system.Quantity = 1;
        order.push_back(n);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ProjectFileData(source.project, order));
}

// One program state with its settings in a temporary file and a scripted user.
struct World {
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    TReg reg{settings};
    Workspace workspace;
    ScriptedUserInterface ui;
    ProjectSession session{workspace, reg, ui};
    QSignalSpy statusSpy{&session, &ProjectSession::statusChanged};

    int wizardShown = 0;
    int wizardClosed = 0;
    int systemsStepShown = 0;
    bool wizardOnScreen = false;
    // Status refreshes seen when the wizard was last shown.
    qsizetype statusAtWizard = -1;

    World() {
        session.ProgramDirectory = dir.path();
        session.showWizard = [this] {
            ++wizardShown;
            statusAtWizard = statusSpy.count();
        };
        session.closeWizard = [this] { ++wizardClosed; };
        session.wizardVisible = [this] { return wizardOnScreen; };
        session.showSystemsStep = [this] { ++systemsStepShown; };
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // A fixture file in the temporary folder; its path.
    QString fixture(const QString& name, const QString& projectName = QStringLiteral("Mill"),
                    const QStringList& systems = {QStringLiteral("Fan"), QStringLiteral("Pump")}) {
        const QString file = path(name);
        writeFixture(file, projectName, systems);
        return file;
    }
    // The fixture opened without the wizard, then edited so that it has unsaved changes.
    QString openModified(const QString& name = QStringLiteral("mill.QVRProj")) {
        const QString file = fixture(name);
        session.Openfile(file, false);
        workspace.form.setText(QStringLiteral("ContactFor"), QStringLiteral("Ada"));
        return file;
    }
    QString stored(const QString& section, const QString& key) const {
        return reg.ReadString(section, key, QStringLiteral("<none>"));
    }
    void reset() {
        ui.messages.clear();
        ui.openRequests.clear();
        ui.saveRequests.clear();
        wizardShown = 0;
        wizardClosed = 0;
        statusSpy.clear();
    }
};

// Where the file dialogs start when nothing else is known.
QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

// Names of the systems in a project file, in the file's order.
QStringList systemNamesIn(const QString& path) {
    Workspace reader;
    ScriptedUserInterface ui;
    if (!ReadProjectFile(path, ReadMode::Load, reader.project, ui).ok)
        return {QStringLiteral("<unreadable>")};
    QStringList names;
    for (int n = 1; n <= reader.systems.count(); ++n)
        names << fromCp1252(reader.systems.slot(n).SystemName.str());
    return names;
}

}  // namespace

Q_DECLARE_METATYPE(MessageAnswer)

class ProjectSessionTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void confirmSave_data();
    void confirmSave();
    void saveQuestionYesNeedsASave_data();
    void saveQuestionYesNeedsASave();
    void systemsOrderIsSaved_data();
    void systemsOrderIsSaved();
    void newProjectKeepsFieldsAndDropsSystems();
    void openProject();
    void openProjectCancelled();
    void openTakesTheFilesPowerUnit();
    void failedOpenChangesNothing();
    void saveAsForcesExtension_data();
    void saveAsForcesExtension();
    void saveAsOverwriteQuestion_data();
    void saveAsOverwriteQuestion();
    void saveWritesWithoutAsking();
    void saveWithoutSystems_data();
    void saveWithoutSystems();
    void saveWithoutFileNameAsksForOne();
    void saveWithoutActiveProjectSavesNothing_data();
    void saveWithoutActiveProjectSavesNothing();
    void dialogsStartWhereTheFilesAre();
    void closeProject();
    void activeProject_data();
    void activeProject();
    void statusTexts();
    void recentFilesShift();
    void recentFilesDuplicates();
    void recentMenuShowsOnlyExistingFiles();
    void recentEntryOpensWithoutChangingTheList();
    void historyFileMissing();
    void writeHandOff_data();
    void writeHandOff();
    void pollOpensHandedFile();
    void pollCancelDropsHandOff();
    void pollIgnores_data();
    void pollIgnores();
    void idlePollWritesNothing();
    void startupFileOpensAtOnce();
    void relativeHandOffIsMadeAbsolute();
    void pollTimerRestartsAfterRun();

  private:
    std::unique_ptr<World> m_world;
};

void ProjectSessionTest::init() {
    m_world = std::make_unique<World>();
    QVERIFY(m_world->dir.isValid());
}

void ProjectSessionTest::cleanup() {
    m_world.reset();
}

void ProjectSessionTest::confirmSave_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<bool>("saved");

    QTest::newRow("yes saves") << true << true << MessageAnswer::Yes << true << true << true;
    QTest::newRow("no") << true << true << MessageAnswer::No << true << true << false;
    QTest::newRow("cancel") << true << true << MessageAnswer::Cancel << true << false << false;
    QTest::newRow("nothing modified")
        << true << false << MessageAnswer::Cancel << false << true << false;
    QTest::newRow("no active project")
        << false << true << MessageAnswer::Cancel << false << true << false;
}

void ProjectSessionTest::confirmSave() {
    QFETCH(bool, active);
    QFETCH(bool, modified);
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, asked);
    QFETCH(bool, goOn);
    QFETCH(bool, saved);
    World& w = *m_world;
    const QString file = w.openModified();
    const QByteArray before = ReadFile(file);
    w.session.setProjectActive(active);
    if (!modified)
        w.workspace.project.MarkUnmodified();
    w.reset();
    w.ui.answers = {answer};

    QCOMPARE(w.session.ConfirmSaveActiveProject(), goOn);

    if (asked) {
        QCOMPARE(w.ui.messages.size(), 1);
        QCOMPARE(w.ui.messages[0].text, kSaveQuestion);
        QCOMPARE(w.ui.messages[0].kind, MessageKind::Confirmation);
        QCOMPARE(w.ui.messages[0].buttons, MessageButtons::YesNoCancel);
    } else {
        QVERIFY(w.ui.messages.empty());
    }
    QCOMPARE(ReadFile(file) != before, saved);
    QCOMPARE(ReadFile(file).contains("Ada"), saved);
    QCOMPARE(w.workspace.project.ProjectModified(), modified && !saved);
    QVERIFY(w.ui.openRequests.empty() && w.ui.saveRequests.empty());
}

void ProjectSessionTest::saveQuestionYesNeedsASave_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("save as cancelled") << "cancelled" << QStringList{kSaveQuestion};
    QTest::newRow("no systems") << "no systems" << QStringList{kSaveQuestion, kNoSystems};
    QTest::newRow("write failed") << "write failed" << QStringList{kSaveQuestion, "<failure>"};
}

// "Save active project?" answered Yes lets the command go on only once the project is
// saved; otherwise the project stays as it is, as with Cancel.
void ProjectSessionTest::saveQuestionYesNeedsASave() {
    QFETCH(QString, failure);
    QFETCH(QStringList, messages);
    World& w = *m_world;
    const QString file = w.openModified();
    if (failure == u"cancelled")
        w.session.ProjectFileName.clear();
    else if (failure == u"no systems")
        w.workspace.systems.setCount(0);
    else
        w.session.ProjectFileName = w.path(QStringLiteral("no such folder/mill.QVRProj"));
    const QString fileName = w.session.ProjectFileName;
    w.reset();
    w.ui.answers = {MessageAnswer::Yes};

    w.session.CloseProject();

    QStringList shown = w.ui.messageTexts();
    if (failure == u"write failed" && shown.size() == 2)
        shown[1] = QStringLiteral("<failure>");
    QCOMPARE(shown, messages);
    QVERIFY(w.session.ProjectActive());
    QCOMPARE(w.session.ProjectFileName, fileName);
    QCOMPARE(w.workspace.form.text(QStringLiteral("ProjectName")), QStringLiteral("Mill"));
    QVERIFY(w.workspace.project.ProjectModified());
}

void ProjectSessionTest::systemsOrderIsSaved_data() {
    QTest::addColumn<QString>("arrival");
    for (const char* arrival : {"new", "open", "recent file", "start-up file", "hand-off"})
        QTest::newRow(arrival) << arrival;
}

// However a project arrives, the order of its systems is the project's own: reordered
// without any window, it is saved and read back as shown.
void ProjectSessionTest::systemsOrderIsSaved() {
    QFETCH(QString, arrival);
    World& w = *m_world;
    // Slots 1 … 5; shown by category: Heater | Fan, Pump, Mixer | Press.
    const QList<std::pair<QString, int>> systems = {
        {"Fan", 1}, {"Heater", 0}, {"Press", 8}, {"Pump", 1}, {"Mixer", 13}};
    const QString file = w.path(QStringLiteral("plant.QVRProj"));
    {
        Workspace source;
        source.form.setText(QStringLiteral("ProjectName"), QStringLiteral("Plant"));
        source.project.CollectProjectInfo();
        source.systems.setCount(static_cast<int>(systems.size()));
        for (int n = 1; n <= source.systems.count(); ++n) {
            quorvane::engine::SystemRecord& system = source.systems.slot(n);
            system.SystemName = toRecordText(systems[n - 1].first);
            system.ApplicationType = systems[n - 1].second;
            system.MotorHp = 50.0f * static_cast<float>(n);
            system.MotorKw = system.MotorHp * 0.746f;
            system.MotorEfficiency = 0.95f;
            system.Quantity = 1;
        }
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(ProjectFileData(source.project, {1, 2, 3, 4, 5}));
    }

    if (arrival == u"new") {
        w.session.NewProject();
        for (const auto& [name, type] : systems) {
            w.workspace.form.setText(QStringLiteral("SystemIndentification"), name);
            w.workspace.form.setSelection(QStringLiteral("AppType"), type);
            w.workspace.form.setText(QStringLiteral("A109"), QStringLiteral("100"));
            QVERIFY(AddSystemToList(w.workspace.project, w.ui));
        }
        w.session.ProjectFileName = file;
    } else if (arrival == u"open") {
        w.ui.openPaths = {file};
        w.session.OpenProject();
    } else if (arrival == u"recent file") {
        w.session.AddToRecentFiles(file);
        w.session.OpenRecentFile(1);
    } else if (arrival == u"start-up file") {
        w.session.OpenStartupFile(file);
    } else {
        ProjectSession::WriteHandOff(w.reg, {file});
        w.session.PollHandOff();
    }
    QVERIFY(w.session.ProjectActive());
    QCOMPARE(w.workspace.systems.count(), 5);
    QCOMPARE(DefinedSystems(w.workspace.project).constFirst().title, QStringLiteral("Heater"));

    // Mixer (slot 5) dragged onto Fan (slot 1), then Heater's category is left alone.
    QVERIFY(MoveSystem(w.workspace.project, 5, 1));
    QVERIFY(!MoveSystem(w.workspace.project, 3, 1));  // across categories nothing moves
    QVERIFY(w.workspace.project.ProjectModified());
    QVERIFY(w.session.SaveProject());
    QVERIFY(!w.workspace.project.ProjectModified());

    const QStringList saved = {"Heater", "Mixer", "Fan", "Pump", "Press"};
    QCOMPARE(systemNamesIn(file), saved);

    // Opened again and saved elsewhere, the file is the same to the byte.
    w.session.Openfile(file, false);
    QVERIFY(!w.workspace.project.ProjectModified());
    QCOMPARE(SaveOrder(w.workspace.project), (std::vector<int>{1, 2, 3, 4, 5}));
    w.session.ProjectFileName = w.path(QStringLiteral("again.QVRProj"));
    QVERIFY(w.session.SaveProject());
    QCOMPARE(ReadFile(w.path(QStringLiteral("again.QVRProj"))), ReadFile(file));
}

void ProjectSessionTest::newProjectKeepsFieldsAndDropsSystems() {
    World& w = *m_world;
    w.session.Openfile(w.fixture(QStringLiteral("mill.QVRProj")), false);
    QSignalSpy captions(&w.session, &ProjectSession::captionChanged);
    w.reset();

    w.session.NewProject();

    QVERIFY(w.ui.messages.empty());
    QVERIFY(w.session.ProjectActive());
    QVERIFY(!w.session.ProjectReopened);
    QVERIFY(w.session.ProjectFileName.isEmpty());
    QCOMPARE(w.workspace.project.ProjectType, 1);
    QCOMPARE(w.workspace.systems.count(), 0);
    QVERIFY(!w.workspace.project.ProjectModified());
    QCOMPARE(w.session.caption(), kTitle);
    QCOMPARE(captions.count(), 1);
    QCOMPARE(w.workspace.form.text(QStringLiteral("ProjectName")), QStringLiteral("Mill"));
    QCOMPARE(w.wizardShown, 1);
    // The status bar is rewritten once the wizard has closed.
    QCOMPARE(w.statusAtWizard, 0);
    QCOMPARE(w.statusSpy.count(), 1);
}

void ProjectSessionTest::openProject() {
    World& w = *m_world;
    const QString file =
        w.fixture(QStringLiteral("pumps.QVRProj"), QStringLiteral("Pumps"),
                  {QStringLiteral("Intake"), QStringLiteral("Outlet"), QStringLiteral("Mixer")});
    w.ui.openPaths = {file};

    w.session.OpenProject();

    QCOMPARE(w.ui.openRequests.size(), 1);
    QVERIFY(w.ui.saveRequests.empty());
    const ScriptedUserInterface::FileRequest& dialog = w.ui.openRequests[0];
    QCOMPARE(dialog.title, QStringLiteral("Open Tessaly Quorvane File"));
    QCOMPARE(dialog.directory, documentsFolder());
    QCOMPARE(dialog.filters.size(), 1);
    QCOMPARE(dialog.filters[0].label, QStringLiteral("Quorvane File (*.QVRProj;*.QVR)"));
    QCOMPARE(dialog.filters[0].patterns, QStringLiteral("*.QVRProj *.QVR"));
    QVERIFY(w.ui.messages.empty());

    QVERIFY(w.session.ProjectActive());
    QVERIFY(w.session.ProjectReopened);
    QCOMPARE(w.session.ProjectFileName, file);
    QCOMPARE(w.workspace.project.ProjectType, 1);
    QVERIFY(!w.workspace.project.ProjectModified());
    QCOMPARE(w.session.caption(), QStringLiteral("Tessaly Quorvane: pumps.QVRProj"));
    QCOMPARE(w.workspace.systems.count(), 3);
    QCOMPARE(w.workspace.form.text(QStringLiteral("lblStep3NumberOfSystemsValue")),
             QStringLiteral("3"));
    QCOMPARE(w.workspace.form.text(QStringLiteral("ProjectName")), QStringLiteral("Pumps"));
    QCOMPARE(w.workspace.form.text(QStringLiteral("SystemIndentification")),
             QStringLiteral("Intake"));
    QCOMPARE(w.wizardShown, 1);
    QCOMPARE(w.session.recentFiles()[0], file);
    QCOMPARE(w.stored(QStringLiteral("FHIS"), QStringLiteral("H1")), file);
    QCOMPARE(w.session.statusTexts().activity, QStringLiteral("Active"));
}

void ProjectSessionTest::openProjectCancelled() {
    World& w = *m_world;
    const QString file = w.openModified();
    w.reset();
    // Cancel on the save question: no dialog, nothing changes.
    w.ui.answers = {MessageAnswer::Cancel};
    w.session.OpenProject();
    QVERIFY(w.ui.openRequests.empty() && w.ui.saveRequests.empty());
    QVERIFY(w.session.ProjectActive());
    QVERIFY(w.workspace.project.ProjectModified());

    // No to the save question, then the dialog cancelled: the data stay, inactive.
    w.reset();
    w.ui.answers = {MessageAnswer::No};
    w.session.OpenProject();
    QCOMPARE(w.ui.openRequests.size(), 1);
    QVERIFY(w.ui.saveRequests.empty());
    QVERIFY(!w.session.ProjectActive());
    QCOMPARE(w.session.ProjectFileName, file);
    QCOMPARE(w.workspace.systems.count(), 2);
    QCOMPARE(w.session.statusTexts().activity, QStringLiteral("Not Active"));
    QVERIFY(w.statusSpy.count() >= 1);
    QCOMPARE(w.wizardShown, 0);
}

// Both opens make the file's power unit the program's and store it; a recent file's open
// leaves the system page as it was.
void ProjectSessionTest::openTakesTheFilesPowerUnit() {
    World& w = *m_world;
    const QString kw = w.path(QStringLiteral("kw.QVRProj"));
    writeFixture(kw, QStringLiteral("Kilowatts"), {QStringLiteral("Fan")}, true);

    w.session.Openfile(kw, false);

    QVERIFY(w.workspace.options.UseKilowatts);
    QCOMPARE(w.stored(QStringLiteral("PROGRAM"), QStringLiteral("PS")), QStringLiteral("1"));
    QCOMPARE(w.workspace.form.text(QStringLiteral("SystemIndentification")), QStringLiteral("Fan"));
    // 100 HP in the file, shown in kW.
    QCOMPARE(w.workspace.form.text(QStringLiteral("A109")), QStringLiteral("74.6"));
    QVERIFY(!w.workspace.project.ProjectModified());

    const QString hp = w.fixture(QStringLiteral("hp.QVRProj"), QStringLiteral("Horsepower"),
                                 {QStringLiteral("Pump")});
    w.session.Load_History_File(hp);

    QVERIFY(!w.workspace.options.UseKilowatts);
    QCOMPARE(w.stored(QStringLiteral("PROGRAM"), QStringLiteral("PS")), QStringLiteral("0"));
    QCOMPARE(w.workspace.form.text(QStringLiteral("ProjectName")), QStringLiteral("Horsepower"));
    QCOMPARE(w.workspace.form.text(QStringLiteral("SystemIndentification")), QStringLiteral("Fan"));
    QVERIFY(!w.workspace.project.ProjectModified());
}

void ProjectSessionTest::failedOpenChangesNothing() {
    World& w = *m_world;
    const QString good = w.fixture(QStringLiteral("mill.QVRProj"));
    w.session.Openfile(good, false);
    const QString bad = w.path(QStringLiteral("bad.QVRProj"));
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ReadFile(good).replace("MEF=", "MEF=oops"));
    }
    w.reset();

    w.session.Openfile(bad, true);

    QCOMPARE(w.ui.messages.size(), 1);  // the reader's own message
    QVERIFY(!w.session.ProjectActive());
    QCOMPARE(w.session.caption(), QStringLiteral("Tessaly Quorvane: mill.QVRProj"));
    QCOMPARE(w.workspace.systems.count(), 2);
    QCOMPARE(w.wizardShown, 0);
    QCOMPARE(w.session.recentFiles()[0], good);
    QVERIFY(w.statusSpy.count() >= 1);
}

void ProjectSessionTest::saveAsForcesExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    QTest::newRow("other extension") << "plant.txt"
                                     << "plant.QVRProj";
    QTest::newRow("no extension") << "plant"
                                  << "plant.QVRProj";
    QTest::newRow("own extension") << "plant.QVRProj"
                                   << "plant.QVRProj";
    QTest::newRow("dot in the folder only") << "v1.2/plant"
                                            << "v1.2/plant.QVRProj";
}

void ProjectSessionTest::saveAsForcesExtension() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    World& w = *m_world;
    QVERIFY(QDir(w.dir.path()).mkpath(QStringLiteral("v1.2")));
    w.openModified();
    w.reset();
    w.ui.savePaths = {w.path(chosen)};

    w.session.SaveProjectAs();

    QCOMPARE(w.ui.saveRequests.size(), 1);
    QVERIFY(w.ui.openRequests.empty());
    const ScriptedUserInterface::FileRequest& dialog = w.ui.saveRequests[0];
    QCOMPARE(dialog.title, QStringLiteral("Save Tessaly Quorvane File"));
    QCOMPARE(dialog.proposedName, QStringLiteral("mill"));
    QCOMPARE(dialog.directory, w.dir.path());
    QCOMPARE(dialog.filters.size(), 1);
    QCOMPARE(dialog.filters[0].label, QStringLiteral("Tessaly Quorvane Files (*.QVRProj)"));
    QCOMPARE(dialog.filters[0].patterns, QStringLiteral("*.QVRProj"));
    QVERIFY(w.ui.messages.empty());

    const QString path = w.path(written);
    QVERIFY(ReadFile(path).contains("Ada"));
    QCOMPARE(QFileInfo::exists(w.path(chosen)), chosen == written);
    QCOMPARE(w.session.ProjectFileName, path);
    QVERIFY(!w.workspace.project.ProjectModified());
    QCOMPARE(w.session.recentFiles()[0], path);
    // The caption names the file now holding the project, as after an open.
    QCOMPARE(w.session.caption(), kTitle + QStringLiteral(": ") + QFileInfo(path).fileName());
    QCOMPARE(w.statusSpy.count(), 1);
}

void ProjectSessionTest::saveAsOverwriteQuestion_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("no keeps the file") << MessageAnswer::No;
    QTest::newRow("yes replaces it") << MessageAnswer::Yes;
}

void ProjectSessionTest::saveAsOverwriteQuestion() {
    QFETCH(MessageAnswer, answer);
    World& w = *m_world;
    const QString file = w.openModified();
    const QString other = w.fixture(QStringLiteral("other.QVRProj"));
    const QByteArray before = ReadFile(other);
    w.reset();
    w.ui.savePaths = {w.path(QStringLiteral("other.txt"))};
    w.ui.answers = {answer};

    w.session.SaveProjectAs();

    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].text, other + QStringLiteral(" already exists!\nOverwrite file?"));
    QCOMPARE(w.ui.messages[0].kind, MessageKind::Warning);
    QCOMPARE(w.ui.messages[0].buttons, MessageButtons::YesNo);
    const bool yes = answer == MessageAnswer::Yes;
    QCOMPARE(ReadFile(other) == before, !yes);
    QCOMPARE(w.session.ProjectFileName, yes ? other : file);
    QCOMPARE(w.workspace.project.ProjectModified(), !yes);
    QCOMPARE(w.session.recentFiles()[0], yes ? other : file);
    QCOMPARE(w.statusSpy.count(), 1);
}

void ProjectSessionTest::saveWritesWithoutAsking() {
    World& w = *m_world;
    const QString file = w.openModified();
    w.reset();

    w.session.SaveProject();

    QVERIFY(w.ui.messages.empty());
    QVERIFY(w.ui.openRequests.empty() && w.ui.saveRequests.empty());
    QVERIFY(ReadFile(file).contains("Ada"));
    QVERIFY(!w.workspace.project.ProjectModified());
    QCOMPARE(w.statusSpy.count(), 1);
}

void ProjectSessionTest::saveWithoutSystems_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<int>("systemsStep");

    const QString offer = QStringLiteral("This project does not contain any systems, would you "
                                         "like to add a system to the active project?");
    QTest::newRow("save") << false << MessageAnswer::Ok << kNoSystems << MessageButtons::Ok << 0;
    QTest::newRow("save as, yes") << true << MessageAnswer::Yes << offer << MessageButtons::YesNo
                                  << 1;
    QTest::newRow("save as, no") << true << MessageAnswer::No << offer << MessageButtons::YesNo
                                 << 0;
}

void ProjectSessionTest::saveWithoutSystems() {
    QFETCH(bool, saveAs);
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, text);
    QFETCH(MessageButtons, buttons);
    QFETCH(int, systemsStep);
    World& w = *m_world;
    const QString file = w.openModified();
    const QByteArray before = ReadFile(file);
    w.workspace.systems.setCount(0);
    w.reset();
    w.ui.answers = {answer};
    w.ui.savePaths = {w.path(QStringLiteral("empty.QVRProj"))};

    saveAs ? w.session.SaveProjectAs() : w.session.SaveProject();

    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].text, text);
    QCOMPARE(w.ui.messages[0].kind, MessageKind::Confirmation);
    QCOMPARE(w.ui.messages[0].buttons, buttons);
    QCOMPARE(w.systemsStepShown, systemsStep);
    QVERIFY(w.ui.openRequests.empty() && w.ui.saveRequests.empty());
    QCOMPARE(ReadFile(file), before);
    QVERIFY(!QFileInfo::exists(w.path(QStringLiteral("empty.QVRProj"))));
    QVERIFY(w.workspace.project.ProjectModified());
}

void ProjectSessionTest::saveWithoutFileNameAsksForOne() {
    World& w = *m_world;
    w.session.NewProject();
    w.workspace.systems.setCount(1);
    w.reset();
    w.ui.savePaths = {w.path(QStringLiteral("first"))};

    w.session.SaveProject();

    QCOMPARE(w.ui.saveRequests.size(), 1);
    QVERIFY(w.ui.openRequests.empty());
    QCOMPARE(w.ui.saveRequests[0].title, QStringLiteral("Save Tessaly Quorvane File"));
    QCOMPARE(w.ui.saveRequests[0].proposedName, QStringLiteral("Quorvane Project"));
    QVERIFY(w.ui.messages.empty());
    const QString path = w.path(QStringLiteral("first.QVRProj"));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(w.session.ProjectFileName, path);
}

void ProjectSessionTest::saveWithoutActiveProjectSavesNothing_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<bool>("named");
    QTest::newRow("save, no file name") << false << false;
    QTest::newRow("save, closed file") << false << true;
    QTest::newRow("save as") << true << true;
}

// A closed project's data stay in memory; F2 or F3 must not write them anywhere.
void ProjectSessionTest::saveWithoutActiveProjectSavesNothing() {
    QFETCH(bool, saveAs);
    QFETCH(bool, named);
    World& w = *m_world;
    const QString file = w.openModified();
    const QByteArray before = ReadFile(file);
    w.session.setProjectActive(false);
    if (!named)
        w.session.ProjectFileName.clear();
    w.reset();
    w.ui.savePaths = {w.path(QStringLiteral("empty.QVRProj"))};

    const bool saved = saveAs ? w.session.SaveProjectAs() : w.session.SaveProject();

    QVERIFY(!saved);
    QCOMPARE(w.ui.messageTexts(), QStringList({kNoActive}));
    QCOMPARE(w.ui.messages[0].kind, MessageKind::Information);
    QCOMPARE(w.ui.messages[0].buttons, MessageButtons::Ok);
    QVERIFY(w.ui.saveRequests.empty() && w.ui.openRequests.empty());
    QCOMPARE(ReadFile(file), before);
    QVERIFY(!QFileInfo::exists(w.path(QStringLiteral("empty.QVRProj"))));
    QVERIFY(!w.session.ProjectActive());
}

// The dialogs start in the current project's folder, else the one last used, else the
// documents folder; never in the program's folder.
void ProjectSessionTest::dialogsStartWhereTheFilesAre() {
    World& w = *m_world;
    QDir root(w.dir.path());
    QVERIFY(root.mkpath(QStringLiteral("plant")) && root.mkpath(QStringLiteral("archive")));
    const QString plant = w.path(QStringLiteral("plant"));
    const QString archive = w.path(QStringLiteral("archive"));
    auto lastOpenFolder = [&w] {
        w.reset();
        w.session.OpenProject();  // cancelled
        return w.ui.openRequests.value(0).directory;
    };

    const QString fresh = lastOpenFolder();
    QCOMPARE(fresh, documentsFolder());
    QVERIFY(fresh != w.session.ProgramDirectory);

    // Opened through the dialog, then closed: its folder is the last one used.
    w.ui.openPaths = {w.fixture(QStringLiteral("plant/mill.QVRProj"))};
    w.session.OpenProject();
    w.session.CloseProject();
    QCOMPARE(lastOpenFolder(), plant);

    // The current project's folder comes first, for both dialogs.
    w.session.Openfile(w.fixture(QStringLiteral("archive/old.QVRProj")), false);
    w.reset();
    w.session.SaveProjectAs();
    QCOMPARE(w.ui.saveRequests.value(0).directory, archive);

    // A project never saved: the folder last used; then the one it was saved in.
    w.session.NewProject();
    w.workspace.systems.setCount(1);
    w.reset();
    QCOMPARE(w.ui.saveRequests.size(), 0);
    w.ui.savePaths = {w.path(QStringLiteral("archive/new"))};
    QVERIFY(w.session.SaveProjectAs());
    QCOMPARE(w.ui.saveRequests.value(0).directory, plant);
    QCOMPARE(w.session.caption(), kTitle + QStringLiteral(": new.QVRProj"));
    w.session.CloseProject();
    QCOMPARE(lastOpenFolder(), archive);
}

void ProjectSessionTest::closeProject() {
    World& w = *m_world;
    const QString file = w.openModified();
    w.reset();
    w.ui.answers = {MessageAnswer::Cancel};
    w.session.CloseProject();
    QVERIFY(w.session.ProjectActive());
    QCOMPARE(w.session.ProjectFileName, file);
    QCOMPARE(w.workspace.form.text(QStringLiteral("ProjectName")), QStringLiteral("Mill"));

    w.reset();
    w.ui.answers = {MessageAnswer::No};
    w.session.CloseProject();
    QCOMPARE(w.ui.messageTexts(), QStringList({kSaveQuestion}));
    QVERIFY(!w.session.ProjectActive());
    QVERIFY(w.session.ProjectFileName.isEmpty());
    QVERIFY(!w.workspace.project.ProjectModified());
    QCOMPARE(w.session.caption(), kTitle);
    QCOMPARE(w.workspace.form.text(QStringLiteral("ProjectName")), QString());
    // The other data stay until the next project replaces them.
    QCOMPARE(w.workspace.systems.count(), 2);
    QCOMPARE(ReadFile(file).contains("Ada"), false);
    const StatusTexts status = w.session.statusTexts();
    QCOMPARE(status.projectName, QStringLiteral("Project Name: <No Name>"));
    QCOMPARE(status.projectType, QStringLiteral("Project Type: <Not Defined>"));
    QCOMPARE(status.activity, QStringLiteral("Not Active"));
    QVERIFY(!status.active);
}

void ProjectSessionTest::activeProject_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("activeAfter");
    QTest::addColumn<bool>("reopened");

    QTest::newRow("active project reopened")
        << true << MessageAnswer::Cancel << false << true << true;
    QTest::newRow("none, yes starts one") << false << MessageAnswer::Yes << true << true << false;
    QTest::newRow("none, cancel") << false << MessageAnswer::Cancel << true << false << false;
}

void ProjectSessionTest::activeProject() {
    QFETCH(bool, active);
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, asked);
    QFETCH(bool, activeAfter);
    QFETCH(bool, reopened);
    World& w = *m_world;
    w.session.setProjectActive(active);
    w.ui.answers = {answer};

    w.session.ActiveProject();

    if (asked) {
        QCOMPARE(w.ui.messages.size(), 1);
        QCOMPARE(w.ui.messages[0].text,
                 QStringLiteral("There is currently no active project. Would you like to start "
                                "a new project?"));
        QCOMPARE(w.ui.messages[0].kind, MessageKind::Confirmation);
        QCOMPARE(w.ui.messages[0].buttons, MessageButtons::YesCancel);
    } else {
        QVERIFY(w.ui.messages.empty());
    }
    QCOMPARE(w.session.ProjectActive(), activeAfter);
    QCOMPARE(w.session.ProjectReopened, reopened);
    QCOMPARE(w.wizardShown, activeAfter ? 1 : 0);
    QVERIFY(w.statusSpy.count() >= 1);
}

void ProjectSessionTest::statusTexts() {
    World& w = *m_world;
    StatusTexts status = w.session.statusTexts();
    QCOMPARE(status.projectName, QStringLiteral("Project Name: <No Name>"));
    QCOMPARE(status.projectType, QStringLiteral("Project Type: <Not Defined>"));
    QCOMPARE(status.activity, QStringLiteral("Not Active"));
    QVERIFY(!status.active);

    w.session.NewProject();
    status = w.session.statusTexts();
    // Also for an active project while the name is empty.
    QCOMPARE(status.projectName, QStringLiteral("Project Name: <No Name>"));
    QCOMPARE(status.projectType, QStringLiteral("Project Type: Multi System Project"));
    QCOMPARE(status.activity, QStringLiteral("Active"));
    QVERIFY(status.active);

    // Typing the name rewrites the status bar.
    w.statusSpy.clear();
    w.workspace.form.setText(QStringLiteral("ProjectName"), QStringLiteral("Kiln 2"));
    QCOMPARE(w.statusSpy.count(), 1);
    QCOMPARE(w.session.statusTexts().projectName, QStringLiteral("Project Name: Kiln 2"));

    // The status follows the project's activity by itself.
    QSignalSpy activity(&w.session, &ProjectSession::projectActiveChanged);
    w.statusSpy.clear();
    w.session.setProjectActive(false);
    w.session.setProjectActive(false);
    QCOMPARE(activity.count(), 1);
    QCOMPARE(w.statusSpy.count(), 1);
    QCOMPARE(w.session.statusTexts().activity, QStringLiteral("Not Active"));
}

void ProjectSessionTest::recentFilesShift() {
    World& w = *m_world;
    QStringList files;
    for (const char* name : {"a", "b", "c", "d", "e"})
        files << w.fixture(QString::fromLatin1(name) + QStringLiteral(".QVRProj"));
    QSignalSpy changed(&w.session, &ProjectSession::recentFilesChanged);

    for (const QString& file : files)
        w.session.AddToRecentFiles(file);

    const std::array<QString, 4> expected = {files[4], files[3], files[2], files[1]};
    QCOMPARE(w.session.recentFiles(), expected);
    QCOMPARE(w.session.recentMenuEntries(), expected);
    for (std::size_t i = 0; i < 4; ++i)
        QCOMPARE(w.stored("FHIS", QStringLiteral("H%1").arg(i + 1)), expected[i]);
    QCOMPARE(changed.count(), 5);
}

void ProjectSessionTest::recentFilesDuplicates() {
    World& w = *m_world;
    const QString a = w.fixture(QStringLiteral("a.QVRProj"));
    const QString b = w.fixture(QStringLiteral("b.QVRProj"));
    const QString c = w.fixture(QStringLiteral("c.QVRProj"));

    for (const QString& file : {a, b, a})
        w.session.Openfile(file, false);

    // Once in the menu, as the first entry; the stored values keep both copies.
    QCOMPARE(w.session.recentMenuEntries(), (std::array<QString, 4>{a, b, {}, {}}));
    QCOMPARE(w.session.recentFiles(), (std::array<QString, 4>{a, b, {}, {}}));
    QCOMPARE(w.stored("FHIS", "H1"), a);
    QCOMPARE(w.stored("FHIS", "H2"), b);
    QCOMPARE(w.stored("FHIS", "H3"), a);

    // The next add writes the cleaned list back.
    w.session.AddToRecentFiles(c);
    QCOMPARE(w.stored("FHIS", "H1"), c);
    QCOMPARE(w.stored("FHIS", "H2"), a);
    QCOMPARE(w.stored("FHIS", "H3"), b);
    QCOMPARE(w.stored("FHIS", "H4"), QString());
}

void ProjectSessionTest::recentMenuShowsOnlyExistingFiles() {
    World& w = *m_world;
    const QString kept = w.fixture(QStringLiteral("kept.QVRProj"));
    const QString starred = QStringLiteral("*starred.QVRProj");
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(w.dir.path()));
    w.fixture(starred);
    w.reg.WriteString("FHIS", "H1", w.path(QStringLiteral("gone.QVRProj")));
    w.reg.WriteString("FHIS", "H2", kept);
    w.reg.WriteString("FHIS", "H3", starred);
    w.reg.WriteString("FHIS", "H4", kept);

    w.session.LoadRecentFiles();
    w.session.RefreshRecentFilesMenu();
    QDir::setCurrent(previous);

    QCOMPARE(w.session.recentMenuEntries(),
             (std::array<QString, 4>{QString(), kept, QString(), QString()}));
    // A vanished file stays in the list.
    QCOMPARE(w.session.recentFiles()[0], w.path(QStringLiteral("gone.QVRProj")));
}

void ProjectSessionTest::recentEntryOpensWithoutChangingTheList() {
    World& w = *m_world;
    const QString a = w.fixture(QStringLiteral("a.QVRProj"), QStringLiteral("Alpha"));
    const QString b = w.openModified(QStringLiteral("b.QVRProj"));
    w.session.AddToRecentFiles(a);
    const auto list = w.session.recentFiles();
    w.reset();
    w.ui.answers = {MessageAnswer::No};

    w.session.OpenRecentFile(1);

    QCOMPARE(w.ui.messageTexts(), QStringList({kSaveQuestion}));
    QVERIFY(w.session.ProjectActive());
    QCOMPARE(w.session.ProjectFileName, a);
    QCOMPARE(w.session.caption(), QStringLiteral("Tessaly Quorvane: a.QVRProj"));
    QCOMPARE(w.workspace.form.text(QStringLiteral("ProjectName")), QStringLiteral("Alpha"));
    QVERIFY(!w.workspace.project.ProjectModified());
    QCOMPARE(w.wizardShown, 1);
    QCOMPARE(w.session.recentFiles(), list);
    QCOMPARE(w.stored("FHIS", "H2"), b);
}

void ProjectSessionTest::historyFileMissing() {
    World& w = *m_world;
    w.session.Openfile(w.fixture(QStringLiteral("mill.QVRProj")), false);
    w.session.setProjectActive(false);
    w.reset();

    w.session.Load_History_File(w.path(QStringLiteral("gone.QVRProj")));

    // The message, then the reader's own failure.
    QCOMPARE(w.ui.messages.size(), 2);
    QCOMPARE(w.ui.messages[0].text, QStringLiteral("File does not exist!"));
    QCOMPARE(w.ui.messages[0].kind, MessageKind::Error);
    QCOMPARE(w.ui.messages[0].buttons, MessageButtons::Ok);
    QVERIFY(!w.session.ProjectActive());
    QCOMPARE(w.session.caption(), QStringLiteral("Tessaly Quorvane: mill.QVRProj"));
    QCOMPARE(w.workspace.systems.count(), 2);
    QCOMPARE(w.wizardShown, 0);
}

void ProjectSessionTest::writeHandOff_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("no arguments") << QStringList() << "0"
                                  << "";
    QTest::newRow("one path") << QStringList{"/plant/mill.QVRProj"} << "1"
                              << "/plant/mill.QVRProj";
    QTest::newRow("path split at a blank") << QStringList{"/plant/my", "mill.QVRProj"} << "1"
                                           << "/plant/my mill.QVRProj";
}

void ProjectSessionTest::writeHandOff() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, active);
    QFETCH(QString, fileName);
    World& w = *m_world;

    ProjectSession::WriteHandOff(w.reg, arguments);

    QCOMPARE(w.stored("OpenFile", "Active"), active);
    QCOMPARE(w.stored("OpenFile", "FileName"), fileName);
    // The running copy does nothing with an empty hand-off.
    w.session.PollHandOff();
    QCOMPARE(w.session.ProjectActive(), !fileName.isEmpty() && QFileInfo::exists(fileName));
}

void ProjectSessionTest::pollOpensHandedFile() {
    World& w = *m_world;
    const QString file = w.fixture(QStringLiteral("my mill.QVRProj"));
    w.session.NewProject();
    w.reset();
    w.wizardOnScreen = true;
    const qsizetype blank = file.lastIndexOf(QLatin1Char(' '));

    ProjectSession::WriteHandOff(w.reg, {file.left(blank), file.mid(blank + 1)});
    w.session.PollHandOff();

    QVERIFY(w.ui.messages.empty());
    QVERIFY(w.session.ProjectActive());
    QCOMPARE(w.session.ProjectFileName, file);
    QCOMPARE(w.session.caption(), QStringLiteral("Tessaly Quorvane: my mill.QVRProj"));
    QCOMPARE(w.wizardShown, 0);
    QCOMPARE(w.wizardClosed, 1);
    QCOMPARE(w.stored("OpenFile", "Active"), QStringLiteral("0"));
    QCOMPARE(w.session.recentFiles()[0], file);
}

void ProjectSessionTest::pollCancelDropsHandOff() {
    World& w = *m_world;
    const QString current = w.openModified();
    const QString other = w.fixture(QStringLiteral("other.QVRProj"), QStringLiteral("Other"));
    w.wizardOnScreen = true;
    w.reset();
    w.ui.answers = {MessageAnswer::Cancel};

    ProjectSession::WriteHandOff(w.reg, {other});
    w.session.PollHandOff();

    QCOMPARE(w.ui.messageTexts(), QStringList({kSaveQuestion}));
    QVERIFY(w.session.ProjectActive());
    QVERIFY(w.workspace.project.ProjectModified());
    QCOMPARE(w.session.ProjectFileName, current);
    QCOMPARE(w.workspace.form.text(QStringLiteral("ProjectName")), QStringLiteral("Mill"));
    QCOMPARE(w.wizardClosed, 0);
    // The request was consumed: the next poll asks nothing.
    QCOMPARE(w.stored("OpenFile", "Active"), QStringLiteral("0"));
    w.session.PollHandOff();
    QCOMPARE(w.ui.messages.size(), 1);
}

void ProjectSessionTest::pollIgnores_data() {
    QTest::addColumn<QString>("active");
    QTest::addColumn<bool>("fileExists");

    QTest::newRow("not active") << "0" << true;
    QTest::newRow("active missing") << "" << true;
    QTest::newRow("missing file") << "1" << false;
}

void ProjectSessionTest::pollIgnores() {
    QFETCH(QString, active);
    QFETCH(bool, fileExists);
    World& w = *m_world;
    const QString file = fileExists ? w.fixture(QStringLiteral("mill.QVRProj"))
                                    : w.path(QStringLiteral("gone.QVRProj"));
    if (!active.isEmpty())
        w.reg.WriteString("OpenFile", "Active", active);
    w.reg.WriteString("OpenFile", "FileName", file);

    w.session.PollHandOff();

    QVERIFY(w.ui.messages.empty());
    QVERIFY(!w.session.ProjectActive());
    QVERIFY(w.session.ProjectFileName.isEmpty());
    QCOMPARE(w.stored("OpenFile", "Active"),
             active.isEmpty() ? QStringLiteral("<none>") : QStringLiteral("0"));
}

void ProjectSessionTest::idlePollWritesNothing() {
    World& w = *m_world;
    const QString store = w.settings.fileName();
    QVERIFY(!QFileInfo::exists(store));

    for (int i = 0; i < 3; ++i)
        w.session.PollHandOff();

    QVERIFY(!QFileInfo::exists(store));
}

void ProjectSessionTest::startupFileOpensAtOnce() {
    World& w = *m_world;
    w.session.OpenStartupFile(w.path(QStringLiteral("gone.QVRProj")));
    QVERIFY(!w.session.ProjectActive());
    QVERIFY(w.ui.messages.empty());

    const QString file = w.fixture(QStringLiteral("mill.QVRProj"));
    w.session.OpenStartupFile(file);
    QVERIFY(w.session.ProjectActive());
    QCOMPARE(w.session.ProjectFileName, file);
    QCOMPARE(w.wizardShown, 0);
    // Nothing goes through the hand-off mailbox.
    QCOMPARE(w.stored("OpenFile", "Active"), QStringLiteral("<none>"));
}

void ProjectSessionTest::relativeHandOffIsMadeAbsolute() {
    World& w = *m_world;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(w.dir.path()));
    ProjectSession::WriteHandOff(w.reg,
                                 {QStringLiteral("plant/my"), QStringLiteral("mill.QVRProj")});
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(w.stored("OpenFile", "FileName"), w.path(QStringLiteral("plant/my mill.QVRProj")));
}

void ProjectSessionTest::pollTimerRestartsAfterRun() {
    World& w = *m_world;
    const QString file = w.fixture(QStringLiteral("mill.QVRProj"));
    w.session.startHandOffPoll(60000);
    auto* timer = w.session.findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60000);
    ProjectSession::WriteHandOff(w.reg, {file});

    // One tick, without waiting for it.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));

    QCOMPARE(w.session.ProjectFileName, file);
    QVERIFY(timer->isActive());
}

QTEST_GUILESS_MAIN(ProjectSessionTest)
#include "test_project_session.moc"
