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

// The text as PCRE reads it. PCRE refuses a whole text that holds half of a surrogate pair without the other half (it
// would answer as if the pattern were too complex), so each such half becomes U+FFFD in its place: every offset stays
// as it was.
QString readableText(const QString& text) {
    if (QStringView(text).isValidUtf16())
        return text;
    QString readable = text;
    for (qsizetype i = 0; i < readable.size(); ++i) {
        const QChar c = readable.at(i);
        if (c.isHighSurrogate() && i + 1 < readable.size() && readable.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            readable[i] = QChar::ReplacementCharacter;
    }
    return readable;
}

// `at`, or the end of the character it falls in the middle of: PCRE refuses to start between the halves of a pair.
qsizetype characterStart(const QString& text, qsizetype at) {
    if (at > 0 && at < text.size() && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate())
        return at + 1;
    return at;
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
    // PCRE itself passes over matches of no characters, and finds a longer one at the same place where there is one.
    pattern.prepend(QStringLiteral("(*NOTEMPTY)"));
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

SearchEnd SearchPattern::forEachRegex(const QString& text, qsizetype from,
                                      const std::function<bool(const QRegularExpressionMatch&)>& found,
                                      qsizetype* failedFrom) const {
    const QString subject = readableText(text);
    for (qsizetype at = characterStart(subject, from); at <= subject.size();) {
        // The text was checked above: PCRE would check all of it again for every match.
        const QRegularExpressionMatch match = expression_.match(subject, at, QRegularExpression::NormalMatch,
                                                                QRegularExpression::DontCheckSubjectStringMatchOption);
        // No answer at all: PCRE gave up (its match limit).
        if (!match.isValid()) {
            if (failedFrom)
                *failedFrom = at;
            return SearchEnd::TooComplex;
        }
        if (!match.hasMatch() || !found(match))
            break;
        at = match.capturedEnd(); // a match holds at least one character
    }
    return SearchEnd::Complete;
}

SearchEnd SearchPattern::forEach(const QString& text, const std::function<bool(TextMatch)>& found) const {
    if (!isUsable())
        return SearchEnd::Complete;
    if (!options_.regex) {
        for (TextMatch match = nextPlain(text, 0); match.found(); match = nextPlain(text, match.end)) {
            if (!found(match))
                break;
        }
        return SearchEnd::Complete;
    }
    return forEachRegex(text, 0, [&](const QRegularExpressionMatch& match) {
        return found({match.capturedStart(), match.capturedEnd()});
    });
}

TextMatch SearchPattern::next(const QString& text, qsizetype from) const {
    if (!isUsable())
        return {};
    if (!options_.regex)
        return nextPlain(text, from);
    TextMatch found;
    if (forEachRegex(text, from, [&](const QRegularExpressionMatch& match) {
            found = {match.capturedStart(), match.capturedEnd()};
            return false;
        }) == SearchEnd::TooComplex)
        found.tooComplex = true;
    return found;
}

TextMatch SearchPattern::previous(const QString& text, qsizetype before) const {
    if (!isUsable())
        return {};
    TextMatch last;
    if (!options_.regex) {
        forEach(text, [&](TextMatch match) {
            if (match.start >= before)
                return false;
            last = match;
            return true;
        });
        return last;
    }
    qsizetype failedFrom = 0;
    const SearchEnd end = forEachRegex(
        text, 0,
        [&](const QRegularExpressionMatch& match) {
            if (match.capturedStart() >= before)
                return false;
            last = {match.capturedStart(), match.capturedEnd()};
            return true;
        },
        &failedFrom);
    // Where PCRE gave up from a place past `before`, every match before it was found.
    if (end == SearchEnd::TooComplex && failedFrom < before) {
        TextMatch gaveUp;
        gaveUp.tooComplex = true;
        return gaveUp;
    }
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
    const QRegularExpressionMatch match = expression_.match(readableText(text), start, QRegularExpression::NormalMatch,
                                                            QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() && match.capturedEnd() == end;
}

int SearchPattern::count(const QString& text, qsizetype before, SearchEnd* end) const {
    int found = 0;
    qsizetype failedFrom = 0;
    const auto counted = [&](qsizetype start) {
        if (before >= 0 && start >= before)
            return false;
        ++found;
        return true;
    };
    SearchEnd ended = SearchEnd::Complete;
    if (!options_.regex)
        forEach(text, [&](TextMatch match) { return counted(match.start); });
    else if (isUsable())
        ended = forEachRegex(
            text, 0, [&](const QRegularExpressionMatch& match) { return counted(match.capturedStart()); }, &failedFrom);
    if (ended == SearchEnd::TooComplex && before >= 0 && failedFrom >= before)
        ended = SearchEnd::Complete;
    if (end)
        *end = ended;
    return found;
}

QList<TextMatch> SearchPattern::matches(const QString& text, SearchEnd* end) const {
    QList<TextMatch> found;
    const SearchEnd ended = forEach(text, [&](TextMatch match) {
        found.append(match);
        return true;
    });
    if (end)
        *end = ended;
    return found;
}

QList<SearchPattern::Replacement> SearchPattern::replacements(const QString& text, const QString& replacement,
                                                              SearchEnd* end) const {
    QList<Replacement> found;
    SearchEnd ended = SearchEnd::Complete;
    if (!options_.regex) {
        forEach(text, [&](TextMatch match) {
            found.append({match, replacement});
            return true;
        });
    } else if (isUsable()) {
        ended = forEachRegex(text, 0, [&](const QRegularExpressionMatch& match) {
            found.append({{match.capturedStart(), match.capturedEnd()}, expand(match, replacement)});
            return true;
        });
    }
    if (end)
        *end = ended;
    return found;
}

QString SearchPattern::replacementAt(const QString& text, qsizetype start, const QString& replacement) const {
    if (!isUsable() || !options_.regex)
        return replacement;
    return expand(expression_.match(readableText(text), start, QRegularExpression::NormalMatch,
                                    QRegularExpression::AnchorAtOffsetMatchOption),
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
