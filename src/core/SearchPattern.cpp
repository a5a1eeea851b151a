#include "core/SearchPattern.h"

namespace plotvane {

SearchPattern::SearchPattern(const QString& text, SearchOptions options) : text_(text), options_(options) {
    if (text_.isEmpty())
        return;
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!options_.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    if (options_.regex) {
        // Checked as the user wrote it, so that the position in the message is one the user can find.
        const QRegularExpression written(text_, flags);
        if (!written.isValid()) {
            error_ = QStringLiteral("Not a valid pattern: %1 at position %2")
                         .arg(written.errorString())
                         .arg(written.patternErrorOffset() + 1);
            return;
        }
    }
    QString pattern = options_.regex ? text_ : QRegularExpression::escape(text_);
    // A group of its own keeps the user's groups numbered as written.
    pattern = QStringLiteral("(?:") + pattern + QLatin1Char(')');
    if (options_.wholeWords)
        pattern = QStringLiteral("(?<!\\w)") + pattern + QStringLiteral("(?!\\w)");
    expression_ = QRegularExpression(pattern, flags);
    if (!expression_.isValid()) {
        error_ = QStringLiteral("Not a valid pattern: %1").arg(expression_.errorString());
        return;
    }
    expression_.optimize();
}

TextMatch SearchPattern::next(const QString& text, qsizetype from) const {
    if (!isUsable())
        return {};
    for (qsizetype at = from; at <= text.size();) {
        const QRegularExpressionMatch match = expression_.match(text, at);
        if (!match.hasMatch())
            return {};
        if (match.capturedLength() > 0)
            return {match.capturedStart(), match.capturedEnd()};
        at = match.capturedStart() + 1;
    }
    return {};
}

TextMatch SearchPattern::previous(const QString& text, qsizetype before) const {
    TextMatch last;
    if (!isUsable())
        return last;
    for (auto it = expression_.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() >= before)
            break;
        if (match.capturedLength() > 0)
            last = {match.capturedStart(), match.capturedEnd()};
    }
    return last;
}

bool SearchPattern::matchesAt(const QString& text, qsizetype start, qsizetype end) const {
    if (!isUsable() || start >= end)
        return false;
    const QRegularExpressionMatch match =
        expression_.match(text, start, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() && match.capturedEnd() == end;
}

int SearchPattern::count(const QString& text, qsizetype before) const {
    if (!isUsable())
        return 0;
    int found = 0;
    for (auto it = expression_.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (before >= 0 && match.capturedStart() >= before)
            break;
        if (match.capturedLength() > 0)
            ++found;
    }
    return found;
}

QList<TextMatch> SearchPattern::matches(const QString& text) const {
    QList<TextMatch> found;
    if (!isUsable())
        return found;
    for (auto it = expression_.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength() > 0)
            found.append({match.capturedStart(), match.capturedEnd()});
    }
    return found;
}

QList<SearchPattern::Replacement> SearchPattern::replacements(const QString& text, const QString& replacement) const {
    QList<Replacement> found;
    if (!isUsable())
        return found;
    for (auto it = expression_.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength() > 0)
            found.append({{match.capturedStart(), match.capturedEnd()}, expand(match, replacement)});
    }
    return found;
}

QString SearchPattern::replacementAt(const QString& text, qsizetype start, const QString& replacement) const {
    if (!isUsable())
        return replacement;
    return expand(
        expression_.match(text, start, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption),
        replacement);
}

QString SearchPattern::expand(const QRegularExpressionMatch& match, const QString& replacement) const {
    if (!options_.regex)
        return replacement;
    QString result;
    result.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c != QLatin1Char('\\') || i + 1 == replacement.size()) {
            result += c;
            continue;
        }
        const QChar escaped = replacement[++i];
        if (escaped >= QLatin1Char('0') && escaped <= QLatin1Char('9'))
            result += match.captured(escaped.digitValue()); // a group the pattern lacks stands for nothing
        else if (escaped == QLatin1Char('\\'))
            result += escaped;
        else {
            result += c; // kept as written
            result += escaped;
        }
    }
    return result;
}

} // namespace plotvane
