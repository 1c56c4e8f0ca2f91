/*
 * Splits the pages into ranges, draws each on a thread of its own into a part file, then joins the
 * parts into the target and counts the pages that came out. The calling thread starts the workers,
 * waits on a condition variable and passes their progress on; it shares with them a stop flag, the
 * number still running and each worker's Part. All threads are joined before a result is read, and
 * every return after the target has been created removes it again unless the result is ok.
 */
#include "printing/parallel_pdf.h"

#include "printing/page_canvas.h"
#include "printing/partial_file.h"
#include "printing/pdf_join.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zev::printing {

namespace {

// One range of pages and what its thread made of it.
struct Part {
    int first = 0;
    int last = -1; // -1: to the end of the document
    QString file;
    RenderResult result;
    // Written by the part's thread while the waiting thread reads them, hence atomic. -1 means no
    // report yet, and such a part adds nothing to the progress.
    std::atomic<qint64> firstRow{-1}; // the row of the first progress report, and the latest one
    std::atomic<qint64> lastRow{-1};
};

QString failedText(const Layout& layout, const QString& what) {
    return QStringLiteral("Stampa con il layout \"%1\" non riuscita: %2.").arg(layout.name, what);
}

} // namespace

bool pagesDrawnApart(const Layout& layout) {
    if (layout.kind == Layout::Kind::Labels) return true;
    return layout.groups.isEmpty() && layout.totals.isEmpty();
}

RenderResult renderPdfInParts(const PdfInParts& job, const QString& file) {
    RenderResult out;
    // At least one thread and never more than there are pages. The division below rounds up: 10
    // pages on 4 threads give 13 / 4 = 3 a part, so the ranges 0-2, 3-5, 6-8 and 9 to the end; 5
    // pages on 4 threads give 2 a part and only three parts.
    const int threads = std::max(1, std::min(job.threads, job.pages));
    const int perPart = (job.pages + threads - 1) / std::max(1, threads);
    const QFileInfo target(file);
    const QDir folder(job.partsFolder.isEmpty() ? target.absolutePath() : job.partsFolder);
    // Runs before this job's own parts exist, because it also deletes partial files that carry
    // this process's number.
    if (!job.partsFolder.isEmpty()) removeDeadPartials(folder.path());
    std::vector<std::unique_ptr<Part>> parts;
    for (int first = 0; first < job.pages; first += perPart) {
        auto part = std::make_unique<Part>();
        part->first = first;
        part->last = first + perPart >= job.pages ? -1 : first + perPart - 1;
        // The part number keeps the names apart, since computer and process are the same for all:
        // Lista.pdf gives Lista.1.pdf, Lista.2.pdf and so on, each with the partial ending.
        part->file = partialPathFor(
            folder.filePath(target.completeBaseName() + QStringLiteral(".%1.pdf").arg(parts.size() + 1)));
        parts.push_back(std::move(part));
    }
    const auto removeParts = [&parts] {
        for (const auto& p : parts) QFile::remove(p->file);
    };

    // The target is there from the start, as when one thread draws into it: a person (or the next run) sees which
    // run is writing into the folder.
    {
        QFile placed(file);
        if (!placed.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            out.error = failedText(*job.layout, QStringLiteral("il file non si può scrivere"));
            return out;
        }
    }
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable changed;
    int running = int(parts.size());
    std::vector<std::thread> workers;
    workers.reserve(parts.size());
    for (const auto& owned : parts) {
        Part* part = owned.get();
        workers.emplace_back([&, part] {
            RenderOptions options = job.options;
            // Each thread reads the memo of the counting pass; none writes into another's.
            if (options.memo) options.memo = std::make_shared<RenderMemo>(*options.memo);
            options.knownPageCount = job.pages;
            // Rows are counted from the part's first report, which may already lie far into the
            // rows: reports of 5000 and then 5600 add 600. Returning false is how a raised stop
            // flag reaches a running thread.
            options.progress = [&stop, part](qint64 done, qint64) {
                qint64 unset = -1;
                part->firstRow.compare_exchange_strong(unset, done);
                part->lastRow = done;
                return !stop.load();
            };
            QString error;
            std::unique_ptr<RowSource> rows = job.openRows(&error);
            if (!rows) {
                part->result.error = failedText(*job.layout, error);
            } else {
                // Writer and canvases end with this block, so the part file is closed before the
                // thread counts itself out.
                QPdfWriter writer(part->file);
                writer.setResolution(600);
                writer.setCreator(QStringLiteral("ZEV"));
                PagedDeviceCanvas device(writer);
                PageRangeCanvas range(device, part->first, part->last);
                part->result = renderReport(*job.layout, *rows, *job.variables, range, options);
            }
            if (!part->result.ok) stop = true;
            const std::lock_guard lock(mutex);
            --running;
            changed.notify_all();
        });
    }
    {
        std::unique_lock lock(mutex);
        // Wakes when a part ends and at least every 200 ms for the progress. After a stop it still
        // waits for running to reach 0, but asks the caller no more.
        while (running > 0) {
            changed.wait_for(lock, std::chrono::milliseconds(200));
            if (job.options.progress && !stop.load()) {
                qint64 done = 0;
                for (const auto& p : parts)
                    if (p->firstRow >= 0) done += p->lastRow - p->firstRow;
                // Unlocked during the caller's function, so that a worker that ends meanwhile can
                // count itself out.
                lock.unlock();
                const bool goOn = job.options.progress(done, 0);
                lock.lock();
                if (!goOn) {
                    stop = true;
                    out.stopped = true;
                }
            }
        }
    }
    for (std::thread& t : workers) t.join();

    if (out.stopped) {
        removeParts();
        QFile::remove(file);
        out.error = QStringLiteral("stampa interrotta");
        return out;
    }
    // A part that failed stops the others: its reason is the one told, not their stopping.
    for (const auto& p : parts) {
        if (!p->result.ok && !p->result.stopped) {
            removeParts();
            QFile::remove(file);
            out.error = p->result.error;
            return out;
        }
    }
    for (const auto& p : parts) {
        if (p->result.stopped) {
            removeParts();
            QFile::remove(file);
            out.stopped = true;
            out.error = p->result.error;
            return out;
        }
        out.barcodesNotDrawn += p->result.barcodesNotDrawn;
    }

    QStringList files;
    for (const auto& p : parts) files << p->file;
    const PdfJoinResult joined = joinPdfFiles(files, file);
    removeParts();
    if (!joined.ok) {
        QFile::remove(file);
        out.error = failedText(*job.layout, QStringLiteral("le parti del documento non si possono unire (%1)")
                                                .arg(joined.error));
        return out;
    }
    // Each part must hold its range exactly, and the last one end where the counting pass said.
    const Part& tail = *parts.back();
    bool whole = tail.result.pages == job.pages && joined.pages == job.pages;
    for (size_t i = 0; i < parts.size() && whole; ++i) {
        const Part& p = *parts[i];
        // The end is inclusive: 3 to 5 gives 3 pages, and the open last part of 10 pages, from 9
        // on, gives 1.
        const int expected = (p.last < 0 ? job.pages - 1 : p.last) - p.first + 1;
        whole = joined.partPages.value(int(i)) == expected;
    }
    if (!whole) {
        QFile::remove(file);
        out.error = failedText(*job.layout, QStringLiteral("le parti del documento non hanno le pagine attese"));
        return out;
    }
    out.ok = true;
    out.pages = job.pages;
    out.rows = tail.result.rows;
    return out;
}

} // namespace zev::printing
