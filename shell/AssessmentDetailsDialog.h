// The details of the IEEE 519-2014 / 2022 assessment: per point and edition the four
// criteria and every order that fails, each with its value, limit, ratio and result.
#pragma once

#include <QDialog>

#include "results/AssessmentDisplay.h"

class QTableWidget;

namespace quorvane::shell {

class AssessmentDetailsDialog : public QDialog {
    Q_OBJECT

  public:
    // The rows are written once, in `separators`; nothing is kept of `assessments`.
    AssessmentDetailsDialog(const results::Ieee519Assessments& assessments,
                            const results::NumberSeparators& separators, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }

  private:
    QTableWidget* m_table = nullptr;
};

}  // namespace quorvane::shell
