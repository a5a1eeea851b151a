#include "snippets/GmlHighlighter.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace plotvane::snippets {

namespace {

// What a line ends inside: nothing, a block comment (plain or documentation) or a verbatim string.
enum State { Code = 0, InComment = 1, InDocComment = 2, InVerbatimDouble = 3, InVerbatimSingle = 4 };

QSet<QString> wordSet(const char* words) {
    QSet<QString> set;
    for (const QString& word : QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        set.insert(word);
    return set;
}

const QSet<QString>& keywords() {
    static const QSet<QString> words = wordSet(
        "and begin break case catch constructor continue default delete div do else end enum exit finally for function "
        "globalvar if mod new not or repeat return static switch then throw try until var while with xor local at");
    return words;
}

const QSet<QString>& literals() {
    static const QSet<QString> words =
        wordSet("true false self other all noone global undefined pointer_null pointer_invalid infinity NaN pi");
    return words;
}

const QSet<QString>& variables() {
    static const QSet<QString> words = [] {
        QSet<QString> set = wordSet(
            "argument argument_count x y xprevious yprevious xstart ystart hspeed vspeed speed direction friction "
            "gravity gravity_direction path_index path_position path_speed path_scale path_orientation path_endaction "
            "object_index id image_alpha image_angle image_blend image_index image_number image_speed image_xscale "
            "image_yscale sprite_index sprite_width sprite_height sprite_xoffset sprite_yoffset mask_index bbox_left "
            "bbox_right bbox_top bbox_bottom solid persistent depth visible layer alarm timeline_index "
            "timeline_position timeline_speed timeline_running timeline_loop instance_count instance_id room "
            "room_first room_last room_width room_height room_caption room_speed room_persistent fps fps_real "
            "delta_time current_time current_year current_month current_day current_weekday current_hour "
            "current_minute current_second score lives health keyboard_key keyboard_lastkey keyboard_lastchar "
            "keyboard_string mouse_x mouse_y mouse_button mouse_lastbutton cursor_sprite view_enabled view_current "
            "view_visible view_xview view_yview view_wview view_hview view_xport view_yport view_wport view_hport "
            "view_angle view_hborder view_vborder view_hspeed view_vspeed view_object view_camera application_surface "
            "working_directory temp_directory program_directory game_id game_display_name game_project_name "
            "game_save_id os_type os_device os_browser os_version async_load event_data background_color "
            "background_colour background_showcolor background_showcolour");
        for (int i = 0; i <= 15; ++i)
            set.insert(QStringLiteral("argument%1").arg(i));
        return set;
    }();
    return words;
}

bool isConstant(const QString& word) {
    static const QStringList prefixes =
        QString::fromLatin1("c_ vk_ ev_ fa_ bm_ mb_ gp_ os_ ds_type_ buffer_ audio_ asset_ pr_ "
                            "pt_shape_ ps_ tf_ cr_ ef_ network_ layerelementtype_ seqtracktype_ "
                            "vertex_type_ vertex_usage_ timezone_ matrix_ iap_ phy_")
            .split(QLatin1Char(' '));
    static const QSet<QString> names =
        wordSet("GM_version GM_build_date GM_runtime_version GM_project_filename _GMFILE_ _GMLINE_ _GMFUNCTION_");
    if (names.contains(word))
        return true;
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const QString& prefix) { return word.size() > prefix.size() && word.startsWith(prefix); });
}

bool isIdentifierStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentifierPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isHexDigit(QChar c) {
    return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

QTextCharFormat formatOf(const QColor& colour, bool bold = false, bool italic = false) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
    if (italic)
        format.setFontItalic(true);
    return format;
}

} // namespace

GmlHighlighter::GmlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

// Dark colours only: each keeps at least 4.5:1 against the boxes' yellow (255, 255, 0).
QTextCharFormat GmlHighlighter::format(Token token) {
    switch (token) {
    case Token::Plain:
        return {};
    case Token::Keyword:
        return formatOf(QColor(0, 0, 160), true);
    case Token::Literal:
        return formatOf(QColor(139, 0, 139));
    case Token::Variable:
        return formatOf(QColor(122, 62, 0));
    case Token::Constant:
        return formatOf(QColor(0, 95, 95));
    case Token::Call:
        return formatOf(QColor(0, 64, 128));
    case Token::String:
        return formatOf(QColor(0, 100, 0));
    case Token::Comment:
        return formatOf(QColor(80, 80, 80), false, true);
    case Token::DocTag:
        return formatOf(QColor(80, 80, 80), true, true);
    case Token::Number:
        return formatOf(QColor(160, 0, 90));
    case Token::Directive:
        return formatOf(QColor(92, 45, 145), true);
    }
    return {};
}

