#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace i18n {

namespace {

// Loads the best match of `locale` for `name` from `folder`; a translator that found
// nothing is dropped, so Qt never asks it.
void load(QCoreApplication &application, const QLocale &locale, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(&application);
    if (translator->load(locale, name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void install(QCoreApplication &application, const QLocale &locale, bool windows)
{
    const QString ours = QStringLiteral(":/i18n");
    load(application, locale, QStringLiteral("school-db"), ours);
    if (windows) {
        load(application, locale, QStringLiteral("school-office"), ours);
        load(application, locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
}

} // namespace i18n
