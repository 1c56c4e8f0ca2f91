// A file operation that fails is told by its kind, as a database's failure is: a full disk is full, a folder that
// cannot be written is read-only, a folder or share that went away is out of reach.
#include "core/save_messages.h"
#include "infobase/connection/file_safety.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

using namespace zev;

class TestFileFailures : public QObject {
    Q_OBJECT
private slots:
    void kindOfTheSystemsError_data() {
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << ENOSPC << "Motivo: il disco è pieno.";
        QTest::newRow("read-only file system") << EROFS << "Motivo: la Base Informativa è in una cartella o in un file di sola lettura.";
        QTest::newRow("operation not permitted") << EPERM << "Motivo: la Base Informativa è in una cartella o in un file di sola lettura.";
        QTest::newRow("share gone") << ESTALE << "Motivo: la Base Informativa non è raggiungibile (cartella di rete scollegata, "
                                                 "server spento o rete interrotta).";
    }
    void kindOfTheSystemsError() {
        QFETCH(int, systemError);
        QFETCH(QString, reason);
        QCOMPARE(failureReason(files::failureOfFile(systemError, QStringLiteral("raw"), 1105)), reason);
    }

    // A copy into a folder that is not there says so, and leaves nothing behind; a copy that works is whole.
    void copyIntoAFolderThatWentAway() {
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("INFOBASE.db"));
        QFile f(from);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'z'));
        f.close();
        const QString gone = dir.filePath(QStringLiteral("scollegata/INFOBASE.db"));
        const DbResult r = files::durableCopy(from, gone, 1105);
        QCOMPARE(r.kind, DbResult::Kind::CannotOpen);
        QCOMPARE(r.nativeCode, 1105);
        QVERIFY(!QFile::exists(gone));
        const QString copy = dir.filePath(QStringLiteral("IBBK.db"));
        QVERIFY(files::durableCopy(from, copy, 1105));
        QCOMPARE(QFileInfo(copy).size(), 100000);
    }
};

QTEST_GUILESS_MAIN(TestFileFailures)
#include "test_file_failures.moc"
