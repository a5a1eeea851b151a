/*
 * Finds Hunspell dictionary pairs in a folder and wraps one loaded dictionary, so that callers
 * pass QStrings while Hunspell sees bytes in the dictionary's own encoding. findDictionaries keeps
 * only pairs that pass a cheap check of both files (readable, a number heading the word list, an
 * affix encoding Qt can decode) and sorts them by title. Dictionary::load repeats that check,
 * builds the Hunspell object and a converter pair from the encoding Hunspell reports, then tests
 * the load against up to 20 words from the head of the word list. knows, suggestions and add all
 * go through Impl's encoder, so a word the encoding cannot hold is never handed to Hunspell.
 */
#include "spelling/Dictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>

#include <algorithm>
#include <cctype>
#include <optional>

namespace plotvane::spelling {

namespace {

// Hunspell's encoding when the affix file names none.
const QByteArray defaultEncoding = QByteArrayLiteral("ISO8859-1");

// Hunspell's names that Qt knows by another one.
QByteArray qtEncodingName(const QByteArray& hunspellName) {
    // The match ignores case; mid(12) drops the 12-character prefix, so "microsoft-cp1251" becomes
    // "windows-1251". Any other name is returned unchanged.
    if (hunspellName.toLower().startsWith("microsoft-cp"))
        return "windows-" + hunspellName.mid(12);
    return hunspellName;
}

// The encoding the affix file names on its "SET" line; the rules come first in every dictionary seen, so only the
// head of the file is read.
QByteArray affixEncoding(QFile& affix) {
    // Only a bounded head is scanned, at most 1000 lines; a file with no SET line in that span is
    // taken as ISO8859-1.
    for (int line = 0; line < 1000 && !affix.atEnd(); ++line) {
        const QByteArray text = affix.readLine(4096).trimmed();
        // Whitespace must follow "SET", so a longer keyword that merely starts with those letters
        // is not taken. The value is the first token after it, split on space or tab: "SET UTF-8 #
        // note" gives "UTF-8".
        if (text.startsWith("SET") && text.size() > 3 && std::isspace(static_cast<unsigned char>(text[3])))
            return text.mid(4).trimmed().split(' ').value(0).split('\t').value(0);
    }
    return defaultEncoding;
}

// The number heading the word list, which is at most the file's size; -1 when there is none.
qint64 wordCount(QFile& words) {
    QByteArray first = words.readLine(256).trimmed();
    if (first.startsWith("\xEF\xBB\xBF"))
        first = first.mid(3);
    bool ok = false;
    const qint64 count = first.toLongLong(&ok);
    // A non-number, a negative count or a count above the file's byte size gives -1, as each
    // listed word needs at least one byte: "12000" heading a 500-byte file is rejected.
    return ok && count >= 0 && count <= words.size() ? count : -1;
}

// Reads only file heads and builds no Hunspell object; findDictionaries and load both use it.
// isFile is checked before open, so a folder named like a dictionary is rejected.
bool looksUsable(const DictionaryFiles& files) {
    QFile affix(files.affixFile);
    QFile words(files.wordFile);
    if (!QFileInfo(files.affixFile).isFile() || !QFileInfo(files.wordFile).isFile() ||
        !affix.open(QIODevice::ReadOnly) || !words.open(QIODevice::ReadOnly))
        return false;
    // Only decoding is tested here; load also needs an encoder for the encoding Hunspell reports.
    return wordCount(words) >= 0 && QStringDecoder(qtEncodingName(affixEncoding(affix)).constData()).isValid();
}

// Up to `most` words from the head of the word list, without their affix flags and descriptions.
QStringList sampleWords(const QString& path, QStringDecoder& decoder, int most) {
    QStringList samples;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return samples;
    file.readLine(256); // the count
    // The scan stops after 200 lines even when fewer than `most` words were kept, which bounds the
    // cost on a list whose head is mostly skipped entries.
    for (int line = 0; line < 200 && samples.size() < most && !file.atEnd(); ++line) {
        const QByteArray raw = file.readLine(4096);
        // Reset on each line, so a bad byte sequence on one line carries no decoder state into the
        // next.
        decoder.resetState();
        QString word = decoder.decode(raw);
        // Cuts at the first slash not escaped by a backslash (the affix flags) or at whitespace (a
        // description): "colo\/ur/SM" becomes "colo\/ur", then "colo/ur" after the unescaping
        // below.
        const qsizetype end = word.indexOf(QRegularExpression(QStringLiteral("(?<!\\\\)/|\\s")));
        if (end >= 0)
            word.truncate(end);
        word.replace(QLatin1String("\\/"), QLatin1String("/"));
        if (!word.isEmpty() && std::none_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); }))
            samples << word;
    }
    return samples;
}

} // namespace

QString DictionaryFiles::title() const {
    // Two or three small letters, then optionally "_" or "-" and a two-letter region or
    // three-digit code: "en_US", "pt-BR" and "es_419" match, while "en_GB-ize" does not and is
    // shown as it is.
    static const QRegularExpression localeName(QStringLiteral("^([a-z]{2,3})(?:[_-]([A-Z]{2}|[0-9]{3}))?$"));
    const QRegularExpressionMatch parts = localeName.match(name);
    const QLocale locale(name);
    // A well-formed name that QLocale cannot place resolves to the C locale, and it also falls
    // back to the raw name.
    if (!parts.hasMatch() || locale.language() == QLocale::C)
        return name;
    const QString language = QLocale::languageToString(locale.language());
    // With no region part, only the language is shown: "de" gives "German".
    if (parts.captured(2).isEmpty())
        return language;
    return QStringLiteral("%1 (%2)").arg(language, QLocale::territoryToString(locale.territory()));
}

