#include "snippets/PlotvaneGMLDatabase.h"

#include "core/DocumentKinds.h"
#include "core/WholeFile.h"
#include "platform/TextLimits.h"
#include "shell/Look.h"
#include "shell/Workspace.h"
#include "shell/frmMain.h"
#include "snippets/GmlHighlighter.h"
#include "snippets/RecordNavigator.h"
#include "snippets/SnippetDatabase.h"
#include "snippets/SnippetEntry.h"
#include "snippets/SnippetSearch.h"
#include "snippets/SnippetTransfer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace plotvane {

using namespace snippets;

namespace {

const QString chapterName = QStringLiteral("ChildCMD");

// Where each column's label and field sit: label top and height, field top and height. Columns 0 to 6 form the
// left column, 7 to 12 the right one.
struct Place {
    const char* caption;
    int labelTop, labelHeight, fieldTop, fieldHeight;
};
const Place places[columnCount] = {
    {"ID:", 4, 17, 4, 19},
    {"Name Of Code:", 25, 17, 25, 19},
    {"GML Code:", 72, 17, 55, 42},
    {"Created By:", 108, 17, 108, 19},
    {"Date Of GML Code Creation:", 129, 24, 136, 19},
    {"Date This Code Was Added To This Database:", 167, 41, 176, 19},
    {"Event It's Used In:", 212, 17, 212, 19},
    {"Game Maker Version:", 17, 17, 17, 19},
    {"Used Commonly:", 47, 17, 47, 19},
    {"DLL's That This Code Uses:", 76, 25, 80, 19},
    {"Is A Registered Version Of Game Maker Required To Use This Code:", 113, 40, 128, 17},
    {"What Vizizar Is This Code Under:", 167, 25, 176, 19},
    {"Rating Out Of 10 Where 10 Is Best:", 212, 33, 216, 19},
};
constexpr int labelWidth = 121;
constexpr int fieldWidth = 225;
constexpr int codeColumn = 2;
// Below the data control: the search box, with its label and the count of entries found.
constexpr int searchTop = 460;
// Keystrokes closer together than this make one search.
constexpr int searchPauseMs = 150;
// A table this large gets a progress box while its word index is added; an import of this many entries, or of files
// this large (about what as many entries take in a JSON export), while it is read and written.
constexpr int progressFromEntries = 10000;
constexpr qint64 progressFromBytes = qint64(10) * 1024 * 1024;

// The yes/no field: ticked or clear when the user clicks it; grey only for an entry that holds neither.
class YesNoBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

QString columnName(int index) {
    return QString::fromUtf8(columnNames[index]);
}

// `text` with every line ending, whatever its kind, as CR LF: how the code field gives back what it was given.
QString withCrLf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

PlotvaneGMLDatabase::PlotvaneGMLDatabase(frmMain& main)
    : main_(main), lblLabels_(columnCount), txtFields_(columnCount), holdsWhole_(columnCount, true) {
    setObjectName(QStringLiteral("PlotvaneGMLDatabase"));
    setWindowTitle(QStringLiteral("Plotvane GML Database"));
    look::applyWindowLook(this);
    resize(sizeHint());

    for (int i = 0; i < columnCount; ++i) {
        const Place& place = places[i];
        const int left = i <= 6 ? 8 : 368;
        auto* label = new QLabel(QString::fromUtf8(place.caption), this);
        label->setObjectName(QStringLiteral("lblLabels_%1").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setWordWrap(true);
        // As tall as designed, or a little taller where this font needs it to show the whole caption.
        label->setGeometry(left, place.labelTop, labelWidth,
                           std::max(place.labelHeight, label->heightForWidth(labelWidth)));
        lblLabels_[i] = label;

        QWidget* field = nullptr;
        if (i == yesNoColumn) {
            chkFields_10_ = new YesNoBox(this);
            chkFields_10_->setObjectName(QStringLiteral("chkFields_10"));
            chkFields_10_->setTristate(true);
            chkFields_10_->setGeometry(left + 128, place.fieldTop, 17, place.fieldHeight);
            field = chkFields_10_;
        } else if (i == codeColumn) {
            auto* code = new QPlainTextEdit(this);
            code->setTabChangesFocus(true);
            new GmlHighlighter(code->document());
            field = code;
        } else {
            auto* line = new QLineEdit(this);
            holdAnyLength(*line);
            field = line;
        }
        if (i != yesNoColumn) {
            field->setObjectName(QStringLiteral("txtFields_%1").arg(i));
            field->setGeometry(left + 128, place.fieldTop, fieldWidth, place.fieldHeight);
        }
        txtFields_[i] = field;
        label->setBuddy(field); // names the field for a screen reader
        bind(i);
    }

    grdDataGrid_ = new QTableView(this);
    grdDataGrid_->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid_->setGeometry(0, 256, 784, 119);
    grdDataGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid_->setAccessibleName(QStringLiteral("The entry in a table"));
    // Tab moves on to the next control, not to the next cell.
    grdDataGrid_->setTabKeyNavigation(false);
    grdDataGrid_->verticalHeader()->hide();
    // A column name longer than its column is cut at its end, not at both ends, so that it still reads from its start.
    grdDataGrid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdDataGrid_->verticalHeader()->setDefaultSectionSize(grdDataGrid_->fontMetrics().height() + 6);

    auto* picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    picButtons->setGeometry(0, 392, 792, 20);
    struct Button {
        const char* name;
        const char* caption;
        int left, width;
        void (PlotvaneGMLDatabase::*click)();
    };
    const Button buttons[] = {
        {"cmdAdd", "&Add Entry", 72, 73, &PlotvaneGMLDatabase::cmdAdd_Click},
        {"cmdUpdate", "&Update Database", 224, 105, &PlotvaneGMLDatabase::cmdUpdate_Click},
        {"cmdDelete", "&Delete This Entry", 376, 105, &PlotvaneGMLDatabase::cmdDelete_Click},
        {"Command1", "Print This Entry", 520, 97, &PlotvaneGMLDatabase::Command1_Click},
        {"cmdClose", "&Close", 656, 73, &PlotvaneGMLDatabase::cmdClose_Click},
    };
    // Tab goes through the fields, the grid, the buttons and the data control's arrows, as they sit.
    for (int i = 1; i < columnCount; ++i)
        setTabOrder(txtFields_[i - 1], txtFields_[i]);
    setTabOrder(txtFields_.last(), grdDataGrid_);
    QWidget* previous = grdDataGrid_;
    for (const Button& button : buttons) {
        auto* command = new QPushButton(QString::fromUtf8(button.caption), picButtons);
        command->setObjectName(QString::fromLatin1(button.name));
        command->setGeometry(button.left, 0, button.width, 20);
        connect(command, &QPushButton::clicked, this, button.click);
        setTabOrder(previous, command);
        previous = command;
    }

    datPrimaryRS_ = new RecordNavigator(this);
    datPrimaryRS_->move(0, 416);
    for (QWidget* arrow : datPrimaryRS_->buttons()) {
        setTabOrder(previous, arrow);
        previous = arrow;
    }

    auto* lblSearch = new QLabel(QStringLiteral("Sea&rch:"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    lblSearch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSearch->setGeometry(8, searchTop, labelWidth, 19);
    txtSearch_ = new QLineEdit(this);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    txtSearch_->setGeometry(136, searchTop, fieldWidth, 19);
    txtSearch_->setToolTip(QStringLiteral("Shows only the entries holding every word typed here, or words starting "
                                          "with it. Escape shows every entry again."));
    holdAnyLength(*txtSearch_);
    lblSearch->setBuddy(txtSearch_);
    lblSearchCount_ = new QLabel(this);
    lblSearchCount_->setObjectName(QStringLiteral("lblSearchCount"));
    lblSearchCount_->setGeometry(368, searchTop, 208, 19);
    lblSearchCount_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTabOrder(previous, txtSearch_);
    previous = txtSearch_;
    const Button transfers[] = {
        {"cmdImport", "&Import...", 584, 97, &PlotvaneGMLDatabase::cmdImport_Click},
        {"cmdExport", "E&xport...", 688, 97, &PlotvaneGMLDatabase::cmdExport_Click},
    };
    for (const Button& button : transfers) {
        auto* command = new QPushButton(QString::fromUtf8(button.caption), this);
        command->setObjectName(QString::fromLatin1(button.name));
        command->setGeometry(button.left, searchTop, button.width, 20);
        connect(command, &QPushButton::clicked, this, button.click);
        setTabOrder(previous, command);
        previous = command;
    }
    txtSearch_->installEventFilter(this);
    searchPause_.setSingleShot(true);
    searchPause_.setInterval(searchPauseMs);
    connect(&searchPause_, &QTimer::timeout, this, &PlotvaneGMLDatabase::searchNow);
    connect(txtSearch_, &QLineEdit::textChanged, this, [this] { searchPause_.start(); });
    search_ = new EntrySearch(this);
    connect(search_, &EntrySearch::found, this, &PlotvaneGMLDatabase::showSearchResults);
    connect(search_, &EntrySearch::failed, this, &PlotvaneGMLDatabase::datPrimaryRS_Error);

    datPrimaryRS_->addKeysTo(this);
    RecordSet& records = datPrimaryRS_->Recordset();
    connect(&records, &RecordSet::error, this, &PlotvaneGMLDatabase::datPrimaryRS_Error);
    connect(&records, &RecordSet::moveComplete, this, &PlotvaneGMLDatabase::datPrimaryRS_MoveComplete);
    records.setAskToRetry([this](const QString& message) { return main_.dialogs().retryCancel(&main_, message); });

    // Load: the data control opens its record source; the grid shows the current record's related rows.
    showRecord();
    const QString dataFolder = main_.context().dataFolder;
    records.open(connectionString, recordSource, dataFolder.isEmpty() ? userDataFolder() : dataFolder);
    grdDataGrid_->setModel(records.chapter(chapterName));
    prepareSearch();
}

void PlotvaneGMLDatabase::prepareSearch() {
    RecordSet& records = datPrimaryRS_->Recordset();
    showSearchCount();
    if (!records.isOpen())
        return;
    QSqlDatabase database = records.database();
    QString why;
    bool indexed = hasSearchIndex(database);
    if (!indexed) {
        // Added once, the first time the file is opened where it can be written; the entries stay as they are.
        std::unique_ptr<Dialogs::Progress> progress;
        if (records.totalCount() >= progressFromEntries)
            progress = main_.dialogs().progress(
                &main_, QStringLiteral("Adding a word index to the snippet database, so that searching is quick..."),
                records.totalCount());
        indexed = addSearchIndex(
            database,
            [&](int done, int) {
                if (!progress)
                    return true;
                progress->setValue(done);
                return !progress->cancelled();
            },
            &why);
        if (!indexed && why.isEmpty())
            why = QStringLiteral("you stopped it being added (it is added the next time this window opens)");
    }
    search_->setConnection(database.connectionName(), indexed);
    lblSearchCount_->setToolTip(
        indexed ? QStringLiteral("Searching uses the database's word index.")
                : QStringLiteral("Searching reads every entry, which is slower: the database has no word index, and it "
                                 "could not be added because %1.")
                      .arg(why));
}

void PlotvaneGMLDatabase::searchNow() {
    searchPause_.stop();
    RecordSet& records = datPrimaryRS_->Recordset();
    if (!records.isOpen())
        return;
    // The set opened at last (the file was locked when the window opened), on a connection of its own.
    if (search_->connectionName() != records.database().connectionName())
        prepareSearch();
    if (txtSearch_->text().isEmpty()) {
        search_->abandon();
        records.clearFilter();
        showSearchCount();
        return;
    }
    // What was typed into the fields is written before the entries narrow, as a move writes it, so that the search
    // sees it; when that fails, the entries and the edits stay as they are.
    if (!records.writePending())
        return;
    search_->start(searchWords(txtSearch_->text()), records.entryRows());
}

void PlotvaneGMLDatabase::showSearchResults(const std::vector<qint64>& entries) {
    datPrimaryRS_->Recordset().filter(entries);
    showSearchCount();
}

void PlotvaneGMLDatabase::showSearchCount() {
    const RecordSet& records = datPrimaryRS_->Recordset();
    if (!records.isOpen()) {
        lblSearchCount_->clear();
        return;
    }
    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    const int total = records.totalCount();
    const QString entries = total == 1 ? QStringLiteral("entry") : QStringLiteral("entries");
    lblSearchCount_->setText(records.isFiltered()
                                 ? QStringLiteral("%1 of %2 %3")
                                       .arg(numbers.toString(records.recordCount()), numbers.toString(total), entries)
                                 : QStringLiteral("%1 %2").arg(numbers.toString(total), entries));
}

bool PlotvaneGMLDatabase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearch_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            txtSearch_->clear();
            searchNow();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            searchNow();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

PlotvaneGMLDatabase::~PlotvaneGMLDatabase() {
    // Before the record set closes its connection.
    search_->abandon();
    // Unload: back to the ordinary mouse pointer.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// An edit in a bound field becomes the current record's new value for its column.
void PlotvaneGMLDatabase::bind(int index) {
    const auto edited = [this, index](const QVariant& value) {
        if (!showing_ && holdsWhole_[index])
            datPrimaryRS_->Recordset().setValue(columnName(index), value);
    };
    if (index == yesNoColumn) {
        connect(chkFields_10_, &QCheckBox::clicked, this, [edited](bool checked) { edited(checked); });
    } else if (auto* code = qobject_cast<QPlainTextEdit*>(txtFields_[index])) {
        connect(code, &QPlainTextEdit::textChanged, this, [this, edited, index] { edited(fieldText(index)); });
    } else {
        connect(qobject_cast<QLineEdit*>(txtFields_[index]), &QLineEdit::textEdited, this,
                [edited](const QString& text) { edited(text); });
    }
}

QString PlotvaneGMLDatabase::fieldText(int index) const {
    // The code as typed, every character kept (plain text would turn no-break spaces into spaces), each line ending
    // in CR LF.
    if (auto* code = qobject_cast<QPlainTextEdit*>(txtFields_[index]))
        return code->document()->toRawText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    if (auto* line = qobject_cast<QLineEdit*>(txtFields_[index]))
        return line->text();
    return {};
}

void PlotvaneGMLDatabase::showRecord() {
    RecordSet& records = datPrimaryRS_->Recordset();
    const bool current = records.hasCurrent();
    showing_ = true;
    for (int i = 0; i < columnCount; ++i) {
        const QVariant value = records.value(columnName(i));
        const QString text = value.toString();
        // A field that cannot show its value exactly as the file holds it is never written back: its edit would
        // replace the value by the part the field could show.
        bool whole = value.typeId() != QMetaType::QByteArray || text.toUtf8() == value.toByteArray();
        if (i == yesNoColumn) {
            chkFields_10_->setCheckState(value.isNull()   ? Qt::PartiallyChecked
                                         : value.toBool() ? Qt::Checked
                                                          : Qt::Unchecked);
        } else if (auto* code = qobject_cast<QPlainTextEdit*>(txtFields_[i])) {
            code->setPlainText(text);
            whole = whole && fieldText(i) == withCrLf(text);
        } else if (auto* line = qobject_cast<QLineEdit*>(txtFields_[i])) {
            line->setText(text);
            whole = whole && line->text() == text;
        }
        holdsWhole_[i] = whole;
        setEditable(i, current && whole);
    }
    if (!current)
        chkFields_10_->setCheckState(Qt::Unchecked);
    showing_ = false;
}

void PlotvaneGMLDatabase::setEditable(int index, bool editable) {
    QWidget* field = txtFields_[index];
    if (index == yesNoColumn)
        field->setEnabled(editable);
    else if (auto* code = qobject_cast<QPlainTextEdit*>(field))
        code->setReadOnly(!editable);
    else if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setReadOnly(!editable);
    field->setToolTip(holdsWhole_[index] ? QString()
                                         : QStringLiteral("This value cannot be shown exactly as the database holds "
                                                          "it, so it cannot be changed here."));
}

void PlotvaneGMLDatabase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    grdDataGrid_->resize(width(), grdDataGrid_->height());
}

void PlotvaneGMLDatabase::closeEvent(QCloseEvent* event) {
    // What was typed is written as a move to another record would write it; when that fails the window stays.
    RecordSet& records = datPrimaryRS_->Recordset();
    if (!records.hasPendingChanges() || records.updateBatch()) {
        event->accept();
        return;
    }
    switch (records.failure()) {
    case RecordSet::Failure::Cancelled: // the user chose not to wait for a locked file
        break;
    case RecordSet::Failure::Stale:
        // Edits of an entry another program has changed, or of a file that is gone, can never be written: the user
        // may close the window without them, having copied them.
        if (main_.dialogs().question(&main_, records.errorString() +
                                                 QStringLiteral("\n\nClose the window anyway? Your changes to this "
                                                                "entry will be lost."))) {
            event->accept();
            return;
        }
        break;
    default:
        datPrimaryRS_Error(records.errorString());
    }
    event->ignore();
}

void PlotvaneGMLDatabase::datPrimaryRS_Error(const QString& description) {
    main_.dialogs().messageBox(&main_, QStringLiteral("Data error event hit err:") + description);
}

void PlotvaneGMLDatabase::datPrimaryRS_MoveComplete() {
    RecordSet& records = datPrimaryRS_->Recordset();
    datPrimaryRS_->setCaption(records.hasCurrent()
                                  ? QStringLiteral("Record: ") + QString::number(records.absolutePosition())
                                  : QStringLiteral(" "));
    showRecord();
    showSearchCount();
}

void PlotvaneGMLDatabase::cmdAdd_Click() {
    RecordSet& records = datPrimaryRS_->Recordset();
    if (!records.addNew())
        showFailure();
}

void PlotvaneGMLDatabase::cmdDelete_Click() {
    RecordSet& records = datPrimaryRS_->Recordset();
    if (!records.deleteCurrent()) {
        showFailure();
        return;
    }
    // Deleting the only entry leaves none to show: blank fields, and nothing went wrong.
    if (records.moveNext() && records.isEOF())
        records.moveLast();
    // Also when the move to the next entry did not happen (a locked file): the deleted entry is not shown.
    if (!records.hasCurrent())
        datPrimaryRS_MoveComplete();
    showSearchCount();
}

void PlotvaneGMLDatabase::cmdUpdate_Click() {
    RecordSet& records = datPrimaryRS_->Recordset();
    if (!records.updateBatch()) {
        showFailure();
        return;
    }
    showRecord();
}

// An add, delete or update failed: its description alone, unless there is nothing to say (the user chose not to
// wait for a locked file).
void PlotvaneGMLDatabase::showFailure() {
    RecordSet& records = datPrimaryRS_->Recordset();
    if (records.failure() != RecordSet::Failure::Cancelled)
        main_.dialogs().messageBox(&main_, records.errorString());
}

void PlotvaneGMLDatabase::cmdClose_Click() {
    if (QMdiSubWindow* frame = Workspace::frameOf(this))
        frame->close();
    else
        close();
}

void PlotvaneGMLDatabase::Command1_Click() {
    SnippetEntryInput input;
    for (int i = 0; i < columnCount; ++i) {
        input.labels[i] = lblLabels_[i]->text();
        input.fields[i] = fieldText(i);
    }
    const Qt::CheckState check = chkFields_10_->checkState();
    input.registeredVersionRequired = check == Qt::Checked ? 1 : check == Qt::PartiallyChecked ? 2 : 0;
    // The current document kind stays as it was: File > Save offers that kind's folder.
    main_.setDefaultDocumentText(composeSnippetEntry(input));
    main_.workspace().hide(this);
    main_.showDefaultDocument();
}

// Before an import or export: the database is open (else the user is told why nothing is `done`), and what was typed
// into the fields is written, as a move writes it.
bool PlotvaneGMLDatabase::readyForTransfer(const QString& done) {
    RecordSet& records = datPrimaryRS_->Recordset();
    if (!records.isOpen()) {
        main_.dialogs().messageBox(&main_,
                                   QStringLiteral("The snippet database is not open, so nothing can be %1.").arg(done));
        return false;
    }
    return records.writePending();
}

QString PlotvaneGMLDatabase::transferFolder() const {
    return transferFolder_.isEmpty() ? QDir::homePath() : transferFolder_;
}

void PlotvaneGMLDatabase::cmdImport_Click() {
    if (!readyForTransfer(QStringLiteral("imported")))
        return;
    RecordSet& records = datPrimaryRS_->Recordset();
    const QStringList files = main_.dialogs().openFileNames(
        &main_,
        FileDialogRequest{QStringLiteral("Import Entries"),
                          transferFolder(),
                          {QStringLiteral("Snippets (*.json *.gml *.txt)"), QStringLiteral("*.json *.gml *.txt")},
                          {}});
    if (files.isEmpty())
        return;
    transferFolder_ = QFileInfo(files.first()).absolutePath();
    qint64 bytes = 0;
    for (const QString& file : files)
        bytes += QFileInfo(file).size();
    std::unique_ptr<Dialogs::Progress> progress;
    const ImportResult result = importEntries(records.database(), files, [&](int done, int total) {
        if (done == 0 && (total >= progressFromEntries || bytes >= progressFromBytes))
            progress =
                main_.dialogs().progress(&main_,
                                         QStringLiteral("Importing %1 %2...")
                                             .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(total),
                                                  total == 1 ? QStringLiteral("entry") : QStringLiteral("entries")),
                                         total);
        if (!progress)
            return true;
        progress->setValue(done);
        return !progress->cancelled();
    });
    progress.reset();
    if (result.cancelled)
        return; // nothing was written: the entries are as they were
    if (!result.error.isEmpty()) {
        main_.dialogs().messageBox(&main_, result.error);
        return;
    }
    records.appendRows(result.added);
    if (records.isFiltered())
        searchNow(); // the new entries are shown if they hold the words searched for
    showSearchCount();
    const int count = int(result.added.size());
    QString report = QStringLiteral("Imported %1 %2")
                         .arg(count)
                         .arg(count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
    if (result.renumbered > 0)
        report += QStringLiteral(" (%1 got %2)")
                      .arg(result.renumbered)
                      .arg(result.renumbered == 1 ? QStringLiteral("a new ID") : QStringLiteral("new IDs"));
    main_.dialogs().messageBox(&main_, report + QLatin1Char('.'));
}

void PlotvaneGMLDatabase::cmdExport_Click() {
    if (!readyForTransfer(QStringLiteral("exported")))
        return;
    RecordSet& records = datPrimaryRS_->Recordset();
    const QList<FileFilter> filters = {{QStringLiteral("JSON Files (*.json)"), QStringLiteral("*.json")},
                                       {QStringLiteral("Markdown Files (*.md)"), QStringLiteral("*.md")}};
    const QString folder = transferFolder();
    const SaveChoice choice = main_.dialogs().saveFileChoice(
        &main_, SaveChoiceRequest{QStringLiteral("Export Entries"), folder, filters,
                                  QDir(folder).filePath(QStringLiteral("Snippets.json"))});
    if (choice.path.isEmpty())
        return;
    const ExportFormat format = choice.filter == 1 ? ExportFormat::Markdown : ExportFormat::Json;
    QString path = choice.path;
    if (QFileInfo(path).suffix().isEmpty())
        path += format == ExportFormat::Markdown ? QStringLiteral(".md") : QStringLiteral(".json");
    transferFolder_ = QFileInfo(path).absolutePath();
    QString error;
    const QByteArray data = exportEntries(
        records.database(), records.isFiltered() ? std::optional(records.shownRows()) : std::nullopt, format, &error);
    if (!error.isEmpty()) {
        main_.dialogs().messageBox(
            &main_, QStringLiteral("The entries could not be read from the snippet database: %1").arg(error));
        return;
    }
    if (const QString reason = writeWholeFile(path, data); !reason.isEmpty())
        main_.dialogs().messageBox(
            &main_, QStringLiteral("\"%1\" could not be written: %2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace plotvane
