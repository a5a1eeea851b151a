#include "shell/Artwork.h"

#include "core/Logo.h"

#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>

namespace plotvane {

namespace {

// The toolbar images are drawn pixel by pixel on a 16 x 16 grid, with coordinates naming whole pixels and no
// smoothing, so they stay sharp; the letters come from a bold serif font rendered without smoothing too.
constexpr int kIconSize = 16;

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kShade(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 192);
const QColor kFolder(255, 216, 64);
const QColor kFolderDark(200, 150, 0);
const QColor kDisk(40, 64, 160);
const QColor kBoard(168, 108, 44);
const QColor kLamp(0, 200, 0);

void dot(QPainter& p, int x, int y, const QColor& c) {
    p.fillRect(x, y, 1, 1, c);
}

// A horizontal run of pixels from x1 to x2 inclusive.
void hline(QPainter& p, int x1, int x2, int y, const QColor& c) {
    p.fillRect(x1, y, x2 - x1 + 1, 1, c);
}

// A vertical run of pixels from y1 to y2 inclusive.
void vline(QPainter& p, int x, int y1, int y2, const QColor& c) {
    p.fillRect(x, y1, 1, y2 - y1 + 1, c);
}

// A filled block from (x1, y1) to (x2, y2) inclusive.
void block(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
    p.fillRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1, c);
}

// A box whose one-pixel border runs along (x1, y1) to (x2, y2) inclusive, filled inside.
void box(QPainter& p, int x1, int y1, int x2, int y2, const QColor& border, const QColor& fill) {
    block(p, x1, y1, x2, y2, border);
    if (x2 - x1 >= 2 && y2 - y1 >= 2)
        block(p, x1 + 1, y1 + 1, x2 - 1, y2 - 1, fill);
}

// A straight one-pixel line between two pixel centres, without smoothing.
void line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
    p.setPen(QPen(c, 0));
    p.drawLine(x1, y1, x2, y2);
}

// A sheet of paper from (left, top) to (right, bottom) inclusive, its top right corner folded down by
// `fold` pixels, optionally with lines of writing on it.
void page(QPainter& p, int left, int top, int right, int bottom, int fold, bool writing) {
    for (int y = top + 1; y < bottom; ++y) {
        const int inside = y - top;
        const int last = inside < fold ? right - fold + inside - 1 : right - 1;
        hline(p, left + 1, last, y, kPaper);
    }
    hline(p, left, right - fold, top, kInk);
    vline(p, left, top, bottom, kInk);
    hline(p, left, right, bottom, kInk);
    vline(p, right, top + fold, bottom, kInk);
    for (int i = 1; i < fold; ++i)
        dot(p, right - fold + i, top + i, kInk);
    // The turned-down flap.
    vline(p, right - fold, top, top + fold, kInk);
    hline(p, right - fold, right, top + fold, kInk);
    for (int y = top + 2; y < top + fold; ++y)
        hline(p, right - fold + 1, right - fold + (y - top) - 1, y, kSilver);
    if (writing) {
        for (int y = top + fold + 2; y <= bottom - 2; y += 2)
            hline(p, left + 2, right - 2, y, kShade);
    }
}

// Draws `text` in `font` so that its inked part sits centred in `area`, on whole pixels.
void letter(QPainter& p, const QString& text, const QFont& font, const QRect& area, const QColor& c) {
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(c);
    const QRect ink = QFontMetrics(font).tightBoundingRect(text);
    const int x = area.left() + (area.width() - ink.width()) / 2 - ink.left();
    const int y = area.top() + (area.height() - ink.height()) / 2 - ink.top();
    p.drawText(x, y, text);
    p.restore();
}

