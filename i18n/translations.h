#pragma once

#include <QLocale>

class QCoreApplication;

namespace i18n {

// Installs the program's translations for `locale` on `application`: school-db's
// texts, the windows' texts when `windows` is set, and Qt's own for its standard
// dialogs. A language we have no translation for gets the English plural forms, so
// counts read "1 row" and "2 rows" in every language. The designed captions and
// messages (context "designed") stay as designed unless `designed` is set.
void install(QCoreApplication &application, const QLocale &locale, bool windows, bool designed = false);

// The language the program speaks: `chosen` ("zh_TW" or "en", as the user chose it),
// or with no choice the system's: Traditional Chinese for Taiwan, Hong Kong or the
// traditional script, English otherwise.
QLocale languageFor(const QString &chosen, const QLocale &system);

} // namespace i18n
