#include "terminaltext.h"

#include <QTextStream>
#include <QtTest>
#include <cstdio>

// What school-db prints of stored and typed text: control characters shown, never
// sent to the terminal, but for those that shape the output.
class TerminalTextTest : public QObject {
    Q_OBJECT

private slots:
    void escapesControlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain text") << "A0800001 王小明" << "" << "A0800001 王小明";
        QTest::newRow("escape and bell") << "S\x1b[2J\a" << "" << "S\\x1b[2J\\x07";
        QTest::newRow("window title") << "\x1b]0;owned\x07x" << "" << "\\x1b]0;owned\\x07x";
        QTest::newRow("carriage return, backspace, NUL") << QString("a\rb\bc") + QChar(0) << "" << "a\\x0db\\x08c\\x00";
        QTest::newRow("DEL") << "x\x7fy" << "" << "x\\x7fy";
        QTest::newRow("C1: CSI and NEL") << QString("x") + QChar(0x9b) + "31m" + QChar(0x85) << ""
                                         << "x\\x9b31m\\x85";
        QTest::newRow("first and last of C0 and C1") << QString(QChar(0x01)) + QChar(0x1f) + QChar(0x80) + QChar(0x9f)
                                                     << "" << "\\x01\\x1f\\x80\\x9f";
        QTest::newRow("just past C1: no-break space") << QString(QChar(0xa0)) << "" << QString(QChar(0xa0));
        QTest::newRow("tab and line break escaped inside a field") << "a\tb\nc" << "" << "a\\x09b\\x0ac";
        QTest::newRow("line break kept, tab not") << "a\tb\nc" << "\n" << "a\\x09b\nc";
        QTest::newRow("tab kept between fields") << "a\tb\x1b" << "\t" << "a\tb\\x1b";
    }

    void escapesControlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QTEST(schooldb::terminalSafe(text, kept), "shown");
    }

    // The report's lines reach the terminal through a stream: escaped a line at a time,
    // a character split between two writes included, the last line even unended.
    void linesAreEscapedAsTheyStream()
    {
        std::FILE *file = std::tmpfile();
        QVERIFY(file);
        {
            schooldb::TerminalLines lines(file, "\t");
            QTextStream out(&lines);
            out << "王\x1b[1m\t1\n" << "second\a";
            out.flush();
            const QByteArray split("\xe5\xb0\x8f\n");   // 小, written in two parts
            lines.write(split.left(1));
            lines.write(split.mid(1));
            out << QString("last") + QChar(0x9b);
        }
        std::rewind(file);
        QByteArray written(256, '\0');
        written.resize(qsizetype(std::fread(written.data(), 1, size_t(written.size()), file)));
        std::fclose(file);
        QCOMPARE(QString::fromUtf8(written), QString("王\\x1b[1m\t1\nsecond\\x07小\nlast\\x9b"));
    }
};

QTEST_GUILESS_MAIN(TerminalTextTest)
#include "tst_terminaltext.moc"
