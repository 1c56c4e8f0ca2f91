// The label stocks a label print offers, read when its dialog opens: every A4 template of the machine's template
// files, beside only reading those files' bytes.
#include "printing/label_stock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zev::printing;

namespace {

void ReadLabelStocks(benchmark::State& state) {
    QTemporaryDir program;
    qsizetype stocks = 0;
    for (auto _ : state) {
        const StockCatalogue c = readStocks(program.path());
        stocks = c.stocks.size();
        benchmark::DoNotOptimize(stocks);
    }
    state.counters["stocks"] = double(stocks);
}
BENCHMARK(ReadLabelStocks)->Unit(benchmark::kMillisecond)->Repetitions(3);

void Raw_ReadTemplateBytes(benchmark::State& state) {
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QString& folder : machineTemplateFolders()) {
            const QDir dir(folder);
            for (const QString& f : dir.entryList({QStringLiteral("*-templates.xml")}, QDir::Files)) {
                QFile file(dir.filePath(f));
                if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(Raw_ReadTemplateBytes)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace
