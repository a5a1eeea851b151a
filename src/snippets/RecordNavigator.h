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

private:
    snippets::RecordSet recordset_;
    QLabel* caption_;
};

} // namespace plotvane
