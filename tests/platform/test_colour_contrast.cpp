// The program's own colours are readable: every text colour it sets stands out from the background it is drawn on
// by at least 4.5:1 (3:1 for large text), measured the way the accessibility guidelines measure it. A colour drawn
// on the window's background is measured on the light backgrounds the program may get there.
#include "cards/card_browsing.h"
#include "cards/name_lookup_model.h"
#include "platform/contrast.h"
#include "platform/ui/program_colours.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QTest>

using namespace zev;

namespace {

QColor c(const char* name) { return QColor(QLatin1String(name)); }

} // namespace

class TestColourContrast : public QObject {
    Q_OBJECT
private slots:
    void ratioMatchesTheGuidelines_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same") << QColor(0x77, 0x77, 0x77) << QColor(0x77, 0x77, 0x77) << 1.0;
        QTest::newRow("either way round") << QColor(Qt::white) << QColor(0x76, 0x76, 0x76) << 4.54;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    }
    void ratioMatchesTheGuidelines() {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(contrastRatio(text, background) - ratio) < 0.01, qPrintable(QString::number(contrastRatio(text, background))));
    }

    // A dark or high-contrast palette keeps its own text colour where the program's would not read on it.
    void ownColourGivesWayToTheSystemsWhereItWouldNotRead() {
        const QColor systemText(Qt::white);
        QCOMPARE(readableOn(c(colours::kTitle), QColor(Qt::black), systemText), systemText);
        QCOMPARE(readableOn(c(colours::kTitle), QColor(0xef, 0xef, 0xef), systemText), c(colours::kTitle));
    }

    void everyOwnColourIsReadable_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background"); // invalid: the window's background
        QTest::addColumn<bool>("large");
        const QColor window;
        QTest::newRow("access form title") << c(colours::kTitle) << c(colours::kAccessBackground) << true;
        QTest::newRow("access form subtitle") << c(colours::kSubtitle) << c(colours::kAccessBackground) << false;
        QTest::newRow("titles on the window") << c(colours::kTitle) << window << false;
        QTest::newRow("call card status band") << c(colours::kBandText) << c(colours::kBand) << false;
        QTest::newRow("start-up title") << c(colours::kTopgateTitle) << c(colours::kTopgateBackground) << true;
        QTest::newRow("start-up release") << c(colours::kTopgateRelease) << c(colours::kTopgateBackground) << false;
        QTest::newRow("card form looking") << c(colours::kLooking) << window << false;
        QTest::newRow("card form editing") << c(colours::kEditing) << window << false;
        QTest::newRow("view filter on") << c(kFilterOnColour) << window << false;
        QTest::newRow("view filter off") << c(kFilterOffColour) << window << false;
        QTest::newRow("name lookup current row") << QColor(Qt::black) << NameLookupModel::currentRowColour() << false;
        QTest::newRow("card search highlight") << QColor(Qt::black) << QColor(128, 255, 128) << false;
        // The about box's name, large and bold, changes between blue and red.
        QTest::newRow("about box blue") << QColor(Qt::blue) << window << true;
        QTest::newRow("about box red") << QColor(Qt::red) << window << true;
    }
    void everyOwnColourIsReadable() {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(bool, large);
        const double needed = large ? kLargeTextContrast : kBodyTextContrast;
        // On the window: the palette this program gets here, its style's own, and plain white.
        const QList<QColor> backgrounds =
            background.isValid() ? QList<QColor>{background}
                                 : QList<QColor>{QApplication::palette().color(QPalette::Window),
                                                 QApplication::style()->standardPalette().color(QPalette::Window),
                                                 QColor(Qt::white)};
        for (const QColor& b : backgrounds)
            QVERIFY2(contrastRatio(text, b) >= needed,
                     qPrintable(QStringLiteral("%1 on %2: %3:1, needs %4:1")
                                    .arg(text.name(), b.name())
                                    .arg(contrastRatio(text, b), 0, 'f', 2)
                                    .arg(needed)));
    }
};

QTEST_MAIN(TestColourContrast)
#include "test_colour_contrast.moc"
