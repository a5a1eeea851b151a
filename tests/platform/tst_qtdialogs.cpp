// The dialogs a user sees: titles, default answers, Cancel, and what the file dialogs show and list.

#include "Files.h"
#include "Pixels.h"
#include "WhenDialogShows.h"
#include "platform/QtDialogs.h"
#include "shell/Look.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace plotvane;
using namespace plotvane::test;

namespace {

// What the user sees of an input box, message box or question: its prompt and its button (OK, or No).
struct DialogLook {
    bool shown = false; // the prompt and the button were found
    // Colours from seenColours of the label whose text equals prompt; these are only set when
    // shown is true.
    SeenColours prompt;
    SeenColours button;
    QWindow* inFrontOf = nullptr; // the window the dialog stays in front of
};

// The label is found by comparing its text with this string, so the text passed to the dialog and
// the text searched for must stay the same.
const QString prompt = QStringLiteral("Enter Your Name:");

// Opens an input box, a message box or a question from `owner`, takes its look and answers it.
DialogLook lookOf(const QString& kind, QWidget* owner) {
    QtDialogs qtDialogs;
    Dialogs& dialogs = qtDialogs;
    DialogLook seen;
    // The handler gets the dialog as a plain QWidget, because lookOf opens three different dialog
    // classes.
    whenDialogShows([&](QWidget* modal) {
        QLabel* label = nullptr;
        // If several visible labels carry the prompt, the last one in findChildren order is kept.
        for (QLabel* candidate : modal->findChildren<QLabel*>()) {
            if (candidate->isVisible() && candidate->text() == prompt)
                label = candidate;
        }
        QAbstractButton* answer = nullptr;
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            // Removing '&' drops the mnemonic marker, so "&OK" and "&No" compare as "OK" and "No".
            const QString caption = button->text().remove(QLatin1Char('&'));
            // OK is the button of the input box and the message box. No is the one picked from a
            // question, which also has Yes.
            if (button->isVisible() && (caption == QStringLiteral("OK") || caption == QStringLiteral("No")))
                answer = button;
        }
        // Colours are recorded only when both the label and the button were found; otherwise the
        // test that uses the look fails on shown.
        if (label && answer) {
            seen.shown = true;
            seen.prompt = seenColours(label);
            seen.button = seenColours(answer);
        }
        // Taken even when the prompt or button was not found, so the transient parent can be
        // compared for every kind of dialog.
        seen.inFrontOf = modal->windowHandle()->transientParent();
        // Rejecting ends the dialog so the call at the bottom of lookOf returns; the answer itself
        // is thrown away.
        static_cast<QDialog*>(modal)->reject();
    });
    // Any kind other than the two named strings opens a question.
    if (kind == QLatin1String("input box"))
        dialogs.inputBox(owner, prompt);
    else if (kind == QLatin1String("message box"))
        dialogs.messageBox(owner, prompt);
    else
        dialogs.question(owner, prompt);
    // If the handler never ran, shown stays false and inFrontOf stays null.
    return seen;
}

} // namespace

