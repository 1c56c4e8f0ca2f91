/*
 * Compares the shipped layouts with those in the program folder by SHA-256 digest and decides file
 * by file whether to copy, replace or keep. Three digests meet in copyDefaultLayouts: the shipped
 * file's, the present file's and the one in the manifest from an earlier run. The manifest is read
 * before the loop, changed in memory and written after it. A file that fails is noted and the loop
 * goes on, so one bad layout does not hold back the others.
 */
#include "printing/default_layouts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSaveFile>

namespace zev {

namespace {

const QString kManifest = QStringLiteral(".defaults");

// Gives 64 hex digits, the width that readManifest expects before the two blanks.
QByteArray digest(const QByteArray& content) {
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

bool readFile(const QString& path, QByteArray* content) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    *content = f.readAll();
    // readAll returns whatever it got, so only the error state tells a broken read from a complete
    // one.
    return f.error() == QFileDevice::NoError;
}

// Written under a temporary name and renamed, so that a layout is never left half written.
bool writeFile(const QString& path, const QByteArray& content) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The result of write needs no check here: after a failed write, commit returns false and the
    // old file stays.
    f.write(content);
    return f.commit();
}

QMap<QString, QByteArray> readManifest(const QString& path) {
    QMap<QString, QByteArray> m;
    QByteArray text;
    if (!readFile(path, &text)) return m;
    for (const QByteArray& line : text.split('\n')) {
        const int blank = line.indexOf("  ");
        // Hex digits hold no blank, so the first pair of blanks in a good line is at 64 and the
        // name starts at 66, even if it has blanks itself. Other lines are ignored.
        if (blank == 64) m.insert(QString::fromUtf8(line.mid(66)), line.left(64));
    }
    return m;
}

} // namespace

DbResult copyDefaultLayouts(const QString& sourceFolder, const QString& layoutsFolder, LayoutCopyReport* report) {
    LayoutCopyReport local;
    LayoutCopyReport& r = report ? *report : local;
    const QDir target(layoutsFolder);
    if (!QDir().mkpath(layoutsFolder))
        return DbResult::error(QStringLiteral("cannot create the folder %1").arg(layoutsFolder), 1105);
    const QString manifestPath = target.filePath(kManifest);
    QMap<QString, QByteArray> manifest = readManifest(manifestPath);
    const QMap<QString, QByteArray> before = manifest;
    QStringList failed;

    QDirIterator it(sourceFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString name = QDir(sourceFolder).relativeFilePath(source);
        QByteArray shipped;
        if (!readFile(source, &shipped)) {
            failed << name;
            continue;
        }
        const QString path = target.filePath(name);
        const QByteArray shippedDigest = digest(shipped);
        QByteArray present;
        if (!QFile::exists(path)) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!writeFile(path, shipped)) {
                failed << name;
                continue;
            }
            manifest[name] = shippedDigest;
            r.copied << name;
            continue;
        }
        if (!readFile(path, &present)) {
            failed << name;
            continue;
        }
        const QByteArray presentDigest = digest(present);
        if (presentDigest == shippedDigest) {
            manifest[name] = shippedDigest; // the default as it is now, whoever put it there
            continue;
        }
        // A name missing from the manifest gives an empty value, which cannot equal a digest, so a
        // file of unknown origin falls through to `kept`.
        if (manifest.value(name) == presentDigest) {
            // Still the default copied earlier: the workstation did not change it, so the new default replaces it.
            if (!writeFile(path, shipped)) {
                failed << name;
                continue;
            }
            manifest[name] = shippedDigest;
            r.updated << name;
            continue;
        }
        r.kept << name;
    }

    // Reached even when some layouts failed, so that the ones that were copied are still
    // recognised as defaults next time.
    if (manifest != before) {
        QByteArray text;
        for (auto m = manifest.begin(); m != manifest.end(); ++m)
            text += m.value() + "  " + m.key().toUtf8() + '\n';
        if (!writeFile(manifestPath, text)) failed << kManifest;
    }
    if (!failed.isEmpty())
        return DbResult::error(
            QStringLiteral("cannot copy the layouts %1 into %2").arg(failed.join(QStringLiteral(", ")), layoutsFolder),
            1105);
    return DbResult::success();
}

namespace printing {
void furnishLayouts(const QString& programFolder) {
    copyDefaultLayouts(QStringLiteral(":/zev/layouts"), QDir(programFolder).filePath(QStringLiteral("layouts")));
}
} // namespace printing

} // namespace zev
