// The SQL access layer over a real SQLite file: error names and texts, scalar queries, cursor
// checks and a lock held by another connection.

#include "TestMain.h"
#include "library/CSQL3DB.h"
#include "library/CSQL3Exception.h"
#include "library/SqlText.h"

#include <functional>
#include <sqlite3.h>

using skyloom::CSQL3DB;
using skyloom::CSQL3Exception;
using skyloom::CSQL3Query;

// QTest data columns need a registered type, so each row can carry its own lambda.
Q_DECLARE_METATYPE(std::function<void(CSQL3DB&)>)

class TestSqlLayer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every test uses the same file; OpenWithRows drops and recreates T, so rows from earlier
    // tests never remain.
    QString Path() const { return m_dir.filePath("layer.skdb"); }

    // Opens the test file with one table of three rows.
    void OpenWithRows(CSQL3DB& db) {
        db.Open(Path());
        db.Execute("DROP TABLE IF EXISTS T; CREATE TABLE T (N INTEGER, S TEXT);"
                   "INSERT INTO T VALUES (1, 'one'); INSERT INTO T VALUES (2, NULL);"
                   "INSERT INTO T VALUES (3, 'three');");
    }

private slots:
    // Known codes get their SQLite names. 26, -1 and 999 all fall to UNKNOWN_ERROR, and 1000 is
    // the layer's own error code.
    void errorNames_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "SQLITE_OK";
        QTest::newRow("5") << 5 << "SQLITE_BUSY";
        QTest::newRow("25") << 25 << "SQLITE_RANGE";
        QTest::newRow("26") << 26 << "UNKNOWN_ERROR";
        QTest::newRow("-1") << -1 << "UNKNOWN_ERROR";
        QTest::newRow("999") << 999 << "UNKNOWN_ERROR";
        QTest::newRow("100") << 100 << "SQLITE_ROW";
        QTest::newRow("101") << 101 << "SQLITE_DONE";
        QTest::newRow("1000") << 1000 << "CPPSQLITE_ERROR";
    }

    void errorNames() {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(QString(skyloom::SqlErrorName(code)), name);
    }

    // Each row runs one action on a freshly filled table. Errors raised while preparing carry no
    // SQLite text, while those from Execute and from stepping keep it.
    void errorTexts_data() {
        QTest::addColumn<std::function<void(CSQL3DB&)>>("action");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        using Action = std::function<void(CSQL3DB&)>;
        QTest::newRow("syntax error carries no detail")
            << Action([](CSQL3DB& db) { db.Query("SELEC * FROM T;"); }) << 1 << "SQLITE_ERROR[1]: ";
        QTest::newRow("missing table in a query")
            << Action([](CSQL3DB& db) { db.Query("SELECT * FROM Shortcuts;"); }) << 1
            << "SQLITE_ERROR[1]: ";
        QTest::newRow("execute carries SQLite's text")
            << Action([](CSQL3DB& db) { db.Execute("CREATE TABLE T (X);"); }) << 1
            << "SQLITE_ERROR[1]: table T already exists";
        // An empty result throws, while a row holding NULL reads as 0, as scalarQueries shows.
        QTest::newRow("scalar query without a row")
            << Action([](CSQL3DB& db) { db.QueryInt("SELECT N FROM T WHERE N > 99;"); }) << 1000
            << "CPPSQLITE_ERROR[1000]: Invalid scalar query";
        // Valid indexes run from 0 to count - 1, so index 2 of two columns is rejected.
        QTest::newRow("column index at the count")
            << Action([](CSQL3DB& db) { db.Query("SELECT N, S FROM T;").ColumnText(2); }) << 1000
            << "CPPSQLITE_ERROR[1000]: Invalid field index requested";
        QTest::newRow("negative column index")
            << Action([](CSQL3DB& db) { db.Query("SELECT N FROM T;").ColumnName(-1); }) << 1000
            << "CPPSQLITE_ERROR[1000]: Invalid field index requested";
        // A default-built query has no statement, so MoveNext throws.
        QTest::newRow("cursor without a statement")
            << Action([](CSQL3DB&) { CSQL3Query().MoveNext(); }) << 1000
            << "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer";
        QTest::newRow("database not open") << Action([](CSQL3DB& db) {
            db.Close();
            db.Execute("SELECT 1;");
        }) << 1000 << "CPPSQLITE_ERROR[1000]: Database not open";
        // The smallest 64-bit integer has no positive absolute value. The error comes while
        // stepping, so SQLite's text is kept.
        QTest::newRow("runtime error while stepping")
            << Action([](CSQL3DB& db) { db.Query("SELECT abs(-9223372036854775807 - 1);"); }) << 1
            << "SQLITE_ERROR[1]: integer overflow";
    }

    void errorTexts() {
        QFETCH(std::function<void(CSQL3DB&)>, action);
        QFETCH(int, code);
        QFETCH(QString, message);
        CSQL3DB db;
        OpenWithRows(db);
        try {
            action(db);
            // Reached only if the action returned normally.
            QFAIL("no exception");
        } catch (const CSQL3Exception& error) {
            QCOMPARE(error.Code(), code);
            QCOMPARE(error.Message(), message);
        }
    }

    // QueryInt reads the first column as an int. 1 + 2 + 3 + 0.75 = 6.75 becomes 6, NULL becomes
    // 0, and '42abc' gives its leading 42.
    void scalarQueries_data() {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<int>("value");
        QTest::newRow("TOTAL over no rows")
            << QByteArray("SELECT TOTAL(N) FROM T WHERE N > 9;") << 0;
        QTest::newRow("TOTAL drops the fraction")
            << QByteArray("SELECT TOTAL(N) + 0.75 FROM T;") << 6;
        QTest::newRow("COUNT") << QByteArray("SELECT COUNT(*) FROM T;") << 3;
        QTest::newRow("NULL reads as 0") << QByteArray("SELECT MAX(N) FROM T WHERE N > 9;") << 0;
        QTest::newRow("leading digits only") << QByteArray("SELECT '42abc';") << 42;
    }

    void scalarQueries() {
        QFETCH(QByteArray, sql);
        QFETCH(int, value);
        CSQL3DB db;
        OpenWithRows(db);
        QCOMPARE(db.QueryInt(sql), value);
    }

    void quotedTextStaysText() {
        // A name that holds quotes and SQL finds only itself, whatever the stored form does.
        CSQL3DB db;
        OpenWithRows(db);
        const char* name = "x' OR '1'='1";
        // %q doubles the single quotes, so the whole name is stored as one literal string.
        db.Execute(skyloom::SqlText("INSERT INTO T VALUES (4, '%q');", name));
        QCOMPARE(db.QueryInt(skyloom::SqlText("SELECT COUNT(*) FROM T WHERE S='%q';", name)), 1);
        QCOMPARE(db.QueryInt(skyloom::SqlText("SELECT N FROM T WHERE S='%q';", name)), 4);
        // %s inserts its argument raw and %q doubles the quote. A percent sign inside an argument
        // is not read as a directive.
        QCOMPARE(skyloom::SqlText("%s='%q' AND N=%d", "S", "it's 100%", 7),
                 QByteArray("S='it''s 100%' AND N=7"));
    }

    void cursorWalksRowsAndHandsOverItsStatement() {
        CSQL3DB db;
        OpenWithRows(db);
        CSQL3Query query = db.Query("SELECT S, N FROM T ORDER BY N;");
        QCOMPARE(query.ColumnCount(), 2);
        QCOMPARE(QByteArray(query.ColumnName(0)), "S");
        QStringList seen;
        while (!query.AtEnd()) {
            const char* text = query.ColumnText(0);
            // A NULL column comes back as a null pointer, so it is checked before conversion.
            seen << (text ? QString::fromUtf8(text) : QString("<null>"));
            query.MoveNext();
        }
        QCOMPARE(seen, (QStringList{"one", "<null>", "three"}));

        CSQL3Query moved;
        moved = db.Query("SELECT N FROM T;");
        // The statement passes through move assignment and move construction. The moved-from query
        // has none left, so AtEnd throws.
        CSQL3Query taken = std::move(moved);
        QVERIFY(!taken.AtEnd());
        QVERIFY_THROWS_EXCEPTION(CSQL3Exception, moved.AtEnd());
        // Execute returns the number of rows changed, 3 here.
        QCOMPARE(db.Execute("UPDATE T SET N = N + 1;"), 3);
    }

    void writeLockOfAnotherConnectionTimesOut() {
        {
            // Scoped so the setup connection is closed before the other connection takes the lock.
            CSQL3DB setup;
            OpenWithRows(setup);
        }
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(Path().toUtf8(), &other), SQLITE_OK);
        // The insert stays uncommitted while the exclusive lock is held.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO T VALUES (4, 'x');", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        CSQL3DB db;
        // The query waits 100 ms for the lock before failing.
        db.SetBusyTimeout(100);
        db.Open(Path());
        try {
            db.QueryInt("SELECT COUNT(*) FROM T;");
            QFAIL("no exception");
        } catch (const CSQL3Exception& error) {
            // Reading the schema already needs the lock, so the statement fails in Prepare,
            // which gives no detail text.
            QCOMPARE(error.Message(), "SQLITE_BUSY[5]: ");
        }
        // The rollback undoes the insert of row 4, so the count is 3 again.
        sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(db.QueryInt("SELECT COUNT(*) FROM T;"), 3);
    }
};

SKYLOOM_TEST_MAIN(TestSqlLayer, QCoreApplication)
#include "tst_sql_layer.moc"
