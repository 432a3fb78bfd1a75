// The PDF reader's command-line tools (poppler-utils), as the report's tests read the
// files the program writes. A tool that is missing fails the test that needs it.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

namespace quorvane::tests {

// What a tool printed on standard output; fails the test (and returns empty) when the tool
// cannot be run or ends with an error.
inline QString runPoppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("%1 did not run: %2 %3")
                                    .arg(tool, process.errorString(),
                                         QString::fromLocal8Bit(process.readAllStandardError()))),
                     __FILE__, __LINE__);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page count pdfinfo reports; -1 when it reports none.
inline int pdfPageCount(const QString& pdf) {
    static const QRegularExpression kPages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match =
        kPages.match(runPoppler(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The text of page `page` (1-based), or of every page when `page` is 0, in reading order.
inline QString pdfText(const QString& pdf, int page = 0) {
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    return runPoppler(QStringLiteral("pdftotext"), arguments);
}

}  // namespace quorvane::tests
