/*
 * Keeps the time, the clipboard text and the shell requests in plain members, so nothing reaches
 * the operating system. The three shell calls share one function that logs the request and gives
 * the preset answer.
 */
#include "support/fakes.h"

namespace zev {

FakeClock::FakeClock(const QDateTime& now) : m_now(now) {}

QDateTime FakeClock::now() const {
    return m_now;
}

void FakeClock::setNow(const QDateTime& now) {
    m_now = now;
}

// A negative count sets the clock back.
void FakeClock::advanceSeconds(qint64 seconds) {
    m_now = m_now.addSecs(seconds);
}

void FakeClipboard::setText(const QString& text) {
    m_text = text;
    ++m_setCount;
}

QString FakeClipboard::text() const {
    return m_text;
}

// The request is logged even when the answer is false.
bool FakeShell::record(Kind kind, const QString& target, const QStringList& arguments) {
    m_calls.append({kind, target, arguments});
    return m_answer;
}

bool FakeShell::openUrl(const QUrl& url) {
    return record(Kind::Url, url.toString());
}

bool FakeShell::openFile(const QString& path) {
    return record(Kind::File, path);
}

bool FakeShell::startProgram(const QString& program, const QStringList& arguments) {
    return record(Kind::Program, program, arguments);
}

} // namespace zev
