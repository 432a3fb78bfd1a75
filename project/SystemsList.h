// The systems-list operations of the wizard's step 3 on the project itself: adding,
// storing, removing and reordering systems change the systems table and its display
// order together. The systems tree is rebuilt from the result.
#pragma once

#include <QList>
#include <QString>
#include <vector>

namespace quorvane::project {

class MessageSink;
class Project;

// One entry of the "Select individual system" list.
struct DefinedSystemEntry {
    QString title;
    int systemIndex = 0;
};

// Appends the system on the system page (Update_Record_System into a new slot) at the end
// of its category and makes it the current system. Refuses a 251st system with a message.
bool AddSystemToList(Project& project, MessageSink& messages);
// Stores the system page into system n (Update_Record_System: a changed category moves
// it to the end of its new category).
bool UpdateSelectedSystem(Project& project, int SystemIndex);
// Removes the current system after asking; later slots move down one and keep their
// places in the order; the current system becomes the one now in the removed slot (or the
// last).
bool RemoveCurrentSystem(Project& project, MessageSink& messages);
// A system dragged onto another of its category (see SystemsOrder::move).
bool MoveSystem(Project& project, int source, int target);
// System numbers in display order, for saving, listing and the report.
std::vector<int> SaveOrder(const Project& project);
// The "Select individual system" entries, in display order.
QList<DefinedSystemEntry> DefinedSystems(const Project& project);

}  // namespace quorvane::project
