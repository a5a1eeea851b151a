#pragma once

#include "snippets/RecordSet.h"

#include <QWidget>

class QLabel;

namespace plotvane {

// The data control: it holds the record set of the window's bound fields and moves through it with four buttons,
// first, previous, next and last, around its caption. Moving before the first record stays on the first, moving
// past the last stays on the last.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    explicit RecordNavigator(QWidget* parent = nullptr);

    snippets::RecordSet& Recordset() { return recordset_; }

    QString caption() const;
    void setCaption(const QString& caption);

    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();

    // Gives `area` (the window holding this control) the keys of the four buttons, Ctrl+Home, Ctrl+Page Up,
    // Ctrl+Page Down and Ctrl+End, wherever the focus is inside it: a field that would use one of them for itself
    // (Ctrl+Home moves its caret) leaves it to the record keys. Call it once every control of `area` exists.
    void addKeysTo(QWidget* area);
    // The four buttons, first to last.
    QList<QWidget*> buttons() const { return buttons_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    snippets::RecordSet recordset_;
    QLabel* caption_;
    QList<QWidget*> buttons_;
};

} // namespace plotvane
