#include "printing/report_runner.h"

#include "core/save_messages.h"

#include "infobase/connection/database.h"
#include "infobase/work/report_work.h"
#include "infobase/tables/schema.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "printing/label_calibration.h"
#include "printing/layout_parser.h"
#include "printing/parallel_pdf.h"
#include "printing/partial_file.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <filesystem>

namespace zev::printing {

namespace {

// Rows read back from the final result per statement.
constexpr int kReadBatch = 500;

// The final result, read back a batch at a time in its order.
class ResultRows : public RowSource {
public:
    ResultRows(Database& work, QString table, QString result, report_work::Source source, qint64 count)
        : m_work(work), m_table(std::move(table)), m_result(std::move(result)), m_source(std::move(source)),
          m_count(count) {
        for (const FieldDef& f : report_work::fieldsOf(m_source)) m_fields << f.name;
    }
    QStringList fields() const override { return m_fields; }
    qint64 count() const override { return m_count; }
    bool rewind() override {
        m_batch.clear();
        m_next = 0;
        m_last = 0;
        m_end = false;
        m_error.clear();
        return true;
    }
    bool next(QVariantList& values) override {
        if (m_next >= m_batch.size()) {
            if (m_end) return false;
            m_batch.clear();
            m_next = 0;
            const DbResult r = report_work::readResult(m_work, m_table, m_result, m_source, m_last, kReadBatch,
                                                       [this](QVariantList&& v) { m_batch << std::move(v); });
            if (!r) m_error = r.text;
            m_last += m_batch.size();
            if (m_batch.size() < kReadBatch) m_end = true;
            if (m_batch.isEmpty()) return false;
        }
        values = std::move(m_batch[m_next++]);
        return true;
    }
    // The result's rows are numbered 1, 2, ... in its order: a jump is a new starting number.
    bool skip(qint64 n) override {
        const qint64 inBatch = m_batch.size() - m_next;
        if (n <= inBatch) {
            m_next += n;
            return true;
        }
        const qint64 target = m_last + (n - inBatch);
        if (target > m_count) return false;
        m_batch.clear();
        m_next = 0;
        m_last = target;
        m_end = target >= m_count;
        return true;
    }
    QString error() const override { return m_error; }
    const report_work::Source& source() const { return m_source; }

private:
    Database& m_work;
    QString m_table;
    QString m_result;
    report_work::Source m_source;
    qint64 m_count;
    QStringList m_fields;
    QList<QVariantList> m_batch;
    // Index in m_batch of the next row to hand out; equal to the batch size when a refill is due.
    qsizetype m_next = 0;
    // Number of the last row read or jumped over, which runs ahead of the caller: after the first
    // next() on a long list it is already 500.
    qint64 m_last = 0;
    // No further batch is to be read; rows of the current one may still be waiting.
    bool m_end = false;
    QString m_error;
};

class Pages : public ReportPages {
public:
    void printerChosen(const QString& printer) override {
        m_options.labelOffsetMm = printerOffset(m_options.programFolder, printer).mm();
    }
    Pages(Layout layout, RowSource& rows, const ReportVariables& variables, RenderOptions options, QString title)
        : m_layout(std::move(layout)), m_rows(rows), m_variables(variables), m_options(std::move(options)),
          m_title(std::move(title)) {
        // The passes over these rows (counting, then each page looked at) share what they learn.
        m_options.memo = std::make_shared<RenderMemo>();
    }
    const Layout& layout() const override { return m_layout; }
    qint64 rows() const override { return m_rows.count(); }
    RenderResult render(PageCanvas& canvas) override {
        return renderReport(m_layout, m_rows, m_variables, canvas, m_options);
    }
    RenderResult render(PageCanvas& canvas, int knownPageCount) override {
        RenderOptions options = m_options;
        options.knownPageCount = knownPageCount;
        return renderReport(m_layout, m_rows, m_variables, canvas, options);
    }
    RenderResult count() override { return countPages(m_layout, m_rows, m_variables, m_options); }
    QString title() const override { return m_title.isEmpty() ? QFileInfo(m_layout.name).completeBaseName() : m_title; }

