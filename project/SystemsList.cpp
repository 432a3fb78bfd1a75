#include "project/SystemsList.h"

#include "engine/SystemRecord.h"
#include "project/Messages.h"
#include "project/Project.h"

namespace quorvane::project {

namespace {

void tell(MessageSink& messages, const QString& text) {
    messages.showMessage(MessageKind::Information, text, MessageButtons::Ok);
}

}  // namespace

bool AddSystemToList(Project& project, MessageSink& messages) {
    engine::SystemTable& systems = project.systems();
    if (systems.count() >= engine::SystemTable::capacity()) {
        tell(messages, QStringLiteral("Maximum number of systems reached."));
        return false;
    }
    systems.setCount(systems.count() + 1);
    const int added = systems.count();
    project.CurrentSystemIndex = added;
    project.Update_Record_System(added);
    project.order().appended(added);
    return true;
}

bool UpdateSelectedSystem(Project& project, int SystemIndex) {
    if (!project.systems().isValid(SystemIndex))
        return false;
    project.Update_Record_System(SystemIndex);
    return true;
}

bool RemoveCurrentSystem(Project& project, MessageSink& messages) {
    engine::SystemTable& systems = project.systems();
    if (systems.count() == 0) {
        tell(messages, QStringLiteral("No systems have been defined."));
        return false;
    }
    const int removed = project.CurrentSystemIndex;
    if (!systems.isValid(removed)) {
        tell(messages,
             QStringLiteral("Please select a system by clicking on the \"System Name\"."));
        return false;
    }
    if (messages.showMessage(MessageKind::Confirmation, QStringLiteral("Remove system?"),
                             MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;

    // The slot left free at the end keeps its old contents.
    const int count = systems.count();
    for (int j = removed + 1; j <= count; ++j)
        systems.slot(j - 1) = systems.slot(j);
    systems.setCount(count - 1);
    project.order().removed(removed);
    project.SystemsChanged();
    if (project.CurrentSystemIndex > systems.count())
        project.CurrentSystemIndex = systems.count();
    return true;
}

bool MoveSystem(Project& project, int source, int target) {
    if (!project.order().move(source, target))
        return false;
    project.SystemsChanged();
    return true;
}

std::vector<int> SaveOrder(const Project& project) {
    return project.order().displayOrder();
}

QList<DefinedSystemEntry> DefinedSystems(const Project& project) {
    QList<DefinedSystemEntry> entries;
    for (const int n : SaveOrder(project))
        entries.append({project.SystemTitle(n), n});
    return entries;
}

}  // namespace quorvane::project
