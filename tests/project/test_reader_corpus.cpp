// Replays the project reader's fuzzing corpus: every file is read as the open command
// reads it (check, then load, then the transfer into the wizard). The sanitizer builds
// catch what goes wrong inside; here each file only has to come back.
#include <QDir>
#include <QFile>
#include <QTest>

#include "project/ProjectFile.h"
#include "project/Workspace.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane::project;
using quorvane::tests::ScriptedUserInterface;

namespace {

QDir corpusDir() {
    return QDir(QStringLiteral(QUORVANE_TEST_DATA_DIR "/fuzz-corpus"));
}

}  // namespace

class ReaderCorpusTest : public QObject {
    Q_OBJECT

  private slots:
    void readsEveryFile_data();
    void readsEveryFile();
};

void ReaderCorpusTest::readsEveryFile_data() {
    QTest::addColumn<QString>("path");

    const QStringList names = corpusDir().entryList(QDir::Files, QDir::Name);
    QVERIFY2(!names.isEmpty(), "the corpus folder is empty or missing");
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << corpusDir().filePath(name);
}

void ReaderCorpusTest::readsEveryFile() {
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();

    Workspace workspace;
    ScriptedUserInterface messages;
    if (ReadProjectData(data, ReadMode::Check, workspace.project, messages).ok &&
        ReadProjectData(data, ReadMode::Load, workspace.project, messages).ok)
        workspace.project.TransferLoadedProject();
}

QTEST_GUILESS_MAIN(ReaderCorpusTest)
#include "test_reader_corpus.moc"
