/*
 * Relays bytes between local clients and a server on the same host from one background thread, and
 * closes a connection around a chosen COMMIT. The constructor opens the listener and the wake pipe
 * before it starts the thread, and from then on run alone handles the connected sockets. The test
 * steers it through atomics that run reads as it goes. A cut is used up by the first COMMIT it
 * meets. The destructor joins the thread before it closes the descriptors the thread polls.
 */
#include "support/cutting_proxy.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zev::test {

namespace {

// The simple-query message that a COMMIT is sent as: 'Q', its length (4 + 7), "COMMIT" and its terminating zero.
const char kCommit[] = {'Q', 0, 0, 0, 11, 'C', 'O', 'M', 'M', 'I', 'T', 0};

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a peer that has
        // gone into an error return; without it SIGPIPE could end the whole test process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// One client with its own server connection, closed together. A client of -1 marks the pair as
// dropped until the end of the round removes it.
struct Pair {
    int client = -1, server = -1;
};

} // namespace

CuttingProxy::CuttingProxy(int serverPort) : m_serverPort(serverPort) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The port stays 0, so the system picks a free one; getsockname below reads back which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listener, 64);
    socklen_t len = sizeof a;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    if (::pipe(m_wake) != 0) m_wake[0] = m_wake[1] = -1;
    m_thread = std::thread([this] { run(); });
}

CuttingProxy::~CuttingProxy() {
    m_stop = true;
    // The byte ends a waiting poll at once, so that join need not sit out its timeout of a second.
    if (m_wake[1] >= 0) (void)!::write(m_wake[1], "x", 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void CuttingProxy::run() {
    std::vector<Pair> pairs;
    auto drop = [](Pair& p) {
        if (p.client >= 0) ::close(p.client);
        if (p.server >= 0) ::close(p.server);
        p.client = p.server = -1;
    };
    char buffer[65536];
    while (!m_stop) {
        std::vector<pollfd> fds{{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        // poll ignores negative descriptors, so without a wake pipe the timeout still lets the
        // loop notice m_stop.
        if (::poll(fds.data(), fds.size(), 1000) < 0) continue;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client >= 0) {
                // While refusing, the client is still accepted and then closed at once: its
                // connect succeeds and the connection ends straight after.
                const int server = m_refusing ? -1 : connectTo(m_serverPort);
                if (server < 0) ::close(client);
                else pairs.push_back({client, server});
            }
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            Pair& p = pairs[i];
            const short fromClient = fds[2 + 2 * i].revents, fromServer = fds[3 + 2 * i].revents;
            if (fromClient & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    drop(p);
                    continue;
                }
                // Read once, so that both decisions about this chunk rest on the same value even
                // if the test sets another cut meanwhile.
                const Cut cut = m_cut;
                const bool commit = cut != Cut::None && memmem(buffer, n, kCommit, sizeof kCommit) != nullptr;
                if (commit && cut == Cut::BeforeCommit) {
                    // The whole chunk is withheld, so the server sees its connection close without
                    // having received the COMMIT.
                    m_cut = Cut::None;
                    ++m_cuts;
                    drop(p);
                    continue;
                }
                if (!sendAll(p.server, buffer, n)) {
                    drop(p);
                    continue;
                }
                // Only AfterCommit gets here, since BeforeCommit has already left the round; the
                // COMMIT is now on its way to the server.
                if (commit) {
                    // The server's answer is awaited, so that it has stored the set, and then kept from the client.
                    m_cut = Cut::None;
                    pollfd answer{p.server, POLLIN, 0};
                    ::poll(&answer, 1, 30000);
                    (void)::recv(p.server, buffer, sizeof buffer, 0);
                    // Counted after the wait for the answer, which lasts 30 seconds at most, so
                    // cuts() does not rise as soon as the COMMIT is forwarded.
                    ++m_cuts;
                    drop(p);
                    continue;
                }
            }
            if (p.server >= 0 && (fromServer & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
                if (n <= 0 || !sendAll(p.client, buffer, n)) drop(p);
            }
        }
        std::erase_if(pairs, [](const Pair& p) { return p.client < 0; });
    }
    for (Pair& p : pairs) drop(p);
}

} // namespace zev::test
