// Single-byte (Windows-1252) text, as held in the project records and written to
// project files.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace quorvane::project {

// Encodes as Windows-1252; a character that has no Windows-1252 byte becomes "?".
QByteArray toCp1252(const QString& text);
QString fromCp1252(std::string_view bytes);
inline QString fromCp1252(const QByteArray& bytes) {
    return fromCp1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The text as a record stores it: converted to single-byte text (the width then
// counts bytes, which are characters).
inline std::string toRecordText(const QString& text) {
    return toCp1252(text).toStdString();
}

}  // namespace quorvane::project
