/*
 * Copies the statement from left to right in one pass, putting `$` and a running number in place
 * of a `?` found in plain SQL. Each step looks first for a quoted or commented stretch to copy
 * whole, then for a placeholder, and otherwise copies one character. Numbers follow the order of
 * appearance, so `a = ? AND b = ?` becomes `a = $1 AND b = $2`.
 */
#include "placeholders.h"

#include <QRegularExpression>
#include <algorithm>

namespace store {

QString numberPlaceholders(const QString &sql, int *count)
{
    QString out;
    out.reserve(sql.size() + 16);
    int number = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        // A quoted text or name, a comment, or a dollar-quoted body is copied whole.
        qsizetype end = -1;
        if (c == u'\'' || c == u'"') {
            end = i + 1;
            while (end < n) {
                if (sql.at(end) == c) {
                    // In 'it''s ?' the scan steps over the doubled quote and stops at the last
                    // one, so the `?` stays text.
                    if (end + 1 < n && sql.at(end + 1) == c) {   // a doubled quote stays inside
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // An unclosed quote leaves end at n already; the limit keeps the step past the closing
            // quote inside the text.
            end = std::min(end + 1, n);
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? n : end;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
        } else if (c == u'$') {
            static const QRegularExpression tag(QStringLiteral("\\$[A-Za-z_]*\\$"));
            // A `$` that opens no tag, as in $1, leaves end at -1 and is copied as one character.
            const QRegularExpressionMatch match = tag.match(sql, i, QRegularExpression::NormalMatch,
                                                            QRegularExpression::AnchorAtOffsetMatchOption);
            if (match.hasMatch()) {
                const qsizetype close = sql.indexOf(match.captured(), i + match.capturedLength());
                end = close < 0 ? n : close + match.capturedLength();
            }
        }
        if (end > i) {
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'?') {
            out += u'$' + QString::number(++number);
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    if (count)
        *count = number;
    return out;
}

} // namespace store
