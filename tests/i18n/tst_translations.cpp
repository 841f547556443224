// The translations: every .ts complete and faithful to its sources' placeholders and
// access keys, up to date with the code, and installed as the windows expect, the
// designed texts English unless chosen.
#include "translations.h"
#include "tsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

const QString kTranslations = QStringLiteral(TRANSLATIONS_DIR);

// A read error is logged with the path, and the entries read up to then are still returned.
QList<TsMessage> readOrFail(const QString &path)
{
    QString error;
    const QList<TsMessage> messages = readTs(path, &error);
    if (!error.isEmpty())
        qWarning("%s: %s", qPrintable(path), qPrintable(error));
    return messages;
}

// Serves as failure text and as the key for comparing files: two entries match when both context
// and source are equal. The source "&Open" in context app gives app: "&Open".
QString where(const TsMessage &message)
{
    return message.context + QStringLiteral(": \"") + message.source + QLatin1Char('"');
}

// The set drops order and repeats, so a translation may move a marker or use it twice: "%1 of %2"
// and "%2: %1, %1" both give {%1, %2}.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%(\\d|n)"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found << match.captured();
    return found;
}

// "&Open" and "開啟(&O)" have one; "&&" is a written ampersand.
int accessKeys(const QString &text)
{
    // An ampersand counts when a character other than a space or another ampersand follows, so "A
    // & B" has no key. The doubled ones are removed first, from a copy: "Save && &Close" would
    // otherwise offer the second half of "&&" to the pattern.
    static const QRegularExpression key(QStringLiteral("&(?!&)\\S"));
    return int(QString(text).remove(QStringLiteral("&&")).count(key));
}

// Gives bare file names in a fixed order; callers join them to the folder themselves.
QStringList tsFiles()
{
    return QDir(kTranslations).entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
}

} // namespace

// QtTest calls each _data slot to fill the table for the slot it is named after, runs that slot
// once per row, and calls cleanup after each run.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void everyEntryIsTranslated_data();
    void everyEntryIsTranslated();
    void translationsKeepPlaceholdersAndAccessKeys_data();
    void translationsKeepPlaceholdersAndAccessKeys();
    void tsFilesAreUpToDateWithTheCode_data();
    void tsFilesAreUpToDateWithTheCode();
    void installTranslatesOurTextsAndTheDesignedOnlyWhenChosen_data();
    void installTranslatesOurTextsAndTheDesignedOnlyWhenChosen();
    void languageFollowsTheChoiceElseTheSystem_data();
    void languageFollowsTheChoiceElseTheSystem();
    void cleanup();
};

void TestTranslations::everyEntryIsTranslated_data()
{
    QTest::addColumn<QString>("file");
    // One row per file, named after it, so a failure tells which language file is at fault and the
    // other files are still checked.
    for (const QString &file : tsFiles())
        QTest::newRow(qPrintable(file)) << file;
}

void TestTranslations::everyEntryIsTranslated()
{
    QFETCH(QString, file);
    // QVERIFY2 returns from the slot, so the first bad entry ends the row for this file and is the
    // one reported.
    for (const TsMessage &message : readOrFail(QDir(kTranslations).filePath(file))) {
        QVERIFY2(message.type.isEmpty(), qPrintable(message.type + QStringLiteral(" entry ") + where(message)));
        // A plural entry without any numerusform child has an empty list, which the loop below
        // would pass over without a check.
        QVERIFY2(!message.translations.isEmpty(), qPrintable(QStringLiteral("no translation: ") + where(message)));
        for (const QString &translation : message.translations)
            QVERIFY2(!translation.isEmpty(), qPrintable(QStringLiteral("empty translation: ") + where(message)));
    }
}

void TestTranslations::translationsKeepPlaceholdersAndAccessKeys_data()
{
    // Same column and rows: one per .ts file.
    everyEntryIsTranslated_data();
}

