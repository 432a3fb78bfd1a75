#include "project/ProjectFile.h"

#include <QDate>
#include <QFile>
#include <QLatin1StringView>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/DecimalParser.h"
#include "engine/SystemRecord.h"
#include "project/FormModel.h"
#include "project/Messages.h"
#include "project/ParameterTable.h"
#include "project/Project.h"
#include "project/Settings.h"
#include "project/SingleByteText.h"
#include "project/UnitConversion.h"

namespace quorvane::project {

using engine::SystemRecord;

namespace {

// ---------------------------------------------------------------------------------------
// Vocabulary shared by the writer and the reader.

constexpr char kFileTypeText[] = "Tessaly Quorvane Project File";

// The most items a file may hold, and the most accepted lines of one item: its name,
// type, power, efficiency, quantity and 50 harmonics.
constexpr int kMaxItems = engine::kMaxSystems;
constexpr qint64 kMaxAcceptedItemLines = 55;

enum class Section {
    None,
    Project,
    ProjectType,
    Company,
    Contact,
    Title,
    Address,
    City,
    State,
    Zip,
    Country,
    Email,
    TelArea,
    TelNumber,
    FaxNumber,
    Transformer,
    Pcc1Kva,
    Pcc1Volts,
    Pcc1Impedance,
    Pcc1Isc,
    Pcc2Kva,
    Pcc2Volts,
    Pcc2Impedance,
    Pcc2Isc,
    Frequency,
    Vthd,
    Ithd,
    Irms,
    Notes,
    Utility,
    ItemStart,
    ItemEnd,
    Power,
};

struct Header {
    const char* name;
    Section section;
};

// "[FILE INFO]" is deliberately missing: the reader takes it as an ordinary line.
constexpr std::array<Header, 32> kHeaders = {{
    {"[PROJECT]", Section::Project},
    {"[PROJECT-TYPE]", Section::ProjectType},
    {"[COMPANY]", Section::Company},
    {"[CONTACT]", Section::Contact},
    {"[TITLE]", Section::Title},
    {"[ADDRESS]", Section::Address},
    {"[CITY]", Section::City},
    {"[STATE]", Section::State},
    {"[ZIP]", Section::Zip},
    {"[COUNTRY]", Section::Country},
    {"[EMAIL]", Section::Email},
    {"[TEL-AREA]", Section::TelArea},
    {"[TELNUM]", Section::TelNumber},
    {"[FAXNUM]", Section::FaxNumber},
    {"[XFMR]", Section::Transformer},
    {"[XK1]", Section::Pcc1Kva},
    {"[XV1]", Section::Pcc1Volts},
    {"[XZ1]", Section::Pcc1Impedance},
    {"[XS1]", Section::Pcc1Isc},
    {"[XK2]", Section::Pcc2Kva},
    {"[XV2]", Section::Pcc2Volts},
    {"[XZ2]", Section::Pcc2Impedance},
    {"[XS2]", Section::Pcc2Isc},
    {"[FBS]", Section::Frequency},
    {"[VTHD]", Section::Vthd},
    {"[ITHD]", Section::Ithd},
    {"[XLDI]", Section::Irms},
    {"[NOTES]", Section::Notes},
    {"[UTL]", Section::Utility},
    {"[SYSTEM ITEM START]", Section::ItemStart},
    {"[SYSTEM ITEM END]", Section::ItemEnd},
    {"[POWER]", Section::Power},
}};

// A supply value: its range, and the value taken when the line is not a number.
struct SupplyValue {
    Section section;
    float ProjectRecord::*field;
    double minimum;
    double maximum;
    double fallback;
};

constexpr std::array<SupplyValue, 12> kSupplyValues = {{
    {Section::Pcc1Kva, &ProjectRecord::Pcc1Kva, 0.1, 50000, 50000},
    {Section::Pcc1Volts, &ProjectRecord::Pcc1Volts, 100, 50000, 13800},
    {Section::Pcc1Impedance, &ProjectRecord::Pcc1ImpedancePct, 0.01, 30, 8},
    {Section::Pcc1Isc, &ProjectRecord::Pcc1Isc, 100, 100000, 10000},
    {Section::Pcc2Kva, &ProjectRecord::Pcc2Kva, 0.1, 50000, 1500},
    {Section::Pcc2Volts, &ProjectRecord::Pcc2Volts, 100, 50000, 480},
    {Section::Pcc2Impedance, &ProjectRecord::Pcc2ImpedancePct, 0.01, 30, 5.75},
    {Section::Pcc2Isc, &ProjectRecord::Pcc2Isc, 100, 100000, 10000},
    {Section::Frequency, &ProjectRecord::SourceFrequency, 45, 65, 60},
    {Section::Vthd, &ProjectRecord::PreExistingVthd, 0, 80, 0},
    {Section::Ithd, &ProjectRecord::PreExistingIthd, 0, 80, 0},
    {Section::Irms, &ProjectRecord::PreExistingIrms, 0, 10000, 0},
}};

// ---------------------------------------------------------------------------------------
// Number reading. Every conversion is bounded so that no text, however odd, reaches an
// out-of-range conversion.

bool isAsciiDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

// Large enough to exceed every limit checked on a leading number or an integer.
constexpr qint64 kNumberCeiling = 1'000'000'000;

// The text without leading and trailing blanks (character 32 only).
QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

// The number formed by the digits the text begins with ("12abc" gives 12); nothing when
// it does not begin with a digit. Saturates at kNumberCeiling.
std::optional<qint64> leadingNumber(const QString& text) {
    if (text.isEmpty() || !isAsciiDigit(text.front()))
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = 0; i < text.size() && isAsciiDigit(text.at(i)); ++i)
        value = std::min(value * 10 + (text.at(i).unicode() - u'0'), kNumberCeiling);
    return value;
}

// A whole text that is an integer: an optional sign and decimal digits. Saturates at
// ±kNumberCeiling.
std::optional<qint64> parseInteger(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text.at(i)))
            return std::nullopt;
        value = std::min(value * 10 + (text.at(i).unicode() - u'0'), kNumberCeiling);
    }
    return negative ? -value : value;
}

