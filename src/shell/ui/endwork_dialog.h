#pragma once
// The end-of-work dialog `endwork`: back to work, or end the session with the mirror copy of the tables,
// which the user may switch off for a central information base.
#include "shell/end_of_session.h"

#include <QDialog>

class QCheckBox;

namespace zev {

class InfoBase;
struct Session;

namespace endwork_result {
inline constexpr int BackToWork = 1; // also when the dialog is left any other way
inline constexpr int EndSession = 2;
} // namespace endwork_result

class EndworkDialog : public QDialog {
public:
    EndworkDialog(const Session& session, InfoBase& infoBase, QWidget* parent = nullptr);

    int answer() const { return m_answer; }
    // What the copy did, when the session was ended.
    const MirrorReport& mirrorReport() const { return m_report; }

private:
    void endTheSession();

    const Session& m_session;
    InfoBase& m_infoBase;
    QCheckBox* m_disableCopy = nullptr;
    int m_answer = endwork_result::BackToWork;
    MirrorReport m_report;
};

// Opens `endwork` modally, centred over `parent`, and answers endwork_result::EndSession when the session
// was ended (every transaction closed and the copy made); the caller then ends the program.
int openEndwork(QWidget* parent, const Session& session, InfoBase& infoBase);

} // namespace zev
