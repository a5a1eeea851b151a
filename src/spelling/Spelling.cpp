#include "spelling/Spelling.h"

#include "core/DocumentKinds.h"
#include "core/WholeFile.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "spelling/CheckedBox.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QStringDecoder>
#include <QTextEdit>

namespace plotvane {

using spelling::Dictionary;
using spelling::DictionaryFiles;

namespace {

const QString section = QStringLiteral("Spelling");
const QString onKey = QStringLiteral("CheckAsYouType");
const QString languageKey = QStringLiteral("Language");

// The bytes of a personal dictionary file, none when there is no such file; false when it cannot be read.
bool readPersonalFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.exists())
        return true;
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// The words of a personal dictionary, one a line. Plotvane writes UTF-8; a line that is not UTF-8 was written by
// another program or by hand, most likely in Latin-1, and is read so rather than turned into replacement characters.
// Blank lines and the spaces and CRs around a word are passed over.
QStringList personalWords(const QByteArray& bytes) {
    QStringList words;
    for (const QByteArray& line : bytes.split('\n')) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString word = utf8(line);
        if (utf8.hasError())
            word = QString::fromLatin1(line);
        word = word.trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

// The words of a personal dictionary file, or none when there is no such file; false when it cannot be read.
bool readWords(const QString& path, QStringList& words) {
    QByteArray bytes;
    if (!readPersonalFile(path, bytes))
        return false;
    words = personalWords(bytes);
    return true;
}

bool installed(const QList<DictionaryFiles>& dictionaries, const QString& name) {
    return std::any_of(dictionaries.cbegin(), dictionaries.cend(),
                       [&](const DictionaryFiles& files) { return files.name == name; });
}

// The language kept in the settings, if that dictionary is installed; otherwise the system's, one of the system's
// language for another country, English (United States), or the first dictionary.
QString chooseLanguage(const QList<DictionaryFiles>& dictionaries, const QString& stored) {
    if (dictionaries.isEmpty())
        return {};
    if (installed(dictionaries, stored))
        return stored;
    const QString system = QLocale::system().name();
    if (installed(dictionaries, system))
        return system;
    const QString language = system.section(QLatin1Char('_'), 0, 0);
    for (const DictionaryFiles& files : dictionaries) {
        if (files.name.section(QLatin1Char('_'), 0, 0) == language)
            return files.name;
    }
    const QString english = QStringLiteral("en_US");
    return installed(dictionaries, english) ? english : dictionaries.first().name;
}

} // namespace

QString Spelling::systemDictionaryFolder() {
    return QStringLiteral("/usr/share/hunspell");
}

Spelling::Spelling(Dialogs& dialogs, SettingsStore& settings, const QString& dictionaryFolder,
                   const QString& dataFolder, QWidget* window)
    : dialogs_(dialogs), settings_(settings), window_(window),
      personalFile_(
          QDir(dataFolder.isEmpty() ? userDataFolder() : dataFolder).filePath(QStringLiteral("dictionary.txt"))),
      dictionaries_(
          spelling::findDictionaries(dictionaryFolder.isEmpty() ? systemDictionaryFolder() : dictionaryFolder)) {
    language_ = chooseLanguage(dictionaries_, settings_.value(section, languageKey, {}));
    on_ = !dictionaries_.isEmpty() && settings_.value(section, onKey, QStringLiteral("1")).trimmed() != u'0';
}

Spelling::~Spelling() {
    if (loader_.joinable())
        loader_.join();
    // The boxes may outlive this: they stop checking.
    for (const QPointer<spelling::CheckedBox>& box : std::as_const(boxes_))
        delete box.data();
}

void Spelling::attach(QTextEdit* box) {
    if (!box)
        return;
    boxes_.removeAll(nullptr);
    auto* checked = new spelling::CheckedBox(*this, *box);
    connect(this, &Spelling::changed, checked, &spelling::CheckedBox::refresh);
    boxes_.append(checked);
}

void Spelling::addMenu(QMenu* view) {
    view->addSeparator()->setObjectName(QStringLiteral("mnuViewBar0"));
    menu_ = view->addMenu(QStringLiteral("&Spelling"));
    menu_->setObjectName(QStringLiteral("mnuSpelling"));
    menu_->menuAction()->setObjectName(QStringLiteral("mnuSpelling"));
    asYouType_ = menu_->addAction(QStringLiteral("Check Spelling as &You Type"));
    asYouType_->setObjectName(QStringLiteral("mnuSpellingAsYouType"));
    asYouType_->setCheckable(true);
    asYouType_->setShortcut(QKeySequence(Qt::Key_F7));
    connect(asYouType_, &QAction::triggered, this, &Spelling::setOn);
    menu_->addSeparator()->setObjectName(QStringLiteral("mnuSpellingBar0"));
    fillMenu();
}

// The languages part of the menu, and the tick of "Check Spelling as You Type".
void Spelling::fillMenu() {
    if (!menu_)
        return;
    if (auto* old = menu_->findChild<QActionGroup*>(QStringLiteral("mnuSpellingLanguages"))) {
        qDeleteAll(old->actions());
        delete old;
    }
    asYouType_->setEnabled(!dictionaries_.isEmpty());
    asYouType_->setChecked(on_);
    auto* languages = new QActionGroup(menu_);
    languages->setObjectName(QStringLiteral("mnuSpellingLanguages"));
    if (dictionaries_.isEmpty()) {
        QAction* none = menu_->addAction(QStringLiteral("No dictionaries installed"));
        none->setObjectName(QStringLiteral("mnuSpellingNone"));
        none->setEnabled(false);
        languages->addAction(none);
        return;
    }
    for (const DictionaryFiles& files : std::as_const(dictionaries_)) {
        QAction* language = menu_->addAction(files.title());
        language->setObjectName(QStringLiteral("mnuSpellingLanguage"));
        language->setCheckable(true);
        language->setChecked(files.name == language_);
        language->setData(files.name);
        languages->addAction(language);
        connect(language, &QAction::triggered, this, [this, name = files.name] { setLanguage(name); });
    }
}

void Spelling::setOn(bool on) {
    on_ = on && !dictionaries_.isEmpty();
    settings_.setValue(section, onKey, on_ ? QStringLiteral("1") : QStringLiteral("0"));
    settings_.sync();
    if (asYouType_)
        asYouType_->setChecked(on_);
    bump();
}

void Spelling::setLanguage(const QString& name) {
    settings_.setValue(section, languageKey, name);
    settings_.sync();
    if (name == language_)
        return;
    language_ = name;
    dictionary_.reset();
    bump();
}

void Spelling::needDictionary() {
    if (!on_ || dictionary_ || !loading_.isEmpty() || language_.isEmpty())
        return;
    startLoading();
}

void Spelling::startLoading() {
    if (loader_.joinable())
        loader_.join();
    const auto files = std::find_if(dictionaries_.cbegin(), dictionaries_.cend(),
                                    [this](const DictionaryFiles& files) { return files.name == language_; });
    if (files == dictionaries_.cend())
        return;
    loading_ = language_;
    loader_ = std::thread([this, files = *files, personal = personalFile_] {
        QString why;
        std::shared_ptr<Dictionary> dictionary = Dictionary::load(files, why);
        QStringList words;
        if (dictionary && readWords(personal, words)) {
            for (const QString& word : std::as_const(words))
                dictionary->add(word);
        }
        QMetaObject::invokeMethod(
            this, [this, name = files.name, dictionary, why] { loaded(name, dictionary, why); }, Qt::QueuedConnection);
    });
}

void Spelling::loaded(const QString& name, std::shared_ptr<Dictionary> dictionary, const QString& why) {
    loading_.clear();
    if (name != language_) { // another language was chosen meanwhile
        needDictionary();
        return;
    }
    if (!dictionary) {
        // A dictionary that cannot be read is as good as none: spelling is off for this run.
        qWarning("The dictionary %s could not be loaded: %s", qPrintable(name), qPrintable(why));
        dictionaries_.removeIf([&](const DictionaryFiles& files) { return files.name == name; });
        on_ = false;
        language_ = chooseLanguage(dictionaries_, {});
        fillMenu();
        bump();
        return;
    }
    dictionary_ = std::move(dictionary);
    bump();
}

bool Spelling::isMisspelt(QStringView word) const {
    return dictionary_ && (ignored_.isEmpty() || !ignored_.contains(word.toString())) && !dictionary_->knows(word);
}

QStringList Spelling::suggestions(const QString& word) const {
    return dictionary_ ? dictionary_->suggestions(word, mostSuggestions) : QStringList();
}

void Spelling::addToDictionary(const QString& word) {
    QByteArray bytes;
    QString why;
    if (!readPersonalFile(personalFile_, bytes)) {
        why = QStringLiteral("it cannot be read");
    } else if (!personalWords(bytes).contains(word)) {
        // The word goes at the end, with the file's own line breaks; every byte already there stays as it is.
        const qsizetype firstBreak = bytes.indexOf('\n');
        const QByteArray lineBreak = firstBreak > 0 && bytes.at(firstBreak - 1) == '\r' ? "\r\n" : "\n";
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += lineBreak;
        bytes += word.toUtf8() + lineBreak;
        const QString folder = QFileInfo(personalFile_).absolutePath();
        why = QDir().mkpath(folder) ? writeWholeFile(personalFile_, bytes)
                                    : QStringLiteral("the folder \"%1\" cannot be made").arg(folder);
    }
    if (why.isEmpty()) {
        if (dictionary_)
            dictionary_->add(word);
    } else {
        // The word is at least not marked again in this run.
        ignored_.insert(word);
    }
    bump();
    if (!why.isEmpty())
        dialogs_.messageBox(window_, QStringLiteral("\"%1\" could not be added to the personal dictionary \"%2\": %3. "
                                                    "It is ignored until Plotvane ends.")
                                         .arg(word, personalFile_, why));
}

void Spelling::ignoreAll(const QString& word) {
    ignored_.insert(word);
    bump();
}

void Spelling::bump() {
    ++generation_;
    emit changed();
}

} // namespace plotvane
