/*
 * Drives the password dialog TPWFrm in both of its modes against a sandboxed settings store, with
 * a RecordingPrompter that records the text of every message the dialog raises. In check mode
 * (second constructor argument false) the dialog compares the entry with the stored password,
 * which may be a salted hash from PasswordHash or a legacy plain value. The tests confirm what
 * each outcome leaves in SharedSettings. In change mode (true) the dialog takes the new password
 * twice and stores only its hash. Each test sets up its EditorSandbox and prompter before it
 * builds the dialog, so the dialog reads the prepared settings and its prompts are recorded.
 */
#include "editorfixture.h"
#include "password.h"
#include "passwordhash.h"
#include "recordingprompter.h"
#include "sharedsettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QtTest>

class TestPassword : public QObject
{
    Q_OBJECT

private slots:
    // Test mode moves QStandardPaths to test locations, so the settings these tests write stay
    // apart from a user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void hashes()
    {
        // A hash never contains the password text, and two hashes of one password differ, so a
        // check must go through matches rather than compare strings.
        const QString hash = PasswordHash::hashPassword(QStringLiteral("secret"));
        QVERIFY(PasswordHash::isHash(hash));
        QVERIFY(!hash.contains(QStringLiteral("secret")));
        QVERIFY(hash != PasswordHash::hashPassword(QStringLiteral("secret"))); // salted
        QVERIFY(PasswordHash::matches(hash, QStringLiteral("secret")));
        QVERIFY(!PasswordHash::matches(hash, QStringLiteral("Secret")));
        // An empty entry never matches a hash.
        QVERIFY(!PasswordHash::matches(hash, QString()));
        // A hash is kept as it is; a plain value has only A to Z lowered.
        QCOMPARE(PasswordHash::normalizeStored(hash), hash);
        QCOMPARE(PasswordHash::normalizeStored(QStringLiteral("AbC\u00C9z")), QStringLiteral("abc\u00C9z"));
    }

    void verify_data()
    {
        QTest::addColumn<QByteArray>("ini"); // "*" stands for a hash of "secret"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // The rows cover plain and hashed stores with right, wrong and empty entries, a settings
        // file without a password key, and no file at all; when nothing is stored, only an empty
        // entry is accepted.
        QTest::newRow("plain stored mixed case, typed in capitals")
            << QByteArray("[Password]\nPW=SeCrEt\n") << "SECRET" << true;
        QTest::newRow("plain stored, wrong") << QByteArray("[Password]\nPW=secret\n") << "secrets" << false;
        QTest::newRow("hash stored, typed mixed case") << QByteArray("*") << "SeCret" << true;
        QTest::newRow("hash stored, wrong") << QByteArray("*") << "secre" << false;
        QTest::newRow("hash stored, empty") << QByteArray("*") << "" << false;
        // The ini holds only a [use password] section, so no password is stored and only the empty
        // entry equals it.
        QTest::newRow("no password key, empty") << QByteArray("[use password]\nUPW=1\n") << "" << true;
        QTest::newRow("no password key, text") << QByteArray("[use password]\nUPW=1\n") << "x" << false;
        QTest::newRow("no settings file, empty") << QByteArray() << "" << true;
    }

    void verify()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        EditorSandbox sandbox;
        // Because each hash is salted it cannot be given as literal ini text, so "*" writes a
        // fresh hash through SharedSettings; an empty ini writes no file at all.
        if (ini == "*")
            SharedSettings::writePassword(PasswordHash::hashPassword(QStringLiteral("secret")));
        else if (!ini.isEmpty())
            sandbox.writeIni(ini);
        RecordingPrompter prompter;

