#include "translations.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Every test program reads the texts in English, its counts in their plural forms
// ("1 row", "2 rows"), whatever the machine's locale, as the tests expect them.
void installEnglish()
{
    i18n::install(*QCoreApplication::instance(), QLocale(QLocale::English), true);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installEnglish)
