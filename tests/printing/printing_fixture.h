#pragma once
// What the printing tests share: the programs we did not write that read back our PDF and spreadsheet files.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace zev::testing {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline ToolRun runTool(const QString& program, const QStringList& args, int timeoutMs = 120000) {
    ToolRun run;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        run.err = QStringLiteral("%1 could not start").arg(program);
        return run;
    }
    p.waitForFinished(timeoutMs);
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// The Debian interpreter, whose modules (xlrd, openpyxl) scripts/setup installs; a python3 of a user's own that comes
// first on the PATH would not have them.
inline QString debianPython() {
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

inline QString pdfText(const QString& pdf) {
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).out;
}

inline int pdfPages(const QString& pdf) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf}).out;
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// The Code 128 barcodes zbarimg finds on the pages of a PDF drawn by pdftoppm at 300 dpi, page after page.
inline QStringList decodedBarcodes(const QString& pdf, const QString& folder) {
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), pdf, prefix});
    QStringList codes;
    for (const QString& png : QDir(folder).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name)) {
        const auto run = runTool(QStringLiteral("zbarimg"),
                                 {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                                  QStringLiteral("-Scode128.enable"), QDir(folder).filePath(png)});
        codes += run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return codes;
}

} // namespace zev::testing
