// Single-byte text of the records and project files: Windows-1252 both ways, "?" for a
// character that has no byte.
#include <QTest>

#include "project/SingleByteText.h"

using namespace quorvane::project;

class SingleByteTextTest : public QObject {
    Q_OBJECT

  private slots:
    void conversion_data();
    void conversion();
};

void SingleByteTextTest::conversion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("roundTrip");

    QTest::newRow("empty") << QString() << QByteArray() << true;
    QTest::newRow("ASCII") << QStringLiteral("Mill 3 [A]") << QByteArray("Mill 3 [A]") << true;
    QTest::newRow("Latin-1 letters")
        << QStringLiteral("Äé ßÿ") << QByteArray("\xC4\xE9 \xDF\xFF") << true;
    QTest::newRow("euro, quotes, dashes, trade mark")
        << QStringLiteral("€“”–—™Ÿž") << QByteArray("\x80\x93\x94\x96\x97\x99\x9F\x9E") << true;
    QTest::newRow("unassigned bytes decode to C1 controls")
        << QStringLiteral("\u0081\u008D\u008F\u0090\u009D") << QByteArray("\x81\x8D\x8F\x90\x9D")
        << true;
    QTest::newRow("C1 control whose byte is taken")
        << QStringLiteral("\u0080x") << QByteArray("?x") << false;
    QTest::newRow("Central European letters")
        << QStringLiteral("Łódź") << QByteArray("?\xF3\x64?") << false;
    QTest::newRow("CJK") << QStringLiteral("日本") << QByteArray("??") << false;
    QTest::newRow("surrogate pair is one character")
        << QStringLiteral("a😀b") << QByteArray("a?b") << false;
    QTest::newRow("lone surrogate")
        << (QStringLiteral("a") + QChar(0xD800)) << QByteArray("a?") << false;
}

void SingleByteTextTest::conversion() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, roundTrip);

    QCOMPARE(toCp1252(text), bytes);
    QCOMPARE(toRecordText(text), bytes.toStdString());
    if (roundTrip)
        QCOMPARE(fromCp1252(bytes), text);
}

QTEST_GUILESS_MAIN(SingleByteTextTest)
#include "test_single_byte_text.moc"
