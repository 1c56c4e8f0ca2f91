#pragma once
// A fresh program folder and information base in a temporary folder, opened as one workstation.
#include "infobase/transactions/data_session.h"
#include "infobase/infobase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace zev::test {

class Workplace {
public:
    Workplace();
    ~Workplace();
    bool valid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    QString programFolder() const { return root() + QStringLiteral("prog/"); }
    // The information base: a folder, or, when the tests run against the server (ZEV_TEST_SERVER names the file
    // with the test cluster's address), a fresh database of its own on that server.
    QString infoFolder() const { return m_server.isEmpty() ? root() + QStringLiteral("ib/") : m_server; }
    bool onServer() const { return !m_server.isEmpty(); }
    InfoBaseLocation location() const { return InfoBaseLocation::parse(infoFolder()); }

    // Opens the program folder and the information base with every table in its slot.
    bool open();
    // Opens the place as a workstation of its own base (MEMORY names it) that knows the user `userCode`, as the
    // tests that start the real session need; the place stays open.
    bool openAsWorkstationOf(const QString& userCode);
    void close();
    DataSession& session() { return *m_session; }
    InfoBase& infoBase() { return *m_infoBase; }
    Table& table(const QString& name);
    Table& cards() { return table(QStringLiteral("contatto")); }

    // Stores a new card with these fields (cognome and nome at least) and answers its number.
    qint64 addCard(const QVariantMap& fields);
    qint64 addCard(const QString& cognome, const QString& nome, const QString& categoria = {});

private:
    QTemporaryDir m_dir;
    QString m_server, m_serverAdmin, m_serverDatabase;
    std::unique_ptr<DataSession> m_session;
    std::unique_ptr<InfoBase> m_infoBase;
};

// The address of the test cluster when the tests run against the server, else empty. A run that asks for
// the server and cannot reach it stops the test at once with the reason: it is never passed over in silence.
QString testServerAdmin();
// A fresh, empty database on the test cluster, with its address.
QString newTestServerDatabase(QString* name = nullptr);

// Another workstation inside the test process: its own session on the same information base, for tests
// that need one only to store a change behind the first one's back. (Across processes: Worker below.)
class Station {
public:
    explicit Station(const QString& infoFolder);
    bool valid() const { return m_valid; }
    Table& table(const QString& name);
    // Stores one field of the card with this number; false when the card is not there or the commit failed.
    bool storeCard(qint64 number, const QString& field, const QVariant& value);
    QVariant storedCard(qint64 number, const QString& field);

private:
    DataSession m_session;
    InfoBase m_infoBase{m_session};
    bool m_valid = false;
};

// Another workstation holding the information base for writing, as one in the middle of a commit, whichever store
// the base is on; released when it goes.
class WriteLock {
public:
    explicit WriteLock(const QString& infoFolder);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool held() const { return m_held; }

private:
    Station m_station;
    bool m_held = false;
};

// The second workstation: the test worker program, started on the same information base.
class Worker {
public:
    explicit Worker(const QStringList& arguments);
    ~Worker();
    QProcess& process() { return m_process; }
    // Waits for the next line the worker prints (empty when it ended or timed out).
    QString readLine(int timeoutMs = 30000);
    void send(const QString& line);
    int finish(int timeoutMs = 60000);

private:
    QProcess m_process;
};

// Runs the worker to its end and answers what it printed.
QStringList runWorker(const QStringList& arguments, int timeoutMs = 120000);

} // namespace zev::test