void TestTranslations::translationsKeepPlaceholdersAndAccessKeys()
{
    QFETCH(QString, file);
    for (const TsMessage &message : readOrFail(QDir(kTranslations).filePath(file))) {
        // An access key is demanded only where the source has one; otherwise the number of keys in
        // the translation is not checked.
        const bool hasKey = accessKeys(message.source) > 0;
        for (const QString &translation : message.translations) {
            // Each plural form is held against the same source, so "%n change(s)." needs %n in its
            // singular form as well as in its plural one.
            QVERIFY2(placeholders(translation) == placeholders(message.source),
                     qPrintable(QStringLiteral("placeholders differ: ") + where(message) + QStringLiteral(" -> ")
                                + translation));
            // Exactly one, as a second mark would leave the key ambiguous: "&Database" and
            // "資料庫(&D)" both count 1.
            if (hasKey)
                QVERIFY2(accessKeys(translation) == 1,
                         qPrintable(QStringLiteral("not one access key: ") + where(message) + QStringLiteral(" -> ")
                                    + translation));
        }
    }
}

void TestTranslations::tsFilesAreUpToDateWithTheCode_data()
{
    QTest::addColumn<QString>("sources");
    QTest::addColumn<QString>("translated");
    QTest::addColumn<QString>("plurals");
    // Each row pairs a list of source files with the translated file and the plural file that must
    // cover it.
    QTest::newRow("windows") << QStringLiteral("school-office.lst") << QStringLiteral("school-office_zh_TW.ts")
                             << QStringLiteral("school-office_en.ts");
    QTest::newRow("school-db") << QStringLiteral("school-db.lst") << QStringLiteral("school-db_zh_TW.ts")
                               << QStringLiteral("school-db_en.ts");
}

// lupdate reads the code afresh into a folder of its own; every text it finds must be
// in the committed files: all in the translated one, the counts in the plural one.
void TestTranslations::tsFilesAreUpToDateWithTheCode()
{
    QFETCH(QString, sources);
    QFETCH(QString, translated);
    QFETCH(QString, plurals);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fresh = folder.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    // The @ makes lupdate take its inputs from the list file. The output path is new, so no
    // earlier entries are merged into the result.
    lupdate.start(QStringLiteral(LUPDATE_PROGRAM),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QLatin1Char('@') + QDir(QStringLiteral(SOURCE_LISTS_DIR)).filePath(sources), QStringLiteral("-ts"),
                   fresh});
    // False when the program cannot be started as well as when two minutes run out, so a missing
    // lupdate fails here and not at the exit code.
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

    // Reduces a file to the set of its context and source pairs; translations and entry types play
    // no part in the comparison.
    const auto keys = [](const QList<TsMessage> &messages, bool numerusOnly) {
        QSet<QString> found;
        for (const TsMessage &message : messages)
            if (!numerusOnly || message.numerus)
                found << where(message);
        return found;
    };
    const QList<TsMessage> code = readOrFail(fresh);
    const QSet<QString> inTranslated = keys(readOrFail(QDir(kTranslations).filePath(translated)), false);
    // Only entries marked as numerus count here, so a counted text stored in the plural file as a
    // plain one is reported as lacking.
    const QSet<QString> inPlurals = keys(readOrFail(QDir(kTranslations).filePath(plurals)), true);
    // The comparison runs one way: a committed text that the code no longer has is not reported
    // here.
    for (const QString &text : keys(code, false))
        QVERIFY2(inTranslated.contains(text), qPrintable(translated + QStringLiteral(" lacks ") + text));
    for (const QString &text : keys(code, true))
        QVERIFY2(inPlurals.contains(text), qPrintable(plurals + QStringLiteral(" lacks ") + text));
}