    // The rows opened afresh on the thread that calls it, through a connection of their own: the store's
    // connections and cursors belong to the thread that made them, so a count beside the drawing cannot share
    // m_rows. Without it the pages count only on this thread.
    using Reopen = std::function<std::unique_ptr<RowSource>(QString* error)>;
    void setReopen(Reopen reopen) { m_reopen = std::move(reopen); }

    RenderResult renderBeforeCount(PageCanvas& canvas) override {
        RenderOptions options = m_options;
        options.countPending = true;
        return renderReport(m_layout, m_rows, m_variables, canvas, options);
    }
    std::unique_ptr<Counter> counter() override {
        if (!m_reopen) return nullptr;
        return std::make_unique<AsideCounter>(m_layout, m_variables, m_options, m_reopen);
    }
    void counted(Counter& counter, const RenderResult& result) override {
        if (!result.ok) return;
        // The counter drew on the same layout, so its memo's items are ours.
        *m_options.memo = *static_cast<AsideCounter&>(counter).memo;
    }

private:
    class AsideCounter final : public Counter {
    public:
        AsideCounter(const Layout& layout, const ReportVariables& variables, RenderOptions options, Reopen reopen)
            : m_layout(layout), m_variables(variables), m_options(std::move(options)), m_reopen(std::move(reopen)) {
            m_options.progress = nullptr;
            m_options.memo = memo;
        }
        RenderResult run(const std::atomic<bool>& stop) override {
            QString error;
            std::unique_ptr<RowSource> rows = m_reopen(&error);
            if (!rows) {
                RenderResult failed;
                failed.error = error;
                return failed;
            }
            m_options.stop = &stop;
            RenderResult r = countPages(m_layout, *rows, m_variables, m_options);
            m_options.stop = nullptr;
            return r; // the rows' connection closes here, on the thread that opened it
        }
        std::shared_ptr<RenderMemo> memo = std::make_shared<RenderMemo>();

    private:
        const Layout& m_layout;
        ReportVariables m_variables;
        RenderOptions m_options;
        Reopen m_reopen;
    };

