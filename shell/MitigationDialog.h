// The "Suggest Mitigation" window of step 4: the target, the margin and the front ends'
// relative costs, the advisor's result (changes, figures before and after, assumptions)
// and "Apply to a copy". A view over project::MitigationCommand.
#pragma once

#include <QDialog>
#include <QSize>
#include <array>
#include <functional>

#include "engine/MitigationAdvisor.h"
#include "project/MitigationCommand.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace quorvane::project {
class MessageSink;
}

namespace quorvane::shell {

// The help topic of the window.
inline constexpr char kMitigationHelpTopic[] = "HLP_MITIGATION";

class MitigationDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr QSize kPreferredSize{1000, 560};

    // Opens with the stored costs and margin and the advisor's result for the first
    // target. The command must outlive the window.
    MitigationDialog(project::MitigationCommand& command, project::MessageSink& messages,
                     QWidget* parent = nullptr);

    // "Apply to a copy"; the window closes accepted once the copy is the open project.
    std::function<project::CopyOutcome(const engine::AdvisorResult&)> applyToCopy;
    // "&Help" and F1: the help page of the window.
    std::function<void()> showHelp;

    const engine::AdvisorResult& result() const { return m_result; }
    // The options the controls give now.
    engine::AdvisorOptions chosenOptions() const;

  public slots:
    // "&Suggest": the advisor on the project with the chosen options.
    void suggest();

  private:
    void showResult();
    void applyCopy();
    void storeOptions();
    void restoreDefaultCosts();

    project::MitigationCommand& m_command;
    project::MessageSink& m_messages;
    engine::AdvisorOptions m_options;  // those of the shown result
    engine::AdvisorResult m_result;
    bool m_loading = false;  // the controls are being filled: nothing is stored

    QComboBox* m_target = nullptr;
    QCheckBox* m_includeIec = nullptr;
    QDoubleSpinBox* m_margin = nullptr;
    std::array<QDoubleSpinBox*, engine::kApplicationTypeCount> m_costs{};  // code 0 unused
    QLabel* m_summary = nullptr;
    QTableWidget* m_changes = nullptr;
    QTableWidget* m_figures = nullptr;
    QLabel* m_totalCost = nullptr;
    QLabel* m_assumptions = nullptr;
    QPushButton* m_apply = nullptr;
};

}  // namespace quorvane::shell
