#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

namespace plotvane {

// The child windows inside the main window. Each single-instance window (the menu form, every wizard page, tutorial
// and the database window, and the default document window) is created on first use, afterwards only hidden and
// shown, and forgotten when the user closes it, so that its next use creates it afresh and empty.
class Workspace : public QObject {
    Q_OBJECT
public:
    explicit Workspace(QMdiArea& area, QObject* parent = nullptr);

    // The single instance registered under `key`, created hidden by `create()` on first use.
    template <class W, class Create> W* instance(const QString& key, Create&& create) {
        if (W* existing = find<W>(key))
            return existing;
        W* window = create();
        windows_.insert(key, QPointer<QWidget>(window));
        add(window);
        return window;
    }

    // The instance registered under `key` if it exists, else nullptr.
    template <class W> W* find(const QString& key) const { return qobject_cast<W*>(windows_.value(key).data()); }

    // Places `window` in a new child window of its own, hidden. Closing that child window destroys `window`.
    QMdiSubWindow* add(QWidget* window);

    // Shows the child window holding `window` and makes it the active one. The control the user last used in it
    // before it was hidden gets the keyboard focus back.
    void show(QWidget* window);
    // The same, maximised, also when the user had restored or minimised it.
    void showMaximized(QWidget* window);
    void hide(QWidget* window);
    bool isShown(const QWidget* window) const;

    // The active child window's content: the window the file, edit and print commands act on. Nullptr when no child
    // window is shown.
    QWidget* activeWindow() const;

    static QMdiSubWindow* frameOf(const QWidget* window);

signals:
    // `window` was placed in a child window of its own.
    void added(QWidget* window);

private:
    void restoreFocus(QWidget* window);

    QMdiArea& area_;
    QHash<QString, QPointer<QWidget>> windows_;
    // The control that had the focus in each window when it was hidden.
    QHash<const QWidget*, QPointer<QWidget>> lastFocus_;
};

} // namespace plotvane