    Reopen m_reopen;
    Layout m_layout;
    RowSource& m_rows;
    const ReportVariables& m_variables;
    RenderOptions m_options;
    QString m_title;
};

// Runs the end of the sequence however `printing` leaves it.
class Sequence {
public:
    explicit Sequence(const RunHooks& hooks) : m_hooks(hooks) {
        if (m_hooks.hideWindows) m_hooks.hideWindows();
        if (m_hooks.showWait) m_hooks.showWait(kWaitText);
    }
    ~Sequence() {
        if (m_hooks.closeWait) m_hooks.closeWait();
        if (m_hooks.showWindows) m_hooks.showWindows();
    }

private:
    const RunHooks& m_hooks;
};

// The work table a layout run needs: the fields its texts name, those the steps filter on and those the order
// reads. A preview of the whole card file then copies a fifth of each card instead of its hundred fields; the
// export keeps every field.
report_work::Source sourceForLayout(const ReportChain& chain, const Layout& layout) {
    QSet<QString> names;
    for (const TextTemplate* t : layout.templates())
        names.unite(t->names());
    addSourceFields(names);
    for (const report_work::Condition& c : chain.allConditions()) {
        names.insert(c.field);
        for (const QString& f : c.fields)
            names.insert(f);
    }
    for (const report_work::SortKey& k : chain.sort)
        names.insert(k.field);
    report_work::Source source = chain.source;
    if (source.cardKeys) names << fields::contatto::cognome << fields::contatto::nome << fields::contatto::ente;
    if (!source.howmanyFrom.isEmpty()) {
        if (names.contains(fields::contatto::howmany))
            names.insert(source.howmanyFrom);
        else
            source.howmanyFrom.clear();
    }
    const QList<FieldDef> all = report_work::fieldsOf(chain.source);
    source.fields.clear();
    for (const FieldDef& f : all)
        if (names.contains(f.name)) source.fields << f.name;
    if (source.fields.isEmpty() && !all.isEmpty()) source.fields << all.first().name;
    const auto kept = [&source](const QStringList& list) {
        QStringList out;
        for (const QString& f : list)
            if (source.fields.contains(f, Qt::CaseInsensitive)) out << f;
        return out;
    };
    source.upperFields = kept(source.upperFields);
    source.keyFields = kept(source.keyFields);
    return source;
}

// The rows as a layout reads them: only the fields its texts name, so that a long list does not carry the other
// fields of every card through the engine.
std::unique_ptr<ResultRows> layoutRows(Database& work, const ReportChain& chain, const report_work::Source& built,
                                       const Layout& layout, qint64 count) {
    QSet<QString> names;
    for (const TextTemplate* t : layout.templates()) names.unite(t->names());
    addSourceFields(names);
    report_work::Source source;
    source.table = built.table;
    for (const FieldDef& f : report_work::fieldsOf(built))
        if (names.contains(f.name)) source.fields << f.name;
    if (source.fields.isEmpty()) source.fields = QStringList{report_work::fieldsOf(built).value(0).name};
    return std::make_unique<ResultRows>(work, chain.workTable, chain.sortResult, source, count);
}

QString cacheFolder(const QString& programFolder) { return QDir(programFolder).filePath(QStringLiteral("cache")); }

// Why the work table could not be made, in the person's words; the store's own text goes to the diagnostics.
QString workFailure(const DbResult& r) {
    switch (r.kind) {
    case DbResult::Kind::DiskFull: return QStringLiteral("disco pieno.");
    case DbResult::Kind::ReadOnly:
    case DbResult::Kind::CannotOpen: return QStringLiteral("la cartella o il file di lavoro non si possono scrivere.");
    case DbResult::Kind::Busy: return QStringLiteral("la Base Informativa o il file di lavoro sono occupati.");
    case DbResult::Kind::Damaged: return QStringLiteral("il file di lavoro è danneggiato.");
    default: return QStringLiteral("lettura o scrittura non riuscita.");
    }
}

// A reader of the final result with the work file connection it reads through, for a thread of its own.
class ReaderRows : public RowSource {
public:
    ReaderRows(std::unique_ptr<Database> work, std::unique_ptr<RowSource> rows)
        : m_work(std::move(work)), m_rows(std::move(rows)) {}
    QStringList fields() const override { return m_rows->fields(); }
    qint64 count() const override { return m_rows->count(); }
    bool rewind() override { return m_rows->rewind(); }
    bool next(QVariantList& values) override { return m_rows->next(values); }
    bool skip(qint64 n) override { return m_rows->skip(n); }
    QString error() const override { return m_rows->error(); }

private:
    std::unique_ptr<Database> m_work; // outlives the rows that read through it
    std::unique_ptr<RowSource> m_rows;
};

// Fewer pages than this are drawn on one thread: starting threads and joining parts would cost more than it saves.
constexpr int kPagesInParts = 48;
// The fewest pages a thread is given, and the most threads a print takes of a machine others use too.
constexpr int kPagesPerThread = 16;
constexpr int kMostPdfThreads = 8;

} // namespace

// What build() hands over. Members are destroyed in reverse order, so rows goes before the
// database it refers to; keep work declared first.
struct ReportRunner::Built {
    std::unique_ptr<Database> work;
    std::unique_ptr<ResultRows> rows;
    qint64 count = 0;
};

ReportRunner::ReportRunner(RunEnvironment environment) : m_env(std::move(environment)) {}
ReportRunner::~ReportRunner() = default;

// The path depends on the work table's name alone, so chains that share a workTable also share the
// file.
QString ReportRunner::workFile(const ReportChain& chain) const {
    return QDir(cacheFolder(m_env.programFolder)).filePath(chain.workTable + QStringLiteral(".db"));
}

void ReportRunner::tell(PromptIcon icon, const QString& text) {
    if (!m_env.prompter) return;
    // The wait message stands above every window: it goes first, so that it does not cover the message box.
    if (m_env.hooks.closeWait) m_env.hooks.closeWait();
    m_env.prompter->message(icon, kEmptyResultTitle, text);
}

RunOutcome ReportRunner::fail(const QString& message, bool show, const QString& detail) {
    RunOutcome out;
    out.status = RunOutcome::Status::Failed;
    out.message = message;
    out.detail = detail;
    if (!detail.isEmpty()) qWarning("%s", qPrintable(detail));
    if (show) tell(PromptIcon::Exclamation, message);
    return out;
}

// Builds with every field of the chain's source, for callers that have no layout to narrow it.
std::unique_ptr<ReportRunner::Built> ReportRunner::build(const ReportChain& chain, QString& error) {
    return build(chain, chain.source, error);
}

std::unique_ptr<ReportRunner::Built> ReportRunner::build(const ReportChain& chain, const report_work::Source& source,
                                                         QString& error, QString* detail) {
    if (!m_env.container) {
        error = QStringLiteral("La base di informazioni non è aperta.");
        return nullptr;
    }
    const QString file = workFile(chain);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        error = QStringLiteral("La cartella di lavoro %1 non si può creare.")
                    .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
        return nullptr;
    }
    if (const QString refused = report_work::sourceError(source); !refused.isEmpty()) {
        error = QStringLiteral("La lista non si può preparare: %1.").arg(refused);
        return nullptr;
    }
    auto built = std::make_unique<Built>();
    DbResult r;
    // A work file of an earlier run that fails this one (its pages damaged by a full disk or a crash) is made
    // afresh once; a run that fails on a fresh file removes what it made and says why.
    for (bool fresh = false; !fresh;) {
        built->work = report_work::open(file, &r, &fresh);
        built->count = 0;
        qint64 written = 0;
        if (r) r = report_work::setFinished(*built->work, false);
        if (r) r = report_work::rebuild(*m_env.container, *built->work, chain.workTable, source, written);
        if (r)
            r = report_work::writeResult(*built->work, chain.workTable, source, chain.allConditions(), chain.sort,
                                         chain.sortResult, built->count);
        if (r && built->count == 0 && chain.blankRowWhenEmpty) {
            r = report_work::addBlankRow(*built->work, chain.workTable, chain.sortResult, source);
            built->count = 1;
        }
        if (r) r = report_work::setFinished(*built->work, true);
        if (r) break;
        report_work::discard(std::move(built->work), file);
    }
    if (!r) {
        error = QStringLiteral("La lista non si può preparare nella cartella di lavoro %1: %2")
                    .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()), workFailure(r));
        if (detail) *detail = r.text;
        return nullptr;
    }
    built->rows = std::make_unique<ResultRows>(*built->work, chain.workTable, chain.sortResult, source, built->count);
    return built;
}

