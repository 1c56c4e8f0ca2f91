#pragma once
// How a scanner's keystrokes become one code: a scanner is a keyboard that types the digits and, usually,
// Enter. A scan ends at Enter or Tab, or, for a scanner that sends neither, once no key came for a moment.
#include <QObject>
#include <QString>
#include <QTimer>

namespace zev::checkin {

class ScanReader : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 150;
    explicit ScanReader(QObject* parent = nullptr);

    // The whole text typed so far (the scan field's text after each key).
    void typed(const QString& text);
    // Enter or Tab.
    void ended();
    const QString& pendingText() const { return m_text; }

signals:
    void scanned(const QString& code);

private:
    void finish();
    QString m_text;
    QTimer m_pause;
};

} // namespace zev::checkin