// A count of -1 marks a text without a number; it is also the default of translate and leaves %n
// alone. With 3, "%n change(s)." has to come back as "3 項變更。".
void TestTranslations::installTranslatesOurTextsAndTheDesignedOnlyWhenChosen_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("designed");
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");

    const QByteArray caption = "Student data and select course System";
    QTest::newRow("menu") << "zh_TW" << false << QByteArray("app") << QByteArray("&Database") << -1
                          << QStringLiteral("資料庫(&D)");
    QTest::newRow("refusal") << "zh_TW" << false << QByteArray("ui")
                             << QByteArray("You may read this database but not change it.") << -1
                             << QStringLiteral("您可以讀取這個資料庫，但不能修改。");
    QTest::newRow("dialog") << "zh_TW" << false << QByteArray("app::ImportPreview") << QByteArray("&Import") << -1
                            << QStringLiteral("匯入(&I)");
    QTest::newRow("count in Chinese") << "zh_TW" << false << QByteArray("app::HistoryWindow")
                                      << QByteArray("%n change(s).") << 3 << QStringLiteral("3 項變更。");
    // The caption appears twice, here with designed off and expected unchanged, and further down
    // with designed on and expected in Chinese, so the flag alone makes the difference.
    QTest::newRow("designed stays") << "zh_TW" << false << QByteArray("designed") << caption << -1
                                    << QString::fromLatin1(caption);
    QTest::newRow("designed message stays") << "zh_TW" << false << QByteArray("designed")
                                            << QByteArray("Are you sure delete the record?") << -1
                                            << QStringLiteral("Are you sure delete the record?");
    QTest::newRow("designed chosen") << "zh_TW" << true << QByteArray("designed") << caption << -1
                                     << QStringLiteral("學生資料與選課系統");
    QTest::newRow("ours with designed chosen") << "zh_TW" << true << QByteArray("app") << QByteArray("&Help") << -1
                                               << QStringLiteral("說明(&H)");
    // English needs a translator too: without one the source would come back as "1 change(s)."
    // instead of a proper singular or plural.
    QTest::newRow("English one") << "en_US" << false << QByteArray("app::HistoryWindow")
                                 << QByteArray("%n change(s).") << 1 << QStringLiteral("1 change.");
    QTest::newRow("English many") << "en_US" << false << QByteArray("app::HistoryWindow")
                                  << QByteArray("%n change(s).") << 2 << QStringLiteral("2 changes.");
    // translate returns the source when no translator has an entry for it, which is what the plain
    // English texts rely on.
    QTest::newRow("English stays") << "en_US" << true << QByteArray("app") << QByteArray("&Database") << -1
                                   << QStringLiteral("&Database");
}

void TestTranslations::installTranslatesOurTextsAndTheDesignedOnlyWhenChosen()
{
    QFETCH(QString, locale);
    QFETCH(bool, designed);
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(int, count);
    QFETCH(QString, expected);
    i18n::install(*QCoreApplication::instance(), QLocale(locale), true, designed);
    // No disambiguation is passed, so context and source alone have to find the entry; count picks
    // the plural form and replaces %n.
    QCOMPARE(QCoreApplication::translate(context.constData(), source.constData(), nullptr, count), expected);
}

void TestTranslations::languageFollowsTheChoiceElseTheSystem_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<bool>("chinese");
    // A locale given by its script and no territory, so the answer cannot hang on a list of
    // territories.
    const QLocale traditional(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::AnyTerritory);
    // An empty choice leaves the decision to the system locale. zh_TW and zh_HK name no script;
    // QLocale fills in the traditional one, and the simplified one for zh_CN, which is expected to
    // fall back to English.
    QTest::newRow("Taiwan") << QString() << QLocale(QStringLiteral("zh_TW")) << true;
    QTest::newRow("Hong Kong") << QString() << QLocale(QStringLiteral("zh_HK")) << true;
    QTest::newRow("traditional script") << QString() << traditional << true;
    QTest::newRow("simplified") << QString() << QLocale(QStringLiteral("zh_CN")) << false;
    QTest::newRow("other") << QString() << QLocale(QStringLiteral("de_DE")) << false;
    // The last two rows set the choice against the system, one in each direction, to show that the
    // choice wins.
    QTest::newRow("English chosen") << QStringLiteral("en") << QLocale(QStringLiteral("zh_TW")) << false;
    QTest::newRow("Chinese chosen") << QStringLiteral("zh_TW") << QLocale(QStringLiteral("en_US")) << true;
}

void TestTranslations::languageFollowsTheChoiceElseTheSystem()
{
    QFETCH(QString, chosen);
    QFETCH(QLocale, system);
    QFETCH(bool, chinese);
    const QLocale language = i18n::languageFor(chosen, system);
    if (chinese) {
        // The territory is left out of the check: a Hong Kong system needs Chinese in traditional
        // script, whichever territory the answer carries.
        QCOMPARE(language.language(), QLocale::Chinese);
        QCOMPARE(language.script(), QLocale::TraditionalChineseScript);
    } else {
        QCOMPARE(language.language(), QLocale::English);
    }
}

// Each case installs afresh.
void TestTranslations::cleanup()
{
    // The search covers the application's object tree, so it finds the translators parented there.
    // It returns a list of its own, which stays valid while the loop deletes the objects. Any left
    // over would go on answering in the next row and hide what install did.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// Looking up translations needs no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
