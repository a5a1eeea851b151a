#pragma once

// The snippet database window in a fresh main window, as the window tests drive it.

#include "Find.h"
#include "ShellFixture.h"
#include "SnippetFixture.h"
#include "UserActions.h"
#include "launcher/Form1.h"
#include "snippets/PlotvaneGMLDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace plotvane::test {

// Types `text` into `box` a key at a time, letters beyond ASCII too (as a keyboard layout that has them types them).
inline void typeInto(QWidget* box, const QString& text) {
    box->setFocus();
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

inline const QString windowName = QStringLiteral("PlotvaneGMLDatabase");

// A fresh main window with the snippet database in its data folder, large enough to hold the window at its own size
// (the headless screen is smaller than that).
struct DatabaseFixture : ShellFixture {
    DatabaseFixture() {
        main->showNormal();
        main->resize(1280, 1024);
    }

    QString database() const { return dataFolder() + QStringLiteral("/Plotvane GML Database.mdb"); }

    PlotvaneGMLDatabase* window() const { return main->workspace().find<PlotvaneGMLDatabase>(windowName); }
    Form1* menu() const { return main->workspace().find<Form1>(QStringLiteral("Form1")); }

    // "Plotvane GML Code Database" on the menu form.
    PlotvaneGMLDatabase* open() const {
        plotvane::test::click(menu(), QStringLiteral("Command19"));
        return window();
    }
    void click(const QString& name) const { plotvane::test::click(window(), name); }
    QString caption() const { return find<QLabel>(window(), QStringLiteral("Caption"))->text(); }

    QWidget* field(int index) const { return find<QWidget>(window(), QStringLiteral("txtFields_%1").arg(index)); }
    // Found also while disabled, to read what it shows.
    QCheckBox* check() const { return window()->findChild<QCheckBox*>(QStringLiteral("chkFields_10")); }
    QString text(int index) const {
        if (auto* code = qobject_cast<QPlainTextEdit*>(field(index)))
            return code->toPlainText();
        return qobject_cast<QLineEdit*>(field(index))->text();
    }
    // Replaces what the field holds by `typed`, keystroke by keystroke.
    void retype(int index, const QString& typed) const {
        QWidget* box = field(index);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        type(box, typed);
    }
    QStringList names() const {
        QStringList found;
        for (const QVariantList& row : DirectSql(database()).rows())
            found << row.value(1).toString();
        return found;
    }
    QStringList messages() const {
        QStringList found;
        for (const ScriptedDialogs::Call& call : dialogs.calls(ScriptedDialogs::Kind::MessageBox))
            found << call.text;
        return found;
    }
};

} // namespace plotvane::test
