#include "project/ParameterTable.h"

#include <cmath>

#include "engine/DecimalParser.h"
#include "project/FormModel.h"
#include "project/UnitConversion.h"

namespace quorvane::project {

namespace {

// Texts of a parameter's field are cut to this many characters when loaded.
constexpr qsizetype kLoadedTextWidth = 10;

constexpr double kMaxMotorHp = 10000;

QString numberText(int number) {
    return QString::number(number).left(3);
}

}  // namespace

QString FormatFixed(double value, int decimals) {
    // For the 32-bit values of the parameters, value × 10^decimals is exact in double,
    // so ties are real ties and go away from zero.
    const double scaled = std::round(value * std::pow(10.0, decimals));
    QString digits = QString::number(std::fabs(scaled), 'f', 0);
    if (decimals > 0) {
        if (digits.size() <= decimals)
            digits.prepend(QString(decimals - digits.size() + 1, u'0'));
        digits.insert(digits.size() - decimals, u'.');
    }
    if (scaled < 0)
        digits.prepend(u'-');
    return digits;
}

std::optional<double> ParseDecimalText(const QString& text) {
    const QByteArray latin = text.toLatin1();
    return engine::ParseDecimal(
        std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())));
}

double ParseFieldNumber(const QString& text) {
    return ParseDecimalText(text).value_or(0.0);
}

QString RangeNote(double minimum, double maximum) {
    // The bounds as they are, not in the field's format: 0.1 kVA must not read as 0.
    const auto bound = [](double value) {
        return QString::number(static_cast<double>(static_cast<float>(value)), 'g', 6);
    };
    return QStringLiteral("Allowed range: %1 to %2").arg(bound(minimum), bound(maximum));
}

int ParameterRecord::decimals() const {
    if (Step >= 10000)
        return 4;
    if (Step >= 1000)
        return 3;
    if (Step >= 100)
        return 2;
    if (Step >= 10)
        return 1;
    return 0;
}

QString ParameterRecord::fieldName() const {
    return QString(GroupLetter) + GroupDigit +
           QStringLiteral("%1").arg(int{FieldNumber}, 2, 10, QLatin1Char('0'));
}

std::optional<QString> ParameterTable::RegisterParameter(int number, QChar groupLetter,
                                                         QChar groupDigit, int fieldNumber,
                                                         double defaultValue, double minimum,
                                                         double maximum, double step, int kind) {
    if (m_count + 1 > kCapacity)
        return QStringLiteral("Maximum number of parameters exceeded !");
    ++m_count;
    ParameterRecord& record = m_records[static_cast<std::size_t>(m_count - 1)];
    record = ParameterRecord{};
    if (minimum >= maximum)
        return QStringLiteral("PARAMETER LIST ERROR MIN>=MAX LIST NO. :") + numberText(number);
    if (step == 0)
        return QStringLiteral("RANGE STEP LIST ERROR LIST NO. :") + numberText(number);
    if (step < 1)
        return QStringLiteral("RANGE STEP LIST ERROR LIST < 1 NO. :") + numberText(number);
    if (defaultValue < minimum || defaultValue > maximum)
        return QStringLiteral("DEFAULT VALUE VF not in Range LIST NO :") + numberText(number);
    if (kind > 2)
        return QStringLiteral("EDIT TYPE is not 0/1 LIST NO :") + numberText(number);

    record.Number = static_cast<quint16>(number);
    record.GroupLetter = groupLetter;
    record.GroupDigit = groupDigit;
    record.FieldNumber = static_cast<quint16>(fieldNumber);
    record.Minimum = static_cast<float>(minimum);
    record.Maximum = static_cast<float>(maximum);
    record.Step = static_cast<float>(step);
    record.Kind = static_cast<quint8>(kind);
    record.Value = static_cast<float>(defaultValue);
    return std::nullopt;
}

