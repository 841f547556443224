#pragma once

#include <QLocale>

class QMenu;

namespace app {

// The language the user chose under Help > Language, kept in QSettings and applied
// at the next start; with no choice, the system's (i18n::languageFor).
struct LanguageChoice {
    QLocale locale;
    bool designedToo = false;  // the designed captions and messages translated too
};

LanguageChoice savedLanguage();

// The Language submenu of `help`: English or Traditional Chinese, and whether the
// designed windows are translated too; each choice is remembered for the next start.
void addLanguageMenu(QMenu *help);

} // namespace app
