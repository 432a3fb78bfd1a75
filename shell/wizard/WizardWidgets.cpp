#include "shell/wizard/WizardWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace quorvane::shell::wizard {

namespace {

// The widest figure a display writes: ten significant digits with grouping and a sign.
constexpr const char* kWidestFigure = "-9,999,999,999";
constexpr int kFieldMargin = 14;  // px around the text of a line edit or label

}  // namespace

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

void setName(QWidget* widget, const char* name) {
    if (name != nullptr) {
        widget->setObjectName(latin(name));
    }
}

void setHint(QWidget* widget, const char* hint) {
    if (hint != nullptr && *hint != '\0') {
        widget->setToolTip(latin(hint));
    }
}

void paintRed(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    palette.setColor(QPalette::Text, Qt::red);
    widget->setPalette(palette);
}

int textWidth(const QWidget* widget, const QString& text) {
    return QFontMetrics(widget->font()).horizontalAdvance(text) + kFieldMargin;
}

QLabel* label(QWidget* parent, const char* caption, const char* name) {
    auto* result = new QLabel(latin(caption), parent);
    setName(result, name);
    return result;
}

QLabel* heading(QWidget* parent, const char* caption, const char* name) {
    QLabel* result = label(parent, caption, name);
    QFont font = result->font();
    font.setBold(true);
    result->setFont(font);
    return result;
}

QLabel* note(QWidget* parent, const char* caption, const char* name) {
    QLabel* result = label(parent, caption, name);
    result->setWordWrap(true);
    return result;
}

// A label that shows a figure: right-aligned and wide enough for the widest one.
QLabel* figure(QWidget* parent, const char* name) {
    QLabel* result = label(parent, "", name);
    result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    result->setMinimumWidth(textWidth(result, latin(kWidestFigure)));
    return result;
}

// A label that shows a text (a name, a type): left-aligned, elided by nothing.
QLabel* textValue(QWidget* parent, const char* name) {
    QLabel* result = label(parent, "", name);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return result;
}

// The red "Overloaded" label of a transformer, hidden until its load exceeds 100 %.
QLabel* overloaded(QWidget* parent, const char* name) {
    QLabel* result = label(parent, "Overloaded", name);
    paintRed(result);
    result->setHidden(true);
    return result;
}

QLineEdit* edit(QWidget* parent, const char* name, int maxLength, const char* hint) {
    auto* result = new QLineEdit(parent);
    setName(result, name);
    setHint(result, hint);
    result->setMaxLength(maxLength);
    // Room for every character the field takes (the longest fields stop at a readable width).
    const int chars = std::clamp(maxLength, 4, 40) + 1;
    const int width = textWidth(result, QString(chars, QLatin1Char('0')));
    if (maxLength <= 8) {
        result->setFixedWidth(width);
    } else {
        result->setMaximumWidth(width);
    }
    return result;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* hint) {
    auto* result = new QPushButton(latin(caption), parent);
    setName(result, name);
    setHint(result, hint);
    result->setAutoDefault(false);
    return result;
}

// An output action of the final report: a flat button that reads like a link.
QPushButton* action(QWidget* parent, const char* name, const char* caption, const char* hint) {
    QPushButton* result = button(parent, name, caption, hint);
    result->setFlat(true);
    result->setCursor(Qt::PointingHandCursor);
    result->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 2px 6px; }"));
    return result;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, const char* hint) {
    auto* result = new QCheckBox(latin(caption), parent);
    setName(result, name);
    setHint(result, hint);
    return result;
}

QComboBox* combo(QWidget* parent, const char* name, std::initializer_list<const char*> items,
                 bool editable, const char* hint) {
    auto* result = new QComboBox(parent);
    setName(result, name);
    setHint(result, hint);
    for (const char* item : items) {
        result->addItem(latin(item));
    }
    if (editable) {
        result->setEditable(true);
        result->setInsertPolicy(QComboBox::NoInsert);
        result->lineEdit()->setMaxLength(6);
    }
    result->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return result;
}

