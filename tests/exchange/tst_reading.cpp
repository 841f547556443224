/*
 * Checks the steps that turn the bytes of a file into text: splitting CSV into records, choosing
 * the encoding and decoding single fields. The helpers put the bytes into a QBuffer, run the
 * reader or the choice of encoding over it, and return a value that one QCOMPARE can check. Broken
 * files and unreadable encodings throw ExchangeError with a line, whereas a field that cannot be
 * decoded makes decode return false.
 */
#include "csvreader.h"
#include "exchangeerror.h"
#include "textencoding.h"

#include <QBuffer>
#include <QtTest>

using exchange::CsvReader;
using exchange::CsvRecord;
using exchange::Encoding;
using exchange::ExchangeError;

namespace {

// "line:field|field|..." per record, for comparing a whole file's records at once.
QStringList records(const QByteArray &text)
{
    // The data is set before the buffer is opened, because QBuffer ignores setData while it is
    // open.
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    QStringList list;
    // The same record is filled again by each call of next, so its fields are copied into strings
    // before the loop goes on.
    CsvRecord record;
    while (reader.next(record)) {
        QStringList fields;
        for (qsizetype i = 0; i < record.size(); ++i)
            fields << QString::fromUtf8(record.field(i));
        list << QString::number(record.line) + ":" + fields.join(u'|');
    }
    return list;
}

// The line an ExchangeError names, or -1 when reading succeeds.
int failingLine(const QByteArray &text)
{
    try {
        // The records themselves are dropped; what counts is whether reading them throws.
        records(text);
    } catch (const ExchangeError &error) {
        return error.line();
    }
    return -1;
}

// On request, rest receives what is still unread after the choice. It shows that looking ahead to
// detect the encoding used up nothing but a BOM. If the choice throws, rest is left untouched.
exchange::ChosenEncoding chosen(const QByteArray &text, Encoding requested, QByteArray *rest = nullptr)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    const exchange::ChosenEncoding encoding = exchange::chooseEncoding(buffer, requested);
    if (rest)
        *rest = buffer.readAll();
    return encoding;
}

// 王小明 in Big5 and in UTF-8.
const QByteArray kBig5Name("\xA4\xFD\xA4\x70\xA9\xFA");
const QByteArray kUtf8Name("\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E");

} // namespace

class ReadingTest : public QObject {
    Q_OBJECT
private slots:
    void recordsAsSpreadsheetsWriteThem_data();
    void recordsAsSpreadsheetsWriteThem();
    void brokenFilesNameTheirLine_data();
    void brokenFilesNameTheirLine();
    void anUnclosedQuoteInALongFileStopsEarly();
    void encodingIsChosen_data();
    void encodingIsChosen();
    void fieldsThatAreNotTextInTheEncodingAreRefused_data();
    void fieldsThatAreNotTextInTheEncodingAreRefused();
};

void ReadingTest::recordsAsSpreadsheetsWriteThem_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("LF") << QByteArray("a,b\nc,d\n") << QStringList{"1:a|b", "2:c|d"};
    QTest::newRow("CRLF, no final line end") << QByteArray("a,b\r\nc,d") << QStringList{"1:a|b", "2:c|d"};
    QTest::newRow("blank and trailing blank lines") << QByteArray("a\r\n\r\n\nb\r\n\r\n") << QStringList{"1:a", "4:b"};
    QTest::newRow("comma and quotes inside quotes")
        << QByteArray("\"Lee, \"\"Amy\"\"\",x\n") << QStringList{"1:Lee, \"Amy\"|x"};
    QTest::newRow("line breaks inside quotes keep later lines counted")
        << QByteArray("\"one\ntwo\r\nthree\",x\r\nnext,y\r\n")
        << QStringList{"1:one\ntwo\r\nthree|x", "4:next|y"};
    QTest::newRow("blanks belong to the value") << QByteArray(" a , b\n") << QStringList{"1: a | b"};
    // Two commas make three empty fields, so such a line is a record and not a blank line. A
    // quoted empty field reads the same as an unquoted one.
    QTest::newRow("empty fields") << QByteArray(",,\n\"\",x\n") << QStringList{"1:||", "2:|x"};
    // For the reader an empty file is no error; it simply has no records.
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void ReadingTest::recordsAsSpreadsheetsWriteThem()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    QCOMPARE(records(text), expected);
}

void ReadingTest::brokenFilesNameTheirLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::newRow("quote never closed") << QByteArray("a,b\nc,\"d\ne,f\n") << 2;
    QTest::newRow("text after a closing quote") << QByteArray("a,b\nc,d\n\"e\"x,f\n") << 3;
    QTest::newRow("quote inside an unquoted field") << QByteArray("a,b\nc,d\"d\n") << 2;
    // The length 13 keeps the bytes from the NUL onward, which a QByteArray made from the bare
    // literal would lose.
    QTest::newRow("NUL byte") << QByteArray("a,b\nc,d\ne,\0f\n", 13) << 3;
}

void ReadingTest::brokenFilesNameTheirLine()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QCOMPARE(failingLine(text), line);
}

