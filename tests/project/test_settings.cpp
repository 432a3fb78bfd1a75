// The settings store: key layout, text formats, defaults on odd values, clamping and
// visibility of changes to other readers of the same file.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "project/Settings.h"

using namespace quorvane::project;

namespace {

const QString kProgramKey = QStringLiteral("SOFTWARE/TESSALY/ZEZEVE/SETUP/PROGRAM/PS");

using Writer = std::function<void(TReg&)>;

}  // namespace

Q_DECLARE_METATYPE(Writer)

class SettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void keyLayout_data();
    void keyLayout();
    void defaults();
    void valuesStoredAsText_data();
    void valuesStoredAsText();
    void readBoolean_data();
    void readBoolean();
    void readInteger_data();
    void readInteger();
    void writeIntegerAsString_data();
    void writeIntegerAsString();
    void readString_data();
    void readString();
    void changesReachOtherReaders();
    void changesFromOutsideAreSeen();

  private:
    QString fileName() const { return m_dir->filePath(QStringLiteral("settings.ini")); }
    // Stores a raw value at "PROGRAM" / "PS"; an invalid value removes it.
    void storeRaw(const QVariant& value);
    QVariant rawValue() const;
    QByteArray fileContents() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<TReg> m_reg;
};

void SettingsTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<QSettings>(fileName(), QSettings::IniFormat);
    m_reg = std::make_unique<TReg>(*m_settings);
}

void SettingsTest::cleanup() {
    m_reg.reset();
    m_settings.reset();
    m_dir.reset();
}

void SettingsTest::storeRaw(const QVariant& value) {
    if (value.isValid()) {
        m_settings->setValue(kProgramKey, value);
    } else {
        m_settings->remove(kProgramKey);
    }
    m_settings->sync();
}

QVariant SettingsTest::rawValue() const {
    QSettings reader(fileName(), QSettings::IniFormat);
    return reader.value(kProgramKey);
}

QByteArray SettingsTest::fileContents() const {
    QFile file(fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SettingsTest::keyLayout_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("keyName");
    QTest::addColumn<QString>("settingsKey");

    QTest::newRow("root") << QString::fromLatin1(kSettingsRoot) << "PROGRAM"
                          << "PS"
                          << "SOFTWARE/TESSALY/ZEZEVE/SETUP/PROGRAM/PS";
    QTest::newRow("separators at the ends") << "\\SOFTWARE\\TESSALY\\"
                                            << "\\FHIS\\"
                                            << "H1"
                                            << "SOFTWARE/TESSALY/FHIS/H1";
    QTest::newRow("nested section") << "SOFTWARE"
                                    << "A\\B"
                                    << "V"
                                    << "SOFTWARE/A/B/V";
    QTest::newRow("empty section") << "SOFTWARE\\X"
                                   << ""
                                   << "V"
                                   << "SOFTWARE/X/V";
    QTest::newRow("empty path") << ""
                                << "OpenFile"
                                << "Active"
                                << "OpenFile/Active";
}

void SettingsTest::keyLayout() {
    QFETCH(QString, path);
    QFETCH(QString, section);
    QFETCH(QString, keyName);
    QFETCH(QString, settingsKey);

    m_reg->setPath(path);
    m_reg->WriteString(section, keyName, QStringLiteral("v"));

    QSettings reader(fileName(), QSettings::IniFormat);
    QCOMPARE(reader.allKeys(), QStringList{settingsKey});
    QCOMPARE(m_reg->ReadString(section, keyName, QStringLiteral("default")), QStringLiteral("v"));
}

void SettingsTest::valuesStoredAsText_data() {
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QString>("stored");

    QTest::newRow("true") << Writer([](TReg& r) { r.WriteBoolean("PROGRAM", "PS", true); }) << "1";
    QTest::newRow("false, record") << Writer([](TReg& r) {
        r.WriteBoolean("PROGRAM", TKeyValueSettings_Boolean{true, "PS"}, false);
    }) << "0";
    QTest::newRow("integer") << Writer([](TReg& r) { r.WriteInteger("PROGRAM", "PS", -42); })
                             << "-42";
    QTest::newRow("integer above max")
        << Writer([](TReg& r) { r.WriteInteger("PROGRAM", "PS", 7, 0, 3); }) << "3";
    QTest::newRow("integer below min, record") << Writer([](TReg& r) {
        r.WriteInteger("PROGRAM", TKeyValueSettings_Integer{0, 1, 5, "PS"}, -7);
    }) << "1";
    QTest::newRow("text") << Writer([](TReg& r) {
        r.WriteString("PROGRAM", "PS", "C:\\a b.QVRProj");
    }) << "C:\\a b.QVRProj";
    QTest::newRow("empty text, record") << Writer([](TReg& r) {
        r.WriteString("PROGRAM", TKeyValueSettings_String{"d", "PS"}, "");
    }) << "";
}

void SettingsTest::valuesStoredAsText() {
    QFETCH(Writer, write);
    QFETCH(QString, stored);

    write(*m_reg);
    const QVariant value = rawValue();
    QCOMPARE(value.typeId(), QMetaType::QString);
    QCOMPARE(value.toString(), stored);
}

void SettingsTest::defaults() {
    QCOMPARE(m_reg->Path(), QString::fromLatin1(kSettingsRoot));
    QVERIFY(m_reg->Section().isEmpty());
}

void SettingsTest::readBoolean_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    QTest::newRow("1") << QVariant("1") << false << true;
    QTest::newRow("2") << QVariant("2") << false << true;
    QTest::newRow("0") << QVariant("0") << true << false;
    QTest::newRow("-1") << QVariant("-1") << true << false;
    QTest::newRow("yes, default true") << QVariant("yes") << true << true;
    QTest::newRow("yes, default false") << QVariant("yes") << false << false;
    QTest::newRow("empty text") << QVariant("") << true << true;
    QTest::newRow("missing") << QVariant() << true << true;
}

