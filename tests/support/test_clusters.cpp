/*
 * Runs throwaway PostgreSQL servers by handing verbs to two scripts, each working in a subfolder
 * of the object's temporary directory. After a start the scripts' small text files tell how to
 * reach the servers, and the classes keep those values for building targets. So start() has to
 * succeed before a target or a new database is asked for. Destruction stops what was started.
 */
#include "support/test_clusters.h"

#include "infobase/connection/server_admin.h"

#include <QFile>
#include <QProcess>

namespace zev::test {

namespace {

// Waits up to three minutes. On failure `error` gets script, verb and output; on success it is
// left as it was, so an earlier message can remain.
bool runScript(const QString& script, const QString& verb, const QString& folder, QString* error) {
    QProcess p;
    // Puts the script's standard error into readAll() too.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ZEV_SOURCE_DIR "/scripts/") + script, {verb, folder});
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("%1 %2: %3").arg(script, verb, QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

// A file that cannot be opened gives an empty string, which toInt() turns into 0.
QString readTrimmed(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

} // namespace

PrivateCluster::PrivateCluster() = default;

PrivateCluster::~PrivateCluster() {
    // Runs before m_dir is destroyed, so the server is told to stop while its folder still exists.
    if (m_started) run(QStringLiteral("stop"));
}

bool PrivateCluster::run(const QString& verb) {
    return runScript(QStringLiteral("pg-test-cluster"), verb, m_dir.path() + QStringLiteral("/cluster"), &m_error);
}

bool PrivateCluster::start() {
    // Set before the script runs, so that a start that fails halfway is also followed by a stop.
    m_started = true;
    if (!run(QStringLiteral("start"))) return false;
    m_admin = readTrimmed(m_dir.path() + QStringLiteral("/cluster/target"));
    return !m_admin.isEmpty();
}

bool PrivateCluster::halt() { return run(QStringLiteral("halt")); }
// The target is not read again here: m_admin keeps the value from start().
bool PrivateCluster::resume() { return run(QStringLiteral("resume")); }

QString PrivateCluster::newDatabase(const QString& name) {
    const DbResult r = createServerDatabase(m_admin, name);
    if (!r) {
        m_error = r.text;
        return {};
    }
    return targetWithDatabase(m_admin, name);
}

ReplicatedCluster::ReplicatedCluster() = default;

ReplicatedCluster::~ReplicatedCluster() {
    if (m_started) run(QStringLiteral("stop"));
}

bool ReplicatedCluster::run(const QString& verb) {
    return runScript(QStringLiteral("pg-test-replicas"), verb, m_dir.path() + QStringLiteral("/replicas"), &m_error);
}

bool ReplicatedCluster::start() {
    m_started = true;
    if (!run(QStringLiteral("start"))) return false;
    const QString folder = m_dir.path() + QStringLiteral("/replicas/");
    m_primaryPort = readTrimmed(folder + QStringLiteral("primary-port")).toInt();
    m_standbyPort = readTrimmed(folder + QStringLiteral("standby-port")).toInt();
    m_user = readTrimmed(folder + QStringLiteral("user"));
    return m_primaryPort > 0 && m_standbyPort > 0;
}

bool ReplicatedCluster::stopPrimary() { return run(QStringLiteral("stop-primary")); }
bool ReplicatedCluster::killPrimary() { return run(QStringLiteral("kill-primary")); }
// The ports are not swapped: standbyPort() still names the promoted server.
bool ReplicatedCluster::promoteStandby() { return run(QStringLiteral("promote")); }

QString ReplicatedCluster::adminOn(int port) const {
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/postgres").arg(m_user).arg(port);
}

} // namespace zev::test
