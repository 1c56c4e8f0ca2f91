#include "platform/desktop_mail.h"

#include "platform/clock.h"
#include "platform/mail_address.h"
#include "platform/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <optional>

namespace zev {

namespace {

// RFC 5322 recommends lines of at most 78 characters; a word that cannot be broken may be longer.
constexpr int kHeaderLine = 78;
// Longer names are written as encoded words, which can be folded.
constexpr int kLongestPlainWord = 70;
// 36 bytes of UTF-8 make an encoded word of 60 characters, which fits on the first line after "Subject: ".
constexpr int kEncodedWordBytes = 36;

bool isPrintableAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// RFC 2047 encoded words of the text; split only between characters.
QList<QByteArray> encodedWords(const QString& text) {
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        i += length - 1;
        if (chunk.size() + bytes.size() > kEncodedWordBytes) {
            words << "=?utf-8?b?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty()) words << "=?utf-8?b?" + chunk.toBase64() + "?=";
    return words;
}

// A display name or group name as RFC 5322 phrase words: plain words, one quoted string, or encoded words.
QList<QByteArray> phraseWords(const QString& name) {
    const QString text = name.simplified();
    if (text.isEmpty()) return {};
    if (isPrintableAscii(text) && !text.contains(QLatin1String("=?"))) {
        const QStringList words = text.split(u' ');
        bool plain = true;
        for (const QString& w : words) {
            plain = plain && w.size() <= kLongestPlainWord;
            for (QChar c : w)
                plain = plain && isAsciiAtext(c);
        }
        if (plain) {
            QList<QByteArray> out;
            for (const QString& w : words)
                out << w.toLatin1();
            return out;
        }
        if (text.size() <= kLongestPlainWord) {
            QByteArray quoted = "\"";
            for (QChar c : text) {
                if (c == u'"' || c == u'\\') quoted += '\\';
                quoted += char(c.unicode());
            }
            return {quoted + '"'};
        }
    }
    return encodedWords(text);
}

QList<QByteArray> mailboxWords(const Mailbox& box) {
    QList<QByteArray> words = phraseWords(box.displayName);
    // An internationalised local part is written as it is, in UTF-8: encoded words are not allowed in an address.
    const QByteArray address = box.addrSpec.toUtf8();
    if (words.isEmpty()) return {address};
    words << "<" + address + ">";
    return words;
}

// The words of an address list, commas included; a failure names the entry it refused.
QList<QByteArray> addressListWords(const QStringList& entries, MailResult& failure) {
    QList<QByteArray> words;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const std::optional<Mailbox> box = parseMailbox(entries[i]);
        if (!box) {
            failure = MailResult::failure(MailError::BadRecipient,
                                          QStringLiteral("The recipient is not an e-mail address"), entries[i]);
            return {};
        }
        QList<QByteArray> mailbox = mailboxWords(*box);
        if (i + 1 < entries.size()) mailbox.last() += ',';
        words << mailbox;
    }
    return words;
}

// One header field, folded before a word wherever the line would pass 78 characters.
QByteArray headerField(const QByteArray& name, const QList<QByteArray>& words) {
    QByteArray out = name + ':';
    qsizetype line = out.size();
    bool first = true;
    for (const QByteArray& word : words) {
        // Folded before its first word, a subject would begin with a blank for some readers; a line is never left
        // holding only blanks, so an empty word (two blanks in a row) is not folded before either.
        if (!first && !word.isEmpty() && line + 1 + word.size() > kHeaderLine) {
            out += "\r\n ";
            line = 1;
        } else {
            out += ' ';
            ++line;
        }
        out += word;
        line += word.size();
        first = false;
    }
    return out + "\r\n";
}

QList<QByteArray> unstructuredWords(const QString& value) {
    QString text = value;
    // A line break in a subject would end the header field: it becomes a blank.
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u' ';
    if (text.trimmed().isEmpty()) return {};
    if (isPrintableAscii(text) && !text.contains(QLatin1String("=?"))) {
        QList<QByteArray> words;
        for (const QString& w : text.split(u' '))
            words << w.toLatin1();
        return words;
    }
    return encodedWords(text);
}

// One line of the body in quoted-printable, with soft line breaks so that no line passes 76 characters.
QByteArray quotedPrintableLine(const QByteArray& line) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const uchar c = uchar(line[i]);
        const bool last = i + 1 == line.size();
        QByteArray piece;
        if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
            piece = QByteArray(1, char(c));
        else
            piece = QByteArray("=") + hex[c >> 4] + hex[c & 15];
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    }
    return out;
}

QByteArray quotedPrintableBody(const QString& body) {
    QString text = body;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QByteArray out;
    for (const QString& line : text.split(u'\n'))
        out += quotedPrintableLine(line.toUtf8()) + "\r\n";
    return out;
}

QByteArray importanceWord(int importance) {
    switch (importance) {
    case 0:
        return "low";
    case 2:
        return "high";
    default:
        return "normal";
    }
}

