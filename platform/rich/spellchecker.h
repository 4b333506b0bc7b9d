#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>

class Hunspell;

// Where the spell checker finds its dictionary and keeps the user's word lists.
struct SpellSettings
{
    // Folders searched in this order for a dictionary (a name.aff and name.dic pair);
    // typically the program's "spell" folder first, then systemDictionaryFolders().
    QStringList dictionaryFolders;
    // Dictionary base names tried in this order inside each folder; British English by default.
    QStringList dictionaryNames{QStringLiteral("en_GB")};
    // Plain text files, one word per line (UTF-8): the words added with "Add to dictionary"
    // and the words marked "Ignore". Empty: the list lives for the session only.
    QString customListPath;
    QString ignoreListPath;
};

// One word of a text: its position, length and the word itself.
struct SpellWord
{
    int start = 0;
    int length = 0;
    QString text;
    bool beforeDot = false; // a "." follows: the word may be an abbreviation ("etc.")
};

// Spell checking over hunspell, with a custom word list and an ignore list.
// Without a dictionary nothing counts as misspelt.
class SpellChecker : public QObject
{
    Q_OBJECT
public:
    explicit SpellChecker(QObject *parent = nullptr);
    ~SpellChecker() override;

    // The folders where the system keeps hunspell dictionaries (those that exist).
    static QStringList systemDictionaryFolders();

    // Loads the first dictionary found and the two word lists. Returns false when no
    // dictionary was found or read, or a list could not be read; errorString() then says
    // why (a missing list file is not an error: it is an empty list).
    bool configure(const SpellSettings &settings);
    // The same, but the dictionary (which takes a good part of a second to read) is read
    // in a background thread, so that a window need not wait for it: the word lists are
    // read at once, and until the dictionary is in place nothing counts as misspelt. When
    // it is, dictionaryChanged() is emitted (live checking starts then). Returns false
    // when no dictionary was found or a list could not be read, as configure() does; a
    // dictionary that fails to load later leaves the checker without one and is reported
    // by errorOccurred() and errorString().
    bool configureInBackground(const SpellSettings &settings);
    // True while a dictionary is being read in the background.
    bool isLoadingDictionary() const { return m_loading.valid(); }
    // Waits until a dictionary being read in the background is in place (for a check that
    // needs it now, such as the spell-check dialog's).
    void waitForDictionary();
    const SpellSettings &settings() const { return m_settings; }

    // How a dictionary is read from its .aff and .dic files (Hunspell's own reader unless
    // set; tests set one that fails). Whatever it throws is reported as the checker's
    // error, as a dictionary too large for the memory is.
    using DictionaryReader = std::function<std::unique_ptr<Hunspell>(const QString &aff, const QString &dic)>;
    void setDictionaryReader(DictionaryReader reader);
    bool hasDictionary() const { return m_hunspell != nullptr; }
    QString dictionaryPath() const { return m_dicPath; }
    QString errorString() const { return m_error; }

    // The words of a text: runs of letters and digits; an apostrophe between two of them
    // belongs to the word ("don't" is one word).
    static QList<SpellWord> words(const QString &text);

    // True when the word is spelt correctly, is in the custom or ignore list, holds a
    // digit, or when no dictionary is loaded.
    bool isCorrect(const QString &word) const;
    // The same for a word of a text; a word before a dot is also taken as an abbreviation.
    bool isCorrect(const SpellWord &word) const;
    // True when the word is in the custom or the ignore list.
    bool isUserWord(const QString &word) const;
    QStringList suggestions(const QString &word, int maximum = 8) const;

    // Add a word to the custom list or the ignore list and save that list. The word
    // counts as correct from now on even when saving fails; then errorOccurred() is
    // emitted, errorString() holds the message and false is returned. (The spelling
    // menu and the check dialog show that message in an error box themselves.)
    bool addToDictionary(const QString &word);
    bool ignoreWord(const QString &word);

    QStringList customWords() const;
    QStringList ignoredWords() const;

signals:
    // A word now counts as correct (added or ignored): blocks holding it need re-checking.
    void wordAccepted(const QString &word);
    // The dictionary or the lists were replaced: everything needs re-checking.
    void dictionaryChanged();
    // A word list could not be saved or a dictionary could not be read; the message is
    // for the user.
    void errorOccurred(const QString &message);

private:
    static QString normalized(const QString &word);
    // Finds the dictionary and reads the word lists; the dictionary files are left in aff
    // and dic (empty when none was found). Returns whether the lists could be read.
    bool prepare(const SpellSettings &settings, QString &aff, QString &dic);
    // Puts a dictionary read from dic in place and adds the custom words to it.
    void install(std::unique_ptr<Hunspell> hunspell, const QString &dic);
    // Reads the dictionary and puts it in place; on failure says why and returns false.
    bool readAndInstall(const QString &aff, const QString &dic);
    // Takes the dictionary of a finished background read, if any.
    void takeLoadedDictionary();
    // Adds message to errorString() and emits errorOccurred().
    void reportError(const QString &message);
    // Reports the exception being handled as the failure to read the dictionary dic.
    void reportReadFailure(const QString &dic);
    // Adds word to list and set (and to the dictionary when asked) and saves list to path.
    bool acceptWord(const QString &word, QStringList &list, QSet<QString> &set, const QString &path,
                    bool intoDictionary);
    bool readList(const QString &path, QStringList &into);
    bool saveList(const QString &path, const QStringList &words);
    std::string encode(const QString &word) const;
    QString decode(const std::string &bytes) const;

    SpellSettings m_settings;
    DictionaryReader m_reader;
    std::unique_ptr<Hunspell> m_hunspell;
    std::future<std::unique_ptr<Hunspell>> m_loading; // a dictionary being read
    QString m_loadingPath;
    int m_generation = 0; // of the latest background read
    bool m_utf8 = true;
    QString m_dicPath;
    QString m_error;
    QStringList m_custom;
    QStringList m_ignored;
    QSet<QString> m_ignoredSet;
    QSet<QString> m_customSet;
    mutable QHash<QString, bool> m_cache;
};
