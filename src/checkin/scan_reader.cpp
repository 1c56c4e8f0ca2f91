/*
 * Holds the field's latest text until a key or a 150 ms pause ends it, then emits it trimmed;
 * finish empties the text first, so one scan is not emitted twice.
 */
#include "checkin/scan_reader.h"

namespace zev::checkin {

ScanReader::ScanReader(QObject* parent) : QObject(parent) {
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &ScanReader::finish);
}

void ScanReader::typed(const QString& text) {
    m_text = text;
    if (m_text.trimmed().isEmpty()) m_pause.stop();
    else m_pause.start();
}

void ScanReader::ended() { finish(); }

void ScanReader::finish() {
    m_pause.stop();
    const QString code = m_text.trimmed();
    m_text.clear();
    if (!code.isEmpty()) emit scanned(code);
}

} // namespace zev::checkin
