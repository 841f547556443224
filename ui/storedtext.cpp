/*
 * Keeps a line edit's typing limit and last stored text as dynamic properties on the box itself,
 * so these free functions share state without a subclass.
 */
#include "storedtext.h"

#include <QLineEdit>
#include <algorithm>

namespace ui {

namespace {
const char *const kLimit = "typingLimit";
const char *const kShown = "shownText";
constexpr int kNoLimit = 32767;   // QLineEdit's own default
} // namespace

void setTypingLimit(QLineEdit *box, int limit)
{
    box->setProperty(kLimit, limit > 0 ? limit : kNoLimit);
    box->setMaxLength(std::max(box->property(kLimit).toInt(), int(box->text().size())));
}

namespace {
void setWhole(QLineEdit *box, const QString &text)
{
    const QVariant limit = box->property(kLimit);
    // The maximum is raised before setText, which would otherwise cut the text: limit 10 with 14
    // characters gives 14.
    box->setMaxLength(std::max(limit.isValid() ? limit.toInt() : kNoLimit, int(text.size())));
    box->setText(text);
}
} // namespace

void showStored(QLineEdit *box, const QString &text)
{
    setWhole(box, text);
    box->setProperty(kShown, text);
}

void putChosen(QLineEdit *box, const QString &text)
{
    setWhole(box, text);
}

bool changedSinceShown(const QLineEdit *box)
{
    return box->text() != box->property(kShown).toString();
}

} // namespace ui
