#include "cards/mail_handover.h"

#include "cards/email_cart.h"
#include "infobase/infobase.h"
#include "infobase/table.h"
#include "platform/prompter.h"
#include "core/session.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace zev {

namespace {

const QString kOutlookExpressProcedure = QStringLiteral("SendViaWinExecOutlookExpress");
const QString kOutlookProcedure = QStringLiteral("SendViaOutlook");

QString failureText(const QString& procedure, int lineNo, const QString& lineContents, const MailResult& result) {
    MailFailure failure;
    failure.number = int(result.error);
    failure.lineNo = lineNo;
    failure.message = result.message;
    failure.procedure = procedure;
    failure.details = result.details;
    failure.lineContents = lineContents;
    return failure.text();
}

// Every line break of the body as CR LF, which the mail link writes "%0D%0A".
QString withCrLf(const QString& text) {
    return QString(text)
        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(u'\r', u'\n')
        .replace(u'\n', QLatin1String("\r\n"));
}

QString encodedAddresses(const QString& recipients) {
    QStringList addresses;
    for (const MailRecipientGroup& group : recipientGroups(recipients))
        for (const QString& entry : group.entries)
            addresses << QString::fromLatin1(QUrl::toPercentEncoding(entry, "@"));
    return addresses.join(u',');
}

QString encodedValue(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString mailProgramPath(const Table& memory) {
    const QString program = memory.text(QStringLiteral("mailexe")).trimmed();
    if (!program.isEmpty()) return program;
#ifdef Q_OS_WIN
    return QString::fromLatin1(kOutlookExpressProgram);
#else
    return {};
#endif
}

QString mailWorkFolder(InfoBase& infoBase) {
    if (!infoBase.programFolder().isEmpty()) {
        const QString cache = QDir(infoBase.programFolder()).filePath(QStringLiteral("cache"));
        if (QDir().mkpath(cache)) return cache;
    }
    const QString garbage =
        infoBase.memory() ? infoBase.memory()->text(QStringLiteral("garbage")).trimmed() : QString();
    if (!garbage.isEmpty() && QFileInfo(garbage).isDir()) return garbage;
    return QDir::tempPath();
}

QList<MailRecipientGroup> recipientGroups(const QString& recipients) {
    // The header line of a mail list's group: "Gruppo " + number + " " + hyphens.
    static const QRegularExpression header(QStringLiteral("^\\s*(Gruppo\\s+\\d+)\\s+-+(.*)$"));
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    static const QRegularExpression lineBreaks(QStringLiteral("\\r\\n|\\r|\\n"));
    QList<MailRecipientGroup> groups{MailRecipientGroup{}};
    for (const QString& line : recipients.split(lineBreaks)) {
        QString rest = line;
        const QRegularExpressionMatch match = header.match(line);
        if (match.hasMatch()) {
            groups << MailRecipientGroup{match.captured(1).simplified(), {}};
            rest = match.captured(2);
        }
        for (const QString& piece : rest.split(separators)) {
            const QString entry = piece.trimmed();
            if (!entry.isEmpty()) groups.last().entries << entry;
        }
    }
    if (groups.first().entries.isEmpty()) groups.removeFirst();
    return groups;
}

QString outlookExpressCommand(const QString& program, const QString& to, const QString& subject, const QString& body,
                              const std::optional<QString>& cc, const std::optional<QString>& bcc) {
    QString command = u'"' + program + QStringLiteral("\" /mailurl:mailto:") + to + QStringLiteral("?Subject=") +
                      subject + QStringLiteral("&Body=") + QString(body).replace(u'\r', QLatin1String("%0D%0A"));
    if (cc) command += QStringLiteral("&CC=") + *cc;
    if (bcc) command += QStringLiteral("&BCC=") + *bcc;
    return command;
}

QString mailLink(const QString& to, const QString& subject, const QString& body, const std::optional<QString>& cc,
                 const std::optional<QString>& bcc) {
    QString link = QStringLiteral("mailto:") + encodedAddresses(to) + QStringLiteral("?Subject=") +
                   encodedValue(subject) + QStringLiteral("&Body=") + encodedValue(withCrLf(body));
    if (cc) link += QStringLiteral("&CC=") + encodedAddresses(*cc);
    if (bcc) link += QStringLiteral("&BCC=") + encodedAddresses(*bcc);
    return link;
}

QString SendViaWinExecOutlookExpress(MailProgram& mail, const QString& program, const QString& to,
                                     const QString& subject, const QString& body, const std::optional<QString>& cc,
                                     const std::optional<QString>& bcc) {
    // The command line is measured as the mail program would get it, with the usual program when none is set.
    const QString commandProgram = program.trimmed().isEmpty() ? QString::fromLatin1(kOutlookExpressProgram) : program;
    const QString command = outlookExpressCommand(commandProgram, to, subject, body, cc, bcc);
    const QString link = mailLink(to, subject, body, cc, bcc);
    const qsizetype started = commandProgram.size() + 3 + QStringLiteral("/mailurl:").size() + link.size();
    const qsizetype longest = qMax(command.size(), started);
    if (longest > kLongestMailCommand)
        return failureText(kOutlookExpressProcedure, 2, QStringLiteral("check the length of the command"),
                           MailResult::failure(MailError::CommandTooLong, QString::fromLatin1(kMailCommandTooLong),
                                               QStringLiteral("%1 characters").arg(longest)));
    const MailResult result = mail.openMailLink(program.trimmed(), link);
    if (!result.ok())
        return failureText(kOutlookExpressProcedure, 3, QStringLiteral("start the mail program with the mail link"),
                           result);
    return {};
}

QString SendViaOutlook(MailProgram& mail, const QString& workFolder, const OutlookMessage& message) {
    DraftMessage draft;
    draft.to = recipientGroups(message.to);
    if (message.cc) draft.cc = recipientGroups(*message.cc);
    if (message.bcc) draft.bcc = recipientGroups(*message.bcc);
    draft.subject = message.subject;
    draft.body = message.body;
    draft.html = message.html;
    draft.importance = message.importance.value_or(1);
    const MailResult result = mail.openDraft(draft, workFolder);
    if (result.ok()) return {};
    switch (result.error) {
    case MailError::BadRecipient:
        return failureText(kOutlookProcedure, 2, QStringLiteral("set the recipients"), result);
    case MailError::BadImportance:
        return failureText(kOutlookProcedure, 2, QStringLiteral("set the importance"), result);
    case MailError::NotWritten:
        return failureText(kOutlookProcedure, 1, QStringLiteral("create the new message"), result);
    default:
        return failureText(kOutlookProcedure, 3, QStringLiteral("display the new message"), result);
    }
}

bool openMailClient(const Session& session, InfoBase& infoBase, Prompter& prompter, MailProgram& mail,
                    MailDiagnostics& diagnostics) {
    const QString recipients = trimBlanks(session.gs_toemaillist);
    if (recipients.isEmpty()) {
        prompter.stop(QString::fromUtf8(kEmptyRecipientsText));
        return false;
    }
    const Table* memory = infoBase.memory();
    if (!memory) return false;
    const QString body = QString(5, u'\r') + memory->text(QStringLiteral("query")).trimmed();
    QString error;
    switch (memory->integer(QStringLiteral("valuta"))) {
    case 1:
        error = SendViaWinExecOutlookExpress(mail, mailProgramPath(*memory), recipients, QStringLiteral(" "), body,
                                             QString(), QString());
        break;
    case 2: {
        OutlookMessage message;
        message.to = recipients;
        message.body = body;
        message.cc = QString();
        message.bcc = QString();
        message.importance = 2;
        error = SendViaOutlook(mail, mailWorkFolder(infoBase), message);
        break;
    }
    default:
        return false;
    }
    diagnostics.record(error);
    return error.isEmpty();
}

} // namespace zev
