// The call register as a second workstation's user works it, for the tests that cross processes:
//   callnew FOLDER COUNT LABEL  adds COUNT calls with "Nuovo Contatto" ticked (surnames LABEL0, LABEL1, ...): begins
//                               the first, says READY, waits for GO, then confirms each as a user who confirms again
//                               after "try later", printing "CALL <card number>" for each;
//   calledit FOLDER RID FIELD VALUE  modifies one field of the call with that row id, says READY, waits for GO and
//                               confirms once: STORED or FAILED, after the message the user would see.
#include "calls/call_card.h"
#include "calls/call_register.h"
#include "core/session.h"
#include "infobase/infobase.h"
#include "platform/clock.h"
#include "platform/prompter.h"

#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>
#include <cstdio>

namespace zev {

namespace {

void tell(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class CallPrompter final : public Prompter {
public:
    PromptAnswer message(PromptIcon, const QString& title, const QString& text, PromptButtons) override {
        tell(QStringLiteral("PROMPT %1|%2").arg(title, QString(text).replace(QLatin1Char('\r'), QLatin1Char('/'))));
        return PromptAnswer::Ok;
    }
    void notice(const QString&, const QString& text, int) override { tell(QStringLiteral("NOTICE %1").arg(text)); }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
};

} // namespace

// Answers the exit code, or -1 for a command that is not the call register's.
int runCallCommand(const QString& command, const QStringList& args, DataSession& data, InfoBase& infoBase) {
    if (command != QLatin1String("callnew") && command != QLatin1String("calledit")) return -1;
    Table* calls = infoBase.open(QStringLiteral("cagenda"));
    Table* cards = infoBase.open(QStringLiteral("contatto"));
    if (!calls || !cards) {
        tell(QStringLiteral("ERROR no tables"));
        return 1;
    }
    Session user;
    user.gs_username = QStringLiteral("SECONDA");
    CallPrompter prompter;
    SystemClock clock;
    CallRegister reg(*calls, clock);
    reg.setFrom(QDate());
    reg.setTo(QDate());
    reg.reload();
    CallCard card(reg, *cards, data, prompter, clock, user);
    QTextStream in(stdin);

    if (command == QLatin1String("callnew") && args.size() >= 4) {
        const int count = args[2].toInt();
        for (int i = 0; i < count; ++i) {
            if (!card.beginAdd()) {
                tell(QStringLiteral("NOADD"));
                return 1;
            }
            card.setField(QStringLiteral("cognome"), args[3] + QString::number(i));
            card.setField(QStringLiteral("forwhat"), QStringLiteral("Chiamata di prova"));
            card.setNewContact(true);
            if (i == 0) {
                tell(QStringLiteral("READY"));
                in.readLine();
            }
            CallCard::Confirmed outcome = card.confirm();
            for (int attempt = 0; outcome == CallCard::Confirmed::Failed && attempt < 400; ++attempt) {
                QThread::msleep(QRandomGenerator::global()->bounded(1, 30));
                outcome = card.confirm();
            }
            if (outcome != CallCard::Confirmed::Stored) {
                tell(QStringLiteral("NOTSTORED"));
                return 3;
            }
            tell(QStringLiteral("CALL %1").arg(card.calls().integer(QStringLiteral("cnt_rif"))));
        }
        tell(QStringLiteral("DONE"));
        return 0;
    }
    if (command == QLatin1String("calledit") && args.size() >= 5) {
        if (!reg.goTo(args[2].toLongLong()) || !card.beginModify()) {
            tell(QStringLiteral("NOCALL"));
            return 1;
        }
        card.setField(args[3], args[4]);
        tell(QStringLiteral("READY"));
        in.readLine();
        const CallCard::Confirmed outcome = card.confirm();
        tell(outcome == CallCard::Confirmed::Stored ? QStringLiteral("STORED") : QStringLiteral("FAILED"));
        return outcome == CallCard::Confirmed::Stored ? 0 : 3;
    }
    tell(QStringLiteral("ERROR arguments of %1").arg(command));
    return 2;
}

} // namespace zev
