// The blinking "Overloaded" warning of the two transformers: while a transformer's load is
// above 100 %, a 500 ms timer swaps its load label and its "Overloaded" label on step 2,
// and the matching labels of the system page follow them.
#pragma once

#include <QObject>
#include <QTimer>

namespace quorvane::project {

class FormModel;

class OverloadBlinker : public QObject {
    Q_OBJECT

  public:
    static constexpr int kIntervalMs = 500;

    // The form is not owned and must outlive the blinker.
    explicit OverloadBlinker(FormModel& form, QObject* parent = nullptr);

    // `pcc` is 1 (utility transformer) or 2 (user transformer); anything else is ignored.
    // A load above 100 % starts that transformer's blinking; any other load stops it and
    // shows the load labels steadily, the "Overloaded" labels hidden.
    void setLoad(int pcc, double loadPct);
    bool isBlinking(int pcc) const;
    // One blink of transformer `pcc`: what its timer does every 500 ms.
    void tick(int pcc);

  private:
    void showSteady(int pcc);
    QTimer* timer(int pcc);
    const QTimer* timer(int pcc) const;

    FormModel& m_form;
    QTimer m_pcc1;
    QTimer m_pcc2;
};

}  // namespace quorvane::project
