// What the systems overview of step 3 shows for a selection, without the tree: the
// category captions, a category's totals and the main data of one system, written as
// texts into the form.
#pragma once

#include <QString>

namespace quorvane::project {

class Project;

// "Linear Load", "6 Pulse", "12 Pulse", "18 Pulse", "24 Pulse" for categories 0 … 4;
// empty for any other.
QString SystemCategoryName(int category);

// Per-category totals shown on the category tab.
struct CategoryTotals {
    QString caption;     // e.g. "6 Pulse Systems:"
    int systems = 0;     // sum of Quantity
    double power = 0.0;  // sum of Quantity × power, in `unit`
    QString unit;        // "kW" or "HP", after UseKilowatts
};

CategoryTotals CategoryTotalsOf(const Project& project, int category);

// The category tab's fields (lblCategoryCaption, lblCategorySystemsValue,
// lblCategoryPowerValue, lblCategoryPowerUnits).
void ShowCategoryTotals(Project& project, int category);

// The "Main System Data: " tab's fields for system n: identification, type, the reactor
// sizes (shown for codes 2 … 10 only), power in the user's unit, efficiency, quantity and
// catalog number. Nothing is written for an invalid n or a type outside the categories.
void ShowMainSystemData(Project& project, int systemIndex);

}  // namespace quorvane::project
