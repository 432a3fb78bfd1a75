/*
 * Builds the modal "IEEE Information" dialog: a fixed current-distortion table from a constant
 * array, plus three labels for the voltage limits. showLimits fills those labels from the
 * referenced limits at construction and again on every show, so values changed in Program Setup
 * appear the next time the dialog opens. Printing goes through a replaceable PrinterChooser, which
 * is the platform print dialog by default; Print grabs the dialog as a pixmap and scales it onto
 * the page. The helpers in the anonymous namespace give every widget an object name, so it can be
 * looked up with findChild.
 */
#include "shell/LimitsInfoDialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "project/ProgramOptions.h"

namespace quorvane::shell {

namespace {

// One row of the current table. Both texts go through QLatin1String, so they must stay Latin-1
// literals, and they are shown exactly as written, uneven spacing included ("5.0 %" next to
// "12.0%").
struct CurrentLimitRow {
    const char* ratio;
    const char* tdd;
};

// The IEEE 519 table as the window shows it, spacing included.
constexpr std::array<CurrentLimitRow, 5> kCurrentLimitRows{{
    {"<20", "5.0 %"},
    {"20 - 50", "8.0 %"},
    {"50 - 100", "12.0%"},
    {"100 - 1000", "15.0%"},
    {"> 1000", "20.0%"},
}};

// Creates a label owned by parent and names it, so it can be found with findChild<QLabel*>(name).
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A bold label whose point size grows by growPt; for example, growPt 4 on a 9 pt font gives 13 pt.
// With zero or a negative value the size is left as it is, so pointSize() is never written back
// unchanged.
QLabel* makeHeading(QWidget* parent, const QString& name, const QString& text, int growPt) {
    QLabel* label = makeLabel(parent, name, text);
    QFont font = label->font();
    font.setBold(true);
    if (growPt > 0)
        font.setPointSize(font.pointSize() + growPt);
    label->setFont(font);
    return label;
}

// A styled-panel frame that holds one section of the dialog.
QFrame* makeBox(QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setFrameShape(QFrame::StyledPanel);
    return box;
}

}  // namespace

// The page range is enabled but limited to 1–1, because Print draws a single page. The printer is
// returned only when the dialog is accepted; on cancel the unique_ptr destroys it and the caller
// gets null.
std::unique_ptr<QPrinter> ChoosePrinterWithDialog(QWidget* parent) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, 1);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

// Works on a copy so the caller's locale keeps its options, and only the group separator is
// dropped; the decimal mark still follows the locale. For example, 5 in a German locale gives "5,0
// %", and 1234.56 in an English locale gives "1234.6 %".
QString FormatVoltageLimit(double percent, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(percent, 'f', 1) + QStringLiteral(" %");
}

// Delegates to the limits constructor, which keeps only a reference to options.VoltageLimits, so
// options must outlive the dialog.
TLimInfo::TLimInfo(const project::ProgramOptions& options, QWidget* parent)
    : TLimInfo(options.VoltageLimits, parent) {}