// Gives one count per step, in the order of the steps. Any failure returns an empty list, even if
// earlier steps had been counted, with the text in error when the caller passed one.
QList<qint64> ReportRunner::stepCounts(const ReportChain& chain, QString* error) {
    QList<qint64> counts;
    QString e;
    std::unique_ptr<Built> built = build(chain, e);
    if (!built) {
        if (error) *error = e;
        return counts;
    }
    QList<report_work::Condition> so;
    for (const FilterStep& s : chain.steps) {
        // Conditions pile up from step to step. With steps A active, B inactive and C active, the
        // counts are those of A, of A again, and of A with C: an inactive step still gets an
        // entry, equal to the one before it.
        if (s.active) so << s.conditions;
        DbResult r;
        counts << report_work::count(*built->work, chain.workTable, chain.source, so, &r);
        if (!r) {
            if (error) *error = r.text;
            return {};
        }
    }
    return counts;
}

namespace {
// The result together with the work file it is read from.
class OwnedResult : public RowSource {
public:
    // Moving the pointer does not move the Database itself, so the reference inside the rows stays
    // valid.
    OwnedResult(std::unique_ptr<Database> work, std::unique_ptr<RowSource> rows)
        : m_work(std::move(work)), m_rows(std::move(rows)) {}
    QStringList fields() const override { return m_rows->fields(); }
    qint64 count() const override { return m_rows->count(); }
    bool rewind() override { return m_rows->rewind(); }
    bool next(QVariantList& values) override { return m_rows->next(values); }
    QString error() const override { return m_rows->error(); }

private:
    // Declared before m_rows because members are destroyed in reverse order.
    std::unique_ptr<Database> m_work;
    std::unique_ptr<RowSource> m_rows;
};
} // namespace

