// The widget tree of the estimation wizard: the introduction panel, the five step pages,
// the button bar, the problem line and the chart panel, every control carrying the object
// name the form model keys it by. Only the shape: the binder fills it, the controller acts.
// The step pages are built in shell/wizard/, one file each.
#pragma once

class QComboBox;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace quorvane::shell {

class OneLineDiagramView;

// The controls others reach directly; every other control is found by its object name
// (root->findChild<QWidget*>(name)), chart hosts included.
struct WizardPages {
    QWidget* root = nullptr;                    // the window the tree was built into
    QTabWidget* pageControl = nullptr;          // "PageControl", the five steps
    QTreeWidget* systemsTree = nullptr;         // "tvwSystems", step 3
    QWidget* diagramHost = nullptr;             // "OneLineDiagram", system page
    OneLineDiagramView* diagramView = nullptr;  // "OneLineDiagramView", inside diagramHost
    QWidget* intro = nullptr;                   // "pnlIntro"
    QWidget* buttonBar = nullptr;               // "pnlButtons"
    QWidget* graphs = nullptr;                  // "pnlGraphs", the full-window charts
    QLabel* errorMessage = nullptr;             // "ErrorMessage", the problem line
    QComboBox* appType = nullptr;               // "AppType", the converter types with ids

    bool isBuilt() const { return root != nullptr; }
};

// Builds the wizard's controls into `root` (the wizard window) and gives it its layout:
// pnlIntro, PageControl and pnlGraphs stacked as siblings of which the controller shows
// one, then pnlButtons and ErrorMessage at the bottom. Visibility starts as for a fresh
// wizard (pages and button bar shown; intro, charts, system page, "Overloaded" labels,
// covers and the Isc fields hidden). Connects no signals. A null root, or one that
// already has a layout, is left untouched and an empty WizardPages is returned.
WizardPages BuildWizardPages(QWidget* root);

}  // namespace quorvane::shell
