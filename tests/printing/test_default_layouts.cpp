// The program folder's layouts and the defaults inside the program: missing ones are copied, untouched ones follow
// a new default, and one that the workstation changed is never overwritten.
#include "printing/default_layouts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zev;

namespace {

// Creates the missing parent folders first, because the layouts folder doesn't exist yet when a
// test fills it by hand. Truncating makes a second put on the same path replace the content, which
// is how the tests bring a new default.
void put(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// An absent file gives a marker text instead of an empty array, so a failed comparison tells a
// file that never arrived from one that arrived empty.
QByteArray get(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestDefaultLayouts : public QObject {
    Q_OBJECT
private slots:
    void aNewFolderGetsEveryDefault() {
        QTemporaryDir shipped, program;
        put(shipped.filePath(QStringLiteral("r04_lista_riferimenti.json")), "{\"v\": 1}");
        put(shipped.filePath(QStringLiteral("labelx.json")), "{\"l\": 1}");
        // Only the path is built here: copyDefaultLayouts has to create the folder itself.
        const QString layouts = program.filePath(QStringLiteral("layouts"));
        LayoutCopyReport report;
        QVERIFY(copyDefaultLayouts(shipped.path(), layouts, &report));
        // Sorted so that the comparison doesn't depend on the order in which the files were
        // copied.
        report.copied.sort();
        QCOMPARE(report.copied,
                 (QStringList{QStringLiteral("labelx.json"), QStringLiteral("r04_lista_riferimenti.json")}));
        QCOMPARE(get(layouts + QStringLiteral("/labelx.json")), QByteArray("{\"l\": 1}"));
        // A second start finds nothing to do.
        LayoutCopyReport again;
        QVERIFY(copyDefaultLayouts(shipped.path(), layouts, &again));
        // Kept must be empty too: a file still equal to its default isn't reported as the office's
        // own.
        QVERIFY(again.copied.isEmpty() && again.updated.isEmpty() && again.kept.isEmpty());
    }

    void aChangedLayoutIsNeverOverwritten() {
        QTemporaryDir shipped, program;
        const QString layouts = program.filePath(QStringLiteral("layouts"));
        put(shipped.filePath(QStringLiteral("a.json")), "a1");
        put(shipped.filePath(QStringLiteral("b.json")), "b1");
        put(shipped.filePath(QStringLiteral("c.json")), "c1");
        // This first run puts the three defaults in place, so that later runs can tell an
        // untouched file from a changed one.
        QVERIFY(copyDefaultLayouts(shipped.path(), layouts));

        put(layouts + QStringLiteral("/a.json"), "a changed by the office");
        // A removed layout counts as missing, not as changed: the next run brings it back with the
        // new content, c2, and lists it under copied, not updated.
        QVERIFY(QFile::remove(layouts + QStringLiteral("/c.json")));
        // A new version of the program brings new defaults.
        put(shipped.filePath(QStringLiteral("a.json")), "a2");
        put(shipped.filePath(QStringLiteral("b.json")), "b2");
        put(shipped.filePath(QStringLiteral("c.json")), "c2");
        LayoutCopyReport report;
        QVERIFY(copyDefaultLayouts(shipped.path(), layouts, &report));
        QCOMPARE(get(layouts + QStringLiteral("/a.json")), QByteArray("a changed by the office"));
        QCOMPARE(get(layouts + QStringLiteral("/b.json")), QByteArray("b2"));
        QCOMPARE(get(layouts + QStringLiteral("/c.json")), QByteArray("c2"));
        QCOMPARE(report.kept, QStringList{QStringLiteral("a.json")});
        QCOMPARE(report.updated, QStringList{QStringLiteral("b.json")});
        QCOMPARE(report.copied, QStringList{QStringLiteral("c.json")});
        // The changed one stays changed at every later start too.
        put(shipped.filePath(QStringLiteral("a.json")), "a3");
        // Run again with a third default, because the run before must not have recorded the
        // office's text as a default: if it had, a.json would now look untouched and be replaced
        // by a3.
        QVERIFY(copyDefaultLayouts(shipped.path(), layouts));
        QCOMPARE(get(layouts + QStringLiteral("/a.json")), QByteArray("a changed by the office"));
    }

    void layoutsOfAnOlderFolderWithoutRecord() {
        // A folder filled before the record of defaults existed: a file equal to the default is taken as the
        // default; any other may be the office's own work and is kept.
        QTemporaryDir shipped, program;
        const QString layouts = program.filePath(QStringLiteral("layouts"));
        put(shipped.filePath(QStringLiteral("same.json")), "s1");
        put(shipped.filePath(QStringLiteral("other.json")), "o1");
        // Both files are written straight into the folder, without a run of copyDefaultLayouts
        // before them.
        put(layouts + QStringLiteral("/same.json"), "s1");
        put(layouts + QStringLiteral("/other.json"), "office");
        LayoutCopyReport report;
        QVERIFY(copyDefaultLayouts(shipped.path(), layouts, &report));
        QCOMPARE(report.kept, QStringList{QStringLiteral("other.json")});
        // The first run took same.json for the default s1, so it now follows to s2, while
        // other.json stays.
        put(shipped.filePath(QStringLiteral("same.json")), "s2");
        QVERIFY(copyDefaultLayouts(shipped.path(), layouts));
        QCOMPARE(get(layouts + QStringLiteral("/same.json")), QByteArray("s2"));
        QCOMPARE(get(layouts + QStringLiteral("/other.json")), QByteArray("office"));
    }

    void theShippedLayoutsAllArrive() {
        QTemporaryDir program;
        const QString source = QStringLiteral(ZEV_SOURCE_DIR "/layouts");
        LayoutCopyReport report;
        QVERIFY(copyDefaultLayouts(source, program.filePath(QStringLiteral("layouts")), &report));
        // Compared with the folder's own file count, so a layout added to the sources needs no
        // change here.
        QCOMPARE(report.copied.size(), QDir(source).entryList(QDir::Files).size());
        // Without a file known by name, an empty or wrong source folder would pass the count above
        // as 0 equal to 0.
        QVERIFY(report.copied.contains(QStringLiteral("labelx_inviti_barcode.json")));
    }
};

QTEST_GUILESS_MAIN(TestDefaultLayouts)
#include "test_default_layouts.moc"
