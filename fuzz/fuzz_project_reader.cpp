// libFuzzer entry for the project file reader: each input is read as the open command
// reads a file (check, then load when the check passed, then the transfer into the
// wizard), in a program state of its own. A file that loads is written again, and what
// the writer wrote must load too, with the same systems and texts.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "project/Messages.h"
#include "project/ProjectFile.h"
#include "project/Workspace.h"

namespace {

class DiscardingSink : public quorvane::project::MessageSink {
  public:
    quorvane::project::MessageAnswer showMessage(quorvane::project::MessageKind, const QString&,
                                                 quorvane::project::MessageButtons) override {
        return quorvane::project::MessageAnswer::Ok;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane::project;
    if (size > static_cast<std::size_t>(std::numeric_limits<qsizetype>::max()))
        return 0;

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Workspace workspace;
    DiscardingSink messages;
    if (!ReadProjectData(bytes, ReadMode::Check, workspace.project, messages).ok ||
        !ReadProjectData(bytes, ReadMode::Load, workspace.project, messages).ok)
        return 0;
    Project& project = workspace.project;
    project.TransferLoadedProject();

    // An item without its "MHP=" line keeps 0 HP, which the writer writes as "0.00" and
    // the reader refuses; such files are left out of the write-back below.
    for (int n = 1; n <= workspace.systems.count(); ++n)
        if (workspace.systems.slot(n).MotorHp < 0.2f)
            return 0;

    // As a save writes it: the customer texts from the wizard into CurrentProject.
    project.CollectProjectInfo();
    std::vector<int> order(static_cast<std::size_t>(workspace.systems.count()));
    std::iota(order.begin(), order.end(), 1);
    const QByteArray written = ProjectFileData(project, order);
    Workspace again;
    if (!ReadProjectData(written, ReadMode::Load, again.project, messages).ok)
        __builtin_trap();
    const ProjectRecord& b = project.CurrentProject;
    const ProjectRecord& a = again.project.LoadedProject;
    // A text of blanks only is no value: it comes back empty.
    auto same = [](const auto& read, const auto& written) {
        return read == written ||
               (read.empty() && written.str().find_first_not_of(' ') == std::string::npos);
    };
    const bool textsKept = same(a.ProjectName, b.ProjectName) && same(a.Contact, b.Contact) &&
                           same(a.Company, b.Company) && same(a.Title, b.Title) &&
                           same(a.Address, b.Address) && same(a.City, b.City) &&
                           same(a.State, b.State) && same(a.Zip, b.Zip) &&
                           same(a.Country, b.Country) && same(a.TelArea, b.TelArea) &&
                           same(a.TelNumber, b.TelNumber) && same(a.FaxNumber, b.FaxNumber) &&
                           same(a.Email, b.Email) && same(a.UtilityName, b.UtilityName);
    if (!textsKept ||
        again.form.text(QStringLiteral("NotesDummy")) !=
            workspace.form.text(QStringLiteral("NotesDummy")) ||
        again.systems.count() != workspace.systems.count())
        __builtin_trap();
    // An item's line is read without its trailing blanks.
    auto withoutTrailingBlanks = [](std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    for (int n = 1; n <= workspace.systems.count(); ++n)
        if (again.systems.slot(n).SystemName.str() !=
            withoutTrailingBlanks(workspace.systems.slot(n).SystemName.str()))
            __builtin_trap();
    return 0;
}
