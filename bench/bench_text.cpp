// Speed of what a message of a mailbox goes through: decoding its bytes into its file
// text, the caseless key of that text, the key taken straight from the bytes, as a run
// takes it, and the comparison with a copy in other letter case. Prints MB/s of input
// bytes, for UTF-8 messages and for the same messages in Windows-1252 (read in the code
// page of the locale: Windows-1252 under a French or a C locale), then how much longer
// the Windows-1252 copy takes than the UTF-8 one. The mailboxes take turns, round after
// round, and each figure is the median of the rounds, so that a busy machine weighs on
// all of them alike.
#include "platform/text/file_text.h"
#include "platform/text/file_text_key.h"
#include "platform/text/text_equality.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

#include <unicode/ucnv.h>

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

// The same messages in Windows-1252, through ICU's converter: the same texts, in other
// bytes.
QList<QByteArray> inWindows1252(const QList<QByteArray>& mailbox) {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-1252", &error);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    QList<QByteArray> messages;
    for (const QByteArray& message : mailbox) {
        const QString text = QString::fromUtf8(message);
        // One byte a character.
        QByteArray bytes(text.size(), Qt::Uninitialized);
        const int32_t length = ucnv_fromUChars(converter, bytes.data(), int32_t(bytes.size()),
                                               reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &error);
        if (U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING)
            qFatal("a message has a character that Windows-1252 lacks");
        error = U_ZERO_ERROR;
        bytes.truncate(length);
        messages.append(bytes);
    }
    ucnv_close(converter);
    return messages;
}

double megabytesPerSecond(qsizetype bytes, qint64 nanoseconds) { return bytes / 1e6 / (nanoseconds / 1e9); }

qint64 median(QList<qint64> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Mailbox {
    const char* label;
    QList<QByteArray> messages;
    qsizetype bytes = 0;
    QList<QString> upperCopies;
    // Nanoseconds of each round.
    QList<qint64> decodeTimes, keyTimes, fileKeyTimes, equalTimes;

    Mailbox(const char* label, QList<QByteArray> messages) : label(label), messages(std::move(messages)) {
        for (const QByteArray& message : this->messages) {
            bytes += message.size();
            upperCopies.append(platform::decodeFileText(message).toUpper());
        }
    }
};

// One round of every step over the mailbox; returns a checksum of what they gave.
uint64_t timeRound(Mailbox& mailbox) {
    uint64_t checksum = 0;
    QList<QString> texts;
    texts.reserve(mailbox.messages.size());
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray& message : mailbox.messages) texts.append(platform::decodeFileText(message));
    mailbox.decodeTimes.append(timer.nsecsElapsed());

    timer.restart();
    for (const QString& text : texts) checksum += platform::caselessKey(text, platform::CaseFolding::Default).hash;
    mailbox.keyTimes.append(timer.nsecsElapsed());

    timer.restart();
    for (const QByteArray& message : mailbox.messages)
        checksum += platform::fileTextKey(message, platform::CaseFolding::Default).hash;
    mailbox.fileKeyTimes.append(timer.nsecsElapsed());

    timer.restart();
    for (qsizetype i = 0; i < texts.size(); ++i)
        checksum += platform::textsEqual(texts[i], mailbox.upperCopies[i], platform::CaseFolding::Default);
    mailbox.equalTimes.append(timer.nsecsElapsed());
    return checksum;
}

void printFigures(const Mailbox& mailbox, uint64_t checksum) {
    const auto speed = [&mailbox](const QList<qint64>& times) { return megabytesPerSecond(mailbox.bytes, median(times)); };
    std::printf("%s: %lld messages, %.1f MB: decodeFileText %.0f MB/s, caselessKey %.0f MB/s, fileTextKey %.0f MB/s, textsEqual %.0f MB/s (%016llx)\n",
                mailbox.label, static_cast<long long>(mailbox.messages.size()), mailbox.bytes / 1e6,
                speed(mailbox.decodeTimes), speed(mailbox.keyTimes), speed(mailbox.fileKeyTimes), speed(mailbox.equalTimes),
                static_cast<unsigned long long>(checksum));
}

}  // namespace

int main() {
    constexpr qsizetype kMailboxBytes = 100'000'000;
    constexpr int kRounds = 5;
    QList<QByteArray> lfMessages = makeMailbox(kMailboxBytes, "\n");
    const QList<QByteArray> windows1252Messages = inWindows1252(lfMessages);
    Mailbox mailboxes[] = {
        {"LF breaks", std::move(lfMessages)},
        {"CR LF breaks", makeMailbox(kMailboxBytes, "\r\n")},
        {"Windows-1252, LF breaks", windows1252Messages},
    };
    const Mailbox& utf8 = mailboxes[0];
    const Mailbox& windows1252 = mailboxes[2];

    uint64_t checksums[std::size(mailboxes)] = {};
    // Each round begins with another mailbox.
    for (int round = 0; round < kRounds; ++round)
        for (size_t turn = 0; turn < std::size(mailboxes); ++turn) {
            const size_t i = (size_t(round) + turn) % std::size(mailboxes);
            checksums[i] += timeRound(mailboxes[i]);
        }
    for (size_t i = 0; i < std::size(mailboxes); ++i) printFigures(mailboxes[i], checksums[i]);

    const auto ratio = [&](QList<qint64> Mailbox::*times) {
        return double(median(windows1252.*times)) / double(median(utf8.*times));
    };
    std::printf("Windows-1252 / UTF-8 time, same texts (medians of %d rounds, in turns): decodeFileText %.2f, fileTextKey %.2f%s\n",
                kRounds, ratio(&Mailbox::decodeTimes), ratio(&Mailbox::fileKeyTimes),
                checksums[0] == checksums[2] ? "" : " (THE TEXTS DIFFER)");
    return 0;
}