// An empty panel that a chart view is inserted into later.
QWidget* chartHost(QWidget* parent, const char* name, QSize minimum) {
    auto* result = new QWidget(parent);
    setName(result, name);
    auto* layout = new QVBoxLayout(result);
    layout->setContentsMargins(0, 0, 0, 0);
    result->setMinimumSize(minimum);
    result->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return result;
}

QGroupBox* group(QWidget* parent, const char* title, const char* name) {
    auto* result = new QGroupBox(latin(title), parent);
    setName(result, name);
    return result;
}

QWidget* page(const char* name) {
    auto* result = new QWidget;
    setName(result, name);
    return result;
}

// `content` made scrollable inside `parent`, for pages denser than a small window.
QScrollArea* scrolled(QWidget* parent, QWidget* content) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

// A page whose whole content scrolls; returns the content to fill.
QWidget* scrollingPage(QWidget* page) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrolled(page, content));
    return content;
}

// Form rows: a caption with `field` as its buddy.
void addRow(QFormLayout* form, const char* caption, QWidget* field) {
    auto* captionLabel = new QLabel(latin(caption), form->parentWidget());
    captionLabel->setBuddy(field);
    form->addRow(captionLabel, field);
}

// A field followed by its unit caption, as one form field.
QWidget* withUnit(QWidget* parent, QWidget* field, QLabel* unit, QWidget* extra) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    field->setParent(box);
    unit->setParent(box);
    layout->addWidget(field);
    layout->addWidget(unit);
    if (extra != nullptr) {
        extra->setParent(box);
        layout->addWidget(extra);
    }
    layout->addStretch(1);
    unit->setBuddy(field);
    return box;
}