std::optional<double> parseNumber(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return engine::ParseDecimal(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// A 32-bit float as near to the value as the type allows.
float toFloat(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

// The whole number nearest to the value (halves to the even number), within 32 bits.
qint32 toWholeNumber(double value) {
    constexpr double kLow = std::numeric_limits<qint32>::min();
    constexpr double kHigh = std::numeric_limits<qint32>::max();
    return static_cast<qint32>(std::clamp(std::nearbyint(value), kLow, kHigh));
}

// The buffer of a newly started item.
SystemRecord startedItem() {
    SystemRecord item;
    item.Quantity = 1;
    return item;
}

// ---------------------------------------------------------------------------------------
// The reader: one object per read, so nothing of one read reaches the next.

class Reader {
  public:
    Reader(ReadMode mode, Project& project, MessageSink& messages)
        : m_mode(mode), m_project(project), m_messages(messages) {}

    ReadResult read(const QByteArray& data, TReg* settings);

  private:
    // Each returns false when the read must stop (an error or too many items).
    bool readLine(const QString& line);
    bool readHeader(Section section);
    bool readItemLine(const QString& line, const QString& trimmed);
    void readSupplyValue(const QString& trimmed);
    void readText(const QString& line);

    bool fail(QLatin1StringView errorText);
    void appendNote(const QString& line);

    ReadMode m_mode;
    Project& m_project;
    MessageSink& m_messages;

    Section m_section = Section::None;
    bool m_itemStarted = false;
    bool m_itemOpen = false;
    qint64 m_acceptedLines = 0;
    int m_items = 0;
    qint64 m_lineNumber = 0;
    bool m_powerRead = false;
    bool m_byrRead = false;
    SystemRecord m_item = startedItem();

    // The notes are collected here and handed to the form once, at the end of the read.
    QString m_notes;
    bool m_hasNotes = false;

    ReadResult m_result;
};

ReadResult Reader::read(const QByteArray& data, TReg* settings) {
    m_project.ResetLoadedProject();

    bool stopped = false;
    qsizetype start = 0;
    while (start < data.size() && !stopped) {
        qsizetype end = data.indexOf('\n', start);
        const qsizetype next = end < 0 ? data.size() : end + 1;
        if (end < 0)
            end = data.size();
        qsizetype length = end - start;
        if (length > 0 && data.at(end - 1) == '\r')
            --length;
        ++m_lineNumber;
        const QString line = fromCp1252(
            std::string_view(data.constData() + start, static_cast<std::size_t>(length)));
        start = next;
        stopped = !readLine(line);
    }

    // The notes read so far stay, also when the read failed.
    m_project.form().setText(QStringLiteral("NotesDummy"), m_notes);

    if (stopped)
        return m_result;
    if (m_itemOpen) {
        m_result.message = QStringLiteral("ITEM NOT CLOSED ERROR !");
        m_messages.showMessage(MessageKind::Confirmation, m_result.message, MessageButtons::Ok);
        return m_result;
    }

    if (!m_powerRead)
        m_project.UseKilowatts = false;
    if (settings)
        settings->WriteBoolean(QStringLiteral("PROGRAM"), QStringLiteral("PS"),
                               m_project.UseKilowatts);
    if (m_mode == ReadMode::Load) {
        m_project.systems().setCount(m_items);
        m_project.SystemsLoaded();
    }
    m_result.ok = true;
    return m_result;
}

bool Reader::readLine(const QString& line) {
    const QString trimmed = trimBlanks(line);
    if (trimmed.startsWith(u'[')) {
        for (const Header& header : kHeaders)
            if (trimmed == QLatin1StringView(header.name))
                return readHeader(header.section);
    }

    ProjectRecord& loaded = m_project.LoadedProject;
    switch (m_section) {
    case Section::Power:
        if (trimmed == QLatin1StringView("KW")) {
            m_project.UseKilowatts = true;
            m_powerRead = true;
        } else if (trimmed == QLatin1StringView("HP")) {
            m_project.UseKilowatts = false;
            m_powerRead = true;
        }
        return true;
    case Section::Project:
    case Section::Company:
    case Section::Contact:
    case Section::Title:
    case Section::Address:
    case Section::City:
    case Section::State:
    case Section::Zip:
    case Section::Country:
    case Section::Email:
    case Section::TelArea:
    case Section::TelNumber:
    case Section::FaxNumber:
    case Section::Utility:
        if (!trimmed.isEmpty())
            readText(line);
        return true;
    case Section::ProjectType: {
        if (trimmed.isEmpty())
            return true;
        // Only the digits the line begins with count: "1 multi" is type 1.
        const std::optional<qint64> type = leadingNumber(trimmed);
        if (!type || *type > 1)
            return fail(QLatin1StringView("PROJECT TYPE ERROR : "));
        loaded.StoredProjectType = static_cast<qint32>(*type);
        return true;
    }
    case Section::Transformer:
        // Not checked: a line that is not a number gives 0.
        if (!trimmed.isEmpty())
            loaded.TransformerSpecMode = toWholeNumber(parseNumber(trimmed).value_or(0.0));
        return true;
    case Section::Pcc1Kva:
    case Section::Pcc1Volts:
    case Section::Pcc1Impedance:
    case Section::Pcc1Isc:
    case Section::Pcc2Kva:
    case Section::Pcc2Volts:
    case Section::Pcc2Impedance:
    case Section::Pcc2Isc:
    case Section::Frequency:
    case Section::Vthd:
    case Section::Ithd:
    case Section::Irms:
        if (!trimmed.isEmpty())
            readSupplyValue(trimmed);
        return true;
    case Section::Notes:
        appendNote(line);
        return true;
    case Section::None:
    case Section::ItemStart:
    case Section::ItemEnd:
        // After the first item, every line outside a section is an item line, also after
        // "[SYSTEM ITEM END]"; before it, such lines (the file information) are ignored.
        if (m_itemStarted)
            return readItemLine(line, trimmed);
        return true;
    }
    return true;
}

bool Reader::readHeader(Section section) {
    m_section = section;
    if (section == Section::ItemStart) {
        m_itemStarted = true;
        m_itemOpen = true;
        m_acceptedLines = 0;
        m_item = startedItem();
    } else if (section == Section::ItemEnd) {
        m_itemOpen = false;
        ++m_items;
        if (m_items > kMaxItems) {
            m_result.tooManySystems = true;
            return false;
        }
        if (m_acceptedLines > kMaxAcceptedItemLines)
            return fail(QLatin1StringView("ITEM INFORMATION ERROR : "));
        if (m_mode == ReadMode::Load) {
            // Files of an older program version mark their systems with "BYR=".
            if (m_byrRead)
                m_item.ApplicationType = 1;
            m_project.systems().slot(m_items) = m_item;
        }
    }
    return true;
}

void Reader::readText(const QString& line) {
    ProjectRecord& p = m_project.LoadedProject;
    const std::string text = toRecordText(line);
    switch (m_section) {
    case Section::Project:
        p.ProjectName = text;
        break;
    case Section::Company:
        p.Company = text;
        break;
    case Section::Contact:
        p.Contact = text;
        break;
    case Section::Title:
        p.Title = text;
        break;
    case Section::Address:
        p.Address = text;
        break;
    case Section::City:
        p.City = text;
        break;
    case Section::State:
        p.State = text;
        break;
    case Section::Zip:
        p.Zip = text;
        break;
    case Section::Country:
        p.Country = text;
        break;
    case Section::Email:
        p.Email = text;
        break;
    case Section::TelArea:
        p.TelArea = text;
        break;
    case Section::TelNumber:
        p.TelNumber = text;
        break;
    case Section::FaxNumber:
        p.FaxNumber = text;
        break;
    case Section::Utility:
        p.UtilityName = text;
        break;
    default:
        break;
    }
}

void Reader::readSupplyValue(const QString& trimmed) {
    for (const SupplyValue& supply : kSupplyValues) {
        if (supply.section != m_section)
            continue;
        double value = std::clamp(parseNumber(trimmed).value_or(supply.fallback), supply.minimum,
                                  supply.maximum);
        if (supply.section == Section::Frequency)
            value = std::nearbyint(value);
        m_project.LoadedProject.*supply.field = static_cast<float>(value);
        return;
    }
}

bool Reader::readItemLine(const QString& line, const QString& trimmed) {
    const QString value = trimmed.mid(4);
    auto hasKey = [&trimmed](const char* key) {
        return trimmed.startsWith(QLatin1StringView(key));
    };

    if (hasKey("APP=")) {
        m_item.SystemName = toRecordText(value);
        ++m_acceptedLines;
    } else if (hasKey("ATP=")) {
        if (value.isEmpty())
            return true;
        // Only the digits the value begins with count: "12abc" is type 12.
        const std::optional<qint64> type = leadingNumber(value);
        if (!type || *type > engine::kApplicationTypeCount - 1)
            return fail(QLatin1StringView("SYSTEM TYPE ERROR : "));
        m_item.ApplicationType = static_cast<std::int32_t>(*type);
        ++m_acceptedLines;
    } else if (hasKey("MHP=")) {
        if (value.isEmpty())
            return true;
        const std::optional<double> hp = parseNumber(value);
        if (!hp || *hp > 10000 || *hp < 0.2)
            return fail(QLatin1StringView("MOTOR POWER ERROR : "));
        m_item.MotorHp = static_cast<float>(*hp);
        m_item.MotorKw = static_cast<float>(
            TsyUnitConversion::HpToKw(TsyUnitConversion::kStandardSelector, m_item.MotorHp));
        ++m_acceptedLines;
    } else if (hasKey("MEF=")) {
        if (value.isEmpty())
            return true;
        const std::optional<double> efficiency = parseNumber(value);
        if (!efficiency || *efficiency > 1)
            return fail(QLatin1StringView("MOTOR EFFICIENCY ERROR : "));
        m_item.MotorEfficiency = toFloat(*efficiency);
        ++m_acceptedLines;
    } else if (hasKey("NSY=")) {
        if (value.isEmpty())
            return true;
        // The quantity is unsigned: a negative one is as wrong as one above 250.
        const std::optional<qint64> quantity = parseInteger(value);
        if (!quantity || *quantity < 0 || *quantity > kMaxItems)
            return fail(QLatin1StringView("#SYSTEMS ERROR : "));
        m_item.Quantity = static_cast<std::uint16_t>(*quantity);
        ++m_acceptedLines;
    } else if (trimmed.size() >= 6 && trimmed.front() == u'H' && isAsciiDigit(trimmed.at(1)) &&
               isAsciiDigit(trimmed.at(2)) && trimmed.at(3) == u'=') {
        const int order = (trimmed.at(1).unicode() - u'0') * 10 + (trimmed.at(2).unicode() - u'0');
        if (order < 1 || order > engine::kHarmonicOrders)
            return true;
        // Not checked for form: a value that is not a number gives 0.
        const double percent = parseNumber(value).value_or(0.0);
        if (percent > 100)
            return fail(QLatin1StringView("HARMONIC PERCENTAGE OUT OF RANGE ERROR : "));
        m_item.Spectrum[static_cast<std::size_t>(order - 1)] = toFloat(percent);
        ++m_acceptedLines;
    } else if (hasKey("UNM=") || hasKey("NTS=")) {
        appendNote(line);
    } else if (hasKey("BYR=")) {
        m_byrRead = true;
    }
    return true;
}

bool Reader::fail(QLatin1StringView errorText) {
    m_result.message = errorText + QLatin1StringView("LINE ") + QString::number(m_lineNumber) +
                       QLatin1StringView(" !");
    m_messages.showMessage(MessageKind::Error, m_result.message, MessageButtons::Ok);
    return false;
}

void Reader::appendNote(const QString& line) {
    if (m_hasNotes)
        m_notes += u'\n';
    m_notes += line;
    m_hasNotes = true;
}

// ---------------------------------------------------------------------------------------
// The writer.

class Writer {
  public:
    void line(const QByteArray& text) {
        m_data += text;
        m_data += "\r\n";
    }
    void line(const char* text) { line(QByteArray(text)); }
    // A text as shown in the wizard; characters without a single-byte form become "?".
    void line(const QString& text) { line(toCp1252(text)); }
    void section(const char* header, const QByteArray& value) {
        line(header);
        line(value);
    }

    QByteArray take() { return std::move(m_data); }

  private:
    QByteArray m_data;
};

// A record's text as stored: its single-byte characters unchanged.
template <std::size_t N> QByteArray recordText(const engine::BoundedText<N>& text) {
    return QByteArray::fromStdString(text.str());
}

QByteArray numberText(double value, int decimals) {
    return FormatFixed(value, decimals).toLatin1();
}

void writeSystem(Writer& out, const SystemRecord& system) {
    out.line("[SYSTEM ITEM START]");
    out.line("APP=" + recordText(system.SystemName));
    out.line("ATP=" + QByteArray::number(system.ApplicationType));
    out.line("MHP=" + numberText(system.MotorHp, 2));
    out.line("MEF=" + numberText(system.MotorEfficiency, 3));
    out.line("NSY=" + QByteArray::number(system.Quantity));
    for (int order = 1; order <= engine::kHarmonicOrders; ++order) {
        QByteArray key = QByteArray::number(order).rightJustified(2, '0');
        out.line('H' + key + '=' +
                 numberText(system.Spectrum[static_cast<std::size_t>(order - 1)], 2));
    }
    out.line("[SYSTEM ITEM END]");
    out.line("");
}

void showWarning(MessageSink& messages, const QString& text) {
    messages.showMessage(MessageKind::Warning, text, MessageButtons::Ok);
}

}  // namespace

ReadResult ReadProjectData(const QByteArray& data, ReadMode mode, Project& project,
                           MessageSink& messages, TReg* settings) {
    return Reader(mode, project, messages).read(data, settings);
}

ReadResult ReadProjectFile(const QString& path, ReadMode mode, Project& project,
                           MessageSink& messages, TReg* settings) {
    // A file that cannot be read still leaves the loaded project reset.
    project.ResetLoadedProject();
    QFile file(path);
    ReadResult result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = file.errorString();
        showWarning(messages, result.message);
        return result;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.message = file.errorString();
        showWarning(messages, result.message);
        return result;
    }
    file.close();
    return ReadProjectData(data, mode, project, messages, settings);
}

QByteArray ProjectFileData(const Project& project, const std::vector<int>& saveOrder,
                           const QDate& date) {
    const ProjectRecord& p = project.CurrentProject;
    const FormModel& form = project.form();
    auto field = [&form](const char* name) { return toCp1252(form.text(QLatin1StringView(name))); };

    Writer out;
    out.line("[FILE INFO]");
    out.line("");
    out.line(QByteArray("FILE TYPE  : ") + kFileTypeText);
    out.line(QStringLiteral("DATE       : ") +
             QLocale::system().toString(date, QLocale::ShortFormat));
    out.line("");
    out.section("[PROJECT]", recordText(p.ProjectName));
    out.line("[POWER]");
    out.line("");
    out.line(project.UseKilowatts ? "KW" : "HP");
    out.line("");
    // Every project the program holds is a multi-system project.
    out.section("[PROJECT-TYPE]", "1");
    out.section("[CONTACT]", recordText(p.Contact));
    out.section("[COMPANY]", recordText(p.Company));
    out.section("[TITLE]", recordText(p.Title));
    out.section("[ADDRESS]", recordText(p.Address));
    out.section("[CITY]", recordText(p.City));
    out.section("[STATE]", recordText(p.State));
    out.section("[ZIP]", recordText(p.Zip));
    out.section("[COUNTRY]", recordText(p.Country));
    out.section("[TEL-AREA]", recordText(p.TelArea));
    out.section("[TELNUM]", recordText(p.TelNumber));
    out.section("[FAXNUM]", recordText(p.FaxNumber));
    out.section("[EMAIL]", recordText(p.Email));
    out.section("[UTL]", recordText(p.UtilityName));
    out.section("[XFMR]", QByteArray::number(form.selection(QStringLiteral("KVA_ISC"))));
    out.section("[XK1]", field("A101"));
    out.section("[XV1]", field("A102"));
    out.section("[XZ1]", field("A103"));
    out.section("[XS1]", field("A104"));
    out.section("[XK2]", field("A105"));
    out.section("[XV2]", field("A106"));
    out.section("[XZ2]", field("A107"));
    out.section("[XS2]", field("A108"));
    out.section("[FBS]", field("A111D"));
    out.section("[VTHD]", field("A114"));
    out.section("[ITHD]", field("A115"));
    out.section("[XLDI]", field("A116"));
    out.line("[NOTES]");
    // The notes text and one line end: empty notes give one empty line.
    const QString notes = form.text(QStringLiteral("NotesDummy"));
    for (const QString& note : notes.split(u'\n'))
        out.line(note);

    const engine::SystemTable& systems = project.systems();
    for (const int number : saveOrder)
        if (systems.isValid(number))
            writeSystem(out, systems.slot(number));
    return out.take();
}

bool WriteProjectFile(const QString& path, const Project& project,
                      const std::vector<int>& saveOrder, MessageSink& messages) {
    const QByteArray data = ProjectFileData(project, saveOrder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        showWarning(messages, file.errorString());
        return false;
    }
    file.write(data);
    // A failed write is remembered by the file and reported by commit(), which then
    // leaves any previous file in place.
    if (!file.commit()) {
        showWarning(messages, file.errorString());
        return false;
    }
    return true;
}

}  // namespace quorvane::project
