/*
 * Tests how SharedSettings reads and writes Tarvo.ini in the program folder. It covers the data
 * folder rule, the currency symbols, the viewer's prompt and user directory, and the password
 * keys, along with the cost-unit, version-formatting and file-version helpers. init gives each
 * test function a new numbered program folder under one temporary directory and points Paths at
 * it, so no test sees another's settings file. writeSettings and settingsBytes handle that file as
 * raw bytes, which lets tests check encodings and exact output.
 */
#include <QtTest>
#include <QTemporaryDir>

#include "exception.h"
#include "paths.h"
#include "sharedsettings.h"

class TestSharedSettings : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_program; // the program folder of these tests, with "/"

    void writeSettings(const QByteArray &bytes)
    {
        QFile file(m_program + "Tarvo.ini");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray settingsBytes()
    {
        QFile file(m_program + "Tarvo.ini");
        // A missing file reads as the marker text <missing>, so a file that should exist fails the
        // compare instead of matching an empty expectation.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    void init()
    {
        // init runs before each test function, and the counter gives folders 1, 2, 3 and so on,
        // one per test.
        m_program = Paths::asFolder(m_dir.path()) + QString::number(nextFolderNumber()) + "/";
        QVERIFY(QDir().mkpath(m_program));
        Paths::setProgramFolder(m_program);
    }
    // This resets the process-wide program folder so nothing afterwards points into the temporary
    // directory, which is removed with the test object.
    void cleanupTestCase() { Paths::setProgramFolder(QString()); }

    void dataFolderRule_data()
    {
        QTest::addColumn<QByteArray>("settings"); // "<none>": no file; "%1": the test folder
        QTest::addColumn<QString>("expected");    // relative to the test folder
        // When the Data path is absent or empty, names a folder that does not exist, or names a
        // file, the data folder falls back to data/ inside the program folder.
        QTest::newRow("no settings file") << QByteArray("<none>") << "prog/data/";
        QTest::newRow("no Data section") << QByteArray("[currency]\nmoney1=$\n") << "prog/data/";
        QTest::newRow("empty path") << QByteArray("[Data]\npath=\n") << "prog/data/";
        QTest::newRow("existing folder") << QByteArray("[Data]\npath=%1Shared/\n") << "Shared/";
        // Without its separator the folder is still joined as a folder.
        QTest::newRow("existing folder without separator") << QByteArray("[Data]\npath=%1Shared\n") << "Shared/";
        // Section and key names match regardless of case and backslashes are accepted; the result
        // takes the folder name as it is on disk, Shared rather than shared.
        QTest::newRow("backslashes and other case") << QByteArray("[DATA]\nPath=%1shared\\\n") << "Shared/";
        QTest::newRow("missing folder") << QByteArray("[Data]\npath=%1Nowhere/\n") << "prog/data/";
        QTest::newRow("a file, not a folder") << QByteArray("[Data]\npath=%1Shared/DB.dfg\n") << "prog/data/";
    }
    void dataFolderRule()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, expected);
        const QString root = Paths::asFolder(m_dir.path()) + "rule/";
        QVERIFY(QDir().mkpath(root + "prog/data") && QDir().mkpath(root + "Shared"));
        QFile(root + "Shared/DB.dfg").open(QIODevice::WriteOnly);
        // This is set without a trailing separator, yet the expected folder is root/prog/data/, so
        // the program folder gains one.
        Paths::setProgramFolder(root + "prog");
        // All rows share this root, so the previous row's settings file must go before this row
        // writes its own or leaves none.
        QFile::remove(root + "prog/Tarvo.ini");
        if (settings != "<none>") {
            QFile file(root + "prog/Tarvo.ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The %1 marker becomes the absolute root, so each path in the file is absolute.
            file.write(QString::fromUtf8(settings).replace("%1", root).toUtf8());
        }
        QCOMPARE(SharedSettings::dataFolder(), root + expected);
        // The images folder is images/ inside whatever data folder was chosen.
        QCOMPARE(SharedSettings::imagesFolder(SharedSettings::dataFolder()), root + expected + "images/");
    }

    void defaultsWithoutSettingsFile()
    {
        CurrencyUnits units{"$", "c"};
        // With no settings file, readCurrency leaves both symbols as they were.
        SharedSettings::readCurrency(units);
        QCOMPARE(units.CurrencySymbol, QStringLiteral("$")); // left as it was
        QCOMPARE(SharedSettings::promptForUserName(), 0);
        QVERIFY(!SharedSettings::usePassword());
        QCOMPARE(SharedSettings::userDirectory(), QString());
        QCOMPARE(SharedSettings::storedPassword(), QString());
    }

    void readsCurrency_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("major");
        QTest::addColumn<QString>("minor");
        QTest::newRow("both") << QByteArray("[currency]\nmoney1=$\nmoney2=c\n") << "$" << "c";
        // When the file exists, a key that is present but empty gives an empty symbol. A missing
        // key gives the default: a pound sign for the major unit and p for the minor one.
        QTest::newRow("empty major") << QByteArray("[currency]\nmoney1=\n") << "" << "p";
        QTest::newRow("missing keys") << QByteArray("[Data]\npath=\n") << QStringLiteral("\u00A3") << "p";
        // A lone 0xA3 byte is not valid UTF-8, so it is read as code page 1252, where it is the
        // pound sign.
        QTest::newRow("code page 1252 pound") << QByteArray("[currency]\nmoney1=\xA3\nmoney2=p\n")
                                              << QStringLiteral("\u00A3") << "p";
    }
    void readsCurrency()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, major);
        QFETCH(QString, minor);
        CurrencyUnits units{"x", "y"};
        writeSettings(settings);
        SharedSettings::readCurrency(units);
        QCOMPARE(units.CurrencySymbol, major);
        QCOMPARE(units.SubUnitSymbol, minor);
    }

    void writesCurrencyOnlyIntoExistingFile()
    {
        const CurrencyUnits euros{QStringLiteral("\u20AC"), "c"};
        // writeCurrency does not create a settings file; it only updates one that exists.
        SharedSettings::writeCurrency(euros);
        QVERIFY(!QFile::exists(m_program + "Tarvo.ini"));

        writeSettings("[Data]\npath=\n");
        SharedSettings::writeCurrency(euros);
        // The currency section is appended after a blank line, and the euro sign is written in
        // UTF-8.
        QCOMPARE(settingsBytes(), QByteArray("[Data]\npath=\n\n[currency]\nmoney1=\xE2\x82\xAC\nmoney2=c\n"));
    }

    void readsViewerKeys_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("prompt");
        QTest::addColumn<QString>("dir");
        QTest::newRow("set") << QByteArray("[prompt for username]\nprompt=1\n[default user directory]\ndir=/u\n")
                             << 1 << "/u";
        QTest::newRow("not a number") << QByteArray("[prompt for username]\nprompt=ask\n") << 0 << "";
    }
    void readsViewerKeys()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, prompt);
        QFETCH(QString, dir);
        writeSettings(settings);
        QCOMPARE(SharedSettings::promptForUserName(), prompt);
        QCOMPARE(SharedSettings::userDirectory(), dir);
    }

    void passwordKeysCreateTheFile()
    {
        QVERIFY(!SharedSettings::usePassword());
        SharedSettings::writeUsePassword(true);
        // Unlike writeCurrency, writeUsePassword creates the settings file when it is missing.
        QCOMPARE(settingsBytes(), QByteArray("[use password]\nUPW=1\n"));
        QVERIFY(SharedSettings::usePassword());
        SharedSettings::writePassword("secret");
        QCOMPARE(SharedSettings::storedPassword(), QStringLiteral("secret"));
        SharedSettings::writeUsePassword(false);
        QVERIFY(!SharedSettings::usePassword());
        writeSettings("[use password]\nUPW=on\n");
        // A value that is not a number reads as false, just as prompt=ask reads as 0.
        QVERIFY(!SharedSettings::usePassword()); // not a number: false
    }

    void costUnitTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // Only types 1 to 4 have a unit text; 0, 5 and -1 give an empty string.
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "per m";
        QTest::newRow("2") << 2 << "per sq m";
        QTest::newRow("3") << 3 << "per cubic m";
        QTest::newRow("4") << 4 << "each";
        QTest::newRow("5") << 5 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void costUnitTexts()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QCOMPARE(CostUnitText(type), text);
    }

    void formatsVersions()
    {
        // Each 32-bit argument gives two parts, its high 16 bits then its low 16 bits. So
        // 0x00010002 gives 1.2, 0x00030004 gives 3.4, and 0xFFFF0000 gives 65535.0.
        QCOMPARE(FormatVersion(0x00010002u, 0x00030004u), QStringLiteral("1.2.3.4"));
        QCOMPARE(FormatVersion(0xFFFF0000u, 0x0000FFFFu), QStringLiteral("65535.0.0.65535"));
    }

    void fileVersionOfOwnProgramOnly()
    {
        const QString own = QCoreApplication::applicationFilePath();
        // The running test program reports the project version with a fourth part of 0. A file
        // without version data, or one that does not exist, gives an empty string.
        QCOMPARE(FileVersionText(own), QStringLiteral(PROJECT_VERSION_TEXT ".0"));
        writeSettings("[Data]\n");
        QCOMPARE(FileVersionText(m_program + "Tarvo.ini"), QString());
        QCOMPARE(FileVersionText(m_program + "missing.exe"), QString());
    }

private:
    static int nextFolderNumber()
    {
        static int n = 0;
        return ++n;
    }
};

QTEST_MAIN(TestSharedSettings)
#include "tst_sharedsettings.moc"
