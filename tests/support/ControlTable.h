#pragma once

// One check for a window's controls, fed by a table of what the user should see: each control at its place, of its
// size, with its caption or first text and its tooltip, and what its kind of control must show besides.

#include "Find.h"
#include "shell/RichTextBox.h"
#include "shell/UpDown.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaType>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include <initializer_list>

namespace plotvane::test {

// One row of a window's table of controls.
struct Control {
    enum Kind {
        Label,        // with no size: one line, sized to its caption; with one: the caption is not cut off
        WrappedLabel, // the caption wraps at words within the size it is given, and is not cut off
        TextBox,      // a single-line box; `text` is what it holds at first
        RichText,     // a rich-text box; `text` is what it holds at first; Tab leaves it
        ComboBox,     // `text` is what its text field holds at first
        Button,       // a push button whose caption fits on its face
        Option,       // an option button, not chosen at first
        Spin,         // spin buttons: an up arrow above a down arrow, together as tall as the control
        Line,         // a line; `place` is its bounding box
        Picture,      // a label showing a picture
    };

    QString name;
    Kind kind = Label;
    QRect place;       // a label given no size is sized to its caption
    QString text = {}; // caption, or what a box holds at first
    QString toolTip = {};
};

// The table's column "control", and one row for each control, named after it.
inline void addControlRows(std::initializer_list<Control> controls) {
    QTest::addColumn<Control>("control");
    for (const Control& control : controls)
        QTest::newRow(qPrintable(control.name)) << control;
}

namespace detail {

// The caption fits on the button's face, on as many lines as the face has room for.
inline bool captionFits(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect face = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QRect needed = button->fontMetrics().boundingRect(
        QRect(0, 0, face.width(), 1000), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, button->text());
    return needed.width() <= face.width() && needed.height() <= face.height();
}

template <class T> T* as(QWidget* widget) {
    auto* kind = qobject_cast<T*>(widget);
    if (!kind)
        qWarning("%s is a %s, not a %s", qPrintable(widget->objectName()), widget->metaObject()->className(),
                 T::staticMetaObject.className());
    return kind;
}

} // namespace detail

// Checks the control `control.name` below `root` as the user sees it. A failure ends the check and fails the test
// function; a test that checks more after it returns when QTest::currentTestFailed().
inline void checkControl(QWidget* root, const Control& control) {
    QWidget* widget = find<QWidget>(root, control.name);
    QVERIFY(widget->isVisible());
    QCOMPARE(widget->pos(), control.place.topLeft());
    const bool sizedToCaption = control.place.isEmpty();
    if (sizedToCaption) {
        QVERIFY2(control.kind == Control::Label, "only a label can be sized to its caption");
        QCOMPARE(widget->size(), widget->sizeHint());
    } else {
        QCOMPARE(widget->size(), control.place.size());
    }
    QCOMPARE(widget->toolTip(), control.toolTip);

    switch (control.kind) {
    case Control::Label:
    case Control::WrappedLabel: {
        auto* label = detail::as<QLabel>(widget);
        QVERIFY(label);
        QCOMPARE(label->text(), control.text);
        if (control.kind == Control::WrappedLabel)
            QVERIFY(label->wordWrap());
        if (sizedToCaption)
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(control.text));
        else
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), "the wrapped caption is cut off");
        break;
    }
    case Control::TextBox: {
        auto* box = detail::as<QLineEdit>(widget);
        QVERIFY(box);
        QCOMPARE(box->text(), control.text);
        break;
    }
    case Control::RichText: {
        auto* box = detail::as<RichTextBox>(widget);
        QVERIFY(box);
        QCOMPARE(box->text(), control.text); // the tooltip is never the box's text
        QVERIFY(box->tabChangesFocus());
        break;
    }
    case Control::ComboBox: {
        auto* combo = detail::as<QComboBox>(widget);
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), control.text);
        break;
    }
    case Control::Button: {
        auto* button = detail::as<QPushButton>(widget);
        QVERIFY(button);
        QCOMPARE(button->text(), control.text);
        QVERIFY2(detail::captionFits(button), "the caption is cut off");
        break;
    }
    case Control::Option: {
        auto* option = detail::as<QRadioButton>(widget);
        QVERIFY(option);
        QCOMPARE(option->text(), control.text);
        QVERIFY(!option->isChecked());
        break;
    }
    case Control::Spin: {
        auto* arrows = detail::as<UpDown>(widget);
        QVERIFY(arrows);
        QCOMPARE(arrows->upArrow()->arrowType(), Qt::UpArrow);
        QCOMPARE(arrows->downArrow()->arrowType(), Qt::DownArrow);
        QVERIFY(arrows->upArrow()->geometry().bottom() < arrows->downArrow()->geometry().top());
        QCOMPARE(arrows->upArrow()->height() + arrows->downArrow()->height(), arrows->height());
        break;
    }
    case Control::Line:
        break;
    case Control::Picture: {
        auto* picture = detail::as<QLabel>(widget);
        QVERIFY(picture);
        QVERIFY(!picture->pixmap().isNull());
        break;
    }
    }
}

} // namespace plotvane::test

Q_DECLARE_METATYPE(plotvane::test::Control)
