/*
 * Draws a black bar, 792 by 38, with four arrow buttons (first and previous at the left end, next
 * and last at the right) and a caption between them. Each button and its Ctrl key call one of the
 * move methods on the record set the bar holds. addKeysTo must be called once the area's controls
 * exist, so that the keys reach the bar whatever control has the focus. The previous and next
 * moves stop at the ends instead of stepping off them.
 */
#include "snippets/RecordNavigator.h"

#include "shell/Look.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

namespace plotvane {

namespace {

// A green-faced button showing a black arrow, pointing left or right, with a bar at its tip for first and last.
class ArrowButton : public QPushButton {
public:
    ArrowButton(bool right, bool bar, QWidget* parent) : QPushButton(parent), right_(right), bar_(bar) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // A disabled button draws its arrow dark grey instead of black.
        painter.setBrush(isEnabled() ? Qt::black : Qt::darkGray);
        const QPointF centre = QRectF(rect()).center();
        // For a 32 by 38 button the centre is (16, 19): a right arrow has its tip at x 21 and its
        // base at x 11, from y 13 to 25. The bar of a last button is then x 21 to 23.
        const qreal half = 5;
        const qreal tip = right_ ? centre.x() + half : centre.x() - half;
        const qreal base = right_ ? centre.x() - half : centre.x() + half;
        painter.drawPolygon(QPolygonF(
            {QPointF(tip, centre.y()), QPointF(base, centre.y() - half - 1), QPointF(base, centre.y() + half + 1)}));
        if (bar_)
            painter.drawRect(QRectF(right_ ? tip : tip - 2, centre.y() - half - 1, 2, 2 * half + 2));
    }

private:
    bool right_;
    bool bar_;
};

struct Button {
    const char* name;
    const char* toolTip;
    QKeyCombination key;
    bool right, bar;
    void (RecordNavigator::*move)();
};
const int side = 32;
const Button arrows[] = {
    {"MoveFirst", "First record", Qt::CTRL | Qt::Key_Home, false, true, &RecordNavigator::moveFirst},
    {"MovePrevious", "Previous record", Qt::CTRL | Qt::Key_PageUp, false, false, &RecordNavigator::movePrevious},
    {"MoveNext", "Next record", Qt::CTRL | Qt::Key_PageDown, true, false, &RecordNavigator::moveNext},
    {"MoveLast", "Last record", Qt::CTRL | Qt::Key_End, true, true, &RecordNavigator::moveLast},
};
// In the same order as `arrows`: 0 and 32 at the left end, 728 and 760 at the right. The caption
// fills 64 to 728.
const int lefts[] = {0, side, 792 - 2 * side, 792 - side};

// The key as the tooltip names it.
const char* keyName(const Button& button) {
    // Only the four keys in `arrows` occur, so `default` stands for Ctrl+End.
    switch (button.key.key()) {
    case Qt::Key_Home:
        return "Ctrl+Home";
    case Qt::Key_PageUp:
        return "Ctrl+Page Up";
    case Qt::Key_PageDown:
        return "Ctrl+Page Down";
    default:
        return "Ctrl+End";
    }
}

} // namespace

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("datPrimaryRS"));
    resize(792, 38);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    for (int i = 0; i < int(std::size(arrows)); ++i) {
        const Button& button = arrows[i];
        auto* arrow = new ArrowButton(button.right, button.bar, this);
        arrow->setObjectName(QString::fromLatin1(button.name));
        arrow->setToolTip(
            QStringLiteral("%1 (%2)").arg(QString::fromLatin1(button.toolTip), QString::fromLatin1(keyName(button))));
        arrow->setAccessibleName(QString::fromLatin1(button.toolTip));
        // Uses height() after the resize to 38 above, so each button is as tall as the bar.
        arrow->setGeometry(lefts[i], 0, side, height());
        connect(arrow, &QPushButton::clicked, this, button.move);
        buttons_ << arrow;
    }
    caption_ = new QLabel(QStringLiteral(" "), this);
    caption_->setObjectName(QStringLiteral("Caption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setGeometry(2 * side, 0, 792 - 4 * side, height());
}

QString RecordNavigator::caption() const {
    return caption_->text();
}

void RecordNavigator::setCaption(const QString& caption) {
    caption_->setText(caption);
}

void RecordNavigator::addKeysTo(QWidget* area) {
    for (const Button& button : arrows) {
        auto* shortcut = new QShortcut(QKeySequence(button.key), area);
        // The key works while the focus is in `area` or any control inside it.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, button.move);
    }
    // Only controls that exist at this call are filtered; a control added later can keep a record
    // key for itself.
    for (QWidget* control : area->findChildren<QWidget*>())
        control->installEventFilter(this);
}

// A control asks first whether it wants a key for itself; for the record keys the answer is no.
bool RecordNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeyCombination pressed = static_cast<QKeyEvent*>(event)->keyCombination();
        for (const Button& button : arrows) {
            // Returning true keeps the event from the control, so the control cannot claim the key
            // and the shortcut fires.
            if (pressed == button.key)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecordNavigator::moveFirst() {
    recordset_.moveFirst();
}

// On the first or last record the move stays where it is, without passing through no record at all, which would
// leave the fields blank for a moment and take the focus from a field that cannot be used while blank.
void RecordNavigator::movePrevious() {
    // On record 1, Previous re-runs moveFirst. Otherwise a step that lands before the first record
    // is taken back to the first. A failed step does nothing more.
    if (recordset_.hasCurrent() && recordset_.absolutePosition() == 1)
        recordset_.moveFirst();
    else if (recordset_.movePrevious() && recordset_.isBOF())
        recordset_.moveFirst();
}

void RecordNavigator::moveNext() {
    // On record 5 of 5, Next re-runs moveLast. A step past the end is taken back to the last
    // record.
    if (recordset_.hasCurrent() && recordset_.absolutePosition() == recordset_.recordCount())
        recordset_.moveLast();
    else if (recordset_.moveNext() && recordset_.isEOF())
        recordset_.moveLast();
}

void RecordNavigator::moveLast() {
    recordset_.moveLast();
}

} // namespace plotvane
