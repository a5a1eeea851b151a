// The dialogs a user sees: titles, default answers, Cancel, and what the file dialogs show and list.

#include "platform/QtDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace plotvane;

namespace {

// Runs `act` on the modal dialog once it is up. The dialog must be answered by `act`.
void whenDialogShows(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start(10);
}

void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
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

    void questionAnswersYesOnlyForYes_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes clicked") << "click Yes" << true;
        QTest::newRow("No clicked") << "click No" << false;
        QTest::newRow("Enter takes the default") << "Enter" << false;
        QTest::newRow("Escape") << "Escape" << false;
    }
    void questionAnswersYesOnlyForYes() {
        QFETCH(QString, answer);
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
            if (answer == QLatin1String("click Yes"))
                box->button(QMessageBox::Yes)->click();
            else if (answer == QLatin1String("click No"))
                box->button(QMessageBox::No)->click();
            else
                QTest::keyClick(box, answer == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
        });
        QCOMPARE(dialogs.question(nullptr, QStringLiteral("Save anyway?\r\nReally?")), yes);
        QCOMPARE(title, QStringLiteral("Plotvane"));
        QCOMPARE(text, QStringLiteral("Save anyway?\nReally?"));
        buttons.sort();
        QCOMPARE(buttons, QStringList({"No", "Yes"}));
    }

    void fileDialogShowsTheDescriptionAndAppliesThePattern() {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("listed.tutodt")));
        touch(dir.filePath(QStringLiteral("hidden.tuttodt")));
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
            QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            auto* filterBox = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(filterBox);
            QCOMPARE(filterBox->count(), 1);
            QCOMPARE(filterBox->currentText(), QStringLiteral("Tools of Drama Tutorial Files (*.tuttodt)"));
            QCOMPARE(dialog->nameFilters(),
                     QStringList({QStringLiteral("Tools of Drama Tutorial Files (*.tuttodt) (*.tutodt)")}));
            dialog->selectFile(QStringLiteral("listed.tutodt"));
            static_cast<QDialog*>(dialog)->accept();
        });
        QCOMPARE(QFileInfo(dialogs.openFileName(nullptr, request)).fileName(), QStringLiteral("listed.tutodt"));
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
            QCOMPARE(dialog->nameFilters(), QStringList({QStringLiteral("All Files (*)")}));
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog->reject();
        });
        QCOMPARE(dialogs.saveFileName(nullptr, {QStringLiteral("Save As"), {}, {}, last}), QString());
        QCOMPARE(proposed, QStringLiteral("earlier.dsgndoc"));
    }
};

QTEST_MAIN(QtDialogsTest)
#include "tst_qtdialogs.moc"
