#pragma once
// How the opening of an information base waits while another workstation holds it alone (a rebuild or a
// repair takes a few seconds). A program without windows simply sleeps between two tries; a program with
// windows passes its own wait, which shows the wait window and keeps every window painting meanwhile.
namespace zev {

class OpeningWait {
public:
    virtual ~OpeningWait() = default;
    // Waits about `ms` milliseconds before the next try.
    virtual void pause(int ms) = 0;
    // The opening has stopped waiting, with the base or without it; called only after a pause.
    virtual void done() = 0;
};

// The wait of a program without windows: the thread sleeps.
class SleepingWait final : public OpeningWait {
public:
    void pause(int ms) override;
    void done() override {}
};

} // namespace zev
