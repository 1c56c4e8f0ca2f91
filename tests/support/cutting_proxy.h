#pragma once
// A TCP relay between a workstation and its server that can cut the connection at one COMMIT: before the server
// has it, or after the server has answered and before the answer reaches the workstation. It can also turn new
// connections away, as a server that is not back yet.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace zev::test {

class CuttingProxy {
public:
    enum class Cut { None, BeforeCommit, AfterCommit };
    explicit CuttingProxy(int serverPort);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    int port() const { return m_port; }
    // The next COMMIT that passes is cut as asked; `cuts()` counts the cuts made.
    void cutNextCommit(Cut cut) { m_cut = cut; }
    int cuts() const { return m_cuts; }
    void refuseNewConnections(bool refuse) { m_refusing = refuse; }

private:
    void run();

    int m_serverPort = 0;
    int m_port = 0;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<Cut> m_cut{Cut::None};
    std::atomic<int> m_cuts{0};
    std::atomic<bool> m_refusing{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace zev::test
