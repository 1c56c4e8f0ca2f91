/*
 * Turns a web address as stored into a QUrl and hands it to the desktop shell, answering with one
 * of three integer codes. openCardWebSite reads the card's field and settles the empty case with a
 * prompt; any other text goes on to GoToURL, which builds the address through webAddress. A failed
 * opening goes to the diagnostics, not to the prompter.
 */
#include "cards/web_link.h"

#include "infobase/tables/table.h"
#include "infobase/tables/schema.h"
#include "platform/mail_client.h"
#include "platform/prompter.h"
#include "platform/shell.h"

namespace zev {

QUrl webAddress(const QString& address) {
    const QString text = address.trimmed();
    // A second scheme in front of one already there would name a host called "http" and open nothing.
    const bool hasScheme = text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    return QUrl(hasScheme ? text : QStringLiteral("http://") + text, QUrl::TolerantMode);
}

int GoToURL(Shell& shell, const QString& address, MailDiagnostics* diagnostics) {
    if (address.trimmed().isEmpty()) return kNoAddress;
    const QUrl url = webAddress(address);
    if (url.isValid() && shell.openUrl(url)) return kOpened;
    if (diagnostics) {
        MailFailure failure;
        // The shell was asked only if the URL was valid, so validity tells the two failures apart
        // here.
        failure.number = int(url.isValid() ? MailError::NotStarted : MailError::BadLink);
        failure.lineNo = 4;
        failure.message = url.isValid() ? QStringLiteral("The desktop did not open the address")
                                        : QStringLiteral("The address is not valid");
        failure.procedure = QStringLiteral("GoToURL");
        failure.details = address.trimmed();
        failure.lineContents = QStringLiteral("open the address with the shell");
        diagnostics->record(failure.text());
    }
    return kNotOpened;
}

int openCardWebSite(const Table& cards, Prompter& prompter, Shell& shell, MailDiagnostics& diagnostics) {
    const QString website = cards.text(fields::contatto::website).trimmed();
    // Prompted here because GoToURL answers an empty address without a word.
    if (website.isEmpty()) {
        prompter.stop(QString::fromUtf8(kNoWebSiteText));
        return kNoAddress;
    }
    return GoToURL(shell, website, &diagnostics);
}

ApiEnv GetAPIEnv(Shell& shell) {
    ApiEnv env;
    // Only the pointer is kept: the shell must outlive the ApiEnv.
    env.shell = &shell;
    return env;
}

} // namespace zev