// m_limits binds by reference, not by copy. The chooser starts as the platform dialog until
// setPrinterChooser replaces it.
TLimInfo::TLimInfo(const engine::VoltageThdLimits& limits, QWidget* parent)
    : QDialog(parent), m_limits(limits), m_choosePrinter(&ChoosePrinterWithDialog) {
    setObjectName(QStringLiteral("TLimInfo"));
    setWindowTitle(QStringLiteral("IEEE Information"));
    setModal(true);

    // Current distortion limits.
    QFrame* currentBox = makeBox(this);
    auto* currentTable = new QGridLayout;
    currentTable->addWidget(
        makeHeading(currentBox, QStringLiteral("lblIscIlCaption"), QStringLiteral("Isc/IL"), 0), 0,
        0);
    currentTable->addWidget(
        makeHeading(currentBox, QStringLiteral("lblTddCaption"), QStringLiteral("TDD"), 0), 0, 1);
    // Grid row 0 holds the headings, so data rows start at 1. The row number also makes each
    // object name unique, from lblIscIlRow1 to lblIscIlRow5.
    int row = 1;
    for (const CurrentLimitRow& limit : kCurrentLimitRows) {
        currentTable->addWidget(makeLabel(currentBox, QStringLiteral("lblIscIlRow%1").arg(row),
                                          QLatin1String(limit.ratio)),
                                row, 0);
        currentTable->addWidget(
            makeLabel(currentBox, QStringLiteral("lblTddRow%1").arg(row), QLatin1String(limit.tdd)),
            row, 1);
        ++row;
    }
    currentTable->setColumnMinimumWidth(0, 110);
    auto* currentLayout = new QVBoxLayout(currentBox);
    currentLayout->addWidget(makeHeading(currentBox, QStringLiteral("lblCurrentSection"),
                                         QStringLiteral("Current Distortion Limits"), 1));
    currentLayout->addWidget(makeLabel(
        currentBox, QStringLiteral("lblCurrentNote"),
        QStringLiteral("Harmonic Current Distortion Limits for general distribution systems "
                       "(120V through 69kV)")));
    currentLayout->addLayout(currentTable);
    currentLayout->addWidget(
        makeLabel(currentBox, QStringLiteral("lblTddNote"),
                  QStringLiteral("TDD=Total Demand Distortion, in percent of IL")));
    currentLayout->addWidget(makeLabel(
        currentBox, QStringLiteral("lblIscNote"),
        QStringLiteral("Isc = Maximum short circuit current at PCC (Point of Common Coupling)")));
    currentLayout->addWidget(makeLabel(
        currentBox, QStringLiteral("lblIlNote"),
        QStringLiteral("IL = Maximum demand load current at PCC (Point of Common Coupling)")));

    // Voltage distortion limits, from Program Setup.
    QFrame* voltageBox = makeBox(this);
    // The three value labels start empty; showLimits fills them at the end of the constructor and
    // on every show.
    m_special = makeLabel(voltageBox, QStringLiteral("lblSpecialLimit"), QString());
    m_general = makeLabel(voltageBox, QStringLiteral("lblGeneralLimit"), QString());
    m_dedicated = makeLabel(voltageBox, QStringLiteral("lblDedicatedLimit"), QString());
    auto* voltageTable = new QGridLayout;
    voltageTable->addWidget(
        makeHeading(voltageBox, QStringLiteral("lblSpecialCaption"), QStringLiteral("Special"), 0),
        0, 0);
    voltageTable->addWidget(
        makeHeading(voltageBox, QStringLiteral("lblGeneralCaption"), QStringLiteral("General"), 0),
        0, 1);
    voltageTable->addWidget(makeHeading(voltageBox, QStringLiteral("lblDedicatedCaption"),
                                        QStringLiteral("Dedicated"), 0),
                            0, 2);
    voltageTable->addWidget(m_special, 1, 0);
    voltageTable->addWidget(m_general, 1, 1);
    voltageTable->addWidget(m_dedicated, 1, 2);
    auto* voltageLayout = new QVBoxLayout(voltageBox);
    voltageLayout->addWidget(makeHeading(voltageBox, QStringLiteral("lblVoltageSection"),
                                         QStringLiteral("Voltage Distortion Limits *"), 1));
    voltageLayout->addLayout(voltageTable);
    voltageLayout->addWidget(makeLabel(
        voltageBox, QStringLiteral("lblVoltageNote"),
        QStringLiteral("* Voltage Distortion Limits can be modified in the program setup.")));

    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    print->setToolTip(QStringLiteral("Print Information"));
    // Not auto-default, so the Print button does not become the dialog's default button when it
    // takes focus.
    print->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setToolTip(QStringLiteral("Close window"));
    // The lambda adapts Print to clicked() and discards its bool result.
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    // Close accepts the dialog rather than rejecting it.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        makeHeading(this, QStringLiteral("lblHeading"), QStringLiteral("ANSI / IEEE-519"), 4), 0,
        Qt::AlignHCenter);
    layout->addWidget(currentBox);
    layout->addWidget(voltageBox);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint. The user cannot resize it, and the
    // image grabbed in Print always has that size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Fills the labels now, so they carry text from the start and not only once the dialog has
    // been shown.
    showLimits();
}

// An empty function restores the platform dialog, so m_choosePrinter is never empty and Print
// calls it without a check.
void TLimInfo::setPrinterChooser(PrinterChooser chooser) {
    m_choosePrinter = chooser ? std::move(chooser) : PrinterChooser(&ChoosePrinterWithDialog);
}

// grab() renders the dialog itself. The image is then scaled to fit the painter's viewport with
// its aspect ratio kept and drawn from the top-left; for example, 400x600 on a 4800x6600 viewport
// becomes 4400x6600. The result comes from end(), which reports whether the printer finished the
// job.
bool TLimInfo::Print() {
    std::unique_ptr<QPrinter> printer = m_choosePrinter(this);
    if (!printer)
        return false;
    const QPixmap image = grab();
    QPainter painter;
    if (!painter.begin(printer.get()))
        return false;
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    // Smooth scaling, because the screen-sized image is enlarged many times on a high-resolution
    // printer.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    return painter.end();
}

// Re-reads the referenced limits before every show, so edits made since construction are
// displayed.
void TLimInfo::showEvent(QShowEvent* event) {
    showLimits();
    QDialog::showEvent(event);
}

// Formats with the default QLocale, so the decimal mark follows the user's locale.
void TLimInfo::showLimits() {
    m_special->setText(FormatVoltageLimit(m_limits.Special));
    m_general->setText(FormatVoltageLimit(m_limits.General));
    m_dedicated->setText(FormatVoltageLimit(m_limits.Dedicated));
}

}  // namespace quorvane::shell
