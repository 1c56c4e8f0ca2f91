// The one picture loader of the forms: a picture that is missing or unreadable gives nothing to paint, so that a
// form can show its caption in its place; a readable one gives every size its file holds.
#include "platform/ui/pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace zev;

namespace {

bool writePicture(const QString& path, int side, const char* format) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    return image.save(path, format);
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(writePicture(m_dir.filePath(QStringLiteral("a_exit1.bmp")), 16, "BMP"));
        QVERIFY(writeBytes(m_dir.filePath(QStringLiteral("broken.bmp")), "not a picture at all"));
        QVERIFY(writeBytes(m_dir.filePath(QStringLiteral("empty.jpg")), {}));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.bmp")));
    }

    void loads_data() {
        QTest::addColumn<bool>("inFolder"); // false: no pictures folder is known
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("side"); // 0: nothing to paint
        QTest::newRow("a readable picture") << true << "a_exit1.bmp" << 16;
        QTest::newRow("a missing file") << true << "missing.bmp" << 0;
        QTest::newRow("a file no reader takes") << true << "broken.bmp" << 0;
        QTest::newRow("an empty file") << true << "empty.jpg" << 0;
        QTest::newRow("a folder of that name") << true << "folder.bmp" << 0;
        QTest::newRow("no name") << true << "" << 0;
        QTest::newRow("no pictures folder") << false << "a_exit1.bmp" << 0;
    }
    void loads() {
        QFETCH(bool, inFolder);
        QFETCH(QString, name);
        QFETCH(int, side);
        const QString folder = inFolder ? m_dir.path() : QString();
        const QPixmap pixmap = imagoPixmap(folder, name);
        const QIcon icon = imagoIcon(folder, name);
        QCOMPARE(pixmap.isNull(), side == 0);
        QCOMPARE(icon.isNull(), side == 0);
        if (side > 0) {
            QCOMPARE(pixmap.size(), QSize(side, side));
            QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(side, side)});
        }
        // Where the file gives nothing, the style's own picture stands in.
        const QIcon withFallback = imagoIcon(folder, name, QStyle::SP_DialogCloseButton);
        const QImage shown = withFallback.pixmap(QSize(16, 16)).toImage();
        if (side > 0)
            QCOMPARE(shown.pixelColor(8, 8), QColor(Qt::darkBlue));
        else
            QCOMPARE(shown,
                     QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(QSize(16, 16)).toImage());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
