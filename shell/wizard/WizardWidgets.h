// The small widget factories the wizard's pages are built from, and the pieces several
// pages share: the PCC1/PCC2 result tables, the supply table and the chart tab.
#pragma once

#include <QSize>
#include <QString>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace quorvane::shell::wizard {

QString latin(const char* text);
// The object name (none for a null name) and the tooltip (none for a null or empty hint).
void setName(QWidget* widget, const char* name);
void setHint(QWidget* widget, const char* hint);
void paintRed(QWidget* widget);
// The width a field needs to show `text` in the widget's font, margins included.
int textWidth(const QWidget* widget, const QString& text);

// ---- Labels --------------------------------------------------------------------------------

QLabel* label(QWidget* parent, const char* caption, const char* name = nullptr);
QLabel* heading(QWidget* parent, const char* caption, const char* name = nullptr);
QLabel* note(QWidget* parent, const char* caption, const char* name = nullptr);
// A label that shows a figure: right-aligned and wide enough for the widest one.
QLabel* figure(QWidget* parent, const char* name);
// A label that shows a text (a name, a type): left-aligned, elided by nothing.
QLabel* textValue(QWidget* parent, const char* name);
// The red "Overloaded" label of a transformer, hidden until its load exceeds 100 %.
QLabel* overloaded(QWidget* parent, const char* name);

// ---- Inputs and buttons --------------------------------------------------------------------

// A line edit as wide as the `maxLength` characters it takes (the longest stop at a
// readable width).
QLineEdit* edit(QWidget* parent, const char* name, int maxLength, const char* hint = nullptr);
QPushButton* button(QWidget* parent, const char* name, const char* caption,
                    const char* hint = nullptr);
// An output action of the final report: a flat button that reads like a link.
QPushButton* action(QWidget* parent, const char* name, const char* caption,
                    const char* hint = nullptr);
QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption,
                    const char* hint = nullptr);
// An editable list takes six characters and adds nothing typed to its entries.
QComboBox* combo(QWidget* parent, const char* name, std::initializer_list<const char*> items,
                 bool editable, const char* hint = nullptr);

// ---- Containers ----------------------------------------------------------------------------

// An empty panel that a chart view is inserted into later.
QWidget* chartHost(QWidget* parent, const char* name, QSize minimum = {320, 200});
QGroupBox* group(QWidget* parent, const char* title, const char* name = nullptr);
// A tab of a tab widget, without a parent until it is added.
QWidget* page(const char* name);
// `content` made scrollable inside `parent`, for pages denser than a small window.
QScrollArea* scrolled(QWidget* parent, QWidget* content);
// A page whose whole content scrolls; returns the content to fill.
QWidget* scrollingPage(QWidget* page);

// ---- Forms ---------------------------------------------------------------------------------

QFormLayout* formLayout(QWidget* parent);
// Form rows: a caption with `field` as its buddy.
void addRow(QFormLayout* form, const char* caption, QWidget* field);
// A field followed by its unit caption (and `extra`, when given), as one form field.
QWidget* withUnit(QWidget* parent, QWidget* field, QLabel* unit, QWidget* extra = nullptr);

// ---- Shared tables -------------------------------------------------------------------------

// The object names of one result table pair; each pair of names is PCC1, PCC2.
struct ResultNames {
    const char* contributionCover;
    const char* fundamental[2];
    const char* harmonics[2];
    const char* iscLoad[2];
    const char* vThd[2];
    const char* iTdd[2];
    const char* complianceCover;
    const char* special[2];
    const char* general[2];
    const char* dedicated[2];
    const char* iecCaption;
    const char* iec[2];
};

// The contribution table (rows of figures with units, columns PCC1 and PCC2) and the
// compliance table beside or below it; each PCC1 column has its cover in the same grid cells.
// Used for one system (the overview) and for the project (step 4).
QWidget* buildResultTables(QWidget* parent, const ResultNames& names, bool sideBySide);

struct SupplyNames {
    const char* frequency;
    const char* frequencyUnits;
    const char* kva[2];
    const char* voltage[2];
    const char* impedance[2];
    const char* isc[2];
    const char* load;
    const char* loadUnits;
    bool loadTextHasUnit = false;  // the load's text carries its unit (step 4)
};

// The supply as figures: source frequency, both transformers and the connected load.
QGroupBox* buildSupply(QWidget* parent, const SupplyNames& names);

// A chart tab: the chart host, the "Show values" list and the note under it.
QWidget* chartPage(const char* pageName, const char* host, const char* values,
                   const char* valuesPercent, const char* noteName, const char* noteText);

}  // namespace quorvane::shell::wizard
