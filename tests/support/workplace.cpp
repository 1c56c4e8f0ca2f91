/*
 * Sets up the places a test works in: the main workplace, further workstations on the same folder,
 * a held write lock and worker processes. A workplace opens its session, information base and
 * tables together and gives them up together; with a test server configured it also owns a
 * database of its own, made in the constructor and dropped in the destructor. Stations open the
 * same folder through their own connection inside the test's process, while workers do it from
 * another process and are steered by lines on their standard input and output.
 */
#include "support/workplace.h"

#include "infobase/connection/server_admin.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFile>
#include <QTest>

namespace zev::test {

// The variable names a file that holds the address, not the address itself. Unset or empty, it
// gives an empty text, which callers take as no server; a named file that cannot be read ends the
// run.
QString testServerAdmin() {
    const QString file = qEnvironmentVariable("ZEV_TEST_SERVER");
    if (file.isEmpty()) return {};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("the tests run against the server, but the test cluster's address %s cannot be read: the cluster did not "
               "start (see the test pg.cluster.start)",
               qPrintable(file));
    return QString::fromUtf8(f.readAll()).trimmed();
}

// The process id keeps test programs running side by side apart, and the counter the databases
// within one: the second one made by process 4321 is zev_t4321_2.
QString newTestServerDatabase(QString* name) {
    static QAtomicInteger<int> counter;
    const QString admin = testServerAdmin();
    if (admin.isEmpty()) return {};
    const QString database = QStringLiteral("zev_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    const DbResult r = createServerDatabase(admin, database);
    if (!r) qFatal("cannot make a database on the test cluster: %s", qPrintable(r.text));
    if (name) *name = database;
    return targetWithDatabase(admin, database);
}

Workplace::Workplace() {
    m_serverAdmin = testServerAdmin();
    if (!m_serverAdmin.isEmpty()) m_server = newTestServerDatabase(&m_serverDatabase);
}

// Closing comes first, so that this workplace no longer uses the database when it is dropped.
Workplace::~Workplace() {
    close();
    if (!m_serverDatabase.isEmpty()) dropServerDatabase(m_serverAdmin, m_serverDatabase);
}

bool Workplace::openAsWorkstationOf(const QString& userCode) {
    if (!open()) return false;
    Table* memory = infoBase().memory();
    memory->setValue(QStringLiteral("ibpath"), infoFolder());
    if (!memory->commit()) return false;
    Table& users = table(QStringLiteral("users"));
    users.append();
    users.setValue(QStringLiteral("uname"), userCode);
    return bool(users.commit());
}

bool Workplace::open() {
    m_session = std::make_unique<DataSession>();
    m_infoBase = std::make_unique<InfoBase>(*m_session);
    if (!m_infoBase->openProgramFolder(programFolder())) return false;
    if (!m_infoBase->openContainer(infoFolder(), InfoBase::Opening::Create)) return false;
    for (const QString& name : InfoBase::slotOrder())
        if (!m_infoBase->open(name)) return false;
    return true;
}

// The information base was built on the session, so it must go before it.
void Workplace::close() {
    m_infoBase.reset();
    m_session.reset();
}

Table& Workplace::table(const QString& name) {
    Table* t = m_infoBase->table(name);
    Q_ASSERT(t);
    return *t;
}

// Answers the new card's number, read after the commit, or 0 when the commit failed.
qint64 Workplace::addCard(const QVariantMap& fields) {
    Table& t = cards();
    t.append();
    for (auto it = fields.begin(); it != fields.end(); ++it) t.setValue(it.key(), it.value());
    if (!t.commit()) return 0;
    return t.integer(QStringLiteral("cnt_ide"));
}

qint64 Workplace::addCard(const QString& cognome, const QString& nome, const QString& categoria) {
    return addCard({{QStringLiteral("cognome"), cognome}, {QStringLiteral("nome"), nome}, {QStringLiteral("categoria"), categoria}});
}

Station::Station(const QString& infoFolder) { m_valid = bool(m_infoBase.openContainer(infoFolder)); }

Table& Station::table(const QString& name) {
    Table* t = m_infoBase.open(name);
    Q_ASSERT(t);
    return *t;
}

bool Station::storeCard(qint64 number, const QString& field, const QVariant& value) {
    Table& t = table(QStringLiteral("contatto"));
    t.setOrder(QStringLiteral("v0"));
    if (!t.seek(number)) return false;
    t.refresh();
    t.setValue(field, value);
    return bool(t.commit());
}

QVariant Station::storedCard(qint64 number, const QString& field) {
    Table& t = table(QStringLiteral("contatto"));
    t.setOrder(QStringLiteral("v0"));
    if (!t.seek(number)) return QStringLiteral("<none>");
    t.refresh();
    return t.value(field);
}

// Only a write that really began is held, and only that is rolled back at the end.
WriteLock::WriteLock(const QString& infoFolder) : m_station(infoFolder) {
    m_held = m_station.valid() && m_station.table(QStringLiteral("contatto")).database().beginWrite();
}

WriteLock::~WriteLock() {
    if (m_held) m_station.table(QStringLiteral("contatto")).database().rollbackWrite();
}

Worker::Worker(const QStringList& arguments) {
#ifdef ZEV_TESTWORKER
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(ZEV_TESTWORKER), arguments);
    m_process.waitForStarted(10000);
#else
    Q_UNUSED(arguments);
#endif
}

Worker::~Worker() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString Worker::readLine(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
            return m_process.canReadLine() ? QString::fromUtf8(m_process.readLine()).trimmed() : QString();
        }
        // Waits at least 1 ms, even if the deadline runs out just after the check above.
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

void Worker::send(const QString& line) {
    m_process.write((line + QLatin1Char('\n')).toUtf8());
    m_process.waitForBytesWritten(5000);
}

// Closing the input releases a worker that waits for a line: it reads an empty one and goes on.
// One still running after the timeout is killed and answers -1.
int Worker::finish(int timeoutMs) {
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(timeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(5000);
        return -1;
    }
    return m_process.exitCode();
}

QStringList runWorker(const QStringList& arguments, int timeoutMs) {
    Worker w(arguments);
    w.finish(timeoutMs);
    return QString::fromUtf8(w.process().readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace zev::test
