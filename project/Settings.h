// The settings store: per-user text values under one root key, read back with
// defaults. Booleans are kept as "1"/"0" and integers as decimal text; reads fall
// back to their defaults on anything odd and writes never report errors.
#pragma once

#include <QString>
#include <QtGlobal>

class QSettings;

namespace quorvane::project {

// The key every owner points the store at.
inline constexpr char kSettingsRoot[] = "SOFTWARE\\TESSALY\\ZEZEVE\\SETUP";

// A value name with its default, used in place of the two arguments.
struct TKeyValueSettings_Boolean {
    bool DefaultValue = false;
    QString KeyName;
};

// A value name with its default and bounds, used in place of the four arguments.
struct TKeyValueSettings_Integer {
    qint32 DefaultValue = 0;
    qint32 MinValue = 0;
    qint32 MaxValue = 0;
    QString KeyName;
};

struct TKeyValueSettings_String {
    QString DefaultValue;
    QString KeyName;
};

// Keys are backslash-separated paths: "\" + Path + "\" + section, with the value name
// below. They map to QSettings groups piece by piece, so the value "PS" of section
// "PROGRAM" lives at "SOFTWARE/TESSALY/ZEZEVE/SETUP/PROGRAM/PS".
//
// Every call syncs the underlying QSettings (before a read, after a write): a second
// instance of the program hands its command line over through this store, and the
// running one polls for it, so changes must reach the file and be seen at once.
class TReg {
  public:
    // The store does not own the settings object; it must outlive the store.
    explicit TReg(QSettings& settings);
    TReg(const TReg&) = delete;
    TReg& operator=(const TReg&) = delete;

    QString Path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    QString Section() const { return m_section; }
    void setSection(const QString& section) { m_section = section; }

    // True when the stored text is an integer above 0, false when it is any other
    // integer, the default otherwise.
    bool ReadBoolean(const QString& section, const QString& keyName, bool defaultValue) const;
    bool ReadBoolean(const QString& section, const TKeyValueSettings_Boolean& setting) const;

    // The stored integer, or the default when it is missing or not an integer. The
    // bounded forms raise a stored value to the minimum, then lower it to the maximum;
    // the default is returned as it is.
    qint32 ReadInteger(const QString& section, const QString& keyName, qint32 defaultValue) const;
    qint32 ReadInteger(const QString& section, const QString& keyName, qint32 defaultValue,
                       qint32 minValue, qint32 maxValue) const;
    qint32 ReadInteger(const QString& section, const TKeyValueSettings_Integer& setting) const;

    // The bounded ReadInteger as decimal text.
    QString ReadIntegerAsString(const QString& section, const QString& keyName, qint32 defaultValue,
                                qint32 minValue, qint32 maxValue) const;
    QString ReadIntegerAsString(const QString& section,
                                const TKeyValueSettings_Integer& setting) const;

    // The stored text, or the default when the value is missing or is not a text.
    QString ReadString(const QString& section, const QString& keyName,
                       const QString& defaultValue) const;
    QString ReadString(const QString& section, const TKeyValueSettings_String& setting) const;

    void WriteBoolean(const QString& section, const QString& keyName, bool value);
    void WriteBoolean(const QString& section, const TKeyValueSettings_Boolean& setting, bool value);

    // The bounded forms store the value clamped as ReadInteger clamps.
    void WriteInteger(const QString& section, const QString& keyName, qint32 value);
    void WriteInteger(const QString& section, const QString& keyName, qint32 value, qint32 minValue,
                      qint32 maxValue);
    void WriteInteger(const QString& section, const TKeyValueSettings_Integer& setting,
                      qint32 value);

    // Stores the text's value clamped when the text is an integer; otherwise stores
    // nothing and leaves any earlier value in place.
    void WriteIntegerAsString(const QString& section, const QString& keyName, const QString& text,
                              qint32 minValue, qint32 maxValue);
    void WriteIntegerAsString(const QString& section, const TKeyValueSettings_Integer& setting,
                              const QString& text);

    void WriteString(const QString& section, const QString& keyName, const QString& text);
    void WriteString(const QString& section, const TKeyValueSettings_String& setting,
                     const QString& text);

  private:
    // The QSettings key of a value; empty when the value cannot be addressed.
    QString settingsKey(const QString& section, const QString& keyName) const;
    // The stored text of a value, when there is one.
    bool readText(const QString& section, const QString& keyName, QString& text) const;
    bool readInteger(const QString& section, const QString& keyName, qint32& value) const;
    void writeText(const QString& section, const QString& keyName, const QString& text);

    QSettings& m_settings;
    QString m_path = QString::fromLatin1(kSettingsRoot);
    QString m_section;
};

// Whether a text is an integer as the store keeps them: surrounding blanks, an
// optional sign and decimal digits that fit in 32 bits.
bool ParseSettingsInteger(const QString& text, qint32& value);

// Raised to the minimum, then lowered to the maximum (so the maximum wins when the
// bounds are crossed).
qint32 ClampSettingsInteger(qint32 value, qint32 minValue, qint32 maxValue);

}  // namespace quorvane::project
