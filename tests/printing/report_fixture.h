#pragma once
// A small card file whose cards tell the filters, titles and orders of the lists apart, with the runner of a
// workstation on it and a display that draws what the preview or the printer would get onto a PDF file.
#include "infobase/tables/schema.h"
#include "printing/report_context.h"
#include "printing/report_runner.h"
#include "support/fakes.h"
#include "support/test_prompter.h"
#include "support/workplace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zev::testing {

class PdfDisplay : public printing::ReportDisplay {
public:
    explicit PdfDisplay(QString file) : m_file(std::move(file)) {}
    void preview(printing::ReportPages& pages) override {
        ++previews;
        title = pages.title();
        last = printing::renderPdf(pages, m_file);
    }
    bool print(printing::ReportPages& pages, QString*) override {
        ++printChoices;
        if (cancel) return false;
        last = printing::renderPdf(pages, m_file);
        return true;
    }
    int previews = 0;
    int printChoices = 0;
    bool cancel = false;
    QString title; // of the last preview
    printing::RenderResult last;
    const QString& file() const { return m_file; }

private:
    QString m_file;
};

// The cards, by stored surname:
//   rossi      " cultura "  vip svip, e03 ce03 np03=2, howmany 7, Comune / Assessore
//   Bianchi    CULTURA      classeb Scuola, e03 np03=2 (not confirmed), Comune / Sindaco
//   Verdi      SPORT        classea Scuola, vip, e01, e03 ce03 np03=0, Comune / Consigliere
//   de Luca    SPORT        e01, e02
//   Àlfieri    CULTURA      svip
//   Zeta       CULTURA      marked deleted
struct ReportPlace {
    test::Workplace place;
    TestPrompter prompter;
    FakeShell shell;
    QTemporaryDir out;
    std::unique_ptr<PdfDisplay> display;
    std::unique_ptr<printing::ReportRunner> runner;
    QMap<QString, qint64> numbers; // card numbers by stored surname

    bool open() {
        if (!place.open() || !out.isValid()) return false;
        // The program folder gets the layouts as a new installation would.
        const QString layouts = place.programFolder() + QStringLiteral("layouts/");
        QDir().mkpath(layouts);
        for (const QString& f : QDir(QStringLiteral(ZEV_SOURCE_DIR "/layouts")).entryList(QDir::Files))
            if (!QFile::exists(layouts + f))
                QFile::copy(QStringLiteral(ZEV_SOURCE_DIR "/layouts/") + f, layouts + f);
        Table& g = place.table(QStringLiteral("gmemory"));
        g.first();
        g.setValue(QStringLiteral("de01"), QStringLiteral(" Inaugurazione "));
        g.setValue(QStringLiteral("de02"), QStringLiteral("Festa"));
        g.setValue(QStringLiteral("de03"), QStringLiteral("CONCERTO"));
        if (!g.commit()) return false;
        Table* memory = place.infoBase().memory();
        memory->setValue(QStringLiteral("pheader"), QStringLiteral("Prefettura di Zevaria - Ufficio Protocollo"));
        memory->setValue(QStringLiteral("pfooter"), QStringLiteral("Piazza del Municipio 1"));
        if (!memory->commit()) return false;
        auto card = [&](const QString& cognome, QVariantMap fields) {
            fields.insert(QStringLiteral("cognome"), cognome);
            if (!fields.contains(QStringLiteral("nome"))) fields.insert(QStringLiteral("nome"), QStringLiteral("Nome"));
            numbers.insert(cognome, place.addCard(fields));
            return numbers.value(cognome) > 0;
        };
        bool ok = card(QStringLiteral("rossi"), {{"nome", "mario"}, {"categoria", " cultura "}, {"vip", 1}, {"svip", 1},
                                                 {"e03", 1}, {"ce03", 1}, {"np03", 2}, {"howmany", 7},
                                                 {"ente", "Comune"}, {"carica", "Assessore"}});
        ok = ok && card(QStringLiteral("Bianchi"), {{"nome", "Anna"}, {"categoria", "CULTURA"}, {"classeb", "Scuola"},
                                                    {"e03", 1}, {"np03", 2}, {"ente", "Comune"}, {"carica", "Sindaco"}});
        ok = ok && card(QStringLiteral("Verdi"), {{"nome", "Luca"}, {"categoria", "SPORT"}, {"classea", " scuola"},
                                                  {"vip", 1}, {"e01", 1}, {"e03", 1}, {"ce03", 1}, {"np03", 0},
                                                  {"ente", "Comune"}, {"carica", "Consigliere"}});
        ok = ok && card(QStringLiteral("de Luca"), {{"nome", "Pia"}, {"categoria", "SPORT"}, {"e01", 1}, {"e02", 1}});
        ok = ok && card(QStringLiteral("Àlfieri"), {{"nome", "Bea"}, {"categoria", "CULTURA"}, {"svip", 1}});
        ok = ok && card(QStringLiteral("Zeta"), {{"categoria", "CULTURA"}, {"e03", 1}});
        if (!ok) return false;
        Table& cards = place.cards();
        cards.setOrder(QStringLiteral("v0"));
        if (!cards.seek(numbers.value(QStringLiteral("Zeta"))) || !cards.markDeleted() || !cards.commit()) return false;
        makeRunner();
        return true;
    }

    void makeRunner(const QString& workingFolder = {}) {
        display = std::make_unique<PdfDisplay>(out.filePath(QStringLiteral("shown.pdf")));
        printing::RunEnvironment env;
        env.container = place.infoBase().container();
        env.programFolder = place.programFolder();
        env.workingFolder = workingFolder;
        env.prompter = &prompter;
        env.shell = &shell;
        env.display = display.get();
        env.today = QDate(2018, 12, 19);
        runner = std::make_unique<printing::ReportRunner>(env);
    }

    printing::ChainContext context() { return printing::chainContextOf(place.infoBase()); }
    printing::ReportChain chain(const printing::ReportRequest& r) { return printing::chainFor(r, context()); }

    // One field of every row of the final result, in its order.
    QStringList column(const printing::ReportChain& chain, const QString& field, QString* error = nullptr) {
        QStringList values;
        std::unique_ptr<printing::RowSource> rows = runner->result(chain, error);
        if (!rows) return {QStringLiteral("<no result>")};
        const int i = rows->fields().indexOf(field);
        QVariantList v;
        while (rows->next(v)) values << v.value(i).toString();
        return values;
    }

    void addCall(const QDateTime& when, const QString& cognome) {
        Table& calls = place.table(QStringLiteral("cagenda"));
        calls.append();
        calls.setValue(QStringLiteral("when"), when);
        calls.setValue(QStringLiteral("cognome"), cognome);
        calls.setValue(QStringLiteral("forwhat"), QStringLiteral("Richiesta di ") + cognome);
        calls.commit();
    }
};

} // namespace zev::testing
