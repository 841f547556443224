#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace i18n {

namespace {

// Our translations, which answer nothing for the designed texts unless they are
// chosen too, so those stay exactly as designed.
class OurTranslator : public QTranslator {
public:
    OurTranslator(bool designed, QObject *parent) : QTranslator(parent), m_designed(designed) {}

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        if (!m_designed && qstrcmp(context, "designed") == 0)
            return QString();
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }

private:
    bool m_designed;
};

// Loads the best match of `locale` for `name` from `folder` into `translator`; a
// translator that found nothing is dropped, so Qt never asks it.
bool load(QTranslator *translator, const QLocale &locale, const QString &name, const QString &folder)
{
    if (translator->load(locale, name, QStringLiteral("_"), folder))
        return QCoreApplication::installTranslator(translator);
    delete translator;
    return false;
}

// Ours in `locale`, or else in English, whose plural forms make "%n row(s)" read
// "1 row" and "2 rows" in the C locale and every language we do not speak.
void loadOurs(QCoreApplication &application, const QLocale &locale, const QString &name, bool designed)
{
    const QString ours = QStringLiteral(":/i18n");
    if (!load(new OurTranslator(designed, &application), locale, name, ours))
        load(new OurTranslator(designed, &application), QLocale(QLocale::English), name, ours);
}

} // namespace

void install(QCoreApplication &application, const QLocale &locale, bool windows, bool designed)
{
    loadOurs(application, locale, QStringLiteral("school-db"), designed);
    if (windows) {
        loadOurs(application, locale, QStringLiteral("school-office"), designed);
        load(new QTranslator(&application), locale, QStringLiteral("qtbase"),
             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
}

QLocale languageFor(const QString &chosen, const QLocale &system)
{
    if (!chosen.isEmpty())
        return QLocale(chosen);
    const bool traditional = system.language() == QLocale::Chinese
        && (system.script() == QLocale::TraditionalChineseScript || system.territory() == QLocale::Taiwan
            || system.territory() == QLocale::HongKong);
    return traditional ? QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)
                       : QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace i18n