void GmlHighlighter::mark(int from, int length, Token token) {
    if (length > 0)
        setFormat(from, length, format(token));
}

void GmlHighlighter::highlightBlock(const QString& text) {
    setCurrentBlockState(Code);
    int at = 0;
    switch (previousBlockState()) {
    case InComment:
    case InDocComment:
        at = blockComment(text, 0, true);
        break;
    case InVerbatimDouble:
        at = verbatimString(text, 0, QLatin1Char('"'), true);
        break;
    case InVerbatimSingle:
        at = verbatimString(text, 0, QLatin1Char('\''), true);
        break;
    default:
        break;
    }
    if (at >= 0)
        code(text, at, int(text.size()), at == 0);
}

// A comment to the end of the line; in a documentation comment (///) its @ tags stand out.
int GmlHighlighter::comment(const QString& text, int from, bool documentation) {
    mark(from, int(text.size()) - from, Token::Comment);
    if (documentation) {
        static const QRegularExpression tag(QStringLiteral(R"(@\w+)"));
        for (auto it = tag.globalMatch(text, from); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            mark(int(match.capturedStart()), int(match.capturedLength()), Token::DocTag);
        }
    }
    return int(text.size());
}

// A block comment from `from`, or (`continued`) the rest of one that began on an earlier line: where it ends, or -1
// when it goes on to the next line. In a documentation comment (/** */) the @ tags stand out.
int GmlHighlighter::blockComment(const QString& text, int from, bool continued) {
    const bool documentation =
        continued ? previousBlockState() == InDocComment
                  : text.mid(from, 3) == QLatin1String("/**") && text.mid(from, 4) != QLatin1String("/**/");
    const qsizetype close = text.indexOf(QLatin1String("*/"), continued ? 0 : from + 2);
    const int end = close < 0 ? int(text.size()) : int(close) + 2;
    mark(from, end - from, Token::Comment);
    if (documentation) {
        static const QRegularExpression tag(QStringLiteral(R"(@\w+)"));
        for (auto it = tag.globalMatch(text.left(end), from); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            mark(int(match.capturedStart()), int(match.capturedLength()), Token::DocTag);
        }
    }
    if (close >= 0)
        return end;
    setCurrentBlockState(documentation ? InDocComment : InComment);
    return -1;
}

// A verbatim string, without escapes, that may span lines: from its @ at `from`, or (`continued`) the rest of one that
// began on an earlier line, to its closing quote; -1 when it goes on to the next line.
int GmlHighlighter::verbatimString(const QString& text, int from, QChar quote, bool continued) {
    const qsizetype close = text.indexOf(quote, continued ? 0 : from + 2);
    const int end = close < 0 ? int(text.size()) : int(close) + 1;
    mark(from, end - from, Token::String);
    if (close >= 0)
        return end;
    setCurrentBlockState(quote == QLatin1Char('"') ? InVerbatimDouble : InVerbatimSingle);
    return -1;
}