std::unique_ptr<RowSource> ReportRunner::result(const ReportChain& chain, QString* error) {
    QString e;
    std::unique_ptr<Built> built = build(chain, e);
    if (!built) {
        if (error) *error = e;
        return nullptr;
    }
    // The rows are destroyed before the work file they read.
    return std::make_unique<OwnedResult>(std::move(built->work), std::move(built->rows));
}

RunOutcome ReportRunner::runChannel(const ReportRequest& request, const ChainContext& context) {
    // A named object, so it lives until the function returns; an unnamed temporary would close the
    // wait text and show the windows before printing began.
    const Sequence sequence(m_env.hooks);
    return printing(chainFor(request, context), request.channel, request.destination);
}

QString exportPath(const ReportChain& chain, const QString& destination, const QString& workingFolder,
                   const QString& programFolder, SpreadsheetFormat format, const QDate& today) {
    const QString folder = exportFolder(destination, workingFolder, cacheFolder(programFolder));
    // The destination may be typed with the platform's own separators, while QDir works with
    // forward slashes.
    return QDir(QDir::fromNativeSeparators(folder)).filePath(exportFileName(chain.exportPiece, today, format));
}

RunOutcome ReportRunner::exportTo(Built& built, const ReportChain& chain, const QString& path, bool show) {
    const SpreadsheetFormat format = path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)
                                         ? SpreadsheetFormat::Xlsx
                                         : SpreadsheetFormat::Xls;
    const ExportResult e = exportRows(path, format, *built.rows, m_env.hooks.progress);
    RunOutcome out;
    out.file = path;
    if (e.stopped) {
        out.status = RunOutcome::Status::Stopped;
        out.message = e.error;
        return out;
    }
    if (!e.ok) return fail(e.error, show);
    out.status = RunOutcome::Status::Done;
    out.rows = e.rows;
    out.sheets = e.sheets;
    out.cutCells = e.cutCells;
    out.message = cutCellsNotice(e.cutCells, format);
    if (show && !out.message.isEmpty()) tell(PromptIcon::Information, out.message);
    // A file that no program of this desktop opens would otherwise leave the person with no sign of it.
    if (show && m_env.shell && !m_env.shell->openFile(path))
        tell(PromptIcon::Information, kSavedText.arg(QDir::toNativeSeparators(path)));
    Q_UNUSED(chain);
    return out;
}

