#include "core/SearchPattern.h"

namespace plotvane {

namespace {

// What a whole word does not start or end next to, as \w of a regular expression with Unicode properties.
bool isWordCharacter(char32_t c) {
    return c == U'_' || QChar::isLetterOrNumber(c);
}

// The character that ends just before `position`, a pair of surrogates taken as one.
char32_t characterBefore(const QString& text, qsizetype position) {
    const QChar last = text.at(position - 1);
    if (last.isLowSurrogate() && position >= 2 && text.at(position - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(position - 2), last);
    return last.unicode();
}

char32_t characterAt(const QString& text, qsizetype position) {
    const QChar first = text.at(position);
    if (first.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, text.at(position + 1));
    return first.unicode();
}

} // namespace

SearchPattern::SearchPattern(const QString& text, SearchOptions options) : text_(text), options_(options) {
    if (text_.isEmpty())
        return;
    if (!options_.regex) {
        plain_ = QStringMatcher(text_, options_.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
        return;
    }
    QRegularExpression::PatternOptions flags =
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::MultilineOption;
    if (!options_.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    // Checked as the user wrote it, so that the position in the message is one the user can find.
    const QRegularExpression written(text_, flags);
    if (!written.isValid()) {
        errorReason_ = written.errorString();
        errorPosition_ = written.patternErrorOffset() + 1;
        error_ = QStringLiteral("Not a valid pattern: %1 at position %2").arg(errorReason_).arg(errorPosition_);
        return;
    }
    // A group of its own keeps the user's groups numbered as written.
    QString pattern = QStringLiteral("(?:") + text_ + QLatin1Char(')');
    if (options_.wholeWords)
        pattern = QStringLiteral("(?<!\\w)") + pattern + QStringLiteral("(?!\\w)");
    expression_ = QRegularExpression(pattern, flags);
    if (!expression_.isValid()) {
        errorReason_ = expression_.errorString();
        error_ = QStringLiteral("Not a valid pattern: %1").arg(errorReason_);
        return;
    }
    expression_.optimize();
}

bool SearchPattern::isWholeWord(const QString& text, qsizetype start, qsizetype end) const {
    return (start == 0 || !isWordCharacter(characterBefore(text, start))) &&
           (end == text.size() || !isWordCharacter(characterAt(text, end)));
}

TextMatch SearchPattern::nextPlain(const QString& text, qsizetype from) const {
    const qsizetype length = text_.size();
    for (qsizetype at = from; (at = plain_.indexIn(text, at)) >= 0; ++at) {
        if (!options_.wholeWords || isWholeWord(text, at, at + length))
            return {at, at + length};
    }
    return {};
}

void SearchPattern::forEach(const QString& text, const std::function<bool(TextMatch)>& found) const {
    if (!isUsable())
        return;
    if (!options_.regex) {
        for (TextMatch match = nextPlain(text, 0); match.found(); match = nextPlain(text, match.end)) {
            if (!found(match))
                return;
        }
        return;
    }
    for (auto it = expression_.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength() > 0 && !found({match.capturedStart(), match.capturedEnd()}))
            return;
    }
}

TextMatch SearchPattern::next(const QString& text, qsizetype from) const {
    if (!isUsable())
        return {};
    if (!options_.regex)
        return nextPlain(text, from);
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
    forEach(text, [&](TextMatch match) {
        if (match.start >= before)
            return false;
        last = match;
        return true;
    });
    return last;
}

bool SearchPattern::matchesAt(const QString& text, qsizetype start, qsizetype end) const {
    if (!isUsable() || start < 0 || start >= end || end > text.size())
        return false;
    if (!options_.regex) {
        return end - start == text_.size() &&
               QStringView(text)
                       .sliced(start, end - start)
                       .compare(text_, options_.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0 &&
               (!options_.wholeWords || isWholeWord(text, start, end));
    }
    const QRegularExpressionMatch match =
        expression_.match(text, start, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() && match.capturedEnd() == end;
}

int SearchPattern::count(const QString& text, qsizetype before) const {
    int found = 0;
    forEach(text, [&](TextMatch match) {
        if (before >= 0 && match.start >= before)
            return false;
        ++found;
        return true;
    });
    return found;
}

QList<TextMatch> SearchPattern::matches(const QString& text) const {
    QList<TextMatch> found;
    forEach(text, [&](TextMatch match) {
        found.append(match);
        return true;
    });
    return found;
}

QList<SearchPattern::Replacement> SearchPattern::replacements(const QString& text, const QString& replacement) const {
    QList<Replacement> found;
    if (!isUsable())
        return found;
    if (!options_.regex) {
        forEach(text, [&](TextMatch match) {
            found.append({match, replacement});
            return true;
        });
        return found;
    }
    for (auto it = expression_.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength() > 0)
            found.append({{match.capturedStart(), match.capturedEnd()}, expand(match, replacement)});
    }
    return found;
}

QString SearchPattern::replacementAt(const QString& text, qsizetype start, const QString& replacement) const {
    if (!isUsable() || !options_.regex)
        return replacement;
    return expand(
        expression_.match(text, start, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption),
        replacement);
}

QString SearchPattern::expand(const QRegularExpressionMatch& match, const QString& replacement) const {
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