QFormLayout* formLayout(QWidget* parent) {
    auto* form = new QFormLayout(parent);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

// ---- Shared tables -------------------------------------------------------------------------

namespace {

// A compliance verdict ("Yes" / "No").
QLabel* verdict(QWidget* parent, const char* name) {
    QLabel* result = label(parent, "", name);
    result->setAlignment(Qt::AlignCenter);
    result->setMinimumWidth(textWidth(result, QStringLiteral("Yes")));
    return result;
}

// An opaque shape laid over the PCC1 column of a table where PCC1 is not specified.
QFrame* cover(QWidget* parent, const char* name) {
    auto* result = new QFrame(parent);
    setName(result, name);
    result->setAutoFillBackground(true);
    result->setFrameShape(QFrame::NoFrame);
    result->setMinimumSize(0, 0);
    result->setHidden(true);
    return result;
}

// Rows of a PCC1/PCC2 figure table from `firstRow` on: caption, the two figures, each
// followed by its unit (none when empty). Returns the row after the last.
struct FigureRow {
    const char* caption;
    const char* const* fields;  // PCC1, PCC2
    const char* unit;
};

int addFigureRows(QGridLayout* grid, QWidget* parent, std::initializer_list<FigureRow> rows,
                  int firstRow) {
    int row = firstRow;
    for (const FigureRow& line : rows) {
        grid->addWidget(label(parent, line.caption), row, 0);
        for (int column = 0; column < 2; ++column) {
            grid->addWidget(figure(parent, line.fields[column]), row, 1 + 2 * column);
            if (*line.unit != '\0') {
                QLabel* unit = label(parent, line.unit);
                unit->setContentsMargins(4, 0, 0, 0);  // never touching its figure
                grid->addWidget(unit, row, 2 + 2 * column);
            }
        }
        ++row;
    }
    return row;
}

}  // namespace

QWidget* buildResultTables(QWidget* parent, const ResultNames& names, bool sideBySide) {
    auto* tables = new QWidget(parent);
    auto* layout =
        new QBoxLayout(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, tables);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* contribution = new QGridLayout;
    contribution->addWidget(heading(tables, "PCC1"), 0, 1, 1, 2, Qt::AlignCenter);
    contribution->addWidget(heading(tables, "PCC2"), 0, 3, 1, 2, Qt::AlignCenter);
    int row = addFigureRows(contribution, tables,
                            {{"Amps Fundamental:", names.fundamental, "A"},
                             {"Amps Harmonics:", names.harmonics, "A"},
                             {"Isc/ILoad:", names.iscLoad, ""},
                             {"V (THD):", names.vThd, "%"},
                             {"I (TDD):", names.iTdd, "%"}},
                            1);
    contribution->addWidget(cover(tables, names.contributionCover), 0, 1, row, 2);
    layout->addLayout(contribution);
    layout->addSpacing(sideBySide ? 24 : 8);

    auto* compliance = new QGridLayout;
    compliance->addWidget(heading(tables, "IEEE 519"), 0, 0);
    compliance->addWidget(heading(tables, "PCC1"), 0, 1, Qt::AlignCenter);
    compliance->addWidget(heading(tables, "PCC2"), 0, 2, Qt::AlignCenter);
    const std::pair<const char*, const char* const*> verdicts[] = {
        {"Special", names.special}, {"General", names.general}, {"Dedicated", names.dedicated}};
    row = 1;
    for (const auto& [caption, fields] : verdicts) {
        compliance->addWidget(label(tables, caption), row, 0);
        compliance->addWidget(verdict(tables, fields[0]), row, 1);
        compliance->addWidget(verdict(tables, fields[1]), row, 2);
        ++row;
    }
    // Later widgets stack in front of earlier ones: the IEC verdicts go in before the
    // cover, the "Compliance IEC" caption after it, so that it stays in front.
    const int iecRow = row + 1;
    compliance->addWidget(label(tables, "IEC"), iecRow, 0);
    compliance->addWidget(verdict(tables, names.iec[0]), iecRow, 1);
    compliance->addWidget(verdict(tables, names.iec[1]), iecRow, 2);
    compliance->addWidget(cover(tables, names.complianceCover), 0, 1, iecRow + 1, 1);
    compliance->addWidget(heading(tables, "Compliance IEC", names.iecCaption), row, 0, 1, 3);
    layout->addLayout(compliance);
    layout->addStretch(1);
    return tables;
}

QGroupBox* buildSupply(QWidget* parent, const SupplyNames& names) {
    QGroupBox* box = group(parent, "Supply");
    auto* grid = new QGridLayout(box);
    grid->addWidget(label(box, "Frequency:"), 0, 0);
    grid->addWidget(figure(box, names.frequency), 0, 1);
    grid->addWidget(label(box, "Hz", names.frequencyUnits), 0, 2);

    grid->addWidget(heading(box, "Utility (PCC1)"), 1, 1, 1, 2, Qt::AlignCenter);
    grid->addWidget(heading(box, "User (PCC2)"), 1, 3, 1, 2, Qt::AlignCenter);
    int row = addFigureRows(grid, box,
                            {{"Rating:", names.kva, "kVA"},
                             {"Voltage:", names.voltage, "V"},
                             {"Impedance:", names.impedance, "%"},
                             {"Isc:", names.isc, "A"}},
                            2);
    grid->addWidget(label(box, "Load:"), row, 0);
    grid->addWidget(figure(box, names.load), row, 1);
    // Where the load's text carries its unit, the unit caption is kept for what reads it.
    QLabel* loadUnits = label(box, "HP", names.loadUnits);
    loadUnits->setVisible(!names.loadTextHasUnit);
    grid->addWidget(loadUnits, row, 2);
    grid->setColumnStretch(5, 1);
    return box;
}

// A chart tab: the chart host, the "Show values" list and the note under it.
QWidget* chartPage(const char* pageName, const char* host, const char* values,
                   const char* valuesPercent, const char* noteName, const char* noteText) {
    QWidget* tab = page(pageName);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(chartHost(tab, host), 1);
    auto* row = new QHBoxLayout;
    QComboBox* list = combo(tab, values, {"None", valuesPercent}, false);
    auto* caption = label(tab, "Show values:");
    caption->setBuddy(list);
    row->addWidget(caption);
    row->addWidget(list);
    row->addWidget(note(tab, noteText, noteName), 1);
    layout->addLayout(row);
    return tab;
}

}  // namespace quorvane::shell::wizard