QByteArray priorityWord(int importance) {
    switch (importance) {
    case 0:
        return "5";
    case 2:
        return "1";
    default:
        return "3";
    }
}

// A mail link that is one token of printable ASCII: nothing in it can split it into two arguments.
bool isEncodedLink(const QString& link) {
    if (!link.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) return false;
    for (QChar c : link)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || c == u'"' || c == u'\\') return false;
    return true;
}

} // namespace

DraftBytes draftMessageBytes(const DraftMessage& message) {
    DraftBytes draft;
    if (message.importance < 0 || message.importance > 2) {
        draft.result = MailResult::failure(MailError::BadImportance, QStringLiteral("The importance must be 0, 1 or 2"),
                                           QString::number(message.importance));
        return draft;
    }
    QByteArray head = "X-Unsent: 1\r\n";
    const std::pair<QByteArray, const QStringList*> lists[] = {
        {"To", &message.to}, {"Cc", &message.cc}, {"Bcc", &message.bcc}};
    for (const auto& [name, entries] : lists) {
        MailResult failure;
        const QList<QByteArray> words = addressListWords(*entries, failure);
        if (!failure.ok()) {
            draft.result = failure;
            return draft;
        }
        if (!words.isEmpty()) head += headerField(name, words);
    }
    head += headerField("Subject", unstructuredWords(message.subject));
    head += "Importance: " + importanceWord(message.importance) + "\r\n";
    head += "X-Priority: " + priorityWord(message.importance) + "\r\n";
    head += "MIME-Version: 1.0\r\n";
    head += message.html ? "Content-Type: text/html; charset=\"utf-8\"\r\n"
                         : "Content-Type: text/plain; charset=\"utf-8\"\r\n";
    head += "Content-Transfer-Encoding: quoted-printable\r\n";
    draft.bytes = head + "\r\n" + quotedPrintableBody(message.body);
    return draft;
}

DesktopMail::DesktopMail(Shell& shell, const Clock& clock) : m_shell(shell), m_clock(clock) {}

MailResult DesktopMail::openMailLink(const QString& executable, const QString& mailLink) {
    if (!isEncodedLink(mailLink))
        return MailResult::failure(MailError::BadLink, QStringLiteral("The mail link is not encoded"));
    const QString program = executable.trimmed();
    if (!program.isEmpty() && QFileInfo(program).isFile()) {
        if (!m_shell.startProgram(program, {QStringLiteral("/mailurl:") + mailLink}))
            return MailResult::failure(MailError::NotStarted, QStringLiteral("The mail program did not start"),
                                       program);
        return MailResult::success();
    }
    // Without the mail program the desktop's handler of mail links gets the same link.
    const QUrl url = QUrl::fromEncoded(mailLink.toLatin1(), QUrl::StrictMode);
    if (!url.isValid()) return MailResult::failure(MailError::BadLink, QStringLiteral("The mail link is not valid"));
    if (!m_shell.openUrl(url))
        return MailResult::failure(MailError::NotStarted, QStringLiteral("The desktop has no program for mail links"),
                                   program.isEmpty() ? QStringLiteral("no mail program set") : program);
    return MailResult::success();
}

MailResult DesktopMail::openDraft(const DraftMessage& message, const QString& workFolder) {
    const DraftBytes draft = draftMessageBytes(message);
    if (!draft.result.ok()) return draft.result;
    const QString folder = QDir::cleanPath(workFolder);
    if (workFolder.trimmed().isEmpty() || !QDir().mkpath(folder))
        return MailResult::failure(MailError::NotWritten, QStringLiteral("The work folder cannot be made"), workFolder);
    removeOldDrafts(folder);

    QTemporaryFile file(QDir(folder).filePath(QLatin1String(kDraftPrefix) + QStringLiteral("XXXXXX.eml")));
    file.setAutoRemove(false);
    if (!file.open())
        return MailResult::failure(MailError::NotWritten, QStringLiteral("The draft cannot be written"),
                                   file.errorString());
    const QString path = file.fileName();
    const bool written = file.write(draft.bytes) == draft.bytes.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(path);
        return MailResult::failure(MailError::NotWritten, QStringLiteral("The draft cannot be written"), path);
    }
    if (!m_shell.openFile(path)) {
        QFile::remove(path);
        return MailResult::failure(MailError::NotOpened, QStringLiteral("The desktop has no program for mail files"),
                                   path);
    }
    return MailResult::success();
}

void DesktopMail::removeOldDrafts(const QString& folder) const {
    // The mail program has long read a draft by then; older ones would only pile up in the work folder.
    const QDateTime limit = m_clock.now().addDays(-kDraftLifetimeDays);
    const QFileInfoList drafts =
        QDir(folder).entryInfoList({QLatin1String(kDraftPrefix) + QStringLiteral("*.eml")}, QDir::Files);
    for (const QFileInfo& draft : drafts)
        if (draft.lastModified() < limit) QFile::remove(draft.absoluteFilePath());
}

} // namespace zev
