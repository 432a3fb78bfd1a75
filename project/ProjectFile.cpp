#include "project/ProjectFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLatin1StringView>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/DecimalParser.h"
#include "engine/SystemRecord.h"
#include "project/FormModel.h"
#include "project/Messages.h"
#include "project/ParameterTable.h"
#include "project/Project.h"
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

// The sections of the file. The texts' sections are one kind, Text, told apart by the
// entry of kProjectTextFields they belong to.
enum class Section {
    None,
    Text,
    ProjectType,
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
    ItemStart,
    ItemEnd,
    Power,
};

struct Header {
    const char* name;
    Section section;
};

// The headers besides those of the texts (kProjectTextFields). "[FILE INFO]" is
// deliberately missing: the reader takes it as an ordinary line.
constexpr std::array<Header, 18> kHeaders = {{
    {"[PROJECT-TYPE]", Section::ProjectType},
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
// Number reading. The reader works on the file's bytes: every key, header and number is
// ASCII, and texts are single-byte as the records hold them. Every conversion is bounded
// so that no text, however odd, reaches an out-of-range conversion.

using Bytes = QByteArrayView;

bool isAsciiDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Large enough to exceed every limit checked on a leading number or an integer.
constexpr qint64 kNumberCeiling = 1'000'000'000;

// The text without leading and trailing blanks (character 32 only).
Bytes trimBlanks(Bytes text) {
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// A header line: its section and, for a text's section, the text.
struct HeaderLine {
    Section section;
    const ProjectTextField* text = nullptr;
};

// The header a trimmed line stands for, if any.
std::optional<HeaderLine> headerOf(Bytes trimmed) {
    if (trimmed.isEmpty() || trimmed.front() != '[')
        return std::nullopt;
    for (const ProjectTextField& text : kProjectTextFields)
        if (trimmed == Bytes(text.header))
            return HeaderLine{Section::Text, &text};
    for (const Header& header : kHeaders)
        if (trimmed == Bytes(header.name))
            return HeaderLine{header.section};
    return std::nullopt;
}

// The number formed by the digits the text begins with ("12abc" gives 12); nothing when
// it does not begin with a digit. Saturates at kNumberCeiling.
std::optional<qint64> leadingNumber(Bytes text) {
    if (text.isEmpty() || !isAsciiDigit(text.front()))
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = 0; i < text.size() && isAsciiDigit(text.at(i)); ++i)
        value = std::min(value * 10 + (text.at(i) - '0'), kNumberCeiling);
    return value;
}

// A whole text that is an integer: an optional sign and decimal digits. Saturates at
// ±kNumberCeiling.
std::optional<qint64> parseInteger(Bytes text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-')) {
        negative = text.at(i) == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text.at(i)))
            return std::nullopt;
        value = std::min(value * 10 + (text.at(i) - '0'), kNumberCeiling);
    }
    return negative ? -value : value;
}

std::optional<double> parseNumber(Bytes text) {
    return engine::ParseDecimal(
        std::string_view(text.data(), static_cast<std::size_t>(text.size())));
}

