#include "snippets/GmlHighlighter.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBlockUserData>

#include <algorithm>
#include <array>
#include <memory>

namespace plotvane::snippets {

namespace {

// What a line ends inside: nothing, a block comment (plain or documentation) or a verbatim string. A line that ends
// inside one of them within a template string's expression carries the open template strings, expressions and
// braces on to the next line; the block's state then holds a digest of them above the kind.
enum State { Code = 0, InComment = 1, InDocComment = 2, InVerbatimDouble = 3, InVerbatimSingle = 4 };
constexpr int stateBits = 3;
constexpr int stateMask = (1 << stateBits) - 1;
constexpr unsigned digestRange = (1u << 27) - 1;

// What is open around the code: a template string's text, an expression in braces within it, or a pair of braces
// within such an expression. Each open one is a link to those around it, which lines and links share; so opening
// and closing cost the same however deep the nesting, and a line hands what is open to the next without a copy.
enum class Open : char { Template, Expression, Braces };

struct Link {
    Open open;
    unsigned digest; // of this link and those below it, never 0
    std::shared_ptr<Link> below;

    Link(Open what, std::shared_ptr<Link> under) : open(what), below(std::move(under)) {
        digest = (((below ? below->digest : 0u) * 31u + unsigned(open) + 1u) % digestRange) + 1u;
    }
    // One link after another, not by recursion, so that a long chain cannot exhaust the stack.
    ~Link() {
        std::shared_ptr<Link> next = std::move(below);
        while (next && next.use_count() == 1)
            next = std::move(next->below);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
};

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

struct GmlHighlighter::Nesting : QTextBlockUserData {
    std::shared_ptr<Link> top; // the innermost open construct; none at the top level

    void push(Open open) { top = std::make_shared<Link>(open, top); }
    Open pop() {
        const Open open = top->open;
        top = top->below;
        return open;
    }
    bool inTemplateText() const { return top && top->open == Open::Template; }
};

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
    static const auto formats = [] {
        std::array<QTextCharFormat, int(Token::Directive) + 1> all;
        for (int i = 0; i < int(all.size()); ++i)
            all[i] = format(Token(i));
        return all;
    }();
    if (length > 0)
        setFormat(from, length, formats[int(token)]);
}

// One pass over the line, a token at a time; what is open around the code is kept in `nesting`, not in the call
// stack, so the time is in proportion to the line however deep the nesting.
void GmlHighlighter::highlightBlock(const QString& text) {
    const int previous = previousBlockState();
    Nesting nesting;
    if (previous > 0 && previous >> stateBits != 0) {
        if (const auto* carried = dynamic_cast<const Nesting*>(currentBlock().previous().userData()))
            nesting.top = carried->top;
    }
    setCurrentBlockState(Code);
    int at = 0;
    switch (previous < 0 ? Code : previous & stateMask) {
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
    bool firstOnLine = at == 0;
    while (at >= 0 && at < text.size()) {
        if (nesting.inTemplateText()) {
            at = templateText(text, at, nesting);
        } else if (text[at].isSpace()) {
            ++at;
        } else {
            at = token(text, at, nesting, firstOnLine);
            firstOnLine = false;
        }
    }
    // A template string or expression still open at the end of the line ends with it, as a string does; inside a
    // block comment or a verbatim string, they go on with it.
    if (at < 0 && nesting.top) {
        setCurrentBlockState(currentBlockState() | int(nesting.top->digest << stateBits));
        auto* carried = new Nesting;
        carried->top = nesting.top;
        setCurrentBlockUserData(carried);
    } else if (currentBlockUserData()) {
        setCurrentBlockUserData(nullptr);
    }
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
        continued ? (previousBlockState() & stateMask) == InDocComment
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

int GmlHighlighter::templateText(const QString& text, int at, Nesting& nesting) {
    const int size = int(text.size());
    int end = at;
    while (end < size && text[end] != QLatin1Char('"') && text[end] != QLatin1Char('{'))
        end += text[end] == QLatin1Char('\\') ? 2 : 1;
    if (end >= size) {
        mark(at, size - at, Token::String);
        return size;
    }
    if (text[end] == QLatin1Char('"'))
        nesting.pop();
    else
        nesting.push(Open::Expression);
    mark(at, end + 1 - at, Token::String);
    return end + 1;
}

int GmlHighlighter::token(const QString& text, int at, Nesting& nesting, bool firstOnLine) {
    const int to = int(text.size());
    const QChar c = text[at];
    const QChar next = at + 1 < to ? text[at + 1] : QChar();

    // Within a template string's expression: braces of its own, and the brace that closes it, back into the string.
    if (nesting.top && c == QLatin1Char('{')) {
        nesting.push(Open::Braces);
        return at + 1;
    }
    if (nesting.top && c == QLatin1Char('}')) {
        if (nesting.pop() == Open::Expression)
            mark(at, 1, Token::String);
        return at + 1;
    }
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
            return nameEnd;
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
    if (c == QLatin1Char('/') && next == QLatin1Char('*'))
        return blockComment(text, at, false);
    // Strings: verbatim @"…" and @'…', template $"…{expression}…", "…" and '…' with escapes.
    if (c == QLatin1Char('@') && (next == QLatin1Char('"') || next == QLatin1Char('\'')))
        return verbatimString(text, at, next, false);
    if (c == QLatin1Char('$') && next == QLatin1Char('"')) {
        nesting.push(Open::Template);
        mark(at, 2, Token::String);
        return at + 2;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        int end = at + 1;
        while (end < to && text[end] != c)
            end += text[end] == QLatin1Char('\\') ? 2 : 1;
        end = std::min(to, end + 1);
        mark(at, end - at, Token::String);
        return end;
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
        return end;
    }
    if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
        int end = at + 1;
        if (c == QLatin1Char('0') && (next == QLatin1Char('x') || next == QLatin1Char('X'))) {
            end = at + 2;
            while (end < to && (isHexDigit(text[end]) || text[end] == QLatin1Char('_')))
                ++end;
        } else if (c == QLatin1Char('0') && (next == QLatin1Char('b') || next == QLatin1Char('B'))) {
            end = at + 2;
            while (end < to &&
                   (text[end] == QLatin1Char('0') || text[end] == QLatin1Char('1') || text[end] == QLatin1Char('_')))
                ++end;
        } else {
            while (end < to && (text[end].isDigit() || text[end] == QLatin1Char('_') ||
                                (text[end] == QLatin1Char('.') && end + 1 < to && text[end + 1].isDigit())))
                ++end;
        }
        mark(at, end - at, Token::Number);
        return end;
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
        return end;
    }
    return at + 1;
}

} // namespace plotvane::snippets
