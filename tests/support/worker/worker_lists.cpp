// The second workstation's reference lists, user administration and login, driven through the same logic the
// forms use:
//   refdelete FOLDER TABLE CODE        deletes the row of CODE, confirming the question
//   refadd FOLDER TABLE CODE DESC      adds a row
//   refrename FOLDER TABLE CODE DESC   gives the row of CODE the description DESC
//   usermodify FOLDER CODE NAME [wait] modifies the user CODE giving it the full name NAME; with "wait" it says
//                                      READY once the editor is open and waits for GO before confirming it
//   userdelete FOLDER CODE             deletes the user CODE, confirming the question: DELETED, or KEPT
//   login FOLDER CODE PASSWORD         a login attempt: ADMITTED <rights>|<role>, or REFUSED <message>
#include "worker_lists.h"

#include "access/login_rules.h"
#include "access/user_admin.h"
#include "core/decision_result.h"
#include "core/session.h"
#include "infobase/infobase.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "reflists/ref_list_editor.h"
#include "utilities/texts.h"

#include <QTextStream>
#include <cstdio>

using namespace zev;

namespace {

// Each line is flushed because stdout is a pipe to the test: a READY left in the buffer while this
// process waits on stdin would leave both sides waiting.
void say(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Plays a user who answers Ok to every message, so a question about deleting counts as confirmed.
class SayingPrompter final : public Prompter {
public:
    PromptAnswer message(PromptIcon, const QString& title, const QString& text, PromptButtons) override {
        // Carriage returns become slashes, so a text of two lines, Uno and Due, is printed as
        // Uno/Due and the prompt stays one line for the reader.
        say(QStringLiteral("PROMPT %1|%2").arg(title, QString(text).replace(QLatin1Char('\r'), QLatin1Char('/'))));
        return PromptAnswer::Ok;
    }
    void notice(const QString&, const QString& text, int) override { say(QStringLiteral("NOTICE %1").arg(text)); }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
};

Session administrator() {
    Session s;
    s.gs_username = QStringLiteral("SECONDA");
    s.gs_ruolo = QStringLiteral("AMMINISTRATORE");
    return s;
}

// Only the word classify picks the Classify list; whatever else stands in TABLE means Category.
int refdelete(const QStringList& args, InfoBase& infoBase) {
    const RefList list = args[2] == QLatin1String("classify") ? RefList::Classify : RefList::Category;
    const Session session = administrator();
    SayingPrompter prompter;
    RefListEditor editor(list, session, infoBase, prompter, [](const QString&) { return SUCCESS; });
    for (const Row& row : editor.rows()) {
        if (!sameText(row.text(QStringLiteral("hcode")), args[3])) continue;
        editor.select(row.rid);
        editor.remove();
        // Whether the deletion took place is read from the rows: if the row id is still there the
        // exit code is 3 and DELETED is not printed.
        for (const Row& left : editor.rows())
            if (left.rid == row.rid) return 3;
        say(QStringLiteral("DELETED"));
        return 0;
    }
    say(QStringLiteral("NOROW"));
    return 1;
}

int refadd(const QStringList& args, InfoBase& infoBase) {
    const RefList list = args[2] == QLatin1String("classify") ? RefList::Classify : RefList::Category;
    const Session session = administrator();
    SayingPrompter prompter;
    RefListEditor editor(list, session, infoBase, prompter, [](const QString&) { return SUCCESS; });
    editor.add();
    editor.setCode(args[3]);
    editor.setDescription(args.value(4));
    editor.confirm();
    // Being back in Looking is taken as the sign that the confirmation went through. Any other
    // state gives exit code 3 without an ADDED line.
    if (editor.state() != ListState::Looking) return 3;
    say(QStringLiteral("ADDED"));
    return 0;
}

// The row is found by its code but selected by its row id. Only the description is set, and the
// first match ends the search.
int refrename(const QStringList& args, InfoBase& infoBase) {
    const RefList list = args[2] == QLatin1String("classify") ? RefList::Classify : RefList::Category;
    const Session session = administrator();
    SayingPrompter prompter;
    RefListEditor editor(list, session, infoBase, prompter, [](const QString&) { return SUCCESS; });
    for (const Row& row : editor.rows()) {
        if (!sameText(row.text(QStringLiteral("hcode")), args[3])) continue;
        editor.select(row.rid);
        editor.modify();
        editor.setDescription(args[4]);
        editor.confirm();
        if (editor.state() != ListState::Looking) return 3;
        say(QStringLiteral("RENAMED"));
        return 0;
    }
    say(QStringLiteral("NOROW"));
    return 1;
}

// The exit code is 0 once the user is found, whether or not the change was stored, so the caller
// has to judge by the prompts and the NOW line.
int usermodify(const QStringList& args, InfoBase& infoBase) {
    const Session session = administrator();
    SayingPrompter prompter;
    SystemClock clock;
    UserAdministration admin(session, infoBase, prompter, clock, [](const QString&) { return SUCCESS; });
    const bool wait = args.value(4) == QLatin1String("wait");
    for (const Row& row : admin.rows()) {
        if (!sameText(row.text(QStringLiteral("uname")), args[2])) continue;
        admin.select(row.rid);
        // The function passed to modify() takes the place of the editor window: it receives the
        // request and answers the filled-in record as text. Saying READY from inside it gives the
        // test a moment when the editor is open but not yet confirmed. Any line on stdin ends the
        // wait, and so does the end of input.
        admin.modify([&](const UserEditorRequest& request) {
            if (wait) {
                say(QStringLiteral("READY"));
                QTextStream(stdin).readLine();
            }
            UserEditorRecord r;
            r.status = DialogStatus::Confirmed;
            r.userCode = request.userCode;
            r.fullName = args[3];
            // At most six characters of the rights go back: eight would lose the last two, while a
            // shorter text stays whole.
            r.rights = request.rights.left(6);
            r.role = request.role;
            r.initials = request.initials;
            r.validFrom = request.validFrom;
            r.validTo = request.validTo;
            r.classList = request.classList;
            return r.text();
        });
        // The rows are asked for again after the edit, so the name printed is the one the list
        // holds now, not the one requested. If the user is gone from the list, there is no NOW
        // line.
        for (const Row& now : admin.rows())
            if (now.rid == row.rid) say(QStringLiteral("NOW %1").arg(now.text(QStringLiteral("luname")).trimmed()));
        return 0;
    }
    say(QStringLiteral("NOUSER"));
    return 1;
}

int userdelete(const QStringList& args, InfoBase& infoBase) {
    const Session session = administrator();
    SayingPrompter prompter;
    SystemClock clock;
    UserAdministration admin(session, infoBase, prompter, clock, [](const QString&) { return SUCCESS; });
    for (const Row& row : admin.rows()) {
        if (!sameText(row.text(QStringLiteral("uname")), args[2])) continue;
        admin.select(row.rid);
        admin.remove();
        // Unlike in refdelete, a row that survives is no error: KEPT and DELETED both end with 0,
        // and 1 is left for an unknown code.
        for (const Row& left : admin.rows())
            if (left.rid == row.rid) {
                say(QStringLiteral("KEPT"));
                return 0;
            }
        say(QStringLiteral("DELETED"));
        return 0;
    }
    say(QStringLiteral("NOUSER"));
    return 1;
}

// A refusal also ends with 0, so the outcomes differ only in the line printed.
int login(const QStringList& args, InfoBase& infoBase) {
    SystemClock clock;
    LoginAttempt attempt;
    attempt.userCode = args[2];
    attempt.password = args[3];
    const LoginDecision d = decideLogin(infoBase.open(QStringLiteral("users")), attempt, clock);
    if (d.record.status == DialogStatus::Confirmed)
        say(QStringLiteral("ADMITTED %1|%2").arg(d.record.rights, d.record.role));
    else
        say(QStringLiteral("REFUSED %1").arg(d.message));
    return 0;
}

} // namespace

// The arguments still begin with the command and the folder, so a command's own start at index 2:
// refadd needs five entries to have TABLE, CODE and DESC. A known command with too few falls
// through to false with exitCode untouched, and main ends up reporting it as unknown.
bool runListCommand(const QString& command, const QStringList& args, InfoBase& infoBase, int& exitCode) {
    if (command == QLatin1String("refdelete") && args.size() >= 4)
        exitCode = refdelete(args, infoBase);
    else if (command == QLatin1String("refadd") && args.size() >= 5)
        exitCode = refadd(args, infoBase);
    else if (command == QLatin1String("refrename") && args.size() >= 5)
        exitCode = refrename(args, infoBase);
    else if (command == QLatin1String("usermodify") && args.size() >= 4)
        exitCode = usermodify(args, infoBase);
    else if (command == QLatin1String("userdelete") && args.size() >= 3)
        exitCode = userdelete(args, infoBase);
    else if (command == QLatin1String("login") && args.size() >= 4)
        exitCode = login(args, infoBase);
    else
        return false;
    return true;
}