int GmlHighlighter::code(const QString& text, int from, int to, bool lineStart) {
    int at = from;
    bool onlySpaceBefore = lineStart;
    while (at < to) {
        const QChar c = text[at];
        const QChar next = at + 1 < to ? text[at + 1] : QChar();
        if (c.isSpace()) {
            ++at;
            continue;
        }
        const bool firstOnLine = onlySpaceBefore;
        onlySpaceBefore = false;

        // Directives: #macro NAME value, #region name, #endregion, #define name.
        if (c == QLatin1Char('#') && firstOnLine) {
            int end = at + 1;
            while (end < to && text[end].isLetter())
                ++end;
            const QString word = text.mid(at + 1, end - at - 1);
            if (word == QLatin1String("macro") || word == QLatin1String("define")) {
                mark(at, end - at, Token::Directive);
                int name = end;
                while (name < to && text[name].isSpace())
                    ++name;
                int nameEnd = name;
                while (nameEnd < to && isIdentifierPart(text[nameEnd]))
                    ++nameEnd;
                mark(name, nameEnd - name, Token::Constant);
                at = nameEnd;
                continue;
            }
            if (word == QLatin1String("region") || word == QLatin1String("endregion")) {
                mark(at, end - at, Token::Directive);
                mark(end, to - end, Token::Comment);
                return to;
            }
        }
        // Comments.
        if (c == QLatin1Char('/') && next == QLatin1Char('/'))
            return comment(text, at, text.mid(at, 3) == QLatin1String("///"));
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = blockComment(text, at, false);
            if (end < 0)
                return to;
            at = end;
            continue;
        }
        // Strings: verbatim @"…" and @'…', template $"…{expression}…", "…" and '…' with escapes.
        if (c == QLatin1Char('@') && (next == QLatin1Char('"') || next == QLatin1Char('\''))) {
            const int end = verbatimString(text, at, next, false);
            if (end < 0)
                return to;
            at = end;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || (c == QLatin1Char('$') && next == QLatin1Char('"'))) {
            const bool templated = c == QLatin1Char('$');
            const QChar quote = templated ? QLatin1Char('"') : c;
            int end = templated ? at + 2 : at + 1;
            QList<std::pair<int, int>> expressions;
            while (end < to && text[end] != quote) {
                if (text[end] == QLatin1Char('\\')) {
                    end += 2;
                } else if (templated && text[end] == QLatin1Char('{')) {
                    int depth = 1;
                    int close = end + 1;
                    while (close < to && depth > 0) {
                        if (text[close] == QLatin1Char('{'))
                            ++depth;
                        else if (text[close] == QLatin1Char('}'))
                            --depth;
                        if (depth > 0)
                            ++close;
                    }
                    expressions.append({end + 1, close});
                    end = close + 1;
                } else {
                    ++end;
                }
            }
            end = std::min(to, end + 1);
            mark(at, end - at, Token::String);
            for (const auto& [start, stop] : expressions) {
                setFormat(start, std::min(stop, to) - start, QTextCharFormat());
                code(text, start, std::min(stop, to), false);
            }
            at = end;
            continue;
        }
        // Numbers: $FF and 0xFF, 0b1010, colours #FF00FF, 1_000.5 and .5.
        const bool hexDollar = c == QLatin1Char('$') && isHexDigit(next);
        const bool colour = c == QLatin1Char('#') && at + 7 <= to &&
                            std::all_of(text.begin() + at + 1, text.begin() + at + 7, isHexDigit) &&
                            (at + 7 == to || !isIdentifierPart(text[at + 7]));
        if (hexDollar || colour) {
            int end = at + 1;
            while (end < to && (isHexDigit(text[end]) || text[end] == QLatin1Char('_')))
                ++end;
            mark(at, end - at, Token::Number);
            at = end;
            continue;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            int end = at + 1;
            if (c == QLatin1Char('0') && (next == QLatin1Char('x') || next == QLatin1Char('X'))) {
                end = at + 2;
                while (end < to && (isHexDigit(text[end]) || text[end] == QLatin1Char('_')))
                    ++end;
            } else if (c == QLatin1Char('0') && (next == QLatin1Char('b') || next == QLatin1Char('B'))) {
                end = at + 2;
                while (end < to && (text[end] == QLatin1Char('0') || text[end] == QLatin1Char('1') ||
                                    text[end] == QLatin1Char('_')))
                    ++end;
            } else {
                while (end < to && (text[end].isDigit() || text[end] == QLatin1Char('_') ||
                                    (text[end] == QLatin1Char('.') && end + 1 < to && text[end + 1].isDigit())))
                    ++end;
            }
            mark(at, end - at, Token::Number);
            at = end;
            continue;
        }
        if (isIdentifierStart(c)) {
            int end = at + 1;
            while (end < to && isIdentifierPart(text[end]))
                ++end;
            const QString word = text.mid(at, end - at);
            int after = end;
            while (after < to && text[after].isSpace())
                ++after;
            Token token = Token::Plain;
            if (keywords().contains(word))
                token = Token::Keyword;
            else if (literals().contains(word))
                token = Token::Literal;
            else if (variables().contains(word))
                token = Token::Variable;
            else if (isConstant(word))
                token = Token::Constant;
            else if (after < to && text[after] == QLatin1Char('('))
                token = Token::Call;
            mark(at, end - at, token);
            at = end;
            continue;
        }
        ++at;
    }
    return to;
}

} // namespace plotvane::snippets