QFont letterFont(const QString& family, QFont::StyleHint hint, int pixels, bool bold, bool italic, bool smooth) {
    QFont font(family);
    font.setStyleHint(hint, smooth ? QFont::PreferAntialias : QFont::NoAntialias);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont serifFont(int pixels, bool bold, bool italic) {
    return letterFont(QStringLiteral("Liberation Serif"), QFont::Serif, pixels, bold, italic, false);
}

QFont sansFont(int pixels, bool bold) {
    return letterFont(QStringLiteral("Liberation Sans"), QFont::SansSerif, pixels, bold, false, true);
}

void drawNew(QPainter& p) {
    page(p, 3, 1, 12, 14, 4, false);
}

void drawOpen(QPainter& p) {
    // The back of the folder with its tab.
    hline(p, 2, 5, 2, kInk);
    dot(p, 1, 3, kInk);
    dot(p, 6, 3, kInk);
    hline(p, 7, 12, 3, kInk);
    vline(p, 1, 3, 14, kInk);
    vline(p, 13, 3, 7, kInk);
    hline(p, 2, 5, 3, kFolderDark);
    block(p, 2, 4, 12, 13, kFolderDark);
    // The front flap, swung down and forward.
    const QPolygon flap({QPoint(5, 7), QPoint(15, 7), QPoint(12, 14), QPoint(1, 14)});
    p.setPen(Qt::NoPen);
    p.setBrush(kFolder);
    p.drawPolygon(flap);
    p.setBrush(Qt::NoBrush);
    line(p, 5, 7, 15, 7, kInk);
    line(p, 15, 7, 12, 14, kInk);
    line(p, 12, 14, 1, 14, kInk);
    line(p, 5, 7, 1, 14, kInk);
}

void drawSave(QPainter& p) {
    // The case, with a clipped corner.
    box(p, 1, 1, 14, 14, kInk, kDisk);
    dot(p, 14, 1, Qt::transparent);
    dot(p, 13, 2, kInk);
    // The label.
    block(p, 4, 2, 11, 7, kPaper);
    vline(p, 3, 2, 7, kInk);
    vline(p, 12, 2, 7, kInk);
    hline(p, 3, 12, 8, kInk);
    hline(p, 5, 10, 3, kShade);
    hline(p, 5, 10, 5, kShade);
    // The metal shutter.
    box(p, 4, 10, 11, 14, kInk, kSilver);
    block(p, 6, 11, 7, 13, kDisk);
}

void drawPrint(QPainter& p) {
    // The sheet waiting at the back.
    box(p, 4, 1, 11, 7, kInk, kPaper);
    hline(p, 6, 9, 3, kShade);
    hline(p, 6, 9, 5, kShade);
    // The body.
    box(p, 1, 6, 14, 12, kInk, kSilver);
    hline(p, 2, 13, 11, kShade);
    hline(p, 3, 12, 8, kInk);
    dot(p, 12, 10, kLamp);
    // The printed sheet coming out at the front.
    box(p, 3, 11, 12, 14, kInk, kPaper);
    hline(p, 5, 10, 12, kShade);
}

// A finger ring of the scissors, six pixels square with (x, y) its top left corner.
void fingerRing(QPainter& p, int x, int y, const QColor& c) {
    hline(p, x + 1, x + 4, y, c);
    hline(p, x + 1, x + 4, y + 5, c);
    vline(p, x, y + 1, y + 4, c);
    vline(p, x + 5, y + 1, y + 4, c);
    dot(p, x + 1, y + 1, c);
    dot(p, x + 4, y + 1, c);
    dot(p, x + 1, y + 4, c);
    dot(p, x + 4, y + 4, c);
}

void drawCut(QPainter& p) {
    // The blades close in from the tips to meet at the pivot, each with a grey cutting edge.
    for (int y = 0; y <= 5; ++y) {
        dot(p, 2 + y, y, kInk);
        dot(p, 13 - y, y, kInk);
        if (y > 0 && y < 5) {
            dot(p, 1 + y, y, kShade);
            dot(p, 14 - y, y, kShade);
        }
    }
    hline(p, 6, 9, 6, kInk);
    // Below the pivot the shanks spread out, two pixels thick, to the finger rings.
    for (int y = 7; y <= 9; ++y) {
        hline(p, 13 - y, 14 - y, y, kInk);
        hline(p, 1 + y, 2 + y, y, kInk);
    }
    fingerRing(p, 0, 10, kNavy);
    fingerRing(p, 10, 10, kNavy);
}

void drawCopy(QPainter& p) {
    page(p, 1, 1, 9, 10, 3, true);
    page(p, 6, 5, 14, 14, 3, true);
}

void drawPaste(QPainter& p) {
    // The clipboard and its clip.
    box(p, 1, 2, 11, 14, kInk, kBoard);
    box(p, 4, 1, 8, 4, kInk, kSilver);
    hline(p, 5, 7, 2, kShade);
    // A sheet lying on the board.
    page(p, 7, 6, 14, 15, 3, true);
}

void drawBold(QPainter& p) {
    letter(p, QStringLiteral("B"), serifFont(15, true, false), QRect(0, 0, 16, 16), kInk);
}

void drawItalic(QPainter& p) {
    letter(p, QStringLiteral("I"), serifFont(15, true, true), QRect(0, 0, 16, 16), kInk);
}

void drawUnderline(QPainter& p) {
    letter(p, QStringLiteral("U"), serifFont(14, true, false), QRect(0, 0, 16, 13), kInk);
    hline(p, 2, 13, 14, kInk);
}

void drawDoubleUnderline(QPainter& p) {
    letter(p, QStringLiteral("D"), serifFont(13, true, false), QRect(0, 0, 16, 12), kInk);
    hline(p, 2, 13, 13, kInk);
    hline(p, 2, 13, 15, kInk);
}

void drawWordUnderline(QPainter& p) {
    letter(p, QStringLiteral("W"), serifFont(14, true, false), QRect(0, 0, 16, 13), kInk);
    hline(p, 1, 14, 14, kInk);
}

// Lines of text set against the left edge, the centre or the right edge.
enum class Alignment { Left, Centre, Right };

void drawAlignment(QPainter& p, Alignment alignment) {
    constexpr int fullWidth = 14;
    constexpr int shortWidth = 8;
    for (int row = 0; row < 7; ++row) {
        const int y = 1 + row * 2;
        const int width = row % 2 == 0 ? fullWidth : shortWidth;
        int x = 1;
        if (alignment == Alignment::Centre)
            x = 1 + (fullWidth - width) / 2;
        else if (alignment == Alignment::Right)
            x = 1 + fullWidth - width;
        hline(p, x, x + width - 1, y, kInk);
    }
}

void drawAlignLeft(QPainter& p) {
    drawAlignment(p, Alignment::Left);
}

void drawCenter(QPainter& p) {
    drawAlignment(p, Alignment::Centre);
}

void drawAlignRight(QPainter& p) {
    drawAlignment(p, Alignment::Right);
}

void drawHelp(QPainter& p) {
    p.setPen(QPen(kNavy, 0));
    p.setBrush(kBlue);
    p.drawEllipse(QRect(1, 1, 13, 13));
    p.setBrush(Qt::NoBrush);
    // The question mark, two pixels thick.
    hline(p, 6, 9, 3, kPaper);
    block(p, 5, 4, 6, 5, kPaper);
    block(p, 9, 4, 10, 6, kPaper);
    block(p, 8, 7, 9, 7, kPaper);
    block(p, 7, 8, 8, 9, kPaper);
    block(p, 7, 11, 8, 12, kPaper);
}

void drawUndo(QPainter& p) {
    // An arrow head pointing left, its shaft running right and bending back round underneath.
    for (int i = 0; i < 5; ++i)
        vline(p, 1 + i, 5 - i, 6 + i, kNavy);
    block(p, 6, 5, 9, 6, kNavy);
    block(p, 5, 12, 9, 13, kNavy);
    // The bend: the right half of a ring two pixels thick around the point (10.5, 9.5).
    for (int y = 5; y <= 13; ++y) {
        for (int x = 10; x <= 14; ++x) {
            const double dx = x + 0.5 - 10.5;
            const double dy = y + 0.5 - 9.5;
            const double distance2 = dx * dx + dy * dy;
            if (distance2 >= 2.5 * 2.5 && distance2 <= 4.6 * 4.6)
                dot(p, x, y, kNavy);
        }
    }
}

struct ToolbarDrawing {
    const char* key;
    void (*draw)(QPainter&);
};

constexpr std::array<ToolbarDrawing, 17> kToolbarDrawings{{
    {"New", drawNew},
    {"Open", drawOpen},
    {"Save", drawSave},
    {"Print", drawPrint},
    {"Cut", drawCut},
    {"Copy", drawCopy},
    {"Paste", drawPaste},
    {"Bold", drawBold},
    {"Italic", drawItalic},
    {"Underline", drawUnderline},
    {"Align Left", drawAlignLeft},
    {"Center", drawCenter},
    {"Align Right", drawAlignRight},
    {"Double Underline", drawDoubleUnderline},
    {"Help", drawHelp},
    {"Undo", drawUndo},
    {"Word Underline", drawWordUnderline},
}};

} // namespace