void SettingsTest::readBoolean() {
    QFETCH(QVariant, stored);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);

    storeRaw(stored);
    QCOMPARE(m_reg->ReadBoolean("PROGRAM", "PS", defaultValue), expected);
    QCOMPARE(m_reg->ReadBoolean("PROGRAM", TKeyValueSettings_Boolean{defaultValue, "PS"}),
             expected);
}

void SettingsTest::readInteger_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("unbounded");
    QTest::addColumn<int>("bounded");

    // The default is 9 throughout: outside the bounds 0..3, so it shows it is not clamped.
    QTest::newRow("above max") << QVariant("7") << 0 << 3 << 7 << 3;
    QTest::newRow("below min") << QVariant("-5") << 0 << 3 << -5 << 0;
    QTest::newRow("inside") << QVariant("2") << 0 << 3 << 2 << 2;
    QTest::newRow("plus sign") << QVariant("+3") << 0 << 3 << 3 << 3;
    QTest::newRow("surrounding blanks") << QVariant(" 1\t") << 0 << 3 << 1 << 1;
    QTest::newRow("lowest 32-bit") << QVariant("-2147483648") << INT_MIN << 0 << INT_MIN << INT_MIN;
    QTest::newRow("highest 32-bit") << QVariant("2147483647") << 0 << INT_MAX << INT_MAX << INT_MAX;
    QTest::newRow("crossed bounds: max wins") << QVariant("4") << 5 << 3 << 4 << 3;
    QTest::newRow("not a number") << QVariant("x") << 0 << 3 << 9 << 9;
    QTest::newRow("trailing letter") << QVariant("12a") << 0 << 3 << 9 << 9;
    QTest::newRow("inner blank") << QVariant("1 2") << 0 << 3 << 9 << 9;
    QTest::newRow("decimal point") << QVariant("1.0") << 0 << 3 << 9 << 9;
    QTest::newRow("hex") << QVariant("0x1") << 0 << 3 << 9 << 9;
    QTest::newRow("sign only") << QVariant("-") << 0 << 3 << 9 << 9;
    QTest::newRow("beyond 32 bits") << QVariant("2147483648") << 0 << 3 << 9 << 9;
    QTest::newRow("non-ASCII digits") << QVariant(QStringLiteral("\u0663")) << 0 << 3 << 9 << 9;
    QTest::newRow("empty text") << QVariant("") << 0 << 3 << 9 << 9;
    QTest::newRow("list") << QVariant(QStringList{"1", "2"}) << 0 << 3 << 9 << 9;
    QTest::newRow("missing") << QVariant() << 0 << 3 << 9 << 9;
}

