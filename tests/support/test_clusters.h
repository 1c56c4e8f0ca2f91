#pragma once
// PostgreSQL clusters of a test's own, made like the suite's throwaway cluster (initdb into a temporary folder, a
// free port on 127.0.0.1): for what would disturb the other tests on the shared one, a server stopped and started
// again, a primary stopped or killed and its standby promoted.
#include <QString>
#include <QTemporaryDir>

namespace zev::test {

// One server that the test may stop and start again, its data kept.
class PrivateCluster {
public:
    PrivateCluster();
    ~PrivateCluster();
    PrivateCluster(const PrivateCluster&) = delete;
    PrivateCluster& operator=(const PrivateCluster&) = delete;
    // Starts it; false, with the script's words in `error()`, when it cannot.
    bool start();
    bool halt();
    bool resume();
    const QString& error() const { return m_error; }
    // postgresql://USER@127.0.0.1:PORT/postgres
    const QString& admin() const { return m_admin; }
    // A new empty database for a base, and its target.
    QString newDatabase(const QString& name);

private:
    bool run(const QString& verb);
    QTemporaryDir m_dir;
    QString m_admin, m_error;
    bool m_started = false;
};

// A primary and its streaming standby, the standby synchronous, so that a commit the primary acknowledges is
// on both.
class ReplicatedCluster {
public:
    ReplicatedCluster();
    ~ReplicatedCluster();
    ReplicatedCluster(const ReplicatedCluster&) = delete;
    ReplicatedCluster& operator=(const ReplicatedCluster&) = delete;
    bool start();
    // The primary stopped as an administrator stops it, or killed outright with its server processes.
    bool stopPrimary();
    bool killPrimary();
    // The standby made the primary.
    bool promoteStandby();
    const QString& error() const { return m_error; }
    int primaryPort() const { return m_primaryPort; }
    int standbyPort() const { return m_standbyPort; }
    const QString& user() const { return m_user; }
    // The admin target of one of the two servers.
    QString adminOn(int port) const;

private:
    bool run(const QString& verb);
    QTemporaryDir m_dir;
    QString m_error, m_user;
    int m_primaryPort = 0, m_standbyPort = 0;
    bool m_started = false;
};

} // namespace zev::test
