#include "shell/AssessmentDetailsDialog.h"

#include <QBrush>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvane::shell {

AssessmentDetailsDialog::AssessmentDetailsDialog(const results::Ieee519Assessments& assessments,
                                                 const results::NumberSeparators& separators,
                                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("AssessmentDetails"));
    setWindowTitle(QStringLiteral("IEEE 519-2014 / 2022 Details"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(
        QStringLiteral("Each edition's four criteria, then every order that fails its limit. "
                       "Values and limits in %: voltages of the fundamental, currents of IL. "
                       "These figures stand beside the IEEE 519-1992 verdicts and do not change "
                       "them."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);

    const QStringList captions{QStringLiteral("Point"),     QStringLiteral("Edition"),
                               QStringLiteral("Criterion"), QStringLiteral("Value (%)"),
                               QStringLiteral("Limit (%)"), QStringLiteral("Ratio"),
                               QStringLiteral("Result")};
    const QList<results::Ieee519Row> rows = results::Ieee519Rows(assessments, separators);
    m_table =
        new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(captions.size()), this);
    m_table->setObjectName(QStringLiteral("tblAssessmentDetails"));
    m_table->setHorizontalHeaderLabels(captions);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setAlternatingRowColors(true);
    for (int r = 0; r < rows.size(); ++r) {
        const results::Ieee519Row& row = rows[r];
        // A failing order reads as a detail of the criteria above it.
        const QString criterion =
            row.failingOrder ? QStringLiteral("  order ") + row.criterion : row.criterion;
        const QString cells[] = {row.point, row.edition, criterion, row.value,
                                 row.limit, row.ratio,   row.result};
        for (int c = 0; c < static_cast<int>(std::size(cells)); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c >= 3 && c <= 5 ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
            if (!row.failingOrder) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            if (c == 6 && !row.pass)
                item->setForeground(QBrush(Qt::red));
            m_table->setItem(r, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnAssessmentDetailsClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // Wide enough for every column, no larger than the screen leaves.
    QSize size(m_table->horizontalHeader()->length() + 60, 480);
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 80));
    resize(size);
}

}  // namespace quorvane::shell
