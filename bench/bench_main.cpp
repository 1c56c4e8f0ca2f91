// The benchmark program: one application object for all benchmarks, widgets included, on the offscreen
// platform unless a display is asked for.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstring>

namespace zev::bench {
int runSoakStation(const QString& target, int seconds, const QString& file);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // One workstation of the soak benchmark, started by it.
    if (argc == 5 && std::strcmp(argv[1], "--soak-station") == 0)
        return zev::bench::runSoakStation(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
