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
#include <QTextEdit>

namespace plotvane {

using spelling::Dictionary;
using spelling::DictionaryFiles;

namespace {

const QString section = QStringLiteral("Spelling");
const QString onKey = QStringLiteral("CheckAsYouType");
const QString languageKey = QStringLiteral("Language");

// The words of a personal dictionary file, or none when there is no such file; false when it cannot be read.
bool readWords(const QString& path, QStringList& words) {
    QFile file(path);
    if (!file.exists())
        return true;
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return file.error() == QFileDevice::NoError;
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
    QStringList words;
    QString why;
    if (!readWords(personalFile_, words)) {
        why = QStringLiteral("it cannot be read");
    } else {
        if (!words.contains(word))
            words << word;
        const QString folder = QFileInfo(personalFile_).absolutePath();
        why = QDir().mkpath(folder) ? writeWholeFile(personalFile_, (words.join(QLatin1Char('\n')) + u'\n').toUtf8())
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
