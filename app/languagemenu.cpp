/*
 * Builds the Language submenu and reads back the choices it stores. The two halves share a pair of
 * QSettings keys: the menu's handlers write them, and savedLanguage() reads them at start and
 * again when the menu sets its ticks. A handler saves and tells the user; the running windows are
 * not retranslated. A default QSettings takes its place from the application's names, so those
 * must be set before either half runs.
 */
#include "languagemenu.h"

#include "dialogs.h"
#include "menuitems.h"
#include "translations.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>

namespace app {

namespace {

const QString kLanguageKey = QStringLiteral("language/name");
const QString kDesignedKey = QStringLiteral("language/designedToo");

// Each language by its own name, so that whoever cannot read the one shown finds theirs.
const struct {
    const char *objectName;
    const char *locale;
    const char *name;
} kLanguages[] = {
    {"languageEnglish", "en", "English"},
    {"languageTraditionalChinese", "zh_TW", "繁體中文"},
};

void tellNextStart()
{
    ui::Dialogs::instance().message(
        QCoreApplication::translate("app", "The program speaks the language you chose from its next start."),
        ui::Dialogs::Icon::Information, QCoreApplication::translate("app", "Language"));
}

} // namespace

LanguageChoice savedLanguage()
{
    const QSettings settings;
    // With no language stored, languageFor() gets an empty string and has the system's locale to
    // go by.
    return {i18n::languageFor(settings.value(kLanguageKey).toString(), QLocale::system()),
            settings.value(kDesignedKey, false).toBool()};
}

void addLanguageMenu(QMenu *help)
{
    QMenu *menu = help->addMenu(QCoreApplication::translate("app", "&Language"));
    menu->setObjectName(QStringLiteral("languageMenu"));
    menu->setAccessibleName(withoutAccessKey(menu->title()));
    const LanguageChoice current = savedLanguage();
    auto *languages = new QActionGroup(menu);
    for (const auto &language : kLanguages) {
        QAction *item = addItem(menu, language.objectName, QString::fromUtf8(language.name));
        item->setCheckable(true);
        // Only the languages are compared, so a current locale of en_GB still ticks "en".
        item->setChecked(current.locale.language() == QLocale(QString::fromLatin1(language.locale)).language());
        languages->addAction(item);
        const QString locale = QString::fromLatin1(language.locale);
        // Not toggled, which would fire as well for the item losing its tick and save the old
        // language.
        QObject::connect(item, &QAction::triggered, menu, [locale] {
            QSettings().setValue(kLanguageKey, locale);
            tellNextStart();
        });
    }
    menu->addSeparator();
    QAction *designed = addItem(menu, "translateDesigned",
                                QCoreApplication::translate("app", "Translate the &designed windows too"));
    designed->setCheckable(true);
    designed->setChecked(current.designedToo);
    // Connected after setChecked(), so that restoring the tick neither saves nor shows the
    // message.
    QObject::connect(designed, &QAction::toggled, menu, [](bool on) {
        QSettings().setValue(kDesignedKey, on);
        tellNextStart();
    });
}

} // namespace app
