#include "location.h"

#include "storeerror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

namespace store {

namespace {

[[noreturn]] void malformed(const QString &problem)
{
    throw StoreError(QCoreApplication::translate("store", "The database address is not a valid connection URI: %1. It is written "
                                    "postgresql://user@host:port/dbname?param=value.")
                         .arg(problem));
}

// The messages name the part of the address that is wrong and never quote it: a
// password typed in the wrong place (or with a '/' that ends the host part early)
// would otherwise be shown, logged and kept in the window's problem line.

// Percent-decodes a part of the URI, refusing a '%' not followed by two hex digits.
// `what` names the part in the message.
QString decoded(const QString &text, const QString &what)
{
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype i = utf8.indexOf('%'); i >= 0; i = utf8.indexOf('%', i + 1)) {
        const bool valid = i + 2 < utf8.size() && isxdigit(uchar(utf8.at(i + 1))) && isxdigit(uchar(utf8.at(i + 2)));
        if (!valid)
            malformed(QCoreApplication::translate("store", "%1 has a '%' that is not followed by two hexadecimal digits").arg(what));
    }
    return QString::fromUtf8(QByteArray::fromPercentEncoding(utf8));
}

// `what` names the port, `hint` may add what could have made it.
void checkPort(const QString &port, const QString &what, const QString &hint = QString())
{
    bool ok = false;
    const int number = port.toInt(&ok);
    const bool digits = !port.isEmpty() && std::all_of(port.begin(), port.end(), [](QChar c) { return c.isDigit(); });
    if (!digits || !ok || number < 1 || number > 65535)
        malformed(QCoreApplication::translate("store", "%1 is not a number from 1 to 65535%2").arg(what, hint));
}

// One host of the host list, host[:port] or [address]:port, decoded and without its port.
QString hostOf(const QString &part)
{
    QString host = part;
    QString rest;
    if (part.startsWith(u'[')) {
        const qsizetype close = part.indexOf(u']');
        if (close < 0)
            malformed(QCoreApplication::translate("store", "a host written in brackets has no closing ']'"));
        host = part.mid(1, close - 1);
        rest = part.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            malformed(QCoreApplication::translate("store", "a host written in brackets is followed by something other than :port"));
    } else if (const qsizetype colon = part.indexOf(u':'); colon >= 0) {
        host = part.left(colon);
        rest = part.mid(colon);
    }
    // An empty port after the colon leaves libpq's default, as libpq reads it.
    if (rest.size() > 1)
        checkPort(rest.mid(1), QCoreApplication::translate("store", "the port after a host"),
                  QCoreApplication::translate("store", " (a '/' or '?' in a user name or password is written %2F or %3F)"));
    return decoded(host, QCoreApplication::translate("store", "the host"));
}

// libpq's own words for what it refuses in a URI and the parser above lets through.
[[noreturn]] void refusedByLibpq(const QString &problem)
{
    throw StoreError(QCoreApplication::translate("store", "The server address is not valid: %1").arg(problem));
}

// The connection parameters libpq takes in a URI: it refuses every other name.
const QSet<QString> &libpqParameters()
{
    static const QSet<QString> names = [] {
        QSet<QString> known;
        char *problem = nullptr;
        PQconninfoOption *options = PQconninfoParse("", &problem);
        PQfreemem(problem);
        for (const PQconninfoOption *option = options; option && option->keyword; ++option)
            known.insert(QString::fromLatin1(option->keyword));
        PQconninfoFree(options);
        return known;
    }();
    return names;
}

// The query's parameters are named by their place, 1 for the first after the '?'.
void checkParameter(const QString &parameter, qsizetype equals, const QString &name, const QString &value, int place)
{
    if (parameter.indexOf(u'=', equals + 1) >= 0)
        refusedByLibpq(QStringLiteral("extra key/value separator \"=\" in URI query parameter %1").arg(place));
    // libpq reads ssl=true as sslmode=require.
    const bool sslTrue = name == QLatin1String("ssl") && value == QLatin1String("true");
    if (!sslTrue && !libpqParameters().contains(name))
        refusedByLibpq(QStringLiteral("invalid URI query parameter %1").arg(place));
}

bool namesServer(const QString &text)
{
    return text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"));
}

// A URI that cannot be read, as it may be kept and shown: without its user part and
// parameters, where a password could hide. The user part is taken to end at the
// text's last '@', not at the first '/' or '?': a password with one of those unencoded
// is what may have made the URI malformed.
QString withoutSecrets(const QString &text)
{
    const qsizetype hostStart = text.indexOf(QLatin1String("://")) + 3;
    const qsizetype at = text.lastIndexOf(u'@');
    const qsizetype from = at >= hostStart ? at + 1 : hostStart;
    return text.left(hostStart) + text.mid(from).section(u'?', 0, 0);
}

QString systemUser()
{
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString();
}

QString firstOf(const QString &given, const char *environment, const QString &fallback)
{
    if (!given.isEmpty())
        return given;
    const QString set = qEnvironmentVariable(environment);
    return set.isEmpty() ? fallback : set;
}

} // namespace