RunOutcome ReportRunner::printing(const ReportChain& chain, Channel channel, const QString& destination) {
    // 1. The report variables of the list; the others keep what earlier runs gave them.
    for (auto it = chain.variables.begin(); it != chain.variables.end(); ++it) m_variables.insert(it.key(), it.value());

    // 4. The layout of the preview and the printer: one that cannot be read prints nothing. Read first, since it
    // says which fields the work table needs.
    LayoutResult layout;
    QString error, detail;
    int firstLabel = 0;
    if (channel != Channel::Export) {
        layout = loadLayout(layoutFile(QDir(m_env.programFolder).filePath(QStringLiteral("layouts")), chain.layout));
        if (!layout) return fail(layout.error, true);
        if (!placeLabels(*layout.layout, chain.stock, chain.start, m_env.programFolder, firstLabel, error))
            return fail(error, true);
    }
    const report_work::Source source = layout ? sourceForLayout(chain, *layout.layout) : chain.source;

    // 2, 3. The work table, the filter steps and the order.
    std::unique_ptr<Built> built = build(chain, source, error, &detail);
    if (!built) return fail(error, true, detail);

    // 5. Nothing to output.
    if (built->count == 0 && chain.checkEmpty) {
        tell(PromptIcon::Information, kEmptyResultText);
        RunOutcome out;
        out.status = RunOutcome::Status::Empty;
        out.message = kEmptyResultText;
        return out;
    }
    if (m_env.hooks.hideWindows) m_env.hooks.hideWindows();

    const QDate today = m_env.today.isValid() ? m_env.today : QDate::currentDate();
    if (channel == Channel::Export) {
        if (chain.exportPiece.isEmpty()) return fail(QStringLiteral("Questa lista non si esporta."), true);
        return exportTo(*built, chain,
                        exportPath(chain, destination, m_env.workingFolder, m_env.programFolder, m_env.format, today),
                        true);
    }

    if (!m_env.display) return fail(QStringLiteral("Nessuna anteprima o stampante disponibile."), true);
    RenderOptions options;
    options.programFolder = m_env.programFolder;
    options.today = today;
    options.progress = m_env.hooks.progress;
    options.firstLabel = firstLabel;
    options.homeCountry = m_env.homeCountry;
    const std::unique_ptr<ResultRows> rows = layoutRows(*built->work, chain, source, *layout.layout, built->count);
    Pages pages(*layout.layout, *rows, m_variables, options, chain.documentTitle());
    if (channel == Channel::Preview) {
        const QString file = workFile(chain);
        const QString table = chain.workTable, order = chain.sortResult;
        const report_work::Source read = rows->source();
        const qint64 count = built->count;
        pages.setReopen([file, table, order, read, count](QString* why) -> std::unique_ptr<RowSource> {
            DbResult r;
            std::unique_ptr<Database> work = report_work::openToRead(file, &r);
            if (!work) {
                if (why)
                    *why = QStringLiteral("Il file di lavoro della stampa non si può rileggere: %1")
                                 .arg(QDir::toNativeSeparators(file));
                return nullptr;
            }
            auto reader = std::make_unique<ResultRows>(*work, table, order, read, count);
            return std::make_unique<OwnedResult>(std::move(work), std::move(reader));
        });
    }
    RunOutcome out;
    out.rows = built->count;
    if (channel == Channel::Preview) {
        m_env.display->preview(pages);
        out.status = RunOutcome::Status::Done;
        return out;
    }
    QString printError;
    if (!m_env.display->print(pages, &printError)) {
        if (!printError.isEmpty()) return fail(printError, true);
        out.status = RunOutcome::Status::Cancelled;
        return out;
    }
    out.status = RunOutcome::Status::Done;
    return out;
}

// The fallback for page sets with no cheaper way to count, since it goes through a full render().
// Pages overrides it with countPages, which reads the rows only when the layout has groups.
RenderResult ReportPages::count() {
    // A canvas that wants no page: the bands are placed and nothing is drawn.
    class Counting final : public PageCanvas {
    public:
        bool begin(const Layout&, QString*) override { return true; }
        QPainter* beginPage(int) override { return nullptr; }
        void endPage() override {}
        bool finish(QString*) override { return true; }
        double dotsPerMm() const override { return 1; }
    } counting;
    return render(counting);
}

// Canvas and writer are both gone when this returns, the canvas first, so the file is no longer
// held and the caller can rename or remove it.
RenderResult renderPdf(ReportPages& pages, const QString& file) {
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("ZEV"));
    PagedDeviceCanvas canvas(writer);
    return pages.render(canvas);
}

