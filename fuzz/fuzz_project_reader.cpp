// libFuzzer entry for the project file reader: each input is read as the open command
// reads a file (check, then load when the check passed, then the transfer into the
// wizard), in a program state of its own.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <limits>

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
    if (ReadProjectData(bytes, ReadMode::Check, workspace.project, messages).ok &&
        ReadProjectData(bytes, ReadMode::Load, workspace.project, messages).ok)
        workspace.project.TransferLoadedProject();
    return 0;
}
