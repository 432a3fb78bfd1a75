#include "project/Settings.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace quorvane::project {

bool ParseSettingsInteger(const QString& text, qint32& value) {
    const QString trimmed = text.trimmed();
    qsizetype digitsFrom = 0;
    if (!trimmed.isEmpty() && (trimmed.front() == u'+' || trimmed.front() == u'-')) {
        digitsFrom = 1;
    }
    if (digitsFrom >= trimmed.size()) {
        return false;
    }
    // Only ASCII digits: toInt alone would let other forms through.
    for (qsizetype i = digitsFrom; i < trimmed.size(); ++i) {
        const char16_t c = trimmed.at(i).unicode();
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    bool ok = false;
    const int parsed = trimmed.toInt(&ok, 10);
    if (!ok) {
        return false;  // out of the 32-bit range
    }
    value = parsed;
    return true;
}

qint32 ClampSettingsInteger(qint32 value, qint32 minValue, qint32 maxValue) {
    if (value < minValue) {
        value = minValue;
    }
    if (value > maxValue) {
        value = maxValue;
    }
    return value;
}

TReg::TReg(QSettings& settings) : m_settings(settings) {}

QString TReg::settingsKey(const QString& section, const QString& keyName) const {
    if (keyName.isEmpty()) {
        return {};
    }
    QString key = m_path + u'/' + section + u'/' + keyName;
    key.replace(u'\\', u'/');
    return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

bool TReg::readText(const QString& section, const QString& keyName, QString& text) const {
    const QString key = settingsKey(section, keyName);
    if (key.isEmpty()) {
        return false;
    }
    m_settings.sync();
    const QVariant stored = m_settings.value(key);
    // Only a plain text counts; e.g. a hand-edited "1, 2" comes back as a list.
    if (stored.typeId() != QMetaType::QString) {
        return false;
    }
    text = stored.toString();
    return true;
}

bool TReg::readInteger(const QString& section, const QString& keyName, qint32& value) const {
    QString text;
    return readText(section, keyName, text) && ParseSettingsInteger(text, value);
}

void TReg::writeText(const QString& section, const QString& keyName, const QString& text) {
    const QString key = settingsKey(section, keyName);
    if (key.isEmpty()) {
        return;
    }
    m_settings.setValue(key, text);
    m_settings.sync();
}

bool TReg::ReadBoolean(const QString& section, const QString& keyName, bool defaultValue) const {
    qint32 value = 0;
    return readInteger(section, keyName, value) ? value > 0 : defaultValue;
}

bool TReg::ReadBoolean(const QString& section, const TKeyValueSettings_Boolean& setting) const {
    return ReadBoolean(section, setting.KeyName, setting.DefaultValue);
}

qint32 TReg::ReadInteger(const QString& section, const QString& keyName,
                         qint32 defaultValue) const {
    qint32 value = 0;
    return readInteger(section, keyName, value) ? value : defaultValue;
}

qint32 TReg::ReadInteger(const QString& section, const QString& keyName, qint32 defaultValue,
                         qint32 minValue, qint32 maxValue) const {
    qint32 value = 0;
    return readInteger(section, keyName, value) ? ClampSettingsInteger(value, minValue, maxValue)
                                                : defaultValue;
}

qint32 TReg::ReadInteger(const QString& section, const TKeyValueSettings_Integer& setting) const {
    return ReadInteger(section, setting.KeyName, setting.DefaultValue, setting.MinValue,
                       setting.MaxValue);
}

QString TReg::ReadIntegerAsString(const QString& section, const QString& keyName,
                                  qint32 defaultValue, qint32 minValue, qint32 maxValue) const {
    return QString::number(ReadInteger(section, keyName, defaultValue, minValue, maxValue));
}

QString TReg::ReadIntegerAsString(const QString& section,
                                  const TKeyValueSettings_Integer& setting) const {
    return QString::number(ReadInteger(section, setting));
}

QString TReg::ReadString(const QString& section, const QString& keyName,
                         const QString& defaultValue) const {
    QString text;
    return readText(section, keyName, text) ? text : defaultValue;
}

QString TReg::ReadString(const QString& section, const TKeyValueSettings_String& setting) const {
    return ReadString(section, setting.KeyName, setting.DefaultValue);
}

void TReg::WriteBoolean(const QString& section, const QString& keyName, bool value) {
    writeText(section, keyName, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TReg::WriteBoolean(const QString& section, const TKeyValueSettings_Boolean& setting,
                        bool value) {
    WriteBoolean(section, setting.KeyName, value);
}

void TReg::WriteInteger(const QString& section, const QString& keyName, qint32 value) {
    writeText(section, keyName, QString::number(value));
}

void TReg::WriteInteger(const QString& section, const QString& keyName, qint32 value,
                        qint32 minValue, qint32 maxValue) {
    WriteInteger(section, keyName, ClampSettingsInteger(value, minValue, maxValue));
}

void TReg::WriteInteger(const QString& section, const TKeyValueSettings_Integer& setting,
                        qint32 value) {
    WriteInteger(section, setting.KeyName, value, setting.MinValue, setting.MaxValue);
}

void TReg::WriteIntegerAsString(const QString& section, const QString& keyName, const QString& text,
                                qint32 minValue, qint32 maxValue) {
    qint32 value = 0;
    if (ParseSettingsInteger(text, value)) {
        WriteInteger(section, keyName, value, minValue, maxValue);
    }
}

void TReg::WriteIntegerAsString(const QString& section, const TKeyValueSettings_Integer& setting,
                                const QString& text) {
    WriteIntegerAsString(section, setting.KeyName, text, setting.MinValue, setting.MaxValue);
}

void TReg::WriteString(const QString& section, const QString& keyName, const QString& text) {
    writeText(section, keyName, text);
}

void TReg::WriteString(const QString& section, const TKeyValueSettings_String& setting,
                       const QString& text) {
    WriteString(section, setting.KeyName, text);
}

}  // namespace quorvane::project
