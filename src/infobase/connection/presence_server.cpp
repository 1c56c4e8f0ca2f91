#include "infobase/connection/presence.h"

#include "infobase/connection/database.h"

#include <QAbstractEventDispatcher>
#include <algorithm>

namespace zev {

namespace {
// One key for "this information base": advisory locks belong to one database of the server already.
constexpr const char* kPresenceKey = "7420190419";
} // namespace

ServerPresence::ServerPresence(const QString& target) : PresenceLock(target) {}

ServerPresence::~ServerPresence() {
    m_keepAlive.reset();
    unlock(false);
}

void ServerPresence::keepAlive() {
    if (m_wanted == State::None) {
        if (m_keepAlive) m_keepAlive->stop();
        return;
    }
    // Only a thread that runs an event loop can be kept alive this way (the desktop, a workstation of the tests);
    // a command that holds the base for its few seconds has no idle time to survive.
    if (!QAbstractEventDispatcher::instance()) return;
    if (!m_keepAlive) {
        m_keepAlive = std::make_unique<QTimer>();
        m_keepAlive->setInterval(kKeepAliveMs);
        QObject::connect(m_keepAlive.get(), &QTimer::timeout, [this] { keepAliveTick(); });
    }
    if (!m_keepAlive->isActive()) m_keepAlive->start();
}

bool ServerPresence::openServer() {
    if (m_server && m_server->isOpen()) return true;
    DbResult r;
    m_server = Database::openServer(m_path, {}, &r);
    if (!m_server) {
        m_refusal = r.kind == DbResult::Kind::ReadOnly ? Refusal::ReadOnly : Refusal::CannotOpen;
        m_error = r.text;
        m_reason = r.detail;
        return false;
    }
    return true;
}

bool ServerPresence::serverCall(const QString& function, bool* answer) {
    DbResult r;
    const QVariant v = m_server->scalar(QStringLiteral("SELECT %1(%2)").arg(function, QLatin1String(kPresenceKey)), {}, &r);
    if (!r) {
        m_refusal = Refusal::CannotOpen;
        m_error = r.text;
        m_reason = r.detail;
        return false;
    }
    if (answer) *answer = v.toBool();
    return true;
}

bool ServerPresence::setLock(bool exclusive) {
    if (!openServer()) return false;
    bool got = false;
    if (exclusive) {
        // Granted only when no other session holds the base, shared or alone; this session's own shared lock
        // does not stand in its way.
        if (!m_serverExclusive) {
            if (!serverCall(QStringLiteral("pg_try_advisory_lock"), &got)) return false;
            if (!got) {
                m_refusal = Refusal::InUse;
                m_error = QStringLiteral("the information base is in use by another workstation");
                return false;
            }
            m_serverExclusive = true;
        }
        m_state = m_wanted = State::Exclusive;
        keepAlive();
        return true;
    }
    if (!m_serverShared) {
        if (!serverCall(QStringLiteral("pg_try_advisory_lock_shared"), &got)) return false;
        if (!got) {
            m_refusal = Refusal::InUse;
            m_error = QStringLiteral("the information base is being rebuilt by another workstation");
            return false;
        }
        m_serverShared = true;
    }
    if (m_serverExclusive) {
        serverCall(QStringLiteral("pg_advisory_unlock"), nullptr);
        m_serverExclusive = false;
    }
    m_state = m_wanted = State::Shared;
    keepAlive();
    return true;
}

void ServerPresence::unlock(bool keepShared) {
    if (!m_server) {
        if (!keepShared) m_wanted = State::None;
        keepAlive();
        return;
    }
    if (keepShared) {
        if (m_state == State::Exclusive) setLock(false);
        return;
    }
    if (m_serverExclusive) serverCall(QStringLiteral("pg_advisory_unlock"), nullptr);
    if (m_serverShared) serverCall(QStringLiteral("pg_advisory_unlock_shared"), nullptr);
    m_serverExclusive = m_serverShared = false;
    m_state = m_wanted = State::None;
    keepAlive();
}

void ServerPresence::keepAliveTick() {
    // Nothing is sent while the lock's session is there: the check never waits on a network that has gone.
    if (m_state != State::None && m_server && !m_server->connectionDropped()) return;
    renew();
    // While the server stays away, the tries come less often (each may wait for the connection's timeout).
    if (!m_keepAlive) return;
    const int interval = m_state == State::None ? std::min(m_keepAlive->interval() * 2, kKeepAliveLongestMs) : kKeepAliveMs;
    if (interval != m_keepAlive->interval()) m_keepAlive->setInterval(interval);
}

void ServerPresence::renew() {
    // A lock the server dropped, and could not yet give back, is still wanted: its session is asked for anew.
    const State wanted = m_state != State::None ? m_state : m_wanted;
    if (wanted == State::None) return;
    if (m_server && m_state != State::None) {
        const quint64 before = m_server->connections();
        DbResult r;
        m_server->scalar(QStringLiteral("SELECT 1"), {}, &r);
        if (r && m_server->connections() == before) return; // the session that holds the lock is still there
    }
    m_serverShared = m_serverExclusive = false;
    m_state = State::None;
    // Refused while the server is away (or, once back, while another workstation holds the base alone): the next
    // keep-alive, or the next statement's reconnection, asks again.
    take(wanted == State::Exclusive);
    m_wanted = wanted;
    keepAlive();
}

} // namespace zev