std::optional<QString> ParameterTable::RegisterParameterTable() {
    struct Row {
        double minimum, maximum, step, defaultValue;
    };
    // Parameter n is bound to field A1nn.
    static constexpr Row kRows[kRegisteredCount] = {
        {0.1, 50000, 1, 50000},   // 1 PCC1 kVA
        {100, 50000, 1, 13800},   // 2 PCC1 secondary volts
        {0.01, 30, 100, 8},       // 3 PCC1 %Z
        {100, 100000, 1, 10000},  // 4 PCC1 Isc, A
        {0.1, 50000, 1, 1500},    // 5 PCC2 kVA
        {100, 50000, 1, 480},     // 6 PCC2 secondary volts
        {0.01, 30, 100, 5.75},    // 7 PCC2 %Z
        {100, 100000, 1, 10000},  // 8 PCC2 Isc, A
        {0.2, 10000, 10, 100},    // 9 motor power (display unit)
        {1, 100, 1, 1},           // 10 quantity
        {45, 65, 1, 60},          // 11 source frequency, Hz
        {0.5, 1, 100, 0.92},      // 12 motor efficiency
        {0.5, 1, 100, 0.97},      // 13 not bound to a field
        {0, 80, 10, 0},           // 14 pre-existing V THD, %
        {0, 80, 10, 0},           // 15 pre-existing I THD, %
        {0, 10000, 1, 0},         // 16 pre-existing I rms, A
        {0, 80, 10, 0},           // 17 the same for a single-system project
        {0, 80, 10, 0},           // 18
        {0, 10000, 1, 0},         // 19
    };
    for (int n = 1; n <= kRegisteredCount; ++n) {
        const Row& row = kRows[n - 1];
        if (auto error = RegisterParameter(n, u'A', u'1', n, row.defaultValue, row.minimum,
                                           row.maximum, row.step, 0))
            return error;
    }
    return std::nullopt;
}

ParameterRecord* ParameterTable::parameter(int number) {
    if (number < 1 || number > m_count)
        return nullptr;
    return &m_records[static_cast<std::size_t>(number - 1)];
}

const ParameterRecord* ParameterTable::parameter(int number) const {
    return const_cast<ParameterTable*>(this)->parameter(number);
}

std::optional<QString> BindParameterTags(const ParameterTable& table, FormModel& form) {
    for (int n = 1; n <= table.count(); ++n) {
        const ParameterRecord& p = *table.parameter(n);
        if (p.GroupLetter != u'A' || p.GroupDigit != u'1')
            continue;
        const int field = p.FieldNumber;
        if (field < 1 || field > 19)
            return QStringLiteral("TAG NUMBER A1 NOT FOUND!");
        if (field == 13)
            continue;
        form.setTag(p.fieldName(), p.Number);
        if (field == 11) {
            form.setTag(QStringLiteral("A111D"), p.Number);
        }
    }
    return std::nullopt;
}

const std::array<QString, 18>& ParameterFieldNames() {
    static const std::array<QString, 18> kNames = {
        QStringLiteral("A101"), QStringLiteral("A102"),  QStringLiteral("A103"),
        QStringLiteral("A104"), QStringLiteral("A105"),  QStringLiteral("A106"),
        QStringLiteral("A107"), QStringLiteral("A108"),  QStringLiteral("A109"),
        QStringLiteral("A110"), QStringLiteral("A111D"), QStringLiteral("A112"),
        QStringLiteral("A114"), QStringLiteral("A115"),  QStringLiteral("A116"),
        QStringLiteral("A117"), QStringLiteral("A118"),  QStringLiteral("A119")};
    return kNames;
}

std::optional<QString> set_fields(int mode, ParameterTable& table, FormModel& form) {
    for (const QString& name : ParameterFieldNames()) {
        ParameterRecord* p = table.parameter(form.tag(name));
        if (!p)
            return QStringLiteral("LIST TAG NUMBER = 0");
        if (mode == 0) {
            form.setEnabled(name, true);
            form.setText(name, FormatFixed(p->Value, p->decimals()).left(kLoadedTextWidth));
        } else {
            p->Value = static_cast<float>(ParseFieldNumber(form.text(name)));
        }
    }
    return std::nullopt;
}

