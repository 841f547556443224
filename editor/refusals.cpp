/*
 * Turns store errors into messages that say which record was not written and why. writing() runs
 * the caller's steps and rethrows a StoreError as a NamedRefusal, whose text is a lead sentence
 * chosen by the error's kind above the error's own description; kind and native code are kept, so
 * callers can still branch on them. The type marks the text as finished: an outer writing() passes
 * it on unchanged, and failureMessage adds nothing to it.
 */
#include "refusals.h"

#include "storeerror.h"

#include <QCoreApplication>

namespace ui {

namespace {

// A refusal whose description already names its record.
class NamedRefusal : public store::StoreError {
public:
    using store::StoreError::StoreError;
};

// These are free functions without a class context, so the translation context is given by name.
QString tr(const char *text)
{
    return QCoreApplication::translate("ui", text);
}

// The record's kind and its duplicate sentence come marked for this context by the
// editors that name them.
QString kindOf(const RecordName &record)
{
    return tr(record.kind.toUtf8().constData());
}

// "The course 0001", "The 3 courses", "The courses".
QString subject(const RecordName &record)
{
    if (record.numbers.size() == 1)
        return tr("The %1 %2").arg(kindOf(record), record.numbers.first());
    if (record.numbers.isEmpty())
        return tr("The %1s").arg(kindOf(record));
    return tr("The %1 %2s").arg(record.numbers.size()).arg(kindOf(record));
}

// Course 0001 refused on a save for a lock gives "The course 0001 was not saved: another program
// is using the database." An empty list of numbers takes the plural, like several.
QString notWritten(const RecordName &record, Write write, const QString &because)
{
    const bool one = record.numbers.size() == 1;
    const QString verb = write == Write::Save ? (one ? tr("was not saved") : tr("were not saved"))
                                              : (one ? tr("was not deleted") : tr("were not deleted"));
    // A single arg() call fills the three places in one pass, so a "%2" inside a record's number
    // stays as it is.
    return tr("%1 %2: %3.").arg(subject(record), verb, because);
}

// Someone else wrote the record first: what the window shows next is what is stored.
QString changedElsewhere(const RecordName &record, Write write)
{
    const bool one = record.numbers.size() == 1;
    return notWritten(record, write,
                      one ? tr("someone else changed or deleted it after this window read it")
                          : tr("someone else changed or deleted them after this window read them"))
        + QLatin1Char(' ') + tr("The window now shows what is stored.");
}

QString leadSentence(store::StoreError::Kind kind, const RecordName &record, Write write)
{
    using Kind = store::StoreError::Kind;
    switch (kind) {
    case Kind::Duplicate:
        // The sentence is about one number being saved; with several it could not tell which one
        // is taken, so the description stands alone.
        if (write != Write::Save || record.numbers.size() != 1)
            return QString();
        // The editor's own sentence wins over the general one below, which would read "The course
        // number 0001 is already used."
        if (!record.duplicate.isEmpty())
            return tr(record.duplicate.toUtf8().constData()).arg(record.numbers.first());
        return tr("The %1 number %2 is already used.").arg(kindOf(record), record.numbers.first());
    case Kind::Locked:
        return notWritten(record, write, tr("another program is using the database"));
    case Kind::ReadOnly:
        return notWritten(record, write, tr("the database is read-only"));
    case Kind::DiskFull:
        return notWritten(record, write, tr("the disk is full"));
    case Kind::ConnectionLost:
        return notWritten(record, write, tr("the connection to the database was lost")) + QLatin1Char(' ') +
               tr("The next command connects again.");
    case Kind::Conflict:
        return changedElsewhere(record, write);
    // An empty lead makes refusalMessage show the description alone.
    default:
        return QString();
    }
}

} // namespace

QString refusalMessage(const store::StoreError &error, const RecordName &record, Write write)
{
    const QString lead = leadSentence(error.kind(), record, write);
    return lead.isEmpty() ? error.description() : lead + QLatin1Char('\n') + error.description();
}

QString readOnlyReason(store::Access access)
{
    // An empty reason means that writing is allowed.
    if (store::mayWrite(access))
        return QString();
    const QString role = store::groupRoleName(access);
    return role.isEmpty() ? tr("You may read this database but not change it.")
                          : tr("You may read this database but not change it (role %1).").arg(role);
}

QString failureMessage(const store::StoreError &error)
{
    // A NamedRefusal for a lost connection already has its lead sentence, so adding this one would
    // say it twice.
    if (error.kind() != store::StoreError::Kind::ConnectionLost || dynamic_cast<const NamedRefusal *>(&error))
        return error.description();
    return tr("The connection to the database was lost; the next command connects again.") + QLatin1Char('\n') +
           error.description();
}

void writing(const RecordName &record, Write write, const std::function<void()> &steps,
             const std::function<void()> &showStored)
{
    try {
        writing(record, write, steps);
    } catch (const store::StoreError &error) {
        // Only a conflict means that the window shows outdated rows, so other kinds leave the
        // display alone.
        if (error.kind() == store::StoreError::Kind::Conflict) {
            try {
                showStored();
            } catch (...) {
                // The refusal is what the user must read; a failure to show the row
                // shows again at the next command.
            }
        }
        // The bare throw passes on the NamedRefusal itself; throwing `error` would copy it as a
        // plain StoreError and lose the mark that it is named.
        throw;
    }
}

void writing(const RecordName &record, Write write, const std::function<void()> &steps)
{
    try {
        steps();
    } catch (const NamedRefusal &) {
        // This handler must stand before the one for the base class, which would otherwise catch a
        // nested refusal and put a second lead sentence above its text.
        throw;
    } catch (const store::StoreError &error) {
        // The kind is carried over because the overload with showStored tests it for a conflict.
        // Exceptions other than StoreError pass through unnamed.
        throw NamedRefusal(refusalMessage(error, record, write), error.nativeCode(), error.kind());
    }
}

} // namespace ui
