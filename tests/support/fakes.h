#pragma once
// Stand-ins for the operating-system services, so that tests fix the time and see what was copied or opened.
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/shell.h"

#include <QList>

namespace zev {

class FakeClock final : public Clock {
public:
    explicit FakeClock(const QDateTime& now = QDateTime(QDate(2021, 9, 23), QTime(10, 0)));
    QDateTime now() const override;
    void setNow(const QDateTime& now);
    void advanceSeconds(qint64 seconds);

private:
    QDateTime m_now;
};

class FakeClipboard final : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
    // How many times the text was replaced, so that a test can tell "unchanged" from "set to the same".
    int setCount() const { return m_setCount; }

private:
    QString m_text;
    int m_setCount = 0;
};

class FakeShell final : public Shell {
public:
    enum class Kind { Url, File, Program };
    struct Call {
        Kind kind;
        QString target; // the address, the file path or the program
        QStringList arguments;
    };

    bool openUrl(const QUrl& url) override;
    bool openFile(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

    // What every call answers; true unless set otherwise.
    void setAnswer(bool succeeds) { m_answer = succeeds; }
    const QList<Call>& calls() const { return m_calls; }

private:
    bool record(Kind kind, const QString& target, const QStringList& arguments = {});

    QList<Call> m_calls;
    bool m_answer = true;
};

} // namespace zev
