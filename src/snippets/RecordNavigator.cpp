#include "snippets/RecordNavigator.h"

#include "shell/Look.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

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
        painter.setBrush(isEnabled() ? Qt::black : Qt::darkGray);
        const QPointF centre = QRectF(rect()).center();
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

} // namespace

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("datPrimaryRS"));
    resize(792, 38);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    const int side = 32;
    struct Button {
        const char* name;
        const char* toolTip;
        bool right, bar;
        int left;
        void (RecordNavigator::*move)();
    };
    const Button buttons[] = {
        {"MoveFirst", "First record", false, true, 0, &RecordNavigator::moveFirst},
        {"MovePrevious", "Previous record", false, false, side, &RecordNavigator::movePrevious},
        {"MoveNext", "Next record", true, false, 792 - 2 * side, &RecordNavigator::moveNext},
        {"MoveLast", "Last record", true, true, 792 - side, &RecordNavigator::moveLast},
    };
    for (const Button& button : buttons) {
        auto* arrow = new ArrowButton(button.right, button.bar, this);
        arrow->setObjectName(QString::fromLatin1(button.name));
        arrow->setToolTip(QString::fromLatin1(button.toolTip));
        arrow->setAccessibleName(QString::fromLatin1(button.toolTip));
        arrow->setGeometry(button.left, 0, side, height());
        connect(arrow, &QPushButton::clicked, this, button.move);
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

void RecordNavigator::moveFirst() {
    recordset_.moveFirst();
}

void RecordNavigator::movePrevious() {
    if (recordset_.movePrevious() && recordset_.isBOF())
        recordset_.moveFirst();
}

void RecordNavigator::moveNext() {
    if (recordset_.moveNext() && recordset_.isEOF())
        recordset_.moveLast();
}

void RecordNavigator::moveLast() {
    recordset_.moveLast();
}

} // namespace plotvane
