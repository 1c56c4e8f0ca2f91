#pragma once
// A workstation for the print dialogs: a fresh program folder and information base with a few categories,
// classes and cards, the person played by the test prompter, the date fixed at 19 December 2018.
#include "printing/default_layouts.h"
#include "infobase/infobase.h"
#include "printing/ui/print_services.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QTemporaryDir>

namespace zev::testing {

struct PrintDesk {
    test::Workplace place;
    Session session;
    TestPrompter prompter;
    FakeClock clock{QDateTime(QDate(2018, 12, 19), QTime(10, 0))};
    FakeShell shell;
    QTemporaryDir exports;
    // Declared last and so destroyed first, while the session, prompter, clock and shell handed to
    // it by reference or pointer still exist.
    std::unique_ptr<PrintServices> services;

    // Without `lists`, the category and class tables start empty.
    explicit PrintDesk(bool lists = true) {
        if (!place.open()) qFatal("no workplace");
        // The executables carry the default layouts; the tests take them from the sources.
        copyDefaultLayouts(QStringLiteral(ZEV_SOURCE_DIR "/layouts"),
                           place.programFolder() + QStringLiteral("layouts"));
        session.gs_lrp = place.programFolder();
        session.gs_imago = place.programFolder() + QStringLiteral("imago/");
        session.gs_infopath = place.infoFolder();
        Table* memory = place.infoBase().memory();
        if (!memory->onRow()) memory->append();
        memory->setValue(QStringLiteral("garbage"), QStringLiteral("  ") + exports.path() + QStringLiteral("/ "));
        memory->setValue(QStringLiteral("pheader"), QStringLiteral("COMUNE DI FORLÌ - Cerimoniale"));
        memory->setValue(QStringLiteral("pfooter"), QStringLiteral("Ufficio Relazioni"));
        memory->commit();
        Table& settings = place.table(QStringLiteral("gmemory"));
        if (!settings.onRow()) settings.append();
        for (int i = 1; i <= 10; ++i)
            settings.setValue(QStringLiteral("de%1").arg(i, 2, 10, QLatin1Char('0')),
                              QStringLiteral(" Evento n. %1 ").arg(i));
        settings.setValue(QStringLiteral("de03"), QStringLiteral("  CONCERTO "));
        settings.commit();
        for (const QString& d : {QStringLiteral("SPORT"), QStringLiteral("CULTURA"), QStringLiteral("ASSOCIAZIONI")})
            if (lists) addListRow(QStringLiteral("category"), d);
        for (const QString& d : {QStringLiteral("PREFETTURA"), QStringLiteral("SCUOLA")})
            if (lists) addListRow(QStringLiteral("classify"), d);
        place.table(QStringLiteral("category")).first();
        place.table(QStringLiteral("classify")).first();
        services = std::make_unique<PrintServices>(FormContext{session, place.infoBase(), prompter}, clock, &shell);
    }

    void addListRow(const QString& table, const QString& description) {
        Table& t = place.table(table);
        t.append();
        t.setValue(QStringLiteral("hcode"), description.left(3));
        t.setValue(QStringLiteral("hdesc"), description);
        t.commit();
    }

    PrintContext& context() { return services->context(); }
    QString exportFolder() const { return exports.path() + QLatin1Char('/'); }
};

} // namespace zev::testing
