// The "IEEE Information" window: the fixed IEEE 519 current-distortion limits and the
// voltage-distortion limits of Program Setup, which the compliance verdicts use. It can
// be printed as an image of itself.
#pragma once

#include <QDialog>
#include <QLocale>
#include <QString>
#include <functional>
#include <memory>

#include "engine/EngineState.h"

class QLabel;
class QPrinter;
class QShowEvent;

namespace quorvane::project {
struct ProgramOptions;
}

namespace quorvane::shell {

// The print dialog step: a printer set up by the user, or null when the user cancelled.
using PrinterChooser = std::function<std::unique_ptr<QPrinter>(QWidget* parent)>;

// The platform's print dialog with the page range enabled, on a new printer.
std::unique_ptr<QPrinter> ChoosePrinterWithDialog(QWidget* parent);

// A voltage limit as the window shows it: one decimal, no grouping, then " %".
QString FormatVoltageLimit(double percent, const QLocale& locale = QLocale());

class TLimInfo : public QDialog {
    Q_OBJECT

  public:
    // `limits` must outlive the window; it is read again on every showing.
    explicit TLimInfo(const engine::VoltageThdLimits& limits, QWidget* parent = nullptr);
    // The voltage limits of the program options.
    explicit TLimInfo(const project::ProgramOptions& options, QWidget* parent = nullptr);

    void setPrinterChooser(PrinterChooser chooser);

  public slots:
    // "&Print": the print dialog, then an image of the window scaled onto the page.
    // False when the user cancelled or the printer could not be started.
    bool Print();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void showLimits();

    const engine::VoltageThdLimits& m_limits;
    PrinterChooser m_choosePrinter;
    QLabel* m_special = nullptr;
    QLabel* m_general = nullptr;
    QLabel* m_dedicated = nullptr;
};

}  // namespace quorvane::shell