RunOutcome ReportRunner::runToFile(const ReportChain& chain, const QString& file) {
    for (auto it = chain.variables.begin(); it != chain.variables.end(); ++it) m_variables.insert(it.key(), it.value());
    const QString lower = file.toLower();
    const bool pdf = lower.endsWith(QStringLiteral(".pdf"));
    const bool sheet = lower.endsWith(QStringLiteral(".xls")) || lower.endsWith(QStringLiteral(".xlsx"));
    if (!pdf && !sheet)
        return fail(QStringLiteral("Il file %1 deve finire in .pdf, .xls o .xlsx.").arg(file), false);
    if (sheet && chain.exportPiece.isEmpty()) return fail(QStringLiteral("Questa lista non si esporta."), false);

    LayoutResult layout;
    QString error, detail;
    int firstLabel = 0;
    if (pdf) {
        layout = loadLayout(layoutFile(QDir(m_env.programFolder).filePath(QStringLiteral("layouts")), chain.layout));
        if (!layout) return fail(layout.error, false);
        if (!placeLabels(*layout.layout, chain.stock, chain.start, m_env.programFolder, firstLabel, error))
            return fail(error, false);
    }
    const report_work::Source source = layout ? sourceForLayout(chain, *layout.layout) : chain.source;
    std::unique_ptr<Built> built = build(chain, source, error, &detail);
    if (!built) return fail(error, false, detail);
    if (built->count == 0 && chain.checkEmpty) {
        RunOutcome out;
        out.status = RunOutcome::Status::Empty;
        out.message = kEmptyResultText;
        return out;
    }
    if (sheet) return exportTo(*built, chain, QFileInfo(file).absoluteFilePath(), false);

    if (!QFileInfo(QFileInfo(file).absolutePath()).isDir())
        return fail(QStringLiteral("La cartella %1 non esiste.")
                        .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())),
                    false);
    RenderOptions options;
    options.programFolder = m_env.programFolder;
    options.today = m_env.today.isValid() ? m_env.today : QDate::currentDate();
    options.progress = m_env.hooks.progress;
    options.firstLabel = firstLabel;
    options.homeCountry = m_env.homeCountry;
    const std::unique_ptr<ResultRows> rows = layoutRows(*built->work, chain, source, *layout.layout, built->count);
    Pages pages(*layout.layout, *rows, m_variables, options, chain.documentTitle());
    pages.printerChosen(chain.printer);
    // Written beside its place and renamed over, as the exports are.
    removeDeadPartials(QFileInfo(file).absolutePath());
    const QString temporary = partialPathFor(QFileInfo(file).absoluteFilePath());
    RenderResult r;
    bool drawn = false;
    const int threads =
        m_env.pdfThreads > 0 ? m_env.pdfThreads : std::min(QThread::idealThreadCount(), kMostPdfThreads);
    if (threads > 1 && pagesDrawnApart(*layout.layout)) {
        // A long document is drawn a range of pages per thread; the counting pass tells where each range starts.
        RenderOptions counting = options;
        counting.labelOffsetMm = printerOffset(m_env.programFolder, chain.printer).mm();
        counting.memo = std::make_shared<RenderMemo>();
        const RenderResult counted = countPages(*layout.layout, *rows, m_variables, counting);
        if (counted.ok && counted.pages >= kPagesInParts) {
            PdfInParts job;
            job.layout = &*layout.layout;
            job.variables = &m_variables;
            job.options = counting;
            job.pages = counted.pages;
            job.threads = std::min(threads, counted.pages / kPagesPerThread);
            job.partsFolder = cacheFolder(m_env.programFolder);
            const QString work = workFile(chain);
            const qint64 count = built->count;
            job.openRows = [&, work, count](QString* why) -> std::unique_ptr<RowSource> {
                DbResult opened;
                std::unique_ptr<Database> reader = report_work::openToRead(work, &opened);
                if (!reader) {
                    if (why) *why = QStringLiteral("il file di lavoro non si può rileggere");
                    qWarning("%s", qPrintable(opened.text));
                    return nullptr;
                }
                std::unique_ptr<RowSource> read = layoutRows(*reader, chain, source, *layout.layout, count);
                return std::make_unique<ReaderRows>(std::move(reader), std::move(read));
            };
            r = renderPdfInParts(job, temporary);
            drawn = r.ok || r.stopped;
            // What failed on the way is told to the diagnostics; the document is then drawn on this thread alone.
            if (!drawn) qWarning("PDF in parts not made, drawn on one thread: %s", qPrintable(r.error));
        }
    }
    if (!drawn) r = renderPdf(pages, temporary);
    RunOutcome out;
    out.file = file;
    out.rows = r.rows;
    out.pages = r.pages;
    if (!r.ok || r.stopped) {
        QFile::remove(temporary);
        if (r.stopped) {
            out.status = RunOutcome::Status::Stopped;
            return out;
        }
        return fail(QStringLiteral("Il file %1 non si può scrivere: %2").arg(QDir::toNativeSeparators(file), r.error),
                    false);
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporary).toStdString()),
                            std::filesystem::path(QFile::encodeName(file).toStdString()), ec);
    if (ec) {
        QFile::remove(temporary);
        return fail(QStringLiteral("Il file %1 non si può sostituire.").arg(QDir::toNativeSeparators(file)), false);
    }
    out.status = RunOutcome::Status::Done;
    return out;
}

} // namespace zev::printing
