#include "shell/WizardPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStringList>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/SystemRecord.h"
#include "project/Project.h"
#include "shell/OneLineDiagram.h"

namespace quorvane::shell {

namespace {

// The widest figure a display writes: ten significant digits with grouping and a sign.
constexpr const char* kWidestFigure = "-9,999,999,999";
constexpr int kFieldMargin = 14;  // px around the text of a line edit or label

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

QLabel* label(QWidget* parent, const char* caption, const char* name = nullptr) {
    auto* result = new QLabel(latin(caption), parent);
    setName(result, name);
    return result;
}

QLabel* heading(QWidget* parent, const char* caption, const char* name = nullptr) {
    QLabel* result = label(parent, caption, name);
    QFont font = result->font();
    font.setBold(true);
    result->setFont(font);
    return result;
}

QLabel* note(QWidget* parent, const char* caption, const char* name = nullptr) {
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

// A compliance verdict ("Yes" / "No").
QLabel* verdict(QWidget* parent, const char* name) {
    QLabel* result = label(parent, "", name);
    result->setAlignment(Qt::AlignCenter);
    result->setMinimumWidth(textWidth(result, QStringLiteral("Yes")));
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

QLineEdit* edit(QWidget* parent, const char* name, int maxLength, const char* hint = nullptr) {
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

QPushButton* button(QWidget* parent, const char* name, const char* caption,
                    const char* hint = nullptr) {
    auto* result = new QPushButton(latin(caption), parent);
    setName(result, name);
    setHint(result, hint);
    result->setAutoDefault(false);
    return result;
}

// An output action of the final report: a flat button that reads like a link.
QPushButton* action(QWidget* parent, const char* name, const char* caption,
                    const char* hint = nullptr) {
    QPushButton* result = button(parent, name, caption, hint);
    result->setFlat(true);
    result->setCursor(Qt::PointingHandCursor);
    result->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 2px 6px; }"));
    return result;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption,
                    const char* hint = nullptr) {
    auto* result = new QCheckBox(latin(caption), parent);
    setName(result, name);
    setHint(result, hint);
    return result;
}

QComboBox* combo(QWidget* parent, const char* name, std::initializer_list<const char*> items,
                 bool editable, const char* hint = nullptr) {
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
QWidget* chartHost(QWidget* parent, const char* name, QSize minimum = {320, 200}) {
    auto* result = new QWidget(parent);
    setName(result, name);
    auto* layout = new QVBoxLayout(result);
    layout->setContentsMargins(0, 0, 0, 0);
    result->setMinimumSize(minimum);
    result->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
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

QGroupBox* group(QWidget* parent, const char* title, const char* name = nullptr) {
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
QWidget* withUnit(QWidget* parent, QWidget* field, QLabel* unit, QWidget* extra = nullptr) {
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

// ---- Introduction panel ----------------------------------------------------------------

QFrame* buildIntro(QWidget* root) {
    auto* panel = new QFrame(root);
    setName(panel, "pnlIntro");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);

    QLabel* welcome = heading(panel, "Welcome to the Quorvane");
    QFont large = welcome->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    welcome->setFont(large);
    layout->addWidget(welcome);
    layout->addWidget(note(panel, "Follow each step to complete your harmonics estimation."));

    auto* steps = new QGridLayout;
    const char* captions[] = {"Project and Customer Information", "Utility Information",
                              "Define System(s) / Project Overview", "Harmonics Estimation",
                              "View, Print or E-mail Harmonics Report"};
    int row = 0;
    for (const char* caption : captions) {
        QLabel* number = heading(panel, "");
        number->setText(QString::number(row + 1));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        steps->addWidget(number, row, 0);
        steps->addWidget(label(panel, caption), row, 1);
        ++row;
    }
    steps->setColumnStretch(1, 1);
    steps->setHorizontalSpacing(12);
    layout->addSpacing(12);
    layout->addLayout(steps);
    layout->addStretch(1);

    layout->addWidget(checkBox(panel, "ShowIntro", "Show introduction screen"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button(panel, "btnStartProject", "&Start Project", "Proceed to Step 1."));
    buttons->addWidget(button(panel, "btnIntroHelp", "&Help", "Get Help!"));
    buttons->addWidget(button(panel, "btnMainMenu", "&Main Menu", "Go back to the main menu"));
    layout->addLayout(buttons);

    panel->setHidden(true);
    return panel;
}

// ---- Step 1 ------------------------------------------------------------------------------

QWidget* buildStep1() {
    QWidget* step = page("tsStep1");
    QWidget* content = scrollingPage(step);
    auto* layout = new QVBoxLayout(content);
    QGroupBox* box = group(content, "Project and Customer Information");
    QFormLayout* form = formLayout(box);
    struct Field {
        const char* name;
        int maxLength;
        const char* caption;
    };
    const Field fields[] = {
        {"ProjectName", 45, "Project:"}, {"ContactFor", 45, "Contact:"},
        {"Titlefor", 25, "Title:"},      {"Companyfor", 45, "Company:"},
        {"AddressFor", 45, "Address:"},  {"CityFor", 45, "City:"},
        {"StateFor", 2, "State:"},       {"ZipFor", 5, "Zip:"},
        {"CountryFor", 45, "Country:"},  {"AreaCodeFor", 3, "Area Code:"},
        {"TelFor", 25, "Telephone:"},    {"FaxFor", 25, "Fax:"},
        {"EmailFor", 45, "E-mail:"},
    };
    for (const Field& field : fields) {
        addRow(form, field.caption, edit(box, field.name, field.maxLength));
    }
    layout->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(content, "ReportSetup", "Edit contact information",
                              "Edit \"Prepared by\" information"));
    buttons->addStretch(1);
    buttons->addWidget(
        button(content, "ClearInfo", "Clear", "Clear project and customer information"));
    layout->addLayout(buttons);
    layout->addStretch(1);
    return step;
}

// ---- Step 2 ------------------------------------------------------------------------------

// One transformer panel: rating (kVA field and Isc field in one place), secondary
// voltage, impedance, load and its "Overloaded" warning.
struct TransformerNames {
    const char* panel;
    const char* title;
    const char* kva;
    const char* isc;
    const char* ratingUnits;
    const char* voltage;
    const char* impedance;
    const char* load;
    const char* overloaded;
};

QGroupBox* buildTransformer(QWidget* parent, const TransformerNames& names, bool voltageList) {
    QGroupBox* panel = group(parent, names.title, names.panel);
    auto* grid = new QGridLayout(panel);

    auto* rating = new QHBoxLayout;
    QLineEdit* kva = edit(panel, names.kva, 6);
    QLineEdit* isc = edit(panel, names.isc, 6);
    isc->setHidden(true);  // kVA mode: the Isc field stands in the kVA field's place
    rating->addWidget(kva);
    rating->addWidget(isc);
    grid->addLayout(rating, 0, 0);
    QLabel* units = label(panel, "kVA", names.ratingUnits);
    units->setBuddy(kva);
    grid->addWidget(units, 0, 1);

    QWidget* voltage = nullptr;
    if (voltageList) {
        voltage = combo(panel, names.voltage, {"240", "480", "575", "2300", "4160", "6600"}, true);
    } else {
        voltage = edit(panel, names.voltage, 6);
    }
    grid->addWidget(voltage, 1, 0);
    QLabel* volts = label(panel, "V.");
    volts->setBuddy(voltage);
    grid->addWidget(volts, 1, 1);

    QLineEdit* impedance = edit(panel, names.impedance, 6);
    grid->addWidget(impedance, 2, 0);
    QLabel* percent = label(panel, "%Z");
    percent->setBuddy(impedance);
    grid->addWidget(percent, 2, 1);

    grid->addWidget(label(panel, "Load: (100.0%)", names.load), 3, 0, 1, 2);
    grid->addWidget(overloaded(panel, names.overloaded), 4, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    return panel;
}

QWidget* buildStep2() {
    QWidget* step = page("tsStep2");
    QWidget* content = scrollingPage(step);
    auto* layout = new QVBoxLayout(content);

    QGroupBox* utility = group(content, "Utility Information");
    QFormLayout* form = formLayout(utility);
    addRow(form, "Utility:", edit(utility, "UtilityName", 45));
    QComboBox* frequency = combo(utility, "A111D", {"60", "50"}, true);
    QLineEdit* hiddenFrequency = edit(utility, "A111", 6);
    hiddenFrequency->setHidden(true);
    auto* frequencyRow = withUnit(utility, frequency, label(utility, "Hz"), hiddenFrequency);
    auto* frequencyCaption = new QLabel(QStringLiteral("Source Frequency:"), utility);
    frequencyCaption->setBuddy(frequency);
    form->addRow(frequencyCaption, frequencyRow);
    addRow(form, "Transformer specification based on:",
           combo(utility, "KVA_ISC",
                 {"kVA, Vsec and Impedance (%Z)", "Vsec, Impedance (%Z) and Isc"}, false));
    form->addRow(checkBox(utility, "PCC1_ENABLE", "Specify PCC1"));
    form->addRow(note(utility, "When disabled PCC1 default data will be used and PCC1 "
                               "information will not be shown on the final report."));
    layout->addWidget(utility);

    auto* rating = new QHBoxLayout;
    rating->addWidget(heading(content, "kVA Transformer:", "lblTransformerRating"));
    rating->addWidget(label(content, "Specify transformer kVA rating.", "lblTransformerHint"), 1);
    layout->addLayout(rating);

    auto* transformers = new QHBoxLayout;
    transformers->addWidget(
        buildTransformer(content,
                         {"pnlPcc1", "Utility Transformer (PCC1)", "A101", "A104",
                          "lblPcc1RatingUnits", "A102", "A103", "PCC1_TR_LOAD", "PCC1LOAD_OL"},
                         false));
    transformers->addWidget(
        buildTransformer(content,
                         {"pnlPcc2", "Customer/User Transformer (PCC2)", "A105", "A108",
                          "lblPcc2RatingUnits", "A106", "A107", "PCC2_TR_LOAD", "PCC2LOAD_OL"},
                         true));
    layout->addLayout(transformers);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button(content, "Restore_Button", "Restore",
                              "Restore default values for utility information"));
    layout->addLayout(buttons);
    layout->addStretch(1);
    return step;
}

// ---- Result tables shared by the overview (one system) and step 4 (the project) ----------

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

// ---- Step 3: overview ----------------------------------------------------------------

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

QWidget* buildMainSystemData() {
    QWidget* tab = page("tsMainSystemData");
    QWidget* content = scrollingPage(tab);
    auto* grid = new QGridLayout(content);
    int row = 0;
    auto addLine = [&](QLabel* caption, QLabel* value, QLabel* unit) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        if (unit != nullptr) {
            grid->addWidget(unit, row, 2);
        }
        ++row;
    };
    addLine(label(content, "System Name:"), textValue(content, "lblSystemIdentificationValue"),
            nullptr);
    addLine(label(content, "Converter Type:"), textValue(content, "lblSystemTypeValue"), nullptr);
    addLine(label(content, "DC-Link Choke/Bus Reactor:", "lblDcLinkChoke"),
            figure(content, "lblDcLinkChokeValue"), label(content, "%", "lblDcLinkChokeUnits"));
    addLine(label(content, "AC Line Reactor:", "lblAcLineReactor"),
            figure(content, "lblAcLineReactorValue"), label(content, "%", "lblAcLineReactorUnits"));
    addLine(label(content, "Power:"), figure(content, "lblPowerValue"),
            label(content, "HP", "lblPowerUnits"));
    // A fraction (0.95), so it carries no unit.
    addLine(label(content, "Efficiency:", "lblEfficiency"), figure(content, "lblEfficiencyValue"),
            nullptr);
    addLine(label(content, "Number of Systems:"), figure(content, "lblNumberOfSystemsValue"),
            nullptr);
    addLine(label(content, "Catalog Number:"), textValue(content, "lblCatalogNumberValue"),
            nullptr);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);
    return tab;
}

QWidget* buildContributionTab() {
    QWidget* tab = page("tsHarmonicsContribution");
    QWidget* content = scrollingPage(tab);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(
        buildResultTables(content,
                          {"shpStep3HideContributionPcc1",
                           {"lblAmpsFundamentalPcc1Value", "lblAmpsFundamentalPcc2Value"},
                           {"lblAmpsHarmonicsPcc1Value", "lblAmpsHarmonicsPcc2Value"},
                           {"lblIscLoadPcc1Value", "lblIscLoadPcc2Value"},
                           {"lblVThdPcc1Value", "lblVThdPcc2Value"},
                           {"lblITddPcc1Value", "lblITddPcc2Value"},
                           "shpHidePcc1",
                           {"lblSpecialPcc1Ieee519", "lblSpecialPcc2Ieee519"},
                           {"lblGeneralPcc1Ieee519", "lblGeneralPcc2Ieee519"},
                           {"lblDedicatedPcc1Ieee519", "lblDedicatedPcc2Ieee519"},
                           "lblComplianceIec",
                           {"lblIecPcc1Iec", "lblIecPcc2Iec"}},
                          false));
    layout->addWidget(buildSupply(content, {"lblContributionFrequencyValue",
                                            "lblContributionFrequencyUnits",
                                            {"lblUtilityKvaValue", "lblUserKvaValue"},
                                            {"lblUtilityVoltageValue", "lblUserVoltageValue"},
                                            {"lblUtilityZValue", "lblUserZValue"},
                                            {"lblUtilityIscValue", "lblUserIscValue"},
                                            "lblContributionLoadValue",
                                            "lblContributionLoadUnits"}));
    layout->addStretch(1);
    return tab;
}

QWidget* buildHarmonicDataTab() {
    QWidget* tab = page("tsHarmonicData");
    auto* layout = new QVBoxLayout(tab);
    auto* graphs = new QTabWidget(tab);
    setName(graphs, "pgcSystemGraphs");
    const char* fundamental = "Note: Fundamental (base frequency) is always 100%.";
    graphs->addTab(chartPage("ttsIrmsPcc1", "PCC1_MAIN_ITHD_CHART", "PCC1ITHDValues", "%Irms",
                             "lblSystemGraphNote1", fundamental),
                   QStringLiteral("Irms (PCC1)"));
    graphs->addTab(chartPage("ttsVrmsPcc1", "PCC1_MAIN_VTHD_CHART", "PCC1VTHDValues", "%Vrms",
                             "lblSystemGraphNote2", fundamental),
                   QStringLiteral("Vrms (PCC1)"));
    graphs->addTab(chartPage("ttsIrmsPcc2", "PCC2_MAIN_ITHD_CHART", "PCC2ITHDValues", "%Irms",
                             "lblSystemGraphNote3", fundamental),
                   QStringLiteral("Irms (PCC2)"));
    graphs->addTab(chartPage("ttsVrmsPcc2", "PCC2_MAIN_VTHD_CHART", "PCC2VTHDValues", "%Vrms",
                             "lblSystemGraphNote4", fundamental),
                   QStringLiteral("Vrms (PCC2)"));
    layout->addWidget(graphs);
    return tab;
}

QWidget* buildCategoryTab() {
    QWidget* tab = page("tsCategory");
    auto* grid = new QGridLayout(tab);
    grid->addWidget(heading(tab, "", "lblCategoryCaption"), 0, 0, 1, 3);
    grid->addWidget(label(tab, "Number of Systems:"), 1, 0);
    grid->addWidget(figure(tab, "lblCategorySystemsValue"), 1, 1);
    grid->addWidget(label(tab, "Total Power:"), 2, 0);
    grid->addWidget(figure(tab, "lblCategoryPowerValue"), 2, 1);
    grid->addWidget(label(tab, "HP", "lblCategoryPowerUnits"), 2, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    return tab;
}

QWidget* buildOverview(QWidget* parent, WizardPages& pages) {
    auto* panel = new QWidget(parent);
    setName(panel, "pnlOverview");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* systems = new QVBoxLayout;
    auto* count = new QHBoxLayout;
    count->addWidget(label(panel, "Number of Systems:"));
    count->addWidget(figure(panel, "lblStep3NumberOfSystemsValue"));
    count->addStretch(1);
    systems->addLayout(count);
    auto* tree = new QTreeWidget(panel);
    setName(tree, "tvwSystems");
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setMinimumWidth(220);
    pages.systemsTree = tree;
    systems->addWidget(tree, 1);
    auto* treeButtons = new QGridLayout;
    treeButtons->addWidget(button(panel, "AddSystem", "&Add System"), 0, 0);
    treeButtons->addWidget(button(panel, "EditSystem", "&Edit System"), 0, 1);
    treeButtons->addWidget(button(panel, "RemoveSystem", "&Remove System"), 1, 0);
    treeButtons->addWidget(button(panel, "PrintProject", "Print Project", "Print Project Report"),
                           1, 1);
    systems->addLayout(treeButtons);
    layout->addLayout(systems, 2);

    auto* tabs = new QTabWidget(panel);
    setName(tabs, "pgcOverview");
    QWidget* navigation = page("tsNavigation");
    auto* navigationLayout = new QVBoxLayout(navigation);
    navigationLayout->addWidget(
        note(navigation,
             "Click a system in the tree to show its data, its harmonics contribution and its "
             "harmonic spectra on these tabs; click a category to see its totals.\n\n"
             "Add System defines a new system, Edit System opens the selected system for changes "
             "and Remove System deletes it from the project. Drag a system onto another place to "
             "change the order of the systems."));
    navigationLayout->addStretch(1);
    tabs->addTab(navigation, QStringLiteral("Navigation: "));
    tabs->addTab(buildMainSystemData(), QStringLiteral("Main System Data: "));
    tabs->addTab(buildContributionTab(), QStringLiteral("Harmonics Contribution:"));
    tabs->addTab(buildHarmonicDataTab(), QStringLiteral("Harmonic Data:"));
    tabs->addTab(buildCategoryTab(), QStringLiteral("System Category: "));
    layout->addWidget(tabs, 5);
    return panel;
}

// ---- Step 3: the add/edit system page ----------------------------------------------------

QWidget* buildSystemPage(QWidget* parent, WizardPages& pages) {
    auto* panel = new QWidget(parent);
    setName(panel, "pnlSystemPage");
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    QLabel* title = heading(content, "Add System", "lblSystemPageTitle");
    QFont large = title->font();
    large.setPointSizeF(large.pointSizeF() * 1.3);
    title->setFont(large);
    grid->addWidget(title, 0, 0, 1, 2);

    QGroupBox* system = group(content, "System");
    QFormLayout* form = formLayout(system);
    addRow(form, "System Name:", edit(system, "SystemIndentification", 45));
    // The file keeps no catalog number, so the field only shows the system's ("N/A"):
    // text typed here would be dropped without a word.
    QLineEdit* catalog = edit(system, "CatalogNo", 45);
    catalog->setReadOnly(true);
    catalog->setText(QStringLiteral("N/A"));
    addRow(form, "Catalog Number:", catalog);
    auto* types = new QComboBox(system);
    setName(types, "AppType");
    for (const int id : project::AppTypeListOrder()) {
        const std::string_view caption = engine::ApplicationTypeCaption(id);
        types->addItem(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())),
                       id);
    }
    // Long captions: the closed list may shorten them, its popup shows them whole.
    types->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    types->setMinimumContentsLength(24);
    pages.appType = types;
    addRow(form, "Converter Type:", types);
    QLineEdit* power = edit(system, "A109", 6);
    auto* powerCaption = new QLabel(QStringLiteral("Motor Power:"), system);
    powerCaption->setBuddy(power);
    form->addRow(powerCaption, withUnit(system, power, label(system, "HP", "lblMotorPowerUnits")));
    addRow(form, "Number of Systems:", edit(system, "A110", 6));
    // A fraction (0.95), so it carries no unit.
    QLineEdit* efficiency = edit(system, "A112", 6);
    auto* efficiencyCaption = new QLabel(QStringLiteral("Motor Efficiency:"), system);
    efficiencyCaption->setBuddy(efficiency);
    form->addRow(efficiencyCaption, efficiency);
    grid->addWidget(system, 1, 0);

    auto* diagram = new QFrame(content);
    setName(diagram, "OneLineDiagram");
    diagram->setFrameShape(QFrame::StyledPanel);
    auto* diagramLayout = new QVBoxLayout(diagram);
    diagramLayout->setContentsMargins(2, 2, 2, 2);
    auto* view = new OneLineDiagramView(diagram);
    setName(view, "OneLineDiagramView");
    diagramLayout->addWidget(view);
    pages.diagramHost = diagram;
    pages.diagramView = view;
    grid->addWidget(diagram, 1, 1);

    QGroupBox* load = group(content, "Total System Load");
    auto* loadGrid = new QGridLayout(load);
    loadGrid->addWidget(label(load, "Utility (PPC1):"), 0, 0);
    loadGrid->addWidget(label(load, "", "PCC1LOAD"), 0, 1);
    loadGrid->addWidget(overloaded(load, "PCC1LOAD_OL2"), 0, 2);
    loadGrid->addWidget(label(load, "User (PCC2):"), 1, 0);
    loadGrid->addWidget(label(load, "", "PCC2LOAD"), 1, 1);
    loadGrid->addWidget(overloaded(load, "PCC2LOAD_OL2"), 1, 2);
    loadGrid->setColumnMinimumWidth(1, textWidth(load, QStringLiteral("9,999.9 %")));
    loadGrid->setColumnStretch(3, 1);
    grid->addWidget(load, 2, 0, Qt::AlignTop);

    // The controller shows one of the two small charts at a time (by "Voltage").
    auto* charts = new QVBoxLayout;
    charts->addWidget(checkBox(content, "chkVoltage", "Voltage",
                               "Check for voltage graph, uncheck for current graph"));
    charts->addWidget(chartHost(content, "ITHD_CHART_MINI", {240, 160}), 1);
    charts->addWidget(chartHost(content, "VTHD_CHART_MINI", {240, 160}), 1);
    grid->addLayout(charts, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    outer->addWidget(scrolled(panel, content), 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button(panel, "bibAddSystem", "&Add System"));
    buttons->addWidget(button(panel, "bibGoBack", "&Go Back"));
    QPushButton* update = button(panel, "BitBtn2", "&Update System", "Apply changes to system");
    update->setHidden(true);
    buttons->addWidget(update);
    outer->addLayout(buttons);

    panel->setHidden(true);
    return panel;
}

QWidget* buildStep3(WizardPages& pages) {
    QWidget* step = page("tsStep3");
    auto* layout = new QVBoxLayout(step);
    layout->addWidget(buildOverview(step, pages), 1);
    layout->addWidget(buildSystemPage(step, pages), 1);
    return step;
}

// ---- Step 4 ------------------------------------------------------------------------------

QWidget* buildStep4() {
    QWidget* step = page("tsStep4");
    QWidget* content = scrollingPage(step);
    auto* layout = new QVBoxLayout(content);

    auto* title = new QHBoxLayout;
    QLabel* caption = heading(content, "Harmonics Estimation");
    QFont large = caption->font();
    large.setPointSizeF(large.pointSizeF() * 1.3);
    caption->setFont(large);
    title->addWidget(caption);
    QLabel* projectName = heading(content, "", "lblStep5ProjectIdentificationValue");
    projectName->setFont(large);
    title->addWidget(projectName, 1);
    layout->addLayout(title);

    QGroupBox* existing = group(content, "Pre-existing System");
    auto* existingLayout = new QHBoxLayout(existing);
    struct Field {
        const char* name;
        const char* caption;
        const char* unit;
    };
    const Field fields[] = {
        {"A116", "I rms:", "A"}, {"A114", "V THD:", "%"}, {"A115", "I THD:", "%"}};
    for (const Field& field : fields) {
        QLineEdit* input = edit(existing, field.name, 6);
        QLabel* fieldCaption = label(existing, field.caption);
        fieldCaption->setBuddy(input);
        existingLayout->addWidget(fieldCaption);
        existingLayout->addWidget(input);
        existingLayout->addWidget(label(existing, field.unit));
        existingLayout->addSpacing(16);
    }
    existingLayout->addStretch(1);
    layout->addWidget(existing);

    auto* notePanel = new QFrame(content);
    setName(notePanel, "pnlStep5Note");
    notePanel->setFrameShape(QFrame::StyledPanel);
    auto* noteLayout = new QVBoxLayout(notePanel);
    noteLayout->addWidget(note(notePanel,
                               "Note: Total system and IEEE 519 compliance calculation includes "
                               "pre-existing system defined above. Pre-existing system is not "
                               "taken into account for IEC compliance."));
    notePanel->setHidden(true);
    layout->addWidget(notePanel);

    QGroupBox* total = group(content, "Total System");
    auto* totalLayout = new QVBoxLayout(total);
    totalLayout->addWidget(
        buildResultTables(total,
                          {"shpStep5HideContributionPcc1",
                           {"lblStep5AmpsFundamentalPcc1Value", "lblStep5AmpsFundamentalPcc2Value"},
                           {"lblStep5AmpsHarmonicsPcc1Value", "lblStep5AmpsHarmonicsPcc2Value"},
                           {"lblStep5IscLoadPcc1Value", "lblStep5IscLoadPcc2Value"},
                           {"lblStep5VThdPcc1Value", "lblStep5VThdPcc2Value"},
                           {"lblStep5ITddPcc1Value", "lblStep5ITddPcc2Value"},
                           "shpStep5HideCompliancePcc1",
                           {"lblStep5SpecialPcc1Value", "lblStep5SpecialPcc2Value"},
                           {"lblStep5GeneralPcc1Value", "lblStep5GeneralPcc2Value"},
                           {"lblStep5DedicatedPcc1Value", "lblStep5DedicatedPcc2Value"},
                           "lblStep5ComplianceIec",
                           {"lblStep5IecPcc1Value", "lblStep5IecPcc2Value"}},
                          true));
    layout->addWidget(total);

    layout->addWidget(
        buildSupply(content, {"lblStep5FrequencyValue",
                              "lblStep5FrequencyUnits",
                              {"lblStep5KvaPcc1Value", "lblStep5KvaPcc2Value"},
                              {"lblStep5VoltagePcc1Value", "lblStep5VoltagePcc2Value"},
                              {"lblStep5ZPcc1Value", "lblStep5ZPcc2Value"},
                              {"lblStep5IscPcc1Value", "lblStep5IscPcc2Value"},
                              "lblStep5LoadValue",
                              "lblStep5LoadUnits",
                              true}));

    QGroupBox* systems = group(content, "Systems");
    auto* systemsGrid = new QGridLayout(systems);
    auto* defined = new QComboBox(systems);
    setName(defined, "cboDefinedSystems");
    setHint(defined, "Select individual system");
    defined->setMinimumContentsLength(30);
    defined->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QLabel* definedCaption = label(systems, "Defined Systems");
    definedCaption->setBuddy(defined);
    systemsGrid->addWidget(definedCaption, 0, 0);
    systemsGrid->addWidget(defined, 0, 1, 1, 2);
    systemsGrid->addWidget(button(systems, "btnStep5SystemCalculation", "&System Calculation",
                                  "Show selected system calculation"),
                           1, 1);
    systemsGrid->addWidget(
        button(systems, "btnStep5EditSystem", "&Edit System", "Edit/View selected system"), 1, 2);
    systemsGrid->addWidget(button(systems, "btnHarmonicGraphs", "&Harmonic Graphs Total System"), 2,
                           1);
    systemsGrid->addWidget(button(systems, "btnViewLimits", "View Limits"), 2, 2);
    systemsGrid->setColumnStretch(3, 1);
    layout->addWidget(systems);

    layout->addWidget(note(content,
                           "NOTE: The results of this estimation may not represent the actual "
                           "installed system due to insufficient system data and / or limits of "
                           "the estimating software."));
    layout->addStretch(1);
    return step;
}

// ---- Step 5 ------------------------------------------------------------------------------

QWidget* buildStep5() {
    QWidget* step = page("tsStep5");
    QWidget* content = scrollingPage(step);
    auto* layout = new QHBoxLayout(content);

    QGroupBox* contents = group(content, "Report");
    auto* choices = new QGridLayout(contents);
    auto* summary = new QRadioButton(QStringLiteral("Quorvane Summary Page"), contents);
    setName(summary, "PAGE_R1");
    auto* full = new QRadioButton(QStringLiteral("Full Quorvane Report"), contents);
    setName(full, "PAGE_R2");
    // Both in the same parent: auto-exclusive, one report kind at a time.
    choices->addWidget(summary, 0, 0, 1, 2);
    choices->addWidget(full, 1, 0, 1, 2);
    choices->setColumnMinimumWidth(0, 20);
    int row = 2;
    for (const auto& [name, caption] :
         {std::pair{"PAGE_R2B", "System Data"}, std::pair{"PAGE_R2C", "Chart Page(s)"}}) {
        choices->addWidget(checkBox(contents, name, caption), row++, 1);
    }
    auto* graphs = new QGridLayout;
    graphs->setColumnMinimumWidth(0, 20);
    const std::pair<const char*, const char*> charts[] = {
        {"G1", "Total System: Current Graph"}, {"G2", "Total System: Voltage Graph"},
        {"G3", "PCC1 Harmonic Current Graph"}, {"G4", "PCC1 Harmonic Voltage Graph"},
        {"G5", "PCC2 Harmonic Current Graph"}, {"G6", "PCC2 Harmonic Voltage Graph"}};
    int graphRow = 0;
    for (const auto& [name, caption] : charts) {
        graphs->addWidget(checkBox(contents, name, caption), graphRow++, 1);
    }
    choices->addLayout(graphs, row++, 1);
    choices->setColumnStretch(1, 1);
    choices->setRowStretch(row, 1);
    layout->addWidget(contents, 1);

    auto* side = new QVBoxLayout;
    QGroupBox* output = group(content, "Output");
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(action(output, "PreviewReport", "View Quorvane Report"));
    outputLayout->addWidget(action(output, "PrintReport", "Print Quorvane Report"));
    auto* exportRow = new QHBoxLayout;
    exportRow->addWidget(action(output, "ExportButton", "Export Quorvane Report"));
    exportRow->addWidget(
        combo(output, "ExportSelection",
              {"PDF File (Adobe Acrobat Reader)", "RTF (MS-Word)", "HTML File (Web Browser)",
               "GIF (Graphics Program)", "BMP (Graphics Program)", "JPG (Graphics Program)",
               "TIF (Graphics Program)"},
              false, "Select export format"));
    exportRow->addStretch(1);
    outputLayout->addLayout(exportRow);
    outputLayout->addWidget(action(output, "EmailButton", "E-mail Quorvane Report"));
    outputLayout->addWidget(
        action(output, "EditReportButton", "&Edit Report", "Edit report layout"));
    side->addWidget(output);

    QGroupBox* saving = group(content, "Project");
    auto* savingLayout = new QHBoxLayout(saving);
    savingLayout->addWidget(button(saving, "btnSave", "Save"));
    savingLayout->addWidget(button(saving, "btnSaveAs", "Save as..."));
    savingLayout->addStretch(1);
    side->addWidget(saving);
    side->addStretch(1);
    layout->addLayout(side, 1);
    return step;
}

// ---- Button bar, problem line, chart panel ---------------------------------------------

QWidget* buildButtonBar(QWidget* root) {
    auto* bar = new QWidget(root);
    setName(bar, "pnlButtons");
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button(bar, "btnHelp", "&Help"));
    layout->addWidget(button(bar, "btnCalculator", "&Calculator", "Use calculator"));
    layout->addStretch(1);
    layout->addWidget(button(bar, "btnGoBack", "&Go Back", "Go back one step"));
    layout->addWidget(button(bar, "btnContinue", "&Continue", "Continue to next step!"));
    QPushButton* close = button(bar, "btnClose", "&Close");
    close->setHidden(true);
    layout->addWidget(close);
    return bar;
}

QWidget* buildGraphs(QWidget* root) {
    auto* panel = new QWidget(root);
    setName(panel, "pnlGraphs");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget(panel);
    setName(tabs, "pgcGraphs");
    tabs->addTab(chartPage("PCC1_GR01", "PCC1_MAIN_ITHD_CHART_M1", "PCC1_MAIN_ITHDValues", "%Irms",
                           "FUND_APMS_PCC1", ""),
                 QStringLiteral("Irms (PCC1)"));
    tabs->addTab(chartPage("PCC1_GR02", "PCC1_MAIN_VTHD_CHART_M1", "PCC1_MAIN_VTHDValues", "%Vrms",
                           "FUND_VOLTS_PCC1", ""),
                 QStringLiteral("Vrms (PCC1)"));
    tabs->addTab(chartPage("PCC2_GR01", "PCC2_MAIN_ITHD_CHART_M1", "PCC2_MAIN_ITHDValues", "%Irms",
                           "FUND_APMS_PCC2", ""),
                 QStringLiteral("Irms (PCC2)"));
    tabs->addTab(chartPage("PCC2_GR02", "PCC2_MAIN_VTHD_CHART_M1", "PCC2_MAIN_VTHDValues", "%Vrms",
                           "FUND_VOLTS_PCC2", ""),
                 QStringLiteral("Vrms (PCC2)"));
    layout->addWidget(tabs, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button(panel, "btnGraphGoBack", "&Go Back", "Go back to previous screen"));
    buttons->addWidget(button(panel, "btnPrintPage", "&Print Page", "Print graph"));
    layout->addLayout(buttons);
    panel->setHidden(true);
    return panel;
}

}  // namespace

WizardPages BuildWizardPages(QWidget* root) {
    WizardPages pages;
    if (root == nullptr || root->layout() != nullptr) {
        return pages;
    }
    pages.root = root;
    auto* layout = new QVBoxLayout(root);

    pages.intro = buildIntro(root);
    layout->addWidget(pages.intro, 1);

    auto* steps = new QTabWidget(root);
    setName(steps, "PageControl");
    steps->addTab(buildStep1(), QStringLiteral("Step 1. Project and Customer Information"));
    steps->addTab(buildStep2(), QStringLiteral("Step 2. Utility Information"));
    steps->addTab(buildStep3(pages), QStringLiteral("Step 3. Define System(s) / Project Overview"));
    steps->addTab(buildStep4(), QStringLiteral("Step 4. Harmonics Estimation"));
    steps->addTab(buildStep5(), QStringLiteral("Step 5. Final Report"));
    // Five long captions: let the tab bar scroll rather than widen the window.
    steps->setUsesScrollButtons(true);
    steps->setElideMode(Qt::ElideNone);
    pages.pageControl = steps;
    layout->addWidget(steps, 1);

    pages.graphs = buildGraphs(root);
    layout->addWidget(pages.graphs, 1);

    pages.buttonBar = buildButtonBar(root);
    layout->addWidget(pages.buttonBar);

    auto* problem = new QLabel(root);
    setName(problem, "ErrorMessage");
    paintRed(problem);
    problem->setMinimumHeight(problem->fontMetrics().height());
    problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pages.errorMessage = problem;
    layout->addWidget(problem);
    return pages;
}

}  // namespace quorvane::shell
