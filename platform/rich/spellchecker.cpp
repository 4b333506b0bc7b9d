/*
 * Checks spelling with Hunspell and keeps two user word lists, custom words and ignored words,
 * each held as a list, as a set for lookups and as a file. configure() or configureInBackground()
 * first calls prepare(), which resets the state, finds the .aff and .dic pair and reads the list
 * files. The dictionary is then read either here or on a worker thread, whose result install()
 * puts in place from the queued call or from waitForDictionary(). Until a dictionary is installed,
 * every word counts as correct. words() splits text into SpellWords; isCorrect() asks Hunspell
 * through a cache and then the user lists. Words accepted later are saved back to their list file
 * at once.
 */
#include "spellchecker.h"

#include "exception.h"
#include "paths.h"
#include "savefile.h"

#include <hunspell/hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <new>
#include <system_error>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

namespace {

constexpr QChar kApostrophe(u'\'');
constexpr QChar kTypographicApostrophe(u'\u2019');

bool isWordChar(QChar c)
{
    // Letters, digits and combining marks make up words, so a letter written with a separate
    // accent mark stays in one word.
    return c.isLetterOrNumber() || c.isMark();
}

bool isApostrophe(QChar c)
{
    return c == kApostrophe || c == kTypographicApostrophe;
}

// The file named name in folder, found without regard to case when it does not exist
// as written; empty when there is none.
QString findFile(const QString &folder, const QString &name)
{
    const QString path = Paths::resolveIn(folder, name);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

SpellChecker::SpellChecker(QObject *parent)
    : QObject(parent)
{
}

SpellChecker::~SpellChecker()
{
    // A dictionary still being read: its thread must finish before this object goes.
    if (m_loading.valid())
        m_loading.wait();
}

QStringList SpellChecker::systemDictionaryFolders()
{
    // Folders under each generic data location come first, then the fixed system folders. Folders
    // that do not exist, and duplicates after cleaning, are dropped; the first order is kept.
    QStringList candidates;
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &dir : dataDirs)
        candidates << dir + QStringLiteral("/hunspell");
    candidates << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell")
               << QStringLiteral("/usr/share/myspell/dicts");
    QStringList folders;
    for (const QString &candidate : std::as_const(candidates)) {
        const QString clean = QDir::cleanPath(candidate);
        if (QFileInfo(clean).isDir() && !folders.contains(clean))
            folders << clean;
    }
    return folders;
}

namespace {

void lowerThisThreadsPriority()
{
#ifdef Q_OS_LINUX
    // On Linux the nice value belongs to the calling thread alone.
    setpriority(PRIO_PROCESS, 0, 10);
#endif
}

// Hunspell reports a file it cannot open on stderr only and sizes its tables by the
// word count a dictionary claims, so what reaches the caller is a failed allocation.
std::unique_ptr<Hunspell> readWithHunspell(const QString &aff, const QString &dic)
{
    // Paths go to Hunspell in the file system's encoding.
    return std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
}

} // namespace

void SpellChecker::setDictionaryReader(DictionaryReader reader)
{
    m_reader = std::move(reader);
}

bool SpellChecker::configure(const SpellSettings &settings)
{
    QString aff;
    QString dic;
    const bool listsRead = prepare(settings, aff, dic);
    // Skipped when prepare() found no pair, in which case its error message is already set.
    const bool dictionaryRead = !dic.isEmpty() && readAndInstall(aff, dic);
    // Emitted whether or not reading worked, since prepare() has dropped the old dictionary either
    // way.
    emit dictionaryChanged();
    return dictionaryRead && listsRead;
}

bool SpellChecker::configureInBackground(const SpellSettings &settings)
{
    QString aff;
    QString dic;
    const bool listsRead = prepare(settings, aff, dic);
    bool dictionaryFound = !dic.isEmpty();
    if (dictionaryFound) {
        m_loadingPath = dic;
        // A queued call still pending from an earlier read sees a different number and does
        // nothing, rather than blocking on this read's future.
        const int generation = ++m_generation;
        // The thread reads the dictionary and then asks this object to take it on its own
        // thread. The destructor waits for the thread, so the object outlives it, and a
        // call queued for an object deleted since is dropped.
        const DictionaryReader reader = m_reader ? m_reader : DictionaryReader(readWithHunspell);
        // std::async throws std::system_error when it cannot start a thread, which is the case
        // caught below.
        try {
            m_loading = std::async(std::launch::async, [this, reader, aff, dic, generation] {
                // Below the window's own work, which it must not slow down.
                lowerThisThreadsPriority();
                // A failure, of whatever kind, travels in the future to takeLoadedDictionary().
                std::unique_ptr<Hunspell> hunspell = reader(aff, dic);
                QMetaObject::invokeMethod(
                    this, [this, generation] {
                        if (generation == m_generation)
                            takeLoadedDictionary();
                    },
                    Qt::QueuedConnection);
                return hunspell;
            });
        } catch (const std::system_error &) {
            // No thread to be had: read it here.
            dictionaryFound = readAndInstall(aff, dic);
        }
    }
    emit dictionaryChanged();
    // With a thread, true means the files were found and the read started, not that it succeeded;
    // a later failure arrives through errorOccurred.
    return dictionaryFound && listsRead;
}

bool SpellChecker::prepare(const SpellSettings &settings, QString &aff, QString &dic)
{
    // A read still running belongs to the settings being replaced: it is let finish and
    // dropped.
    if (m_loading.valid()) {
        m_loading.wait();
        // Emptied so that takeLoadedDictionary() finds nothing left to take for the old settings.
        m_loading = {};
    }
    m_settings = settings;
    // Everything from the previous settings goes, the error text included, so m_error describes
    // only this configuration.
    m_hunspell.reset();
    m_dicPath.clear();
    m_error.clear();
    m_cache.clear();
    m_custom.clear();
    m_ignored.clear();

    // Folders are tried in order and, within each, the names in order; the first folder holding
    // both files of any name wins. With folders A and B and names en_GB and en_US, A's en_US pair
    // is taken before B's en_GB.
    for (const QString &folder : settings.dictionaryFolders) {
        if (folder.isEmpty())
            continue;
        for (const QString &name : settings.dictionaryNames) {
            aff = findFile(folder, name + QStringLiteral(".aff"));
            dic = findFile(folder, name + QStringLiteral(".dic"));
            // Both files are needed: a .dic without its .aff is passed over.
            if (!aff.isEmpty() && !dic.isEmpty())
                break;
            aff.clear();
            dic.clear();
        }
        if (!dic.isEmpty())
            break;
    }
    if (dic.isEmpty()) {
        m_error = tr("No spelling dictionary (%1) was found in: %2")
                      .arg(settings.dictionaryNames.join(QStringLiteral(", ")),
                           settings.dictionaryFolders.join(QStringLiteral("; ")));
    }
    // Both lists are read even when the first fails. Reading them here, before any dictionary is
    // installed, lets install() add the custom words.
    bool listsRead = readList(settings.customListPath, m_custom);
    listsRead = readList(settings.ignoreListPath, m_ignored) && listsRead;
    m_customSet = QSet<QString>(m_custom.cbegin(), m_custom.cend());
    m_ignoredSet = QSet<QString>(m_ignored.cbegin(), m_ignored.cend());
    return listsRead;
}

void SpellChecker::install(std::unique_ptr<Hunspell> hunspell, const QString &dic)
{
    // A reader may hand back null instead of throwing; that counts as a failed read.
    if (!hunspell)
        throw Exception(tr("The spelling dictionary \"%1\" could not be read.").arg(QDir::toNativeSeparators(dic)));
    const QString encoding = QString::fromLatin1(hunspell->get_dict_encoding()).toUpper();
    // A dictionary naming no encoding is taken as UTF-8.
    m_utf8 = encoding.isEmpty() || encoding == QStringLiteral("UTF-8");
    // Also the words added while the dictionary was being read. Put in place only when
    // all is done, so that a failure here leaves the checker without a dictionary.
    for (const QString &word : std::as_const(m_custom))
        hunspell->add(encode(word));
    m_hunspell = std::move(hunspell);
    m_dicPath = dic;
    // Results cached earlier are dropped, so every word is judged by this dictionary.
    m_cache.clear();
}

bool SpellChecker::readAndInstall(const QString &aff, const QString &dic)
{
    try {
        // A reader set by setDictionaryReader() is used in place of Hunspell's own file reading.
        install(m_reader ? m_reader(aff, dic) : readWithHunspell(aff, dic), dic);
        return true;
    } catch (...) {
        // Called inside the handler, where reportReadFailure() can rethrow the exception to tell
        // its kind.
        reportReadFailure(dic);
        return false;
    }
}

void SpellChecker::takeLoadedDictionary()
{
    // Nothing to take when no read is running or its result is already taken. get() leaves the
    // future invalid, so a second call, from the queued call or from waitForDictionary(), returns
    // here.
    if (!m_loading.valid())
        return;
    try {
        // get() blocks until the thread has finished and rethrows any exception the thread ended
        // with.
        install(m_loading.get(), m_loadingPath);
    } catch (...) {
        // The checker stays without a dictionary: nothing counts as misspelt.
        reportReadFailure(m_loadingPath);
        return;
    }
    emit dictionaryChanged();
}

void SpellChecker::reportReadFailure(const QString &dic)
{
    const QString file = QDir::toNativeSeparators(dic);
    QString message;
    try {
        // Rethrows the exception being handled, so this may only be called from inside a catch
        // block; outside one, the rethrow calls std::terminate.
        throw;
    } catch (const Exception &e) {
        message = e.message();
    } catch (const std::bad_alloc &) {
        message = tr("There is not enough memory to read the spelling dictionary \"%1\".").arg(file);
    } catch (const std::exception &e) {
        message = tr("The spelling dictionary \"%1\" could not be read (%2).").arg(file, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        message = tr("The spelling dictionary \"%1\" could not be read.").arg(file);
    }
    reportError(message);
}

void SpellChecker::reportError(const QString &message)
{
    // Messages add up one per line; the signal carries only the new one.
    m_error = m_error.isEmpty() ? message : m_error + QLatin1Char('\n') + message;
    emit errorOccurred(message);
}

void SpellChecker::waitForDictionary()
{
    // Blocks until a background read ends and installs its result at once, rather than waiting for
    // the queued call.
    takeLoadedDictionary();
}

QList<SpellWord> SpellChecker::words(const QString &text)
{
    QList<SpellWord> result;
    // A word starts at a word character and goes on through word characters and through single
    // apostrophes that have a word character after them. In "don't go." this gives "don't" at 0
    // with length 5, and "go" at 6 with length 2 marked as before a dot. A trailing apostrophe, as
    // in "dogs'", is left out of the word.
    const int size = int(text.size());
    int i = 0;
    while (i < size) {
        if (!isWordChar(text.at(i))) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < size) {
            if (isWordChar(text.at(i)))
                ++i;
            else if (isApostrophe(text.at(i)) && i + 1 < size && isWordChar(text.at(i + 1)))
                i += 2;
            else
                break;
        }
        const bool dot = i < size && text.at(i) == QLatin1Char('.');
        result.append(SpellWord{start, i - start, text.mid(start, i - start), dot});
    }
    return result;
}

QString SpellChecker::normalized(const QString &word)
{
    QString w = word;
    // Both apostrophes become the same character, so the lists, the cache and Hunspell see one
    // form.
    w.replace(kTypographicApostrophe, kApostrophe);
    return w;
}

bool SpellChecker::isUserWord(const QString &word) const
{
    const QString w = normalized(word);
    if (m_ignoredSet.contains(w) || m_customSet.contains(w))
        return true;
    const QString lower = w.toLower();
    // A capitalised or upper-case word matches a list entry in lower case: "Colour" passes for an
    // entry "colour", but "colour" does not pass for an entry "Colour".
    return lower != w && (m_ignoredSet.contains(lower) || m_customSet.contains(lower));
}

bool SpellChecker::isCorrect(const QString &word) const
{
    if (!m_hunspell || word.isEmpty())
        return true;
    for (const QChar c : word) {
        // Any digit makes the word pass, so words such as "B52" or "3rd" are never flagged.
        if (c.isDigit())
            return true;
    }
    const QString w = normalized(word);
    const auto cached = m_cache.constFind(w);
    if (cached != m_cache.constEnd())
        return cached.value() || isUserWord(w);
    const bool good = m_hunspell->spell(encode(w));
    m_cache.insert(w, good);
    return good || isUserWord(w);
}

bool SpellChecker::isCorrect(const SpellWord &word) const
{
    // A word followed by a dot is also tried with the dot, which lets an abbreviation listed with
    // its dot, such as "etc.", pass.
    return isCorrect(word.text) || (word.beforeDot && isCorrect(word.text + QLatin1Char('.')));
}

QStringList SpellChecker::suggestions(const QString &word, int maximum) const
{
    QStringList result;
    if (!m_hunspell || word.isEmpty())
        return result;
    const std::vector<std::string> found = m_hunspell->suggest(encode(normalized(word)));
    for (const std::string &s : found) {
        // At most maximum suggestions, counted after duplicates and empty ones are dropped.
        if (result.size() >= maximum)
            break;
        const QString suggestion = decode(s);
        if (!suggestion.isEmpty() && !result.contains(suggestion))
            result << suggestion;
    }
    return result;
}

bool SpellChecker::addToDictionary(const QString &word)
{
    return acceptWord(word, m_custom, m_customSet, m_settings.customListPath, true);
}

bool SpellChecker::ignoreWord(const QString &word)
{
    return acceptWord(word, m_ignored, m_ignoredSet, m_settings.ignoreListPath, false);
}

bool SpellChecker::acceptWord(const QString &word, QStringList &list, QSet<QString> &set, const QString &path,
                              bool intoDictionary)
{
    const QString w = normalized(word.trimmed());
    // An empty word, or one spanning lines, is not stored because the list files hold one word per
    // line; this still counts as success.
    if (w.isEmpty() || w.contains(QLatin1Char('\n')))
        return true;
    // A word already accepted is not added again, but the list is still saved.
    if (!set.contains(w)) {
        list << w;
        set.insert(w);
        // A custom word goes into the live dictionary as well; if no dictionary is installed yet,
        // install() adds the word when one arrives.
        if (intoDictionary && m_hunspell)
            m_hunspell->add(encode(w));
        emit wordAccepted(w);
    }
    // The word stays accepted in memory even if saving fails.
    return saveList(path, list);
}

QStringList SpellChecker::customWords() const
{
    return m_custom;
}

QStringList SpellChecker::ignoredWords() const
{
    return m_ignored;
}

bool SpellChecker::readList(const QString &path, QStringList &into)
{
    // A list file that does not exist yet is not an error.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    try {
        const QString text = QString::fromUtf8(FileIO::readAll(path));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Duplicates are dropped, including words already in into.
        QSet<QString> seen(into.cbegin(), into.cend());
        for (QString line : lines) {
            line = normalized(line.trimmed());
            if (!line.isEmpty() && !seen.contains(line)) {
                seen.insert(line);
                into << line;
            }
        }
        return true;
    } catch (const Exception &e) {
        // Read failures are only recorded in m_error, without an errorOccurred signal.
        m_error = m_error.isEmpty() ? e.message() : m_error + QLatin1Char('\n') + e.message();
        return false;
    }
}

bool SpellChecker::saveList(const QString &path, const QStringList &words)
{
    if (path.isEmpty())
        return true;
    try {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            throw Exception(tr("Cannot create folder \"%1\".").arg(QDir::toNativeSeparators(folder)));
        QByteArray bytes;
        // Written as UTF-8, one word per line, each ending in a newline, which is the form
        // readList() reads.
        for (const QString &w : words)
            bytes += w.toUtf8() + '\n';
        FileIO::writeAtomically(path, bytes);
        return true;
    } catch (const Exception &e) {
        // Unlike reportError(), this replaces the error text instead of adding to it.
        m_error = e.message();
        emit errorOccurred(e.message());
        return false;
    }
}

std::string SpellChecker::encode(const QString &word) const
{
    // Words go to Hunspell in the encoding install() found: UTF-8, or Latin-1 for any other.
    return m_utf8 ? word.toStdString() : word.toLatin1().toStdString();
}

QString SpellChecker::decode(const std::string &bytes) const
{
    return m_utf8 ? QString::fromStdString(bytes)
                  : QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}