double DefaultMotorEfficiency(double motorHp) {
    if (motorHp <= 5)
        return 0.879;
    if (motorHp <= 15)
        return 0.915;
    if (motorHp <= 40)
        return 0.936;
    if (motorHp <= 100)
        return 0.945;
    if (motorHp <= 200)
        return 0.952;
    return 0.958;
}

ParameterInputs::ParameterInputs(ParameterTable& table, FormModel& form, const bool& useKilowatts,
                                 InputHooks hooks)
    : m_table(table), m_form(form), m_useKilowatts(useKilowatts), m_hooks(std::move(hooks)) {}

bool ParameterInputs::clampInto(const QString& field, double value, double minimum, double maximum,
                                int decimals) {
    bool corrected = true;
    if (value > maximum) {
        value = maximum;
    } else if (value >= minimum) {
        corrected = false;
    } else {
        value = minimum;
    }
    if (corrected)
        m_form.corrected(field, RangeNote(minimum, maximum));
    m_form.setText(field, FormatFixed(value, decimals));
    return corrected;
}

bool ParameterInputs::CheckRangeCore(const QString& field) {
    const ParameterRecord* p = m_table.parameter(m_form.tag(field));
    if (!p)
        return false;
    const float value = static_cast<float>(ParseFieldNumber(m_form.text(field)));
    return clampInto(field, value, p->Minimum, p->Maximum, p->decimals());
}

void ParameterInputs::CheckRange(const QString& field) {
    CheckRangeCore(field);
    if (m_hooks.refreshResults)
        m_hooks.refreshResults();
}

void ParameterInputs::CheckRange2(const QString& field) {
    CheckRangeCore(field);
}

void ParameterInputs::A107Exit() {
    CheckRangeCore(QStringLiteral("A107"));
}

void ParameterInputs::A110Exit() {
    CheckRangeCore(QStringLiteral("A110"));
}

void ParameterInputs::A109Enter() {
    m_enteredA109 = ParseFieldNumber(m_form.text(QStringLiteral("A109")));
}

void ParameterInputs::A109Exit() {
    const QString field = QStringLiteral("A109");
    const ParameterRecord* p = m_table.parameter(m_form.tag(field));
    if (!p)
        return;
    const double maximum = m_useKilowatts ? TsyUnitConversion::HpToKw(kMaxMotorHp) : kMaxMotorHp;
    const double value = ParseFieldNumber(m_form.text(field));
    clampInto(field, value, p->Minimum, maximum, p->decimals());
    if (value != m_enteredA109) {
        m_enteredA109 = value;
        const double power = ParseFieldNumber(m_form.text(field));
        const double hp = m_useKilowatts ? TsyUnitConversion::KwToHp(power) : power;
        m_form.setText(QStringLiteral("A112"), FormatFixed(DefaultMotorEfficiency(hp), 2));
    }
}

void ParameterInputs::A112Exit() {
    CheckRangeCore(QStringLiteral("A112"));
    if (m_hooks.storeAndRecalculate)
        m_hooks.storeAndRecalculate();
}

void ParameterInputs::A114Exit(const QString& field) {
    CheckRangeCore(field);
    if (m_hooks.storeAndRecalculate)
        m_hooks.storeAndRecalculate();
    if (m_hooks.refreshResults)
        m_hooks.refreshResults();
}

bool KEYLOCK(QChar key) {
    return (key >= u'0' && key <= u'9') || key == u'.' || key == u'\b';
}
bool A110KeyPress(QChar key) {
    return (key >= u'0' && key <= u'9') || key == u'\b';
}
bool ZipForKeyPress(QChar key) {
    return (key >= u'0' && key <= u'9') || key == u'\b';
}
bool ProjectNameKeyPress(QChar key) {
    return key != u'=' && key != u'[' && key != u']';
}
bool ComboLock(QChar key) {
    return key != u'\b';
}

}  // namespace quorvane::project