void SettingsTest::readInteger() {
    QFETCH(QVariant, stored);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, unbounded);
    QFETCH(int, bounded);

    storeRaw(stored);
    const TKeyValueSettings_Integer setting{9, minValue, maxValue, "PS"};
    QCOMPARE(m_reg->ReadInteger("PROGRAM", "PS", 9), unbounded);
    QCOMPARE(m_reg->ReadInteger("PROGRAM", "PS", 9, minValue, maxValue), bounded);
    QCOMPARE(m_reg->ReadInteger("PROGRAM", setting), bounded);
    QCOMPARE(m_reg->ReadIntegerAsString("PROGRAM", "PS", 9, minValue, maxValue),
             QString::number(bounded));
    QCOMPARE(m_reg->ReadIntegerAsString("PROGRAM", setting), QString::number(bounded));
}

void SettingsTest::writeIntegerAsString_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    // Bounds 0..3; the value before the write is "2".
    QTest::newRow("inside") << "1"
                            << "1";
    QTest::newRow("above max") << "7"
                               << "3";
    QTest::newRow("below min") << "-1"
                               << "0";
    QTest::newRow("blanks and sign") << " +3 "
                                     << "3";
    QTest::newRow("trailing letter") << "12a"
                                     << "2";
    QTest::newRow("empty") << ""
                           << "2";
    QTest::newRow("beyond 32 bits") << "99999999999"
                                    << "2";
}

void SettingsTest::writeIntegerAsString() {
    QFETCH(QString, text);
    QFETCH(QString, stored);

    storeRaw(QStringLiteral("2"));
    m_reg->WriteIntegerAsString("PROGRAM", "PS", text, 0, 3);
    QCOMPARE(rawValue().toString(), stored);

    storeRaw(QStringLiteral("2"));
    m_reg->WriteIntegerAsString("PROGRAM", TKeyValueSettings_Integer{0, 0, 3, "PS"}, text);
    QCOMPARE(rawValue().toString(), stored);
}

void SettingsTest::readString_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text") << QVariant("C:\\Projects\\a.QVRProj") << "C:\\Projects\\a.QVRProj";
    QTest::newRow("empty text is a value") << QVariant("") << "";
    QTest::newRow("list") << QVariant(QStringList{"a", "b"}) << "default";
    QTest::newRow("missing") << QVariant() << "default";
}

void SettingsTest::readString() {
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);

    storeRaw(stored);
    QCOMPARE(m_reg->ReadString("PROGRAM", "PS", "default"), expected);
    QCOMPARE(m_reg->ReadString("PROGRAM", TKeyValueSettings_String{"default", "PS"}), expected);
    // A section that is only a group, not a value, reads as missing.
    QCOMPARE(m_reg->ReadString("", "PROGRAM", "default"), QStringLiteral("default"));
}

void SettingsTest::changesReachOtherReaders() {
    QSettings otherSettings(fileName(), QSettings::IniFormat);
    TReg other(otherSettings);
    QCOMPARE(other.ReadString("OpenFile", "FileName", "none"), QStringLiteral("none"));

    m_reg->WriteBoolean("OpenFile", "Active", true);
    m_reg->WriteString("OpenFile", "FileName", "a.QVRProj");
    // Each write is on disk at once, for another process to read.
    const QByteArray contents = fileContents();
    QVERIFY(contents.contains("Active=1"));
    QVERIFY(contents.contains("FileName=a.QVRProj"));

    QVERIFY(other.ReadBoolean("OpenFile", "Active", false));
    QCOMPARE(other.ReadString("OpenFile", "FileName", "none"), QStringLiteral("a.QVRProj"));
}

void SettingsTest::changesFromOutsideAreSeen() {
    m_reg->WriteString("OpenFile", "FileName", "a.QVRProj");
    QCOMPARE(m_reg->ReadString("OpenFile", "FileName", "none"), QStringLiteral("a.QVRProj"));

    // Another process rewrites the file.
    QByteArray contents = fileContents();
    contents.replace("FileName=a.QVRProj", "FileName=longer name.QVRProj");
    QFile file(fileName());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
    file.close();

    QCOMPARE(m_reg->ReadString("OpenFile", "FileName", "none"),
             QStringLiteral("longer name.QVRProj"));
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "test_settings.moc"
