#pragma once

#include <QLocale>

class QCoreApplication;

namespace i18n {

// Installs the program's translations for `locale` on `application`: school-db's
// texts, the windows' texts when `windows` is set, and Qt's own for its standard
// dialogs. A language we have no translation for gets the English plural forms, so
// counts read "1 row" and "2 rows" in every language.
void install(QCoreApplication &application, const QLocale &locale, bool windows);

} // namespace i18n
