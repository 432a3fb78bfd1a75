// The project file: a line-oriented single-byte text file with CR LF line ends, written
// whole through a temporary file and read in a check pass and a load pass. Each text
// header is followed by its value line, which is taken as the value whatever it holds; a
// note line that reads like a header is written after one more "[NOTES]".
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

class QSaveFile;

namespace quorvane::project {

class MessageSink;
class Project;

enum class ReadMode { Check = 0, Load = 1 };

struct ReadResult {
    bool ok = false;
    // More than 250 system items: the read fails without a message.
    bool tooManySystems = false;
    // The message shown to the user (empty when none was shown).
    QString message;
};

// Reads a project file: a regular file of at most 64 MB. The whole file is read before
// anything changes: a read that succeeds sets LoadedProject (with the file's power unit)
// and the notes (NotesDummy), in Load mode also the systems and their count; a read that
// fails changes nothing. No program option changes: an open adopts what was read
// through AdoptLoadedProject. Every failure but too many systems is shown through
// `messages`.
ReadResult ReadProjectFile(const QString& path, ReadMode mode, Project& project,
                           MessageSink& messages);
// The same on the file's bytes (no open or read failure possible).
ReadResult ReadProjectData(const QByteArray& data, ReadMode mode, Project& project,
                           MessageSink& messages);

// The file's bytes: CurrentProject, the wizard's supply fields and notes, and the systems
// in `saveOrder` (system numbers, the order of the systems tree), dated `date`.
QByteArray ProjectFileData(const Project& project, const std::vector<int>& saveOrder,
                           const QDate& date = QDate::currentDate());

// Writes the file whole: the previous file is replaced only when the new one is
// complete. A failure (with its cause, such as a full disk) is shown through `messages`;
// returns whether the file was written.
bool WriteProjectFile(const QString& path, const Project& project,
                      const std::vector<int>& saveOrder, MessageSink& messages);
// The same through a save file that is not yet open (tests hand in one that fails).
bool WriteProjectFile(QSaveFile& file, const Project& project, const std::vector<int>& saveOrder,
                      MessageSink& messages);

}  // namespace quorvane::project