QPixmap toolbarImage(const QString& key) {
    for (const ToolbarDrawing& drawing : kToolbarDrawings) {
        if (key != QLatin1String(drawing.key))
            continue;
        QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Painting replaces pixels rather than blending, so a drawing can cut transparent notches.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawing.draw(painter);
        painter.end();
        return QPixmap::fromImage(image);
    }
    return {};
}

QStringList toolbarImageKeys() {
    QStringList keys;
    keys.reserve(int(kToolbarDrawings.size()));
    for (const ToolbarDrawing& drawing : kToolbarDrawings)
        keys.append(QLatin1String(drawing.key));
    return keys;
}

QPixmap logoPicture() {
    constexpr int width = 112;
    constexpr int height = 27;
    const QColor green(0, 255, 0);

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintVane(painter, green);

    // The name fills the space to the right of the vane, as large as it will fit: the largest size from 9 to 24
    // pixels whose inked width fits (8 when none does). Each size tried loads a font, which costs time at start-up,
    // so the search starts from the size that the width at 24 pixels scales down to and moves from there.
    const QString name = QStringLiteral("Plotvane");
    const QRect nameArea(27, 0, width - 27 - 1, height);
    const auto inkedWidth = [&](int pixels) {
        return QFontMetrics(sansFont(pixels, true)).tightBoundingRect(name).width();
    };
    const auto fits = [&](int pixels) { return inkedWidth(pixels) <= nameArea.width(); };
    constexpr int largest = 24;
    constexpr int smallest = 8;
    int pixels = largest;
    if (const int widest = inkedWidth(largest); widest > nameArea.width()) {
        pixels = std::clamp(largest * nameArea.width() / widest, smallest, largest - 1);
        if (fits(pixels)) {
            while (pixels + 1 < largest && fits(pixels + 1))
                ++pixels;
        } else {
            while (pixels > smallest && !fits(pixels))
                --pixels;
        }
    }
    letter(painter, name, sansFont(pixels, true), nameArea, green);
    painter.end();
    return QPixmap::fromImage(image);
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}

} // namespace plotvane