// An unclosed quote near the top would make the rest of the file one field; the
// reader stops once a record passes its limit, not at the end of the file.
void ReadingTest::anUnclosedQuoteInALongFileStopsEarly()
{
    QByteArray text("name,x\n\"open,1\n");
    const QByteArray line("A0800001,some text that goes on for a while\n");
    // The file is at least four times the limit, so a reader that ran on to its end would be far
    // beyond the bound of twice the limit checked last.
    while (text.size() < 4 * CsvReader::kMaxRecordBytes)
        text += line;
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    CsvRecord record;
    QVERIFY(reader.next(record));
    try {
        reader.next(record);
        QFAIL("the unclosed quote was not refused");
    } catch (const ExchangeError &error) {
        // The error names the line where the quote opened, although many more lines were read
        // before the limit was passed.
        QCOMPARE(error.line(), 2);
    }
    QVERIFY(reader.position() < 2 * CsvReader::kMaxRecordBytes);
}

void ReadingTest::encodingIsChosen_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("requested");
    QTest::addColumn<QString>("described");
    QTest::addColumn<QByteArray>("rest");
    const auto row = [](const char *name, const QByteArray &text, Encoding requested, const char *described,
                        const QByteArray &rest) {
        QTest::newRow(name) << text << int(requested) << QString(described) << rest;
    };
    const QByteArray utf8 = "cname\n" + kUtf8Name + "\n";
    const QByteArray big5 = "cname\n" + kBig5Name + "\n";
    // "(detected)" is added when the choice was automatic; an encoding asked for by name is
    // described without it.
    row("UTF-8", utf8, Encoding::Auto, "UTF-8 (detected)", utf8);
    row("UTF-8 with BOM", "\xEF\xBB\xBF" + utf8, Encoding::Auto, "UTF-8 with BOM (detected)", utf8);
    row("Big5", big5, Encoding::Auto, "Big5 (detected)", big5);
    // Plain ASCII reads the same in both encodings, and UTF-8 is the one reported.
    row("ASCII only", "a,b\n", Encoding::Auto, "UTF-8 (detected)", "a,b\n");
    row("asked for Big5", big5, Encoding::Big5, "Big5", big5);
    row("asked for UTF-8", utf8, Encoding::Utf8, "UTF-8", utf8);
    // An empty description marks a text that must be refused; its rest is not compared. The length
    // 16 is needed because of the NUL bytes.
    row("binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), Encoding::Auto, "", "");
    row("neither", "a\n\xFF\xFE\xFD\n", Encoding::Auto, "", "");
}

void ReadingTest::encodingIsChosen()
{
    QFETCH(QByteArray, text);
    QFETCH(int, requested);
    QFETCH(QString, described);
    QFETCH(QByteArray, rest);
    try {
        QByteArray read;
        const exchange::ChosenEncoding encoding = chosen(text, Encoding(requested), &read);
        QCOMPARE(encoding.describe(), described);
        QCOMPARE(read, rest);
    } catch (const ExchangeError &error) {
        // An exception is right just for the rows without a description. For others the message is
        // printed.
        QVERIFY2(described.isEmpty(), qPrintable(error.message()));
        QVERIFY(error.line() > 0);
    }
}

void ReadingTest::fieldsThatAreNotTextInTheEncodingAreRefused_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");   // empty: refused
    QTest::newRow("UTF-8") << int(Encoding::Utf8) << kUtf8Name << QString::fromUtf8(kUtf8Name);
    QTest::newRow("Big5") << int(Encoding::Big5) << kBig5Name << QString::fromUtf8(kUtf8Name);
    QTest::newRow("Big5 read as UTF-8") << int(Encoding::Utf8) << kBig5Name << QString();
    // Four bytes are one whole character and the first byte of the next, so the field ends in the
    // middle of a character.
    QTest::newRow("cut UTF-8") << int(Encoding::Utf8) << kUtf8Name.left(4) << QString();
    QTest::newRow("byte no Big5 lead") << int(Encoding::Big5) << QByteArray("\xFF\xA4") << QString();
    // A lead byte kept over from here would pair with the "a" of the "abc" decoded next, since
    // 0xA4 0x61 is a Big5 character. The unfinished pair must be refused and forgotten.
    QTest::newRow("Big5 cut after its lead") << int(Encoding::Big5) << QByteArray("x\xA4") << QString();
}

void ReadingTest::fieldsThatAreNotTextInTheEncodingAreRefused()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    exchange::FieldDecoder decoder{Encoding(encoding)};
    QString decoded;
    QCOMPARE(decoder.decode(bytes, decoded), !text.isEmpty());
    if (!text.isEmpty())
        QCOMPARE(decoded, text);
    // One refusal does not spoil the next field.
    QVERIFY(decoder.decode("abc", decoded));
    // "abc" has the same bytes in both encodings, so this check holds for whichever one the row
    // uses.
    QCOMPARE(decoded, QString("abc"));
}

QTEST_GUILESS_MAIN(ReadingTest)
#include "tst_reading.moc"