// Declared in the .cpp with Q_OBJECT, so the moc output included at the end of the file is needed
// for the private slots to run as tests.
class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // An accepted answer comes back exactly as typed, with its surrounding spaces kept. A
    // cancelled box gives an empty string even when text had been typed into it. The box opens
    // with an empty text field and takes the program's title "Plotvane", not the prompt.
    void inputBoxTakesTheProgramsTitleAndGivesEmptyTextOnCancel() {
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        QString title;
        QString prompt;
        whenDialogShows([&](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            QVERIFY(input);
            title = input->windowTitle();
            prompt = input->labelText();
            QCOMPARE(input->textValue(), QString());
            input->setTextValue(QStringLiteral("  Ann  "));
            input->accept();
        });
        QCOMPARE(dialogs.inputBox(nullptr, QStringLiteral("Enter Your Name:")), QStringLiteral("  Ann  "));
        QCOMPARE(title, QStringLiteral("Plotvane"));
        QCOMPARE(prompt, QStringLiteral("Enter Your Name:"));

        whenDialogShows([](QWidget* modal) {
            qobject_cast<QInputDialog*>(modal)->setTextValue(QStringLiteral("typed, then cancelled"));
            qobject_cast<QInputDialog*>(modal)->reject();
        });
        QCOMPARE(dialogs.inputBox(nullptr, QStringLiteral("Enter Your Name:")), QString());
    }

    // The message box has a single Ok button. CR LF pairs are shown as plain line breaks:
    // "first\r\n\r\nsecond" becomes "first\n\nsecond".
    void messageBoxHasOnlyOkAndShowsLineBreaks() {
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        whenDialogShows([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Plotvane"));
            QCOMPARE(box->text(), QStringLiteral("first\n\nsecond"));
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->standardButton(box->buttons().constFirst()), QMessageBox::Ok);
            box->buttons().constFirst()->click();
        });
        dialogs.messageBox(nullptr, QStringLiteral("first\r\n\r\nsecond"));
    }

    // The answer is true only for a click on Yes, or for Enter when Yes is the default. Escape
    // gives false even when Yes is the default.
    void questionAnswersYesOnlyForYes_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<Dialogs::Answer>("byDefault");
        QTest::addColumn<bool>("yes");
        using enum Dialogs::Answer;
        QTest::newRow("Yes clicked") << "click Yes" << No << true;
        QTest::newRow("No clicked") << "click No" << No << false;
        QTest::newRow("Enter takes the default") << "Enter" << No << false;
        QTest::newRow("Escape") << "Escape" << No << false;
        QTest::newRow("Enter takes a default Yes") << "Enter" << Yes << true;
        QTest::newRow("Escape when Yes is the default") << "Escape" << Yes << false;
        QTest::newRow("No clicked when Yes is the default") << "click No" << Yes << false;
    }
    void questionAnswersYesOnlyForYes() {
        QFETCH(QString, answer);
        QFETCH(Dialogs::Answer, byDefault);
        QFETCH(bool, yes);
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        QStringList buttons;
        QString title;
        QString text;
        whenDialogShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text().remove(QLatin1Char('&'));
            // The row's text picks the action; anything that is not a click is a key press, Return
            // for "Enter" and Escape otherwise.
            if (answer == QLatin1String("click Yes"))
                box->button(QMessageBox::Yes)->click();
            else if (answer == QLatin1String("click No"))
                box->button(QMessageBox::No)->click();
            else
                QTest::keyClick(box, answer == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
        });
        // The CR LF in the question is shown as a single "\n", as the text compared below shows.
        QCOMPARE(dialogs.question(nullptr, QStringLiteral("Save anyway?\r\nReally?"), {}, byDefault), yes);
        QCOMPARE(title, QStringLiteral("Plotvane"));
        QCOMPARE(text, QStringLiteral("Save anyway?\nReally?"));
        // The order of the buttons in the box depends on the platform's layout, so the list is
        // sorted before it is compared.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"No", "Yes"}));
    }

    // The typed answer comes back whole, however long.
    void inputBoxKeepsALongAnswer() {
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        // 100,001 characters in all. The answer is pasted from the clipboard rather than typed, so
        // a single key press enters all of it.
        const QString answer = QString(100'000, QLatin1Char('a')) + QLatin1Char('z');
        whenDialogShows([&](QWidget* modal) {
            auto* box = modal->findChild<QLineEdit*>();
            QVERIFY(box);
            QGuiApplication::clipboard()->setText(answer);
            box->setFocus();
            // Ctrl+V pastes into the focused line edit, and Return then accepts the box.
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Only the length is compared, which shows that nothing was cut off.
        QCOMPARE(dialogs.inputBox(nullptr, QStringLiteral("1. Name of the game:")).size(), answer.size());
    }

    // Escape gives Cancel even when Yes is the default. Enter gives whichever choice was passed as
    // the default, Yes or No.
    void yesNoCancelAnswersWhatWasChosen_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<Dialogs::Choice>("byDefault");
        QTest::addColumn<Dialogs::Choice>("chosen");
        using enum Dialogs::Choice;
        QTest::newRow("Yes clicked") << "click Yes" << Cancel << Yes;
        QTest::newRow("No clicked") << "click No" << Yes << No;
        QTest::newRow("Cancel clicked") << "click Cancel" << Yes << Cancel;
        QTest::newRow("Enter takes the default Yes") << "Enter" << Yes << Yes;
        QTest::newRow("Enter takes the default No") << "Enter" << No << No;
        QTest::newRow("Escape cancels") << "Escape" << Yes << Cancel;
    }
    void yesNoCancelAnswersWhatWasChosen() {
        QFETCH(QString, answer);
        QFETCH(Dialogs::Choice, byDefault);
        QFETCH(Dialogs::Choice, chosen);
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        QStringList buttons;
        QString title;
        whenDialogShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text().remove(QLatin1Char('&'));
            // Maps each row's click text to the standard button to press. Rows that are not in the
            // map are key presses.
            const QHash<QString, QMessageBox::StandardButton> clicks = {
                {QStringLiteral("click Yes"), QMessageBox::Yes},
                {QStringLiteral("click No"), QMessageBox::No},
                {QStringLiteral("click Cancel"), QMessageBox::Cancel}};
            if (clicks.contains(answer))
                box->button(clicks.value(answer))->click();
            else
                QTest::keyClick(box, answer == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
        });
        QCOMPARE(dialogs.yesNoCancel(nullptr, QStringLiteral("Save?"), {}, byDefault), chosen);
        QCOMPARE(title, QStringLiteral("Plotvane"));
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Cancel", "No", "Yes"}));
    }

    // Enter presses the default button, so it gives true, a retry. Escape gives false.
    void retryCancelRetriesOnEnterAndCancelsOnEscape_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("retry");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void retryCancelRetriesOnEnterAndCancelsOnEscape() {
        QFETCH(int, key);
        QFETCH(bool, retry);
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        QStringList buttons;
        whenDialogShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            for (QAbstractButton* button : box->buttons())
                buttons << button->text().remove(QLatin1Char('&'));
            QTest::keyClick(box, Qt::Key(key));
        });
        QCOMPARE(dialogs.retryCancel(nullptr, QStringLiteral("The file is in use.")), retry);
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Cancel", "Retry"}));
    }

    // A long task shows its progress and notices Cancel.
    void progressBoxShowsAndCancels() {
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        // The progress object is owned here, and the box it shows lives as long as this pointer.
        const std::unique_ptr<Dialogs::Progress> progress =
            dialogs.progress(nullptr, QStringLiteral("Printing page 1 of 3"), 3);
        QProgressDialog* box = nullptr;
        // QTRY_VERIFY re-checks this until it holds or times out. On each failed check the comma
        // expression calls setValue(1) and then yields false, so progress keeps moving until the
        // QProgressDialog becomes the active modal widget.
        QTRY_VERIFY((box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) != nullptr ||
                    (progress->setValue(1), false));
        QCOMPARE(box->labelText(), QStringLiteral("Printing page 1 of 3"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Plotvane"));
        QVERIFY(!progress->cancelled());
        // Escape on the progress box is Cancel, which the progress object must then report.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(progress->cancelled());
    }

    // A page in the program's look (green on black) inside the main window, and a window of its own in that look:
    // a dialog opened from either looks as it does opened from nowhere, the platform's own dialog.
    void dialogsLookLikeThePlatformsWhereverTheyAreOpenedFrom_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fromPage");
        for (const char* kind : {"input box", "message box", "question"}) {
            QTest::addRow("%s from a page", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s from a window of its own", kind) << QString::fromLatin1(kind) << false;
        }
    }
    // A main window holds an MDI area with a maximized page in the program's look, and a separate
    // top-level widget carries the same look. fromPage picks which of the two owns the dialog.
    void dialogsLookLikeThePlatformsWhereverTheyAreOpenedFrom() {
        QFETCH(QString, kind);
        QFETCH(bool, fromPage);
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        auto* page = new QWidget;
        look::applyWindowLook(page);
        area->addSubWindow(page)->showMaximized();
        QWidget ownWindow;
        look::applyWindowLook(&ownWindow);
        QWidget* owner = fromPage ? page : &ownWindow;
        // The owner's top-level window must be shown and exposed before the dialog opens, so that
        // it has a window handle to be the transient parent.
        owner->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner->window()));

        // The same kind of dialog is opened twice, from the owner and from no owner. The dialog
        // with no owner gives the platform's colours, which the owner's dialog must match.
        const DialogLook seen = lookOf(kind, owner);
        const DialogLook platform = lookOf(kind, nullptr);
        QVERIFY(seen.shown && platform.shown);
        // Besides matching, the prompt must reach a contrast ratio of at least 4.5 against its
        // background. On failure both colours are printed as #rrggbb names.
        QVERIFY2(
            contrast(seen.prompt.text, seen.prompt.background) >= 4.5,
            qPrintable(QStringLiteral("prompt %1 on %2").arg(seen.prompt.text.name(), seen.prompt.background.name())));
        QCOMPARE(seen.prompt.text, platform.prompt.text);
        QCOMPARE(seen.prompt.background, platform.prompt.background);
        QCOMPARE(seen.button.text, platform.button.text);
        QCOMPARE(seen.button.background, platform.button.background);
        // It stays in front of the window it was opened from.
        QCOMPARE(seen.inFrontOf, owner->window()->windowHandle());
    }

    // The description names *.tuttodt while the pattern is *.tutodt. The combo box shows only the
    // description, but the filter applied is the pattern, given to the dialog in parentheses after
    // the description.
    void fileDialogShowsTheDescriptionAndAppliesThePattern() {
        QTemporaryDir dir;
        // listed.tutodt matches the pattern. hidden.tuttodt matches only the text in the
        // description, so it is not listed.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("listed.tutodt"))));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("hidden.tuttodt"))));
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        const FileDialogRequest request{
            QStringLiteral("Open"),
            dir.path() + QLatin1Char('/'),
            {QStringLiteral("Tools of Drama Tutorial Files (*.tuttodt)"), QStringLiteral("*.tutodt")},
            {}};
        whenDialogShows([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Open"));
            // Canonical paths are compared so that the trailing slash and any symbolic link in the
            // temporary path do not matter.
            QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            // "fileTypeCombo" is the object name of the filter box in Qt's own widget-based file
            // dialog.
            auto* filterBox = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(filterBox);
            // A single filter entry shows only the description, not "description (pattern)".
            QCOMPARE(filterBox->count(), 1);
            QCOMPARE(filterBox->currentText(), QStringLiteral("Tools of Drama Tutorial Files (*.tuttodt)"));
            QCOMPARE(dialog->nameFilters(),
                     QStringList({QStringLiteral("Tools of Drama Tutorial Files (*.tuttodt) (*.tutodt)")}));
            dialog->selectFile(QStringLiteral("listed.tutodt"));
            static_cast<QDialog*>(dialog)->accept();
        });
        QCOMPARE(QFileInfo(dialogs.openFileName(nullptr, request)).fileName(), QStringLiteral("listed.tutodt"));
    }

    // Whatever the user puts into the name box is the file's name, double quotes included; in the Open dialog the
    // file must exist, in the Save dialog it may. A file that exists under the name left of a quote changes nothing.
    void typedNameIsTheFileNameQuotesIncluded_data() {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("name");
        // In the save rows only the decoys exist: a, b.rtf, quoted and b. A name split at its
        // quotes would land on one of them, yet the result must be the whole typed name.
        QTest::newRow("save, quote inside") << true << QStringLiteral("a\"b.rtf");
        QTest::newRow("save, quoted name") << true << QStringLiteral("\"quoted\".rtf");
        QTest::newRow("save, two quoted words") << true << QStringLiteral("\"a\" \"b\"");
        QTest::newRow("save, plain") << true << QStringLiteral("plain.rtf");
        QTest::newRow("open, quote inside") << false << QStringLiteral("a\"b.rtf");
        QTest::newRow("open, quoted name") << false << QStringLiteral("\"quoted\".rtf");
    }
    void typedNameIsTheFileNameQuotesIncluded() {
        QFETCH(bool, saving);
        QFETCH(QString, name);
        QTemporaryDir dir;
        for (const char* decoy : {"a", "b.rtf", "quoted", "b"})
            QVERIFY(writeFile(dir.filePath(QString::fromLatin1(decoy))));
        // The Open dialog accepts only an existing file, so the open rows create the file with the
        // quoted name itself.
        if (!saving)
            QVERIFY(writeFile(dir.filePath(name)));
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        const FileDialogRequest request{QStringLiteral("Save As"), dir.path() + QLatin1Char('/'), {}, {}};
        bool answered = false;
        whenDialogShows([&](QWidget* modal) {
            auto* box = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (box) {
                // The dialog must be the active window for the key click to reach the name box.
                QApplication::setActiveWindow(modal);
                box->setFocus();
                box->insert(name); // pasted: a typed '"' can be taken by the shortcut handling of the test's keys
                QTest::keyClick(box, Qt::Key_Return);
                // Records whether Enter alone closed the dialog. The check below then fails on
                // this flag, not on the path.
                answered = !modal->isVisible();
            }
            // A dialog still open is rejected so the call returns and the test can fail instead of
            // waiting.
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
        const QString chosen = saving ? dialogs.saveFileName(nullptr, request) : dialogs.openFileName(nullptr, request);
        QVERIFY2(answered, "Enter in the name box did not close the dialog");
        QCOMPARE(chosen, QDir(dir.path()).filePath(name));
    }

    // In the Open dialog a typed name that no file has keeps the dialog open, quotes or not.
    void openDialogStaysOpenForAMissingQuotedName() {
        // Only b.rtf exists, so the typed a"b.rtf names no file, and neither does anything split
        // at the quote.
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("b.rtf"))));
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        bool stayedOpen = false;
        whenDialogShows([&](QWidget* modal) {
            auto* box = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QApplication::setActiveWindow(modal);
            box->setFocus();
            box->insert(QStringLiteral("a\"b.rtf"));
            // The answer to a missing file is a message over the dialog; the user closes it.
            QTimer::singleShot(0, modal, [modal] {
                auto* warning = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // When no warning appears, the active modal widget is the file dialog itself,
                // which must not be rejected here.
                if (warning && warning != modal)
                    warning->reject();
            });
            QTest::keyClick(box, Qt::Key_Return);
            // Read after the warning is gone; the file dialog must still be visible.
            stayedOpen = modal->isVisible();
            static_cast<QDialog*>(modal)->reject();
        });
        // The dialog is then rejected, so the open call returns an empty string.
        QCOMPARE(dialogs.openFileName(nullptr, {QStringLiteral("Open"), dir.path() + QLatin1Char('/'), {}, {}}),
                 QString());
        QVERIFY(stayedOpen);
    }

    // A save dialog with a choice of formats lists each by its description and says which one the user picked.
    void saveChoiceGivesThePathAndTheFilterPicked() {
        QTemporaryDir dir;
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        // The title, the directory, two filters of description and pattern, and the proposed path
        // dir/Story with no extension.
        const SaveChoiceRequest request{QStringLiteral("Export"),
                                        dir.path(),
                                        {{QStringLiteral("PDF (*.pdf)"), QStringLiteral("*.pdf")},
                                         {QStringLiteral("Markdown (*.md)"), QStringLiteral("*.md")}},
                                        dir.filePath(QStringLiteral("Story"))};
        QStringList shown;
        whenDialogShows([&](QWidget* modal) {
            auto* filterBox = modal->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(filterBox);
            for (int i = 0; i < filterBox->count(); ++i)
                shown.append(filterBox->itemText(i));
            QApplication::setActiveWindow(modal);
            filterBox->setFocus();
            // Down moves the filter box from the PDF entry, index 0, to the Markdown entry, index
            // 1.
            QTest::keyClick(filterBox, Qt::Key_Down);
            // Return in the name box accepts the proposed name Story.
            QTest::keyClick(modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
        const SaveChoice choice = dialogs.saveFileChoice(nullptr, request);
        QCOMPARE(shown, QStringList({QStringLiteral("PDF (*.pdf)"), QStringLiteral("Markdown (*.md)")}));
        // The chosen path stays dir/Story; the picked filter adds no extension.
        QCOMPARE(choice.path, dir.filePath(QStringLiteral("Story")));
        // The filter index is 1, the Markdown entry picked above.
        QCOMPARE(choice.filter, 1);
    }

    void openFileNamesGivesEveryFileChosenAndNothingOnCancel() {
        QTemporaryDir dir;
        for (const char* name : {"a.gml", "b.txt", "c.txt"})
            QVERIFY(writeFile(dir.filePath(QString::fromLatin1(name))));
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        // c.txt exists but is not typed, so the result must hold just the two names chosen.
        const FileDialogRequest request{QStringLiteral("Import"), dir.path(), {}, {}};
        whenDialogShows([&](QWidget* modal) {
            auto* box = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QApplication::setActiveWindow(modal);
            box->setFocus();
            // Two quoted names in the name box select both files at once, which the multi-file
            // Open dialog splits into separate paths.
            box->insert(QStringLiteral("\"a.gml\" \"b.txt\""));
            QTest::keyClick(box, Qt::Key_Return);
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
        QStringList chosen = dialogs.openFileNames(nullptr, request);
        chosen.sort();
        // The order of the returned paths is not fixed, so the list is sorted before it is
        // compared.
        QCOMPARE(chosen, QStringList({dir.filePath(QStringLiteral("a.gml")), dir.filePath(QStringLiteral("b.txt"))}));
        // Cancel gives an empty list, not the earlier choice.
        whenDialogShows([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        QVERIFY(dialogs.openFileNames(nullptr, request).isEmpty());
    }

    void saveDialogProposesTheLastPathAndCancelGivesNothing() {
        QTemporaryDir dir;
        QtDialogs qtDialogs;
        Dialogs& dialogs = qtDialogs;
        const QString last = dir.filePath(QStringLiteral("earlier.dsgndoc"));
        QString proposed;
        whenDialogShows([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            // No filters were given, so the dialog offers only "All Files (*)".
            QCOMPARE(dialog->nameFilters(), QStringList({QStringLiteral("All Files (*)")}));
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog->reject();
        });
        // Only the last path is given: no directory and no filters. The name box proposes its file
        // name alone, and Cancel gives an empty string.
        QCOMPARE(dialogs.saveFileName(nullptr, {QStringLiteral("Save As"), {}, {}, last}), QString());
        QCOMPARE(proposed, QStringLiteral("earlier.dsgndoc"));
    }
};

// QTEST_MAIN builds the QApplication the dialogs need and runs every private slot as a test; each
// _data slot supplies the rows for the slot of the same name.
QTEST_MAIN(QtDialogsTest)
#include "tst_qtdialogs.moc"
