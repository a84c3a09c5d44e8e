// Speed of what a message of a mailbox goes through: decoding its bytes into its file
// text, the caseless key of that text, the key taken straight from the bytes, as a run
// takes it, and the comparison with a copy in other letter case. Prints MB/s of input
// bytes, for UTF-8 messages and for the same messages in 8-bit text (Latin-1, read in
// the code page of the locale: Windows-1252 under a French or a C locale).
#include "platform/text/file_text.h"
#include "platform/text/file_text_key.h"
#include "platform/text/text_equality.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

namespace {

// Mostly ASCII French mail, with accented letters and, now and then, typographic quotes
// and the euro sign.
const char* const kWords[] = {
    "bonjour", "merci", "pour", "votre", "message", "la", "réunion", "de", "demain", "est",
    "déplacée", "à", "heures", "dans", "salle", "du", "conseil", "cordialement", "le", "projet",
    "avance", "bien", "nous", "avons", "reçu", "facture", "montant", "total", "et", "équipe",
    "Paris", "Lyon", "OK", "ci-joint", "document", "l’ordre", "du", "jour", "100 €", "très"};

QByteArray makeMessage(std::mt19937& random, const char* lineBreak, int index) {
    QByteArray message;
    message += "From: expediteur" + QByteArray::number(index % 97) + "@exemple.fr" + lineBreak;
    message += "To: destinataire@exemple.fr" + QByteArray(lineBreak);
    message += "Subject: Re: Réunion n°" + QByteArray::number(index) + lineBreak;
    message += "Date: Mon, 4 Nov 2019 10:00:00 +0100" + QByteArray(lineBreak);
    message += lineBreak;
    std::uniform_int_distribution<int> word(0, std::size(kWords) - 1);
    std::uniform_int_distribution<int> lines(100, 400);
    const int lineCount = lines(random);
    for (int line = 0; line < lineCount; ++line) {
        for (int w = 0; w < 10; ++w) {
            message += kWords[word(random)];
            message += ' ';
        }
        message += lineBreak;
    }
    return message;
}

QList<QByteArray> makeMailbox(qsizetype totalBytes, const char* lineBreak) {
    std::mt19937 random(42);
    QList<QByteArray> messages;
    qsizetype size = 0;
    while (size < totalBytes) {
        messages.append(makeMessage(random, lineBreak, int(messages.size())));
        size += messages.back().size();
    }
    return messages;
}

// The same messages in Latin-1, which has neither typographic quotes nor the euro sign.
QList<QByteArray> inLatin1(const QList<QByteArray>& mailbox) {
    QList<QByteArray> messages;
    for (const QByteArray& message : mailbox)
        messages.append(QString::fromUtf8(message)
                            .replace(QChar(u'’'), QChar(u'\''))
                            .replace(QStringLiteral("€"), QStringLiteral("EUR"))
                            .toLatin1());
    return messages;
}

double megabytesPerSecond(qsizetype bytes, qint64 nanoseconds) { return bytes / 1e6 / (nanoseconds / 1e9); }

// Best of a few rounds, so that a busy machine disturbs the figures less.
void measure(const char* label, const QList<QByteArray>& mailbox) {
    qsizetype bytes = 0;
    for (const QByteArray& message : mailbox) bytes += message.size();

    qint64 decodeTime = std::numeric_limits<qint64>::max();
    qint64 keyTime = std::numeric_limits<qint64>::max();
    qint64 fileKeyTime = std::numeric_limits<qint64>::max();
    qint64 equalTime = std::numeric_limits<qint64>::max();
    QList<QString> upperCopies;
    for (const QByteArray& message : mailbox) upperCopies.append(platform::decodeFileText(message).toUpper());
    uint64_t checksum = 0;
    for (int round = 0; round < 3; ++round) {
        QList<QString> texts;
        texts.reserve(mailbox.size());
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray& message : mailbox) texts.append(platform::decodeFileText(message));
        decodeTime = std::min(decodeTime, timer.nsecsElapsed());

        timer.restart();
        for (const QString& text : texts) checksum += platform::caselessKey(text, platform::CaseFolding::Default).hash;
        keyTime = std::min(keyTime, timer.nsecsElapsed());

        timer.restart();
        for (const QByteArray& message : mailbox)
            checksum += platform::fileTextKey(message, platform::CaseFolding::Default).hash;
        fileKeyTime = std::min(fileKeyTime, timer.nsecsElapsed());

        timer.restart();
        for (qsizetype i = 0; i < texts.size(); ++i)
            checksum += platform::textsEqual(texts[i], upperCopies[i], platform::CaseFolding::Default);
        equalTime = std::min(equalTime, timer.nsecsElapsed());
    }
    std::printf("%s: %lld messages, %.1f MB: decodeFileText %.0f MB/s, caselessKey %.0f MB/s, fileTextKey %.0f MB/s, textsEqual %.0f MB/s (%016llx)\n", label,
                static_cast<long long>(mailbox.size()), bytes / 1e6, megabytesPerSecond(bytes, decodeTime),
                megabytesPerSecond(bytes, keyTime), megabytesPerSecond(bytes, fileKeyTime), megabytesPerSecond(bytes, equalTime), static_cast<unsigned long long>(checksum));
}

}  // namespace

int main() {
    constexpr qsizetype kMailboxBytes = 100'000'000;
    measure("LF breaks", makeMailbox(kMailboxBytes, "\n"));
    measure("CR LF breaks", makeMailbox(kMailboxBytes, "\r\n"));
    measure("8-bit, LF breaks", inLatin1(makeMailbox(kMailboxBytes, "\n")));
    return 0;
}