        // false selects check mode; the title, the button text, the masking and the '*' echo
        // character below all belong to that mode.
        TPWFrm dialog(nullptr, false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Password"));
        QCOMPARE(dialog.OKBtn->text(), QStringLiteral("verify password"));
        QCOMPARE(dialog.PWEdit->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.PWEdit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, dialog.PWEdit),
                 int('*'));
        QTest::keyClicks(dialog.PWEdit, typed);
        // The edit box lowers what is typed, so "SECRET" arrives as "secret"; this is why a plain
        // value stored as "SeCrEt" still matches once normalizeStored lowers it.
        QCOMPARE(dialog.PWEdit->text(), typed.toLower());
        dialog.OKBtn->click();
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        if (accepted) {
            QVERIFY(prompter.isEmpty());
            // A password kept in the clear gives way to its hash at the first correct entry;
            // the same entry opens the lock afterwards.
            const QString stored = SharedSettings::storedPassword();
            // An empty stored value is allowed here for the rows that have no password key.
            QVERIFY2(stored.isEmpty() || PasswordHash::isHash(stored), qPrintable(stored));
            QVERIFY(PasswordHash::matches(PasswordHash::normalizeStored(stored), typed.toLower()));
        } else {
            // The dialog stays for another attempt, which starts from an empty box.
            QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Incorrect password")});
            QVERIFY(dialog.PWEdit->text().isEmpty());
            QTest::keyClicks(dialog.PWEdit, typed);
            dialog.OKBtn->click();
            // A second wrong attempt raises a second prompt and the result stays Rejected, so a
            // wrong entry never closes the dialog by itself.
            QCOMPARE(prompter.count(), 2);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            // For plain and absent settings the ini bytes are compared whole, which shows that a
            // failed check writes nothing; the hash row is skipped because its bytes are not known
            // in advance.
            if (ini != "*")
                QCOMPARE(sandbox.readIni(), ini);
        }
    }

    void enterDoesNotClose()
    {
        EditorSandbox sandbox;
        RecordingPrompter prompter;
        TPWFrm dialog(nullptr, false);
        dialog.show();
        // Both the Return and the Enter key are sent; neither may accept the dialog or raise a
        // prompt, so only OKBtn submits the entry.
        QTest::keyClick(dialog.PWEdit, Qt::Key_Return);
        QTest::keyClick(dialog.PWEdit, Qt::Key_Enter);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(prompter.isEmpty());
        // Button2 hides the dialog and leaves the result Rejected.
        dialog.Button2->click();
        QVERIFY(!dialog.isVisible());
    }

    // Change mode writes only a hash; a legacy plain value is replaced by it.
    void changeStoresHash()
    {
        EditorSandbox sandbox;
        sandbox.writeIni("[Password]\nPW=OldPlain\n");
        RecordingPrompter prompter;
        {
            // This check dialog lives in its own scope and is destroyed before the change dialog
            // opens. It first confirms that "oldplain" matches the legacy "OldPlain".
            TPWFrm check(nullptr, false);
            QTest::keyClicks(check.PWEdit, QStringLiteral("oldplain"));
            QVERIFY(check.PasswordMatches());
        }

        TPWFrm change(nullptr, true);
        QCOMPARE(change.windowTitle(), QStringLiteral("Change password"));
        QCOMPARE(change.PWLabel->text(), QStringLiteral("Enter the new password in the box below"));
        // The new password is masked and typed twice.
        QCOMPARE(change.PWEdit->echoMode(), QLineEdit::Password);
        QVERIFY(change.PWRepeatEdit);
        QCOMPARE(change.PWRepeatEdit->echoMode(), QLineEdit::Password);
        QCOMPARE(change.OKBtn->text(), QStringLiteral("Apply"));
        // Apply follows the first box: it stays disabled while that box is empty and turns on and
        // off as text is typed and cleared.
        QVERIFY(!change.OKBtn->isEnabled());
        QTest::keyClicks(change.PWEdit, QStringLiteral("Fresh1"));
        QVERIFY(change.OKBtn->isEnabled());
        change.PWEdit->clear();
        QVERIFY(!change.OKBtn->isEnabled());
        QTest::keyClicks(change.PWEdit, QStringLiteral("Fresh1"));
        QTest::keyClicks(change.PWRepeatEdit, QStringLiteral("FRESH1"));
        // The repeat box lowers its input, and "Fresh1" with "FRESH1" is then accepted, so entries
        // that differ only in case count as equal.
        QCOMPARE(change.PWRepeatEdit->text(), QStringLiteral("fresh1"));
        change.OKBtn->click();
        QCOMPARE(change.result(), int(QDialog::Accepted));

        const QString stored = SharedSettings::storedPassword();
        QVERIFY(PasswordHash::isHash(stored));
        // The ini is searched in lower case, so neither password may survive in any casing.
        QVERIFY(!sandbox.readIni().toLower().contains("fresh1"));
        QVERIFY(!sandbox.readIni().toLower().contains("oldplain"));

        // Each pair is an entry and whether it must match: the new password typed in capitals
        // passes, and the old plain one no longer does.
        for (const auto &[typed, ok] : {std::pair{"FRESH1", true}, std::pair{"oldplain", false}}) {
            TPWFrm check(nullptr, false);
            QTest::keyClicks(check.PWEdit, QString::fromLatin1(typed));
            QCOMPARE(check.PasswordMatches(), ok);
        }
        // Neither PasswordMatches nor a successful change raises any prompt.
        QVERIFY(prompter.isEmpty());
    }

    // Two entries that differ change nothing; the dialog stays with the second box emptied.
    void changeNeedsTwoEqualEntries_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // The three rows are ways the second entry can differ: other text, empty, or the first
        // entry with one more character.
        QTest::newRow("second differs") << "fresh1" << "fresh2";
        QTest::newRow("second missing") << "fresh1" << "";
        QTest::newRow("second longer") << "fresh1" << "fresh12";
    }
    void changeNeedsTwoEqualEntries()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        EditorSandbox sandbox;
        sandbox.writeIni("[Password]\nPW=old\n");
        RecordingPrompter prompter;
        TPWFrm change(nullptr, true);
        QTest::keyClicks(change.PWEdit, first);
        QTest::keyClicks(change.PWRepeatEdit, second);
        change.OKBtn->click();
        QCOMPARE(prompter.texts(),
                 QStringList{QStringLiteral("The two entries differ. Please type the new password twice.")});
        QCOMPARE(change.result(), int(QDialog::Rejected));
        // Only the repeat box is cleared and the first entry stays for the next try. The stored
        // plain "old" is left as it was and is not even turned into a hash.
        QVERIFY(change.PWRepeatEdit->text().isEmpty());
        QCOMPARE(change.PWEdit->text(), first);
        QCOMPARE(SharedSettings::storedPassword(), QStringLiteral("old"));
    }
};

QTEST_MAIN(TestPassword)
#include "tst_password.moc"
