// What the systems overview of step 3 shows for a selection, without the tree: the
// category captions, a category's totals and the main data of one system, written as
// texts into the form.
#pragma once

#include <QString>

#include "project/FormatNumber.h"

namespace quorvane::engine {
struct SystemRecord;
}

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
// lblCategoryPowerValue, lblCategoryPowerUnits); figures by FormatNumber with
// `separators` (by default the user's, as the desktop's results display has them).
void ShowCategoryTotals(Project& project, int category,
                        const NumberSeparators& separators = UserSeparators());

// The catalog number as the overview and the system page show it: "N/A" when empty.
QString CatalogNumberText(const engine::SystemRecord& system);

// The "Main System Data: " tab's fields for system n: identification, type, the reactor
// sizes (shown for codes 2 … 10 only), power in the user's unit, efficiency (a fraction,
// no unit), quantity and catalog number; figures by FormatNumber with `separators`. The
// system page's catalog number (CatalogNo, read-only) shows the same system's, as that
// page opens the selected system. Nothing is written for an invalid n or a type outside
// the categories.
void ShowMainSystemData(Project& project, int systemIndex,
                        const NumberSeparators& separators = UserSeparators());

}  // namespace quorvane::project
