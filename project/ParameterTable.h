// The numbered parameters that bound and format every numeric input of the wizard, the
// range checks run when the user leaves a field, and the key filters of the fields.
#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace quorvane::project {

class FormModel;

// Fixed-point text with exactly `decimals` decimals and "." as separator, rounded half
// away from zero; no grouping, no padding.
QString FormatFixed(double value, int decimals);

// The number a text stands for ("." as separator, strict); nothing when it is not one.
std::optional<double> ParseDecimalText(const QString& text);

// A field's number as the wizard reads it: "." as separator, an empty text is 0, and a
// text that is not a number (two points, pasted letters) is 0 as well.
double ParseFieldNumber(const QString& text);

// What a field says when its value was corrected into its range.
QString RangeNote(double minimum, double maximum);

struct ParameterRecord {
    quint16 Number = 0;
    QChar GroupLetter;
    QChar GroupDigit;
    quint16 FieldNumber = 0;
    float Value = 0.0f;
    float Minimum = 0.0f;
    float Maximum = 0.0f;
    float Step = 1.0f;  // 1, 10, 100, 1000 or 10000: 0 … 4 decimals
    quint8 Kind = 0;

    int decimals() const;
    // Name of the bound field, e.g. "A101".
    QString fieldName() const;
};

class ParameterTable {
  public:
    static constexpr int kCapacity = 300;
    static constexpr int kRegisteredCount = 19;

    // Appends a parameter. A broken invariant gives the message that ends the program.
    std::optional<QString> RegisterParameter(int number, QChar groupLetter, QChar groupDigit,
                                             int fieldNumber, double defaultValue, double minimum,
                                             double maximum, double step, int kind);
    // The program's 19 parameters, in number order.
    std::optional<QString> RegisterParameterTable();

    int count() const { return m_count; }
    // Parameter by number, 1 … count(); nullptr otherwise.
    ParameterRecord* parameter(int number);
    const ParameterRecord* parameter(int number) const;

  private:
    std::array<ParameterRecord, kCapacity> m_records{};
    int m_count = 0;
};

// Gives each bound field of the form the number of its parameter as its tag. An unknown
// field number gives the message that ends the program.
std::optional<QString> BindParameterTags(const ParameterTable& table, FormModel& form);

// The numeric fields in the order in which they are loaded and stored.
const std::array<QString, 18>& ParameterFieldNames();

// Mode 0 loads every bound field from its parameter (and enables it); mode 1 stores
// every field into its parameter. A field without a tag gives the message that ends the
// program.
std::optional<QString> set_fields(int mode, ParameterTable& table, FormModel& form);

// Motor efficiency estimated from the motor power in HP.
double DefaultMotorEfficiency(double motorHp);

// What the wizard does after a field was left; empty functions do nothing.
struct InputHooks {
    std::function<void()> refreshResults;       // recompute and redisplay everything
    std::function<void()> storeAndRecalculate;  // store and recalculate the current system
};

// The exit and enter handlers of the numeric fields. Each clamps the field's number into
// its range and shows it in the parameter's format; a value that had to be corrected
// beeps and shows the allowed range (FormModel::corrected).
class ParameterInputs {
  public:
    ParameterInputs(ParameterTable& table, FormModel& form, const bool& useKilowatts,
                    InputHooks hooks = {});

    void setHooks(InputHooks hooks) { m_hooks = std::move(hooks); }
    const InputHooks& hooks() const { return m_hooks; }

    // The common core on any bound field; true when the value had to be corrected.
    bool CheckRangeCore(const QString& field);

    void CheckRange(const QString& field);   // then refreshes the results
    void CheckRange2(const QString& field);  // list fields
    void A107Exit();
    void A109Enter();
    void A109Exit();
    void A110Exit();
    void A112Exit();
    void A114Exit(const QString& field);  // A114 … A119

  private:
    bool clampInto(const QString& field, double value, double minimum, double maximum,
                   int decimals);

    ParameterTable& m_table;
    FormModel& m_form;
    const bool& m_useKilowatts;
    InputHooks m_hooks;
    double m_enteredA109 = 0;
};

// Key filters: true when the key may go into the field. Backspace is '\b'.
bool KEYLOCK(QChar key);              // digits, ".", Backspace
bool A110KeyPress(QChar key);         // digits, Backspace
bool ZipForKeyPress(QChar key);       // digits, Backspace
bool ProjectNameKeyPress(QChar key);  // anything but "=", "[" and "]"
bool ComboLock(QChar key);            // anything but Backspace

}  // namespace quorvane::project
