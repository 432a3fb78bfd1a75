#include "project/OverloadBlinker.h"

#include "project/FormModel.h"

namespace quorvane::project {

namespace {

// The four labels of one transformer: step 2's pair, then the system page's pair.
struct LoadLabels {
    QString load;
    QString overloaded;
    QString pageLoad;
    QString pageOverloaded;
};

LoadLabels labelsOf(int pcc) {
    const QString n = QString::number(pcc);
    return {QStringLiteral("PCC%1_TR_LOAD").arg(n), QStringLiteral("PCC%1LOAD_OL").arg(n),
            QStringLiteral("PCC%1LOAD").arg(n), QStringLiteral("PCC%1LOAD_OL2").arg(n)};
}

}  // namespace

OverloadBlinker::OverloadBlinker(FormModel& form, QObject* parent)
    : QObject(parent), m_form(form), m_pcc1(this), m_pcc2(this) {
    m_pcc1.setInterval(kIntervalMs);
    m_pcc2.setInterval(kIntervalMs);
    connect(&m_pcc1, &QTimer::timeout, this, [this] { tick(1); });
    connect(&m_pcc2, &QTimer::timeout, this, [this] { tick(2); });
}

QTimer* OverloadBlinker::timer(int pcc) {
    return pcc == 1 ? &m_pcc1 : (pcc == 2 ? &m_pcc2 : nullptr);
}

const QTimer* OverloadBlinker::timer(int pcc) const {
    return pcc == 1 ? &m_pcc1 : (pcc == 2 ? &m_pcc2 : nullptr);
}

void OverloadBlinker::setLoad(int pcc, double loadPct) {
    QTimer* t = timer(pcc);
    if (!t)
        return;
    if (loadPct > 100.0) {
        if (!t->isActive()) {
            showSteady(pcc);
            t->start();
        }
        return;
    }
    t->stop();
    showSteady(pcc);
}

bool OverloadBlinker::isBlinking(int pcc) const {
    const QTimer* t = timer(pcc);
    return t && t->isActive();
}

void OverloadBlinker::tick(int pcc) {
    if (!timer(pcc))
        return;
    const LoadLabels labels = labelsOf(pcc);
    const bool load = !m_form.isVisible(labels.load);
    const bool overloaded = !m_form.isVisible(labels.overloaded);
    m_form.setVisible(labels.load, load);
    m_form.setVisible(labels.overloaded, overloaded);
    m_form.setVisible(labels.pageLoad, load);
    m_form.setVisible(labels.pageOverloaded, overloaded);
}

void OverloadBlinker::showSteady(int pcc) {
    const LoadLabels labels = labelsOf(pcc);
    m_form.setVisible(labels.load, true);
    m_form.setVisible(labels.pageLoad, true);
    m_form.setVisible(labels.overloaded, false);
    m_form.setVisible(labels.pageOverloaded, false);
}

}  // namespace quorvane::project