Location Location::parse(const QString &text)
{
    Location location;
    if (!namesServer(text)) {
        location.m_safe = text;
        return location;
    }
    location.m_server = true;
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://")) + 3;
    const QString rest = text.mid(schemeEnd);
    qsizetype authorityEnd = rest.size();
    for (const QChar end : {u'/', u'?'}) {
        const qsizetype at = rest.indexOf(end);
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    const QString authority = rest.left(authorityEnd);
    QString tail = rest.mid(authorityEnd);

    // The user part ends at the last '@': a password may hold an encoded one only,
    // but libpq reads it so too.
    const qsizetype at = authority.lastIndexOf(u'@');
    const QString userInfo = at >= 0 ? authority.left(at) : QString();
    const QString hosts = authority.mid(at + 1);
    const qsizetype colon = userInfo.indexOf(u':');
    const QString encodedUser = colon >= 0 ? userInfo.left(colon) : userInfo;
    location.m_user = decoded(encodedUser, QCoreApplication::translate("store", "the user name"));
    if (colon >= 0)
        location.m_password = decoded(userInfo.mid(colon + 1), QCoreApplication::translate("store", "the password"));

    QStringList hostNames;
    if (!hosts.isEmpty()) {
        for (const QString &part : hosts.split(u','))
            hostNames << hostOf(part);
    }
    location.m_host = hostNames.join(u',');

    QString query;
    if (const qsizetype mark = tail.indexOf(u'?'); mark >= 0) {
        query = tail.mid(mark + 1);
        tail.truncate(mark);
    }
    location.m_database = decoded(tail.mid(1), QCoreApplication::translate("store", "the database name"));

    QStringList kept;
    if (!query.isEmpty()) {
        int place = 0;
        for (const QString &parameter : query.split(u'&')) {
            const QString numbered = QCoreApplication::translate("store", "query parameter %1").arg(++place);
            const qsizetype equals = parameter.indexOf(u'=');
            if (equals <= 0)
                malformed(QCoreApplication::translate("store", "%1 is not written name=value").arg(numbered));
            const QString name = decoded(parameter.left(equals), QCoreApplication::translate("store", "the name of %1").arg(numbered));
            if (name == QLatin1String("password")) {
                location.m_password = decoded(parameter.mid(equals + 1), QCoreApplication::translate("store", "the password"));
                continue;
            }
            if (name == QLatin1String("sslpassword")) {
                location.m_sslPassword = decoded(parameter.mid(equals + 1), QCoreApplication::translate("store", "the sslpassword"));
                continue;
            }
            const QString value = decoded(parameter.mid(equals + 1), QCoreApplication::translate("store", "the value of %1").arg(numbered));
            checkParameter(parameter, equals, name, value, place);
            if (name == QLatin1String("user"))
                location.m_user = value;
            else if (name == QLatin1String("host"))
                location.m_host = value;
            else if (name == QLatin1String("dbname"))
                location.m_database = value;
            else if (name == QLatin1String("port"))
                checkPort(value, QCoreApplication::translate("store", "the port parameter"));
            else if (name == QLatin1String("options"))
                location.m_options = value;
            kept << parameter;
        }
    }

    location.m_safe = text.left(schemeEnd) + (encodedUser.isEmpty() ? QString() : encodedUser + u'@') + hosts + tail +
                      (kept.isEmpty() ? QString() : u'?' + kept.join(u'&'));
    return location;
}

Location Location::of(const QString &text)
{
    try {
        return parse(text);
    } catch (const StoreError &error) {
        Location location;
        location.m_server = true;
        location.m_problem = error.description();
        location.m_safe = withoutSecrets(text);
        return location;
    }
}

void Location::check() const
{
    if (!m_problem.isEmpty())
        throw StoreError(m_problem);
}

Location Location::absolute() const
{
    Location location = *this;
    if (!m_server)
        location.m_safe = QFileInfo(m_safe).absoluteFilePath();
    return location;
}

QString Location::displayName() const
{
    if (!m_server)
        return QFileInfo(m_safe).fileName();
    if (!m_problem.isEmpty())
        return m_safe;
    const QString user = firstOf(m_user, "PGUSER", systemUser());
    const QString host = firstOf(m_host, "PGHOST", QStringLiteral("localhost"));
    const QString database = firstOf(m_database, "PGDATABASE", user);
    return QStringLiteral("%1@%2/%3").arg(user, host, database);
}

QString Location::addressName() const
{
    if (!m_server || !m_problem.isEmpty())
        return m_safe;
    const QString host = m_host.isEmpty() ? QStringLiteral("localhost") : m_host;
    return (m_user.isEmpty() ? QString() : m_user + u'@') + host + u'/' + m_database;
}

namespace sessionPasswords {

namespace {

QMutex &guard()
{
    static QMutex mutex;
    return mutex;
}

struct Secrets {
    QString password;
    QString sslPassword;
};

// Connections are opened from the report's worker thread too.
QHash<QString, Secrets> &secrets()
{
    static QHash<QString, Secrets> known;
    return known;
}

} // namespace

void remember(const QString &safeLocation, const QString &password)
{
    const QMutexLocker lock(&guard());
    secrets()[safeLocation].password = password;
}

QString find(const QString &safeLocation)
{
    const QMutexLocker lock(&guard());
    return secrets().value(safeLocation).password;
}

void rememberSslPassword(const QString &safeLocation, const QString &sslPassword)
{
    const QMutexLocker lock(&guard());
    secrets()[safeLocation].sslPassword = sslPassword;
}

QString findSslPassword(const QString &safeLocation)
{
    const QMutexLocker lock(&guard());
    return secrets().value(safeLocation).sslPassword;
}

void forget(const QString &safeLocation)
{
    const QMutexLocker lock(&guard());
    secrets().remove(safeLocation);
}

} // namespace sessionPasswords

} // namespace store
