#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace i18n {

namespace {

// Loads the best match of `locale` for `name` from `folder`; a translator that found
// nothing is dropped, so Qt never asks it.
bool load(QCoreApplication &application, const QLocale &locale, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(&application);
    if (translator->load(locale, name, QStringLiteral("_"), folder))
        return QCoreApplication::installTranslator(translator);
    delete translator;
    return false;
}

// Ours in `locale`, or else in English, whose plural forms make "%n row(s)" read
// "1 row" and "2 rows" in the C locale and every language we do not speak.
void loadOurs(QCoreApplication &application, const QLocale &locale, const QString &name)
{
    const QString ours = QStringLiteral(":/i18n");
    if (!load(application, locale, name, ours))
        load(application, QLocale(QLocale::English), name, ours);
}

} // namespace

void install(QCoreApplication &application, const QLocale &locale, bool windows)
{
    loadOurs(application, locale, QStringLiteral("school-db"));
    if (windows) {
        loadOurs(application, locale, QStringLiteral("school-office"));
        load(application, locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
}

} // namespace i18n