std::string_view view(Bytes text) {
    return {text.data(), static_cast<std::size_t>(text.size())};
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

// The transformer mode a file's "[XFMR]" number stands for: 0 kVA, Vsec and %Z, any
// larger number Vsec, %Z and Isc; a negative number is no mode.
std::optional<engine::TransformerSpecMode> transformerSpecModeOf(qint32 number) {
    if (number < 0)
        return std::nullopt;
    return number == 0 ? engine::TransformerSpecMode::KvaVsecZ
                       : engine::TransformerSpecMode::VsecZIsc;
}

// The buffer of a newly started item.
SystemRecord startedItem() {
    SystemRecord item;
    item.Quantity = 1;
    return item;
}

// Single-byte text as fromCp1252 decodes it, by a table of the 256 bytes: the notes
// may be as long as the file.
QString notesText(std::string_view bytes) {
    if (bytes.empty())
        return {};
    std::array<char, 256> everyByte{};
    for (std::size_t i = 0; i < everyByte.size(); ++i)
        everyByte[i] = static_cast<char>(i);
    const QString decoded = fromCp1252(std::string_view(everyByte.data(), everyByte.size()));
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = decoded.at(static_cast<unsigned char>(byte));
    return text;
}

// ---------------------------------------------------------------------------------------
// The reader: one object per read, so nothing of one read reaches the next. Everything
// read is collected here and handed to the project only when the whole file was read:
// a failed read changes nothing.

class Reader {
  public:
    Reader(ReadMode mode, Project& project, MessageSink& messages)
        : m_mode(mode), m_project(project), m_messages(messages) {}

    ReadResult read(Bytes data);

  private:
    // Each returns false when the read must stop (an error or too many items).
    bool readLine(Bytes line);
    bool readHeader(const HeaderLine& header);
    bool readItemLine(Bytes line, Bytes trimmed);
    void readSupplyValue(Bytes trimmed);

    bool fail(QLatin1StringView errorText);
    void appendNote(Bytes line);
    void adopt();

    ReadMode m_mode;
    Project& m_project;
    MessageSink& m_messages;

    Section m_section = Section::None;
    const ProjectTextField* m_text = nullptr;  // the text of a Text section
    bool m_itemStarted = false;
    bool m_itemOpen = false;
    qint64 m_acceptedLines = 0;
    int m_items = 0;
    qint64 m_lineNumber = 0;
    bool m_byrRead = false;
    // The next line is a value whatever it holds: the line right after a text header,
    // and the line after "[NOTES]" repeated inside the notes.
    bool m_valueLine = false;
    SystemRecord m_item = startedItem();

    // What the read hands over when it succeeds.
    ProjectRecord m_loaded;
    std::string m_notes;  // single-byte lines joined by "\n"
    bool m_hasNotes = false;
    std::vector<SystemRecord> m_systems;  // load mode only

    ReadResult m_result;
};

ReadResult Reader::read(Bytes data) {
    const char* next = data.data();
    const char* const dataEnd = next + data.size();
    while (next < dataEnd) {
        const char* const begin = next;
        const void* lineEnd = std::memchr(begin, '\n', static_cast<std::size_t>(dataEnd - begin));
        const char* end = lineEnd ? static_cast<const char*>(lineEnd) : dataEnd;
        next = lineEnd ? end + 1 : dataEnd;
        if (end > begin && end[-1] == '\r')
            --end;
        ++m_lineNumber;
        if (!readLine(Bytes(begin, end - begin)))
            return m_result;
    }

    if (m_itemOpen) {
        m_result.message = QStringLiteral("ITEM NOT CLOSED ERROR !");
        m_messages.showMessage(MessageKind::Confirmation, m_result.message, MessageButtons::Ok);
        return m_result;
    }
    adopt();
    m_result.ok = true;
    return m_result;
}

void Reader::adopt() {
    m_project.LoadedProject = m_loaded;
    m_project.form().setText(QStringLiteral("NotesDummy"), notesText(m_notes));
    if (m_mode == ReadMode::Load) {
        engine::SystemTable& systems = m_project.systems();
        for (std::size_t i = 0; i < m_systems.size(); ++i)
            systems.slot(static_cast<int>(i) + 1) = m_systems[i];
        systems.setCount(m_items);
        m_project.SystemsLoaded();
    }
}

bool Reader::readLine(Bytes line) {
    const Bytes trimmed = trimBlanks(line);
    const bool valueLine = std::exchange(m_valueLine, false);
    if (!valueLine) {
        if (const std::optional<HeaderLine> header = headerOf(trimmed))
            return readHeader(*header);
    }

    switch (m_section) {
    case Section::Power:
        // Without a power unit line the file is in HP, as the record starts.
        if (trimmed == Bytes("KW"))
            m_loaded.PowerInKilowatts = true;
        else if (trimmed == Bytes("HP"))
            m_loaded.PowerInKilowatts = false;
        return true;
    case Section::Text:
        if (!trimmed.isEmpty())
            m_text->set(m_loaded, view(line));
        return true;
    case Section::ProjectType: {
        if (trimmed.isEmpty())
            return true;
        // Only the digits the line begins with count: "1 multi" is type 1.
        const std::optional<qint64> type = leadingNumber(trimmed);
        if (!type || *type > 1)
            return fail(QLatin1StringView("PROJECT TYPE ERROR : "));
        m_loaded.StoredProjectType = static_cast<qint32>(*type);
        return true;
    }
    case Section::Transformer:
        // Not checked: a line that is not a number gives 0.
        if (!trimmed.isEmpty())
            m_loaded.TransformerSpecMode =
                transformerSpecModeOf(toWholeNumber(parseNumber(trimmed).value_or(0.0)));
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

bool Reader::readHeader(const HeaderLine& header) {
    const Section section = header.section;
    // A text header is followed by its value line, which is the value even when it reads
    // like a header (a project named "[NOTES]"). Inside the notes, "[NOTES]" once more
    // marks a note line that reads like a header; the writer puts it there.
    m_valueLine =
        section == Section::Text || (section == Section::Notes && m_section == Section::Notes);
    m_section = section;
    m_text = header.text;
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
            m_systems.push_back(m_item);
        }
    }
    return true;
}

void Reader::readSupplyValue(Bytes trimmed) {
    for (const SupplyValue& supply : kSupplyValues) {
        if (supply.section != m_section)
            continue;
        double value = std::clamp(parseNumber(trimmed).value_or(supply.fallback), supply.minimum,
                                  supply.maximum);
        if (supply.section == Section::Frequency)
            value = std::nearbyint(value);
        m_loaded.*supply.field = static_cast<float>(value);
        return;
    }
}

bool Reader::readItemLine(Bytes line, Bytes trimmed) {
    const Bytes value = trimmed.size() > 4 ? trimmed.sliced(4) : Bytes();
    auto hasKey = [&trimmed](const char* key) { return trimmed.startsWith(Bytes(key)); };

    if (hasKey("APP=")) {
        m_item.SystemName = view(value);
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
        m_item.MotorKw = static_cast<float>(TsyUnitConversion::HpToKw(m_item.MotorHp));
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
    } else if (trimmed.size() >= 6 && trimmed.front() == 'H' && isAsciiDigit(trimmed.at(1)) &&
               isAsciiDigit(trimmed.at(2)) && trimmed.at(3) == '=') {
        const int order = (trimmed.at(1) - '0') * 10 + (trimmed.at(2) - '0');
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

void Reader::appendNote(Bytes line) {
    if (m_hasNotes)
        m_notes.push_back('\n');
    if (!line.isEmpty())
        m_notes.append(line.data(), static_cast<std::size_t>(line.size()));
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

// A record's text as stored: its single-byte characters, on one line. A line break
// would end the value line early, so it is written as a blank.
QByteArray recordText(const std::string& text) {
    QByteArray bytes = QByteArray::fromStdString(text);
    bytes.replace('\n', ' ');
    return bytes;
}

QByteArray numberText(double value, int decimals) {
    return FormatFixed(value, decimals).toLatin1();
}

void writeSystem(Writer& out, const SystemRecord& system) {
    out.line("[SYSTEM ITEM START]");
    out.line("APP=" + recordText(system.SystemName.str()));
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

// Far above any project: a file of 250 systems is about 150 KB.
constexpr qint64 kMaxProjectFileBytes = qint64{64} * 1024 * 1024;
constexpr char kFileTooLarge[] = "File too large for a project file (over 64 MB)";

void showWarning(MessageSink& messages, const QString& text) {
    messages.showMessage(MessageKind::Warning, text, MessageButtons::Ok);
}

}  // namespace

ReadResult ReadProjectData(const QByteArray& data, ReadMode mode, Project& project,
                           MessageSink& messages) {
    return Reader(mode, project, messages).read(data);
}

ReadResult ReadProjectFile(const QString& path, ReadMode mode, Project& project,
                           MessageSink& messages) {
    ReadResult result;
    auto refuse = [&](const QString& message) {
        result.message = message;
        showWarning(messages, result.message);
        return result;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("No file name specified"));
    // Only a regular file: opening a pipe would wait for a writer, and a device such as
    // /dev/zero never ends.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return refuse(QStringLiteral("Not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    // One byte past the limit tells a file that is too large, also one that grows.
    if (file.size() > kMaxProjectFileBytes)
        return refuse(QString::fromLatin1(kFileTooLarge));
    const QByteArray data = file.read(kMaxProjectFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    if (data.size() > kMaxProjectFileBytes)
        return refuse(QString::fromLatin1(kFileTooLarge));
    file.close();
    return ReadProjectData(data, mode, project, messages);
}

QByteArray ProjectFileData(const Project& project, const std::vector<int>& saveOrder,
                           const QDate& date) {
    const ProjectRecord& p = project.CurrentProject;
    const FormModel& form = project.form();
    auto field = [&form](const char* name) {
        QByteArray text = toCp1252(form.text(QLatin1StringView(name)));
        text.replace('\n', ' ');
        return text;
    };

    Writer out;
    out.line("[FILE INFO]");
    out.line("");
    out.line(QByteArray("FILE TYPE  : ") + kFileTypeText);
    out.line(QStringLiteral("DATE       : ") +
             QLocale::system().toString(date, QLocale::ShortFormat));
    out.line("");
    auto writeText = [&out, &p](const ProjectTextField& text) {
        out.section(text.header, recordText(text.get(p)));
    };
    // The project name heads the file, before the power unit and the type; the other
    // texts follow the type.
    static_assert(std::string_view(kProjectTextFields.front().header) == "[PROJECT]");
    const std::span<const ProjectTextField> texts(kProjectTextFields);
    writeText(texts.front());
    out.line("[POWER]");
    out.line("");
    out.line(project.UseKilowatts ? "KW" : "HP");
    out.line("");
    // Every project the program holds is a multi-system project.
    out.section("[PROJECT-TYPE]", "1");
    for (const ProjectTextField& text : texts.subspan(1))
        writeText(text);
    // The list's item index as it stands, also -1 for no selection.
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
    // The notes text and one line end: empty notes give one empty line. A note line that
    // reads like a header follows one more "[NOTES]", which makes the reader take it as
    // a note.
    const QByteArray notes = toCp1252(form.text(QStringLiteral("NotesDummy")));
    for (const QByteArray& note : notes.split('\n')) {
        if (headerOf(trimBlanks(note)))
            out.line("[NOTES]");
        out.line(note);
    }

    const engine::SystemTable& systems = project.systems();
    for (const int number : saveOrder)
        if (systems.isValid(number))
            writeSystem(out, systems.slot(number));
    return out.take();
}

bool WriteProjectFile(const QString& path, const Project& project,
                      const std::vector<int>& saveOrder, MessageSink& messages) {
    QSaveFile file(path);
    return WriteProjectFile(file, project, saveOrder, messages);
}

bool WriteProjectFile(QSaveFile& file, const Project& project, const std::vector<int>& saveOrder,
                      MessageSink& messages) {
    const QByteArray data = ProjectFileData(project, saveOrder);
    // Unbuffered, so that every write reaches the file and reports its own failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        showWarning(messages, file.errorString());
        return false;
    }
    // A write may take only part of the data (a disk that fills up); the rest is written
    // again, and that write names the cause. Any failure drops the temporary file and
    // leaves the previous file as it was.
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = file.write(data.constData() + written, data.size() - written);
        if (n <= 0) {
            const QString cause = file.errorString();
            file.cancelWriting();
            showWarning(messages, cause);
            return false;
        }
        written += n;
    }
    if (!file.commit()) {
        showWarning(messages, file.errorString());
        return false;
    }
    return true;
}

}  // namespace quorvane::project