QList<DictionaryFiles> findDictionaries(const QString& folder) {
    QList<DictionaryFiles> found;
    const QDir dir(folder);
    for (const QFileInfo& affix : dir.entryInfoList({QStringLiteral("*.aff")}, QDir::Files, QDir::Name)) {
        const QString name = affix.completeBaseName();
        // The word file is the affix file's base name with ".dic" in the same folder.
        // completeBaseName keeps inner dots, so "de_DE.frami.aff" pairs with "de_DE.frami.dic".
        DictionaryFiles files{name, affix.filePath(), dir.filePath(name + QStringLiteral(".dic"))};
        if (looksUsable(files))
            found << files;
    }
    // Pairs whose titles tie keep the name order that entryInfoList gave them.
    std::stable_sort(found.begin(), found.end(),
                     [](const DictionaryFiles& a, const DictionaryFiles& b) { return a.title() < b.title(); });
    return found;
}

// The encoder and decoder keep state between calls, which is why every use resets them first.
// Dictionary's const methods can still call these non-const members because impl_ is a pointer.
struct Dictionary::Impl {
    std::unique_ptr<Hunspell> hunspell;
    QStringEncoder encoder;
    QStringDecoder decoder;

    // The word in the dictionary's encoding; none when the encoding cannot hold it.
    std::optional<std::string> encoded(QStringView word) {
        encoder.resetState();
        const QByteArray bytes = encoder.encode(word);
        // An error means some character had no form in the target encoding, such as Cyrillic for
        // an ISO8859-1 dictionary.
        if (encoder.hasError())
            return std::nullopt;
        return bytes.toStdString();
    }
    QString decoded(const std::string& bytes) {
        decoder.resetState();
        return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    }
};

Dictionary::Dictionary(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Dictionary::~Dictionary() = default;

std::unique_ptr<Dictionary> Dictionary::load(const DictionaryFiles& files, QString& why) {
    if (!looksUsable(files)) {
        why = QStringLiteral("it cannot be read or is not a Hunspell dictionary");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // Hunspell takes narrow paths, so the names go through QFile::encodeName.
    impl->hunspell = std::make_unique<Hunspell>(QFile::encodeName(files.affixFile).constData(),
                                                QFile::encodeName(files.wordFile).constData());
    // The encoding comes from Hunspell itself, mapped the same way as in looksUsable; if Qt cannot
    // build both converters for it, load fails here.
    const QByteArray encoding = qtEncodingName(QByteArray::fromStdString(impl->hunspell->get_dict_encoding()));
    impl->encoder = QStringEncoder(encoding.constData());
    impl->decoder = QStringDecoder(encoding.constData());
    if (!impl->encoder.isValid() || !impl->decoder.isValid()) {
        why = QStringLiteral("its encoding %1 is not known").arg(QString::fromLatin1(encoding));
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Dictionary> dictionary(new Dictionary(std::move(impl)));
    // A dictionary that knows none of the first words of its own list did not load.
    const QStringList samples = sampleWords(files.wordFile, dictionary->impl_->decoder, 20);
    // An empty sample list, for example when every head entry holds a digit, skips this test
    // rather than failing the load.
    if (!samples.isEmpty() &&
        std::none_of(samples.cbegin(), samples.cend(), [&](const QString& word) { return dictionary->knows(word); })) {
        why = QStringLiteral("its words could not be read");
        return nullptr;
    }
    return dictionary;
}

bool Dictionary::knows(QStringView word) const {
    const std::optional<std::string> bytes = impl_->encoded(word);
    if (!bytes)
        return true;
    if (impl_->hunspell->spell(*bytes))
        return true;
    // A typographic apostrophe, for a dictionary that knows only the plain one.
    const QChar typographic(0x2019);
    // Only a word containing U+2019 gets a second lookup: "don’t" is tried again as "don't" when
    // the first spell fails.
    if (!word.contains(typographic))
        return false;
    QString plain = word.toString();
    plain.replace(typographic, QLatin1Char('\''));
    const std::optional<std::string> plainBytes = impl_->encoded(plain);
    // The retry also requires that the plain form can be encoded.
    return plainBytes && impl_->hunspell->spell(*plainBytes);
}

QStringList Dictionary::suggestions(QStringView word, int most) const {
    QStringList found;
    const std::optional<std::string> bytes = impl_->encoded(word);
    if (!bytes)
        return found;
    // Hunspell's own order is kept; the first `most` entries are each decoded back from the
    // dictionary's encoding.
    for (const std::string& suggestion : impl_->hunspell->suggest(*bytes)) {
        if (found.size() == most)
            break;
        found << impl_->decoded(suggestion);
    }
    return found;
}

void Dictionary::add(QStringView word) {
    // A word the encoding cannot hold is not added, and no error is reported.
    if (const std::optional<std::string> bytes = impl_->encoded(word))
        impl_->hunspell->add(*bytes);
}

} // namespace plotvane::spelling
