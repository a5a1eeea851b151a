/*
 * Converts a QTextDocument to Markdown text. Writer walks the document's frames, writing tables as
 * pipe tables and every other block as a paragraph, heading, ruler or list item, while tracking
 * open lists to indent items and keep lists apart. Within a block, pieces splits the fragments
 * into runs of text, white space, code, breaks and images, each with the formatting marks it
 * carries. inlines turns those runs into open and close tokens, nested so that longer-lasting
 * marks sit outside. render then writes bold and italic as asterisks, and switches any pair whose
 * asterisks would not open or close in place to HTML tags. A Writer keeps the output and list
 * state of one conversion, so markdownOf makes a new one for each document.
 */
#include "export/MarkdownWriter.h"

#include "core/MarkdownText.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <array>
#include <vector>

namespace plotvane {

namespace {

// The formatting that nests around text, outermost first when two begin together and end together.
enum Mark { Link, Strike, Raised, Lowered, Bold, Italic, markCount };

// Each mark's value; empty where it is off (a link's value is its address).
using Marks = std::array<QString, markCount>;

// A run of one kind under one set of marks: Space is white space, Code is monospaced text, and
// Break is a line separator inside the paragraph.
struct Piece {
    enum Kind { Text, Space, Code, Break, Image } kind;
    QString text; // the text, or an image's name
    Marks marks;
};

// A token of a paragraph's Markdown: text, a mark that opens or closes (the two of a pair share `pair`), a break.
struct Token {
    enum Kind { Text, Open, Close, Break } kind;
    QString text;  // Text: as written
    // An index into Mark.
    int mark = 0;  // Open, Close
    int pair = 0;  // Open, Close
    QString value; // Open of a link: the address
    bool isDelimiter = false;
};

bool isWhite(QChar c) {
    // U+2028 is left out because pieces turns it into a Break, not white space.
    return c.isSpace() && c != QChar::LineSeparator;
}

// Characters a paragraph's Markdown leaves out: control characters other than the tab, and objects without a picture.
bool skipped(QChar c) {
    // These characters also split runs of text, so text on either side never merges into one run
    // across them.
    return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c == QChar::ObjectReplacementCharacter;
}

bool isAsciiPunctuation(QChar c) {
    const char16_t u = c.unicode();
    // Together the four ranges are the printable ASCII characters that are neither letters, digits
    // nor the space.
    return (u >= 0x21 && u <= 0x2f) || (u >= 0x3a && u <= 0x40) || (u >= 0x5b && u <= 0x60) || (u >= 0x7b && u <= 0x7e);
}

// Punctuation as every reader takes it, and as some do: readers differ over symbols such as '€'.
bool isPunctuation(QChar c) {
    return isAsciiPunctuation(c) || c.isPunct();
}
bool mayBePunctuation(QChar c) {
    // render uses this for the character on the far side of an asterisk and isPunctuation for the
    // near side. That judges each side the strict way, so an asterisk is kept only where it works
    // whether a reader counts a symbol as punctuation or not.
    return isPunctuation(c) || c.isSymbol();
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : document_(document) {}

    QString write() {
        frame(document_.rootFrame());
        // Extra trailing newlines are chopped and a missing one is added: "a\n\n\n" becomes "a\n",
        // while an empty document stays empty.
        while (out_.endsWith(QStringLiteral("\n\n")))
            out_.chop(1);
        if (!out_.isEmpty() && !out_.endsWith(QLatin1Char('\n')))
            out_ += QLatin1Char('\n');
        return out_;
    }

private:
    void frame(QTextFrame* frame) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                // Tables go to table(); any other child frame's blocks are written as though they
                // stood in the parent.
                if (auto* table = qobject_cast<QTextTable*>(child))
                    this->table(*table);
                else
                    this->frame(child);
            } else {
                block(it.currentBlock());
            }
        }
    }

    // One paragraph, heading or list item, after a blank line (list items of one list follow each other).
    void block(const QTextBlock& block) {
        const QTextBlockFormat format = block.blockFormat();
        QTextList* list = block.textList();
        QString indent;
        QString start;
        if (!list) {
            // A block outside any list closes every open list.
            lists_.clear();
        } else {
            // Levels come from the list's indent, and are never below 1.
            const int level = std::max(1, list->format().indent());
            // Lists deeper than this one end here.
            while (!lists_.empty() && lists_.back().level > level)
                lists_.pop_back();
            // Each list's sign is chosen once, on its first block. A list that follows takes the
            // opposite of the one before it, so three bullet lists in a row get "-", "+", "-"; any
            // other list takes the first sign.
            if (!alternate_.contains(list)) {
                // A list right after another of its level would run on into it: the other sign keeps them apart.
                const bool follows = !lists_.empty() && lists_.back().level == level && lists_.back().list == lastList_;
                alternate_.insert(list, follows && !alternate_.value(lastList_));
            }
            // A different list left at this same level is replaced by this one on the stack.
            if (!lists_.empty() && lists_.back().level >= level && lists_.back().list != list)
                lists_.pop_back();
            // Each list on the stack adds its marker's width in spaces.
            for (const OpenList& open : lists_)
                indent += QString(open.width, QLatin1Char(' '));
            const bool second = alternate_.value(list);
            // In QTextListFormat::Style, disc, circle and square lie above ListDecimal and the
            // ordered styles at or below it, so letters and roman numerals are written as numbers
            // too. Alternate lists write "3) " instead of "3. ".
            if (list->format().style() <= QTextListFormat::ListDecimal)
                start = QString::number(std::max(0, list->itemNumber(block) + 1)) +
                        (second ? QStringLiteral(") ") : QStringLiteral(". "));
            else
                start = second ? QStringLiteral("+ ") : QStringLiteral("- ");
            // The width is the marker's length, for example 4 for "10. ", which later nested items
            // and continuation lines indent by.
            if (lists_.empty() || lists_.back().list != list)
                lists_.push_back({list, level, int(start.size())});
            else
                lists_.back().width = int(start.size());
        }
        const bool ruler = format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        // Headings are only taken outside lists, with the level clamped to the six levels "#" can
        // express; 0 means no heading.
        const int heading = list ? 0 : std::clamp(format.headingLevel(), 0, 6);
        // A heading is one line, so its breaks become spaces. Other blocks use hard breaks,
        // continued under the item's text: the indent plus as many spaces as the marker.
        const QString text = inlines(block, heading > 0 ? Breaks::Spaces : Breaks::Hard,
                                     indent + QString(start.size(), QLatin1Char(' ')));
        // Empty paragraphs are dropped, but an empty list item still writes its marker.
        if (text.isEmpty() && !ruler && !list)
            return;
        // The items of a list, and the lists within it, follow each other; everything else after a blank line.
        if (!out_.isEmpty() && !(list && lastList_))
            out_ += QLatin1Char('\n');
        // A ruler is written as "***" only when the block has no text; otherwise the text is
        // written and the ruler is not.
        if (ruler && text.isEmpty())
            out_ += QStringLiteral("***\n");
        else if (heading > 0)
            out_ += QString(heading, QLatin1Char('#')) + QLatin1Char(' ') + text + QLatin1Char('\n');
        else
            out_ += indent + start + text + QLatin1Char('\n');
        // After any block written outside a list this is null, which the next list item's
        // blank-line and sign tests depend on.
        lastList_ = list;
    }

    void table(QTextTable& table) {
        // A table ends any open lists, so the next list item after it starts after a blank line.
        lists_.clear();
        lastList_ = nullptr;
        if (!out_.isEmpty())
            out_ += QLatin1Char('\n');
        for (int row = 0; row < table.rows(); ++row) {
            QString line = QStringLiteral("|");
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                // A merged cell is written once, at its top-left position. The other positions it
                // covers stay empty between pipes, which keeps every row's column count.
                if (cell.row() == row && cell.column() == column) {
                    QStringList parts;
                    // A pipe-table row must stay on one line, so a cell's blocks are written with
                    // HTML breaks and joined with <br>; empty blocks are skipped.
                    for (QTextBlock b = document_.findBlock(cell.firstPosition());
                         b.isValid() && b.position() <= cell.lastPosition(); b = b.next()) {
                        const QString part = inlines(b, Breaks::Html, {});
                        if (!part.isEmpty())
                            parts << part;
                    }
                    line += parts.join(QStringLiteral("<br>"));
                }
                line += QLatin1Char('|');
            }
            out_ += line + QLatin1Char('\n');
            // The first row serves as the header, with a "---" rule for each column under it.
            if (row == 0) {
                QString rule = QStringLiteral("|");
                for (int column = 0; column < table.columns(); ++column)
                    rule += QStringLiteral("---|");
                out_ += rule + QLatin1Char('\n');
            }
        }
    }

    enum class Breaks { Hard, Spaces, Html };

    bool monospaced(const QTextCharFormat& format) {
        if (format.fontFixedPitch())
            return true;
        const QFont font = format.font();
        // Resolving a font through QFontInfo is cached per joined family list. A format with no
        // families counts as proportional.
        const QString key = font.families().join(QLatin1Char(','));
        auto it = fixedPitch_.constFind(key);
        if (it == fixedPitch_.constEnd())
            it = fixedPitch_.insert(key, !font.families().isEmpty() && QFontInfo(font).fixedPitch());
        return *it;
    }

    std::vector<Piece> pieces(const QTextBlock& block) {
        std::vector<Piece> pieces;
        // Neighbouring Text, Space or Code runs with identical marks merge into one; breaks and
        // images always stand alone.
        auto add = [&](Piece::Kind kind, QStringView text, const Marks& marks) {
            if ((kind == Piece::Code || kind == Piece::Text || kind == Piece::Space) && !pieces.empty() &&
                pieces.back().kind == kind && pieces.back().marks == marks) {
                pieces.back().text += text;
                return;
            }
            pieces.push_back({kind, text.toString(), marks});
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString text = fragment.text();
            Marks marks;
            // A mark that is on stores "1", and a link stores its address, so runs match only when
            // they link to the same address.
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                marks[Link] = format.anchorHref();
            if (format.fontStrikeOut())
                marks[Strike] = QStringLiteral("1");
            if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                marks[Raised] = QStringLiteral("1");
            else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
                marks[Lowered] = QStringLiteral("1");
            if (format.fontWeight() >= QFont::DemiBold)
                marks[Bold] = QStringLiteral("1");
            if (format.fontItalic())
                marks[Italic] = QStringLiteral("1");
            // A lone object character becomes an image piece when its format is an image, and is
            // dropped otherwise; the marks of the fragment still apply to the image.
            if (text == QString(QChar::ObjectReplacementCharacter)) {
                if (format.isImageFormat())
                    add(Piece::Image, format.toImageFormat().name(), marks);
                continue;
            }
            const bool code = monospaced(format);
            qsizetype at = 0;
            while (at < text.size()) {
                const QChar c = text[at];
                if (c == QChar::LineSeparator) {
                    add(Piece::Break, {}, marks);
                    ++at;
                    continue;
                }
                qsizetype end = at;
                while (end < text.size() && !skipped(text[end]) && text[end] != QChar::LineSeparator)
                    ++end;
                // A skipped character here adds nothing; it is passed over.
                if (end == at) {
                    ++at;
                    continue;
                }
                const QStringView segment = QStringView(text).mid(at, end - at);
                qsizetype from = 0;
                // The segment is split into runs of white and non-white text. In code, a non-white
                // run reaches to the last non-white character, so the code segment "a b  " gives
                // Code "a b" and then Space "  ".
                while (from < segment.size()) {
                    const bool white = isWhite(segment[from]);
                    qsizetype to = from;
                    if (code && !white) {
                        // A code span keeps the spaces between its words; those at its ends stay outside.
                        to = segment.size();
                        while (isWhite(segment[to - 1]))
                            --to;
                    } else {
                        while (to < segment.size() && isWhite(segment[to]) == white)
                            ++to;
                    }
                    add(white ? Piece::Space : code ? Piece::Code : Piece::Text, segment.mid(from, to - from), marks);
                    from = to;
                }
                at = end;
            }
        }
        // White space takes the marks its neighbours share, so that marks never stand beside it inside.
        const Marks none;
        // Example: bold "a", space, bold "b" gives a bold space, so one bold pair covers "a b".
        // With a plain "b" the space is unmarked and the bold closes before it. A space at either
        // end has no neighbour there and so gets no marks.
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].kind != Piece::Space && pieces[i].kind != Piece::Break)
                continue;
            const Marks* before = nullptr;
            const Marks* after = nullptr;
            for (size_t j = i; j-- > 0;)
                if (pieces[j].kind != Piece::Space && pieces[j].kind != Piece::Break) {
                    before = &pieces[j].marks;
                    break;
                }
            for (size_t j = i + 1; j < pieces.size(); ++j)
                if (pieces[j].kind != Piece::Space && pieces[j].kind != Piece::Break) {
                    after = &pieces[j].marks;
                    break;
                }
            for (int m = 0; m < markCount; ++m)
                pieces[i].marks[m] = before && after && (*before)[m] == (*after)[m] ? (*before)[m] : QString();
        }
        return pieces;
    }

    // The inline Markdown of a block, without white space at the start or end of a line; `indent` goes before
    // each line after a break.
    QString inlines(const QTextBlock& block, Breaks breaks, const QString& indent) {
        const std::vector<Piece> list = pieces(block);
        std::vector<Token> tokens;
        std::vector<std::pair<int, int>> open; // (mark, pair)
        std::array<QString, markCount> openValue;
        int pairs = 0;
        // Table cells never count as line starts, so the start-of-line escaping is asked for only
        // on the first text of a line, and only in the other two modes.
        bool lineStart = breaks != Breaks::Html;
        bool wroteOnLine = false;
        for (size_t i = 0; i < list.size(); ++i) {
            const Piece& piece = list[i];
            // The marks that go on: those open that this piece keeps, from the outermost on.
            size_t keep = 0;
            // Open marks are kept from the outermost down to the first one this piece lacks or
            // holds with another value. Every mark above that is closed, innermost first, even
            // ones the piece still has, which keeps the tokens nested; those reopen just below.
            while (keep < open.size() && piece.marks[open[keep].first] == openValue[open[keep].first])
                ++keep;
            while (open.size() > keep) {
                tokens.push_back({Token::Close, {}, open.back().first, open.back().second, {}, false});
                openValue[open.back().first].clear();
                open.pop_back();
            }
            // Those that begin: the one lasting longer outside.
            std::vector<std::pair<size_t, int>> starting; // (length, mark)
            // A mark starts when the piece has it and it is not open. Its length is the number of
            // pieces from here that keep the same value.
            for (int m = 0; m < markCount; ++m) {
                if (piece.marks[m].isEmpty() || !openValue[m].isEmpty())
                    continue;
                size_t end = i;
                while (end < list.size() && list[end].marks[m] == piece.marks[m])
                    ++end;
                starting.push_back({end - i, m});
            }
            // Longer marks open first, so they enclose the shorter ones; the stable sort keeps
            // Mark order on ties, putting a link outermost. Bold and italic "a" followed by bold
            // "b" gives "***a*b**".
            std::stable_sort(starting.begin(), starting.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            for (const auto& [length, m] : starting) {
                tokens.push_back({Token::Open, {}, m, ++pairs, piece.marks[m], false});
                open.push_back({m, pairs});
                openValue[m] = piece.marks[m];
            }
            switch (piece.kind) {
            case Piece::Space: {
                // White space is written only between content on the same line, so it is dropped
                // at a line's start and before a break or the end.
                bool lineEnds = true;
                for (size_t j = i + 1; j < list.size() && list[j].kind != Piece::Break; ++j)
                    if (list[j].kind != Piece::Space)
                        lineEnds = false;
                if (wroteOnLine && !lineEnds)
                    tokens.push_back({Token::Text, piece.text, 0, 0, {}, false});
                break;
            }
            case Piece::Text:
                tokens.push_back(
                    {Token::Text, markdown::escaped(piece.text, lineStart && !wroteOnLine), 0, 0, {}, false});
                wroteOnLine = true;
                break;
            case Piece::Code: {
                QString code = piece.text;
                // A pipe ends a table cell even inside code, so it is escaped there.
                if (breaks == Breaks::Html)
                    code.replace(QLatin1Char('|'), QStringLiteral("\\|"));
                const QString fence = markdown::backtickFence(code, 1);
                // Markdown strips one space from each end of a code span that has spaces at both
                // ends, and needs a space between the fences and a backtick. So one extra space
                // goes inside each fence in those cases.
                const bool pad = code.startsWith(QLatin1Char('`')) || code.endsWith(QLatin1Char('`')) ||
                                 (code.startsWith(QLatin1Char(' ')) && code.endsWith(QLatin1Char(' ')));
                const QString space = pad ? QStringLiteral(" ") : QString();
                tokens.push_back({Token::Text, fence + space + code + space + fence, 0, 0, {}, false});
                wroteOnLine = true;
                break;
            }
            case Piece::Image:
                tokens.push_back({Token::Text,
                                  QStringLiteral("![](<") + address(piece.text) + QStringLiteral(">)"),
                                  0,
                                  0,
                                  {},
                                  false});
                wroteOnLine = true;
                break;
            case Piece::Break: {
                bool more = false;
                for (size_t j = i + 1; j < list.size(); ++j)
                    if (list[j].kind != Piece::Space && list[j].kind != Piece::Break)
                        more = true;
                // A break counts only between content: it is dropped at a line's start and when
                // only spaces or breaks follow. A hard break is a backslash, a newline and the
                // continuation indent, and it begins a new line, so the next text is escaped as a
                // line start.
                if (!wroteOnLine || !more)
                    break;
                if (breaks == Breaks::Hard) {
                    tokens.push_back({Token::Break, QStringLiteral("\\\n") + indent, 0, 0, {}, false});
                    wroteOnLine = false;
                } else {
                    tokens.push_back({Token::Text,
                                      breaks == Breaks::Html ? QStringLiteral("<br>") : QStringLiteral(" "),
                                      0,
                                      0,
                                      {},
                                      false});
                }
                break;
            }
            }
        }
        // Marks still open at the end close innermost first.
        while (!open.empty()) {
            tokens.push_back({Token::Close, {}, open.back().first, open.back().second, {}, false});
            open.pop_back();
        }
        return render(tokens);
    }

    static QString address(QString href) {
        // The address is written inside angle brackets, so newlines are removed and the backslash
        // and both angle brackets are percent-encoded.
        href.remove(QLatin1Char('\n'));
        href.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
        href.replace(QLatin1Char('<'), QStringLiteral("%3C"));
        href.replace(QLatin1Char('>'), QStringLiteral("%3E"));
        return href;
    }

    // Bold and italic as `**` and `*` where those open and close as meant, else as HTML tags.
    static QString render(std::vector<Token>& tokens) {
        // Flags are kept per pair number. Pairs count from 1 and each pair takes two tokens, so
        // tokens.size() + 1 slots always suffice, and one flag switches both ends of a pair.
        std::vector<bool> html(tokens.size() + 1, false); // by pair
        std::vector<QString> written(tokens.size());
        // Each round rebuilds the text with the current choices and tests every asterisk still in
        // use. A pair that fails becomes HTML, which changes the characters beside other
        // asterisks, so rounds repeat until nothing changes. After 64 rounds the last text is
        // returned as it stands.
        for (int round = 0; round < 64; ++round) {
            for (size_t i = 0; i < tokens.size(); ++i)
                written[i] = tokenText(tokens[i], html.size() > size_t(tokens[i].pair) && html[tokens[i].pair]);
            // Where each token's text begins, and which characters are delimiters.
            QString all;
            std::vector<qsizetype> at(tokens.size());
            std::vector<bool> delimiter;
            for (size_t i = 0; i < tokens.size(); ++i) {
                at[i] = all.size();
                all += written[i];
                const bool isDelimiter = (tokens[i].kind == Token::Open || tokens[i].kind == Token::Close) &&
                                         (tokens[i].mark == Bold || tokens[i].mark == Italic) && !html[tokens[i].pair];
                delimiter.resize(all.size(), isDelimiter);
            }
            bool changed = false;
            for (size_t i = 0; i < tokens.size(); ++i) {
                const Token& t = tokens[i];
                if ((t.kind != Token::Open && t.kind != Token::Close) || (t.mark != Bold && t.mark != Italic) ||
                    html[t.pair])
                    continue;
                qsizetype first = at[i];
                qsizetype last = at[i] + written[i].size();
                // Neighbouring asterisks, such as "***" from bold and italic, read as one run, so
                // the characters around the whole run are tested; the text's ends count as spaces.
                while (first > 0 && delimiter[first - 1])
                    --first;
                while (last < all.size() && delimiter[last])
                    ++last;
                const QChar before = first > 0 ? all[first - 1] : QChar(QLatin1Char(' '));
                const QChar after = last < all.size() ? all[last] : QChar(QLatin1Char(' '));
                const bool beforeWhite = isWhite(before);
                const bool afterWhite = isWhite(after);
                bool fits;
                // An opener needs non-white text after it, and when that may be punctuation, white
                // space or punctuation before it; a closer is the mirror. Bold "end." followed by
                // "x" fails as a closer: '.' is before it and 'x' after, giving
                // "<strong>end.</strong>x".
                if (t.kind == Token::Open)
                    fits = !afterWhite && (!mayBePunctuation(after) || beforeWhite || isPunctuation(before));
                else
                    fits = !beforeWhite && (!mayBePunctuation(before) || afterWhite || isPunctuation(after));
                if (!fits) {
                    html[t.pair] = true;
                    changed = true;
                }
            }
            if (!changed)
                return all;
        }
        QString all;
        for (const QString& w : written)
            all += w;
        return all;
    }

    static QString tokenText(const Token& t, bool html) {
        // Strike, raised and lowered text are always HTML tags. A link opens with "[" and closes
        // with its address in angle brackets.
        switch (t.kind) {
        case Token::Text:
        case Token::Break:
            return t.text;
        case Token::Open:
        case Token::Close: {
            const bool open = t.kind == Token::Open;
            switch (t.mark) {
            case Link:
                return open ? QStringLiteral("[") : QStringLiteral("](<") + address(t.value) + QStringLiteral(">)");
            case Strike:
                return open ? QStringLiteral("<del>") : QStringLiteral("</del>");
            case Raised:
                return open ? QStringLiteral("<sup>") : QStringLiteral("</sup>");
            case Lowered:
                return open ? QStringLiteral("<sub>") : QStringLiteral("</sub>");
            case Bold:
                return html ? (open ? QStringLiteral("<strong>") : QStringLiteral("</strong>")) : QStringLiteral("**");
            case Italic:
                return html ? (open ? QStringLiteral("<em>") : QStringLiteral("</em>")) : QStringLiteral("*");
            }
        }
        }
        return {};
    }

    // An open list on the stack, with its level and its marker's length in characters.
    struct OpenList {
        QTextList* list;
        int level;
        int width;
    };

    const QTextDocument& document_;
    QString out_;
    // Open lists, outermost first, from the current block up to its own list.
    std::vector<OpenList> lists_;
    QTextList* lastList_ = nullptr;
    // Whether each list, once seen, uses the second sign.
    QHash<QTextList*, bool> alternate_;
    // Fixed-pitch answers, keyed by the family list joined with commas.
    QHash<QString, bool> fixedPitch_;
};

} // namespace

QString markdownOf(const QTextDocument& document) {
    // A fresh Writer per call, since a Writer's output and list state belong to one document.
    return Writer(document).write();
}

} // namespace plotvane
