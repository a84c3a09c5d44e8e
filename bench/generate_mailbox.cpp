// Writes a synthetic mailbox for the benchmark: raw French e-mail messages of 1 to 40 KB
// under names like saved mail, about a fifth of them duplicates of another file (exact
// copies, other letter case, other line breaks, a UTF-8 byte-order mark added).
//
//   generate_mailbox <folder> <file count> [seed] [--windows-1252]
//
// With --windows-1252, every message without byte-order mark is written in Windows-1252,
// as mail saved on Windows, and those with a mark stay UTF-8: the same texts as without
// the option, in other bytes (the headers still name UTF-8, so that only the bytes differ).
//
// The same count and seed give byte-identical folders: everything comes from our own
// xoshiro256** generator, never from std:: distributions whose output varies by library.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include <unicode/ucnv.h>

namespace {

// Smallest target size in bytes, and the floor that the first block of prose fills toward, so even
// a short message reaches about a kilobyte.
constexpr size_t kMinSize = 1024;
// Upper bound on every file in bytes; targetSize aims below it by kOvershootMargin, and
// MessageText reserves this plus 1024 so its buffer seldom grows.
constexpr size_t kMaxSize = 40 * 1024;
// A message may overshoot its aim by a sentence, and a duplicate grows by a CR per line
// or a byte-order mark; aiming this much lower keeps every file within kMaxSize.
constexpr size_t kOvershootMargin = 1500;
// Widest line ProseWriter builds, prefix included; a single word longer than the room left still
// goes on a line of its own and may pass it.
constexpr size_t kLineWidth = 72;
// Cap on the byte length of a file-name stem; nameStem cuts back to a character start before
// reaching it.
constexpr size_t kMaxNameStemBytes = 90;
// Upper-case hex digits, shared by the Q encoding of subjects and by hexId.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// ---------------------------------------------------------------------------------
// Randomness

uint64_t splitmix64(uint64_t& state)
{
    // The state grows by a fixed constant on each call and the result is a mix of the new state;
    // main uses it to derive seeds, and Random uses it to fill its four words.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// xoshiro256** over four 64-bit words, so its output depends on the seed alone; that is what makes
// the same count and seed give byte-identical folders.
class Random {
public:
    explicit Random(uint64_t seed)
    {
        // Each word takes the next splitmix64 output from the local copy of the seed, so the seed
        // is spread over the whole state.
        for (auto& word : s_)
            word = splitmix64(seed);
    }

    uint64_t next()
    {
        // The output is taken from s_[1] before the update, and t saves s_[1] << 17 for the same
        // reason; the xor steps below must keep their order, because each one reads words already
        // changed above it.
        const uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, n); the modulo bias is negligible for the small n used here.
    size_t below(size_t n) { return static_cast<size_t>(next() % n); }
    // Inclusive at both ends: between(2, 6) asks below(5) and returns 2 to 6. high must not be
    // below low.
    int between(int low, int high) { return low + static_cast<int>(below(static_cast<size_t>(high - low + 1))); }
    // Uniform in [0, 1), exact from 53 bits, so no library rounding enters.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // True with probability p: chance(0.85) holds for unit() values under 0.85.
    bool chance(double p) { return unit() < p; }

private:
    // Callers pass k of 7 or 45; a k of 0 or 64 would shift by 64, which C++ leaves undefined.
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<uint64_t, 4> s_{};
};

// Uniform choice over a fixed array; N is known at compile time, so below never gets zero.
template <typename T, size_t N>
const T& pick(Random& random, const std::array<T, N>& items)
{
    return items[random.below(N)];
}

// ---------------------------------------------------------------------------------
// Vocabulary

struct Spelling {
    // The name as shown in From, To and quote lines, with its accents.
    std::string_view display;
    std::string_view ascii;  // for e-mail addresses
};

// Many first names carry accented letters, some of them on the capital, as in "Élodie" and
// "Émile", so headers and quote lines hold non-ASCII letters in both cases.
constexpr auto kFirstNames = std::to_array<Spelling>({
    {"Jean", "jean"}, {"Hélène", "helene"}, {"François", "francois"}, {"Loïc", "loic"},
    {"Chloé", "chloe"}, {"Jérôme", "jerome"}, {"Zoé", "zoe"}, {"Noël", "noel"},
    {"Amélie", "amelie"}, {"Cécile", "cecile"}, {"Stéphane", "stephane"},
    {"Frédéric", "frederic"}, {"Anaïs", "anais"}, {"Gaëlle", "gaelle"}, {"Benoît", "benoit"},
    {"Marie", "marie"}, {"Pierre", "pierre"}, {"Sophie", "sophie"}, {"Nicolas", "nicolas"},
    {"Isabelle", "isabelle"}, {"Thomas", "thomas"}, {"Camille", "camille"},
    {"Julien", "julien"}, {"Nathalie", "nathalie"}, {"Léa", "lea"}, {"Mathieu", "mathieu"},
    {"Élodie", "elodie"}, {"Émile", "emile"}, {"Agnès", "agnes"}, {"Hervé", "herve"},
    {"Céline", "celine"}, {"Raphaël", "raphael"}, {"Inès", "ines"}, {"Michel", "michel"},
});

constexpr auto kLastNames = std::to_array<Spelling>({
    {"Martin", "martin"}, {"Lefèvre", "lefevre"}, {"Dupont", "dupont"}, {"Durand", "durand"},
    {"Bernard", "bernard"}, {"Petit", "petit"}, {"Moreau", "moreau"}, {"Girard", "girard"},
    {"Rousseau", "rousseau"}, {"Mercier", "mercier"}, {"Fournier", "fournier"},
    {"Bérard", "berard"}, {"Chevalier", "chevalier"}, {"Gauthier", "gauthier"},
    {"Lemaître", "lemaitre"}, {"Boucher", "boucher"}, {"Lécuyer", "lecuyer"},
    {"Faure", "faure"}, {"Roché", "roche"}, {"Desprès", "despres"}, {"Benoît", "benoit"},
    {"Garnier", "garnier"}, {"Aubé", "aube"}, {"Thébault", "thebault"}, {"Leroy", "leroy"},
    {"Noël", "noel"},
});

// Used for both sender and recipient addresses; the domains come back in Received host names and
// in the Message-ID.
constexpr auto kDomains = std::to_array<std::string_view>({
    "orange.fr", "free.fr", "laposte.net", "sfr.fr", "gmail.com", "wanadoo.fr",
    "yahoo.fr", "hotmail.fr", "outlook.fr", "bbox.fr", "mairie-lyon.fr", "numericable.fr",
    "entreprise-dubois.fr", "cabinet-morel.fr", "univ-rennes.fr", "assoc-lespins.org",
});

constexpr auto kFrenchMonths = std::to_array<std::string_view>({
    "janvier", "février", "mars", "avril", "mai", "juin",
    "juillet", "août", "septembre", "octobre", "novembre", "décembre",
});
// Begins with Sunday to match CivilTime::weekday; kEnglishDays below follows the same order for
// rfc2822Date.
constexpr auto kFrenchDays = std::to_array<std::string_view>({
    "dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam.",
});
constexpr auto kEnglishMonths = std::to_array<std::string_view>({
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
});
constexpr auto kEnglishDays = std::to_array<std::string_view>({
    "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat",
});

// Lower-case topics; topicPhrase may add a date, a qualifier, a month or a number, and
// randomSubject may capitalize the first letter.
constexpr auto kTopics = std::to_array<std::string_view>({
    "commande", "devis", "réunion", "rendez-vous", "dossier", "contrat", "livraison",
    "planning", "congés", "assemblée générale", "inscription", "candidature",
    "résiliation", "remboursement", "relevé de compte", "déclaration d'impôts", "sinistre",
    "location", "travaux", "anniversaire", "vacances", "photos", "compte rendu",
    "présentation", "budget", "réclamation", "état des lieux", "fête de l'école",
    "cotisation", "procès-verbal", "mutuelle", "carte grise", "chantier", "séminaire",
    "déménagement", "garde des enfants", "bulletin de salaire", "échéancier", "sortie vélo",
    "comité de quartier",
});

constexpr auto kTopicQualifiers = std::to_array<std::string_view>({
    "urgent", "suite", "(suite)", "de lundi", "de vendredi", "à signer", "validé",
    "modifié", "en retard", "n° 2", "dernière version", "pour info", "questions", "réponse",
});

// Subjects that begin with an accented capital letter.
constexpr auto kAccentedSubjects = std::to_array<std::string_view>({
    "Élection bureau", "Café réunion", "Échéance prêt", "Été planning", "À propos du contrat",
    "Équipe projet", "État des lieux", "Événement samedi", "Œuvres sociales",
    "Éducation nationale", "École inscription", "Étude de marché", "Âge de la retraite",
    "Électricité facture",
});

// Capitalized single words for plain subjects, sometimes followed by a topic.
constexpr auto kPlainWords = std::to_array<std::string_view>({
    "Lettre", "Bonjour", "Rappel", "Invitation", "Confirmation", "Information", "Merci",
    "Relance", "Important", "Notes", "Convocation", "Attestation",
});

// Upper-case titles, so a subject like "LE MONDE abonnement" gives a name whose first word, as
// firstWord reads it, spans two words.
constexpr auto kNewspapers = std::to_array<std::string_view>({
    "MONDE", "FIGARO", "PARISIEN", "POINT", "PROGRÈS", "TÉLÉGRAMME", "MIDI LIBRE", "JOURNAL",
});
constexpr auto kNewspaperTopics = std::to_array<std::string_view>({
    "abonnement", "newsletter", "offre spéciale", "renouvellement", "édition du soir",
    "facture", "réabonnement",
});

// Follows a year-month prefix in statement subjects.
constexpr auto kStatementTopics = std::to_array<std::string_view>({
    "relevé", "facture", "bulletin", "quittance", "échéancier", "avis", "prélèvement", "bilan",
});

// Drawn 45 % of the time in sentence(); the rest come from kContentWords, which holds most of the
// accented letters.
constexpr auto kFunctionWords = std::to_array<std::string_view>({
    "le", "la", "les", "de", "des", "du", "un", "une", "et", "à", "pour", "que", "qui", "dans",
    "sur", "avec", "pas", "nous", "vous", "il", "elle", "on", "est", "sont", "a", "ont", "ce",
    "cette", "mais", "ou", "donc", "très", "déjà", "après", "où", "même", "aussi", "plus",
    "bien", "tout", "été", "être", "au", "aux", "en", "ne",
});

// Some entries hold spaces ("pièce jointe", "mise à jour"); ProseWriter treats each entry as one
// unit and never wraps inside it.
constexpr auto kContentWords = std::to_array<std::string_view>({
    "réunion", "problème", "système", "équipe", "dossier", "société", "année", "journée",
    "période", "événement", "intérêt", "réponse", "demande", "première", "dernière",
    "prochaine", "semaine", "matinée", "après-midi", "écrit", "reçu", "envoyé", "prévu",
    "décidé", "préparé", "vérifié", "modifié", "contrôlé", "accepté", "refusé", "signé",
    "délai", "élément", "propriété", "qualité", "sécurité", "électricité", "chauffage",
    "fenêtre", "bâtiment", "propriétaire", "locataire", "employé", "comptabilité",
    "trésorier", "secrétaire", "président", "bénévole", "école", "élève", "été", "hiver",
    "congé", "frère", "sœur", "père", "mère", "enfant", "fête", "théâtre", "musée",
    "hôpital", "médecin", "pharmacie", "rendez-vous", "téléphone", "courrier", "adresse",
    "numéro", "référence", "montant", "facture", "paiement", "chèque", "virement", "banque",
    "crédit", "taux", "prêt", "assurance", "contrat", "clause", "article", "règlement",
    "procédure", "étape", "projet", "résultat", "évaluation", "révision", "mise à jour",
    "réseau", "ordinateur", "logiciel", "fichier", "pièce jointe", "document", "tableau",
    "présentation", "bientôt", "peut-être", "évidemment", "volontiers", "rapidement",
    "complètement", "simplement", "malheureusement", "également", "précisément", "régulier",
    "nécessaire", "intéressé", "désolé", "ravi", "sûr", "prêt", "complet", "général",
    "spécial", "pénible", "agréable", "différent",
});

// Each message body opens with one of these; kClosings below starts the signature.
constexpr auto kGreetings = std::to_array<std::string_view>({
    "Bonjour,", "Bonjour à tous,", "Madame, Monsieur,", "Salut,", "Chers collègues,",
    "Bonsoir,", "Cher ami,", "Bonjour Madame,",
});
constexpr auto kClosings = std::to_array<std::string_view>({
    "Cordialement,", "Bien à vous,", "Bonne journée,", "À bientôt,", "Amicalement,",
    "Bien cordialement,", "Merci d'avance,", "Salutations distinguées,",
});
constexpr auto kJobTitles = std::to_array<std::string_view>({
    "Service comptabilité", "Direction des ressources humaines", "Responsable des achats",
    "Secrétariat de la mairie", "Chargée de clientèle", "Trésorier de l'association",
    "Directeur général", "Assistante de direction", "Conseiller clientèle",
    "Service après-vente",
});

// ---------------------------------------------------------------------------------
// Dates

struct CivilTime {
    // Month is 1..12 and day 1..31.
    int year, month, day, hour, minute, second, weekday;  // weekday 0 = Sunday
};

// Days from 1970-01-01 to the given date in the proleptic Gregorian calendar, month 1..12. Traced
// for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 -
// 719468 gives 0.
int64_t daysFromCivil(int y, int m, int d)
{
    // Years are counted from March so the leap day comes last; January and February belong to the
    // year before.
    y -= m <= 2;
    // Eras of 400 years, 146097 days each; subtracting 399 makes the division floor for negative
    // years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: (153 * months since March + 2) / 5 gives the days before that
    // month.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil, plus the time of day. seconds must not be negative, because / and %
// truncate toward zero; every time made here falls between 2014 and 2023.
CivilTime civilFromSeconds(int64_t seconds)
{
    const int64_t days = seconds / 86400;
    const int64_t secondsOfDay = seconds % 86400;
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    // Day 0 gives (0 + 4) % 7 = 4, a Thursday with 0 = Sunday.
    const int weekday = static_cast<int>((days + 4) % 7);  // 1970-01-01 was a Thursday
    return {year, month, day, static_cast<int>(secondsOfDay / 3600),
            static_cast<int>(secondsOfDay / 60 % 60), static_cast<int>(secondsOfDay % 60), weekday};
}

// A moment in French local time: seconds since the epoch, already shifted by the offset.
struct LocalTime {
    // Already shifted by offsetHours, so civil() yields the local wall-clock fields directly; the
    // offset itself is only printed.
    int64_t seconds;
    int offsetHours;  // +1 in winter, +2 in summer

    // Moves the moment and carries the offset over unchanged.
    LocalTime plusSeconds(int64_t delta) const { return {seconds + delta, offsetHours}; }
    CivilTime civil() const { return civilFromSeconds(seconds); }
};

// Draws year, month, day, hour, minute and second in this order; changing the order changes every
// file for a given seed.
LocalTime randomTime(Random& random)
{
    const int year = random.between(2014, 2023);
    const int month = random.between(1, 12);
    // Days stop at 28, so every month can take them without checking its length.
    const int day = random.between(1, 28);
    // Hours 7..22 keep messages in the daytime.
    const int64_t seconds = daysFromCivil(year, month, day) * 86400
        + random.between(7, 22) * 3600 + random.between(0, 59) * 60 + random.between(0, 59);
    // April through October are given +2 and the other months +1, chosen by the month alone.
    return {seconds, month >= 4 && month <= 10 ? 2 : 1};
}

std::string twoDigits(int n)
{
    // Only the last two decimal digits are written: 5 gives "05". Callers pass 0..99.
    return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// English weekday, unpadded day, month abbreviation, year, zero-padded time and the numeric
// offset, as in a Date header.
std::string rfc2822Date(const LocalTime& time)
{
    const CivilTime t = time.civil();
    std::string s;
    s.append(kEnglishDays[t.weekday]).append(", ").append(std::to_string(t.day)).append(" ");
    s.append(kEnglishMonths[t.month - 1]).append(" ").append(std::to_string(t.year)).append(" ");
    s.append(twoDigits(t.hour)).append(":").append(twoDigits(t.minute)).append(":");
    // The offset is written as "+0", one digit, then "00", so it holds only for offsetHours 0..9;
    // here 1 or 2 give +0100 or +0200.
    s.append(twoDigits(t.second)).append(" +0").append(std::to_string(time.offsetHours)).append("00");
    return s;
}

// Year, zero-padded month and day joined by dashes, used inside topic phrases.
std::string isoDate(const LocalTime& time)
{
    const CivilTime t = time.civil();
    return std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day);
}

// "lun. 4 mars 2019 à 10:12", as mail clients write it above a quoted reply.
std::string frenchDateTime(const LocalTime& time)
{
    // French weekday abbreviation, day, month name, year, then "à" and the hour and minute.
    const CivilTime t = time.civil();
    std::string s;
    s.append(kFrenchDays[t.weekday]).append(" ").append(std::to_string(t.day)).append(" ");
    s.append(kFrenchMonths[t.month - 1]).append(" ").append(std::to_string(t.year));
    s.append(" à ").append(twoDigits(t.hour)).append(":").append(twoDigits(t.minute));
    return s;
}

// ---------------------------------------------------------------------------------
// Letter case

// Changes the case of one character at s[i] (ASCII or a Latin-1 / œ letter in UTF-8)
// and returns the character's byte length. `toUpper`, `toLower` choose the direction.
size_t changeCharacterCase(std::string& s, size_t i, bool toUpper, bool toLower)
{
    // Edits the byte in place through an unsigned alias, so comparisons with 0x80 and above work
    // whatever the signedness of char.
    auto& c = reinterpret_cast<unsigned char&>(s[i]);
    // ASCII letters move by 0x20 between the cases; other ASCII bytes stay as they are.
    if (c < 0x80) {
        if (toUpper && c >= 'a' && c <= 'z')
            c -= 0x20;
        else if (toLower && c >= 'A' && c <= 'Z')
            c += 0x20;
        return 1;
    }
    // A lead byte with nothing after it is left alone and counted as one byte.
    if (i + 1 >= s.size())
        return 1;
    auto& next = reinterpret_cast<unsigned char&>(s[i + 1]);
    // In UTF-8, U+00C0..U+00FF start with 0xC3, and their second byte differs by 0x20 between the
    // cases: é is C3 A9 and É is C3 89. Case changes never alter the byte length, so file sizes
    // and the caller's index stay valid.
    if (c == 0xC3) {  // U+00C0..U+00FF, leaving out × ÷ ß ÿ
        // Lower-case second bytes A0..BE, less B7 (÷), go up; in the other direction 80..9E, less
        // 97 (×), go down. ß at 9F and ÿ at BF are left alone.
        if (toUpper && next >= 0xA0 && next <= 0xBE && next != 0xB7)
            next -= 0x20;
        else if (toLower && next >= 0x80 && next <= 0x9E && next != 0x97)
            next += 0x20;
    } else if (c == 0xC5) {  // Œ œ
        // Œ is C5 92 and œ is C5 93; other letters led by 0xC5 are left unchanged.
        if (toUpper && next == 0x93)
            next = 0x92;
        else if (toLower && next == 0x92)
            next = 0x93;
    }
    // The length counts the lead byte and its 10xxxxxx continuation bytes, so callers step over
    // whole characters, including ones this function does not change.
    size_t length = 1;
    while (i + length < s.size() && (static_cast<unsigned char>(s[i + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// Upper-cases only the first character, ASCII or accented: "école" becomes "École".
void capitalize(std::string& word)
{
    if (!word.empty())
        changeCharacterCase(word, 0, true, false);
}

// ---------------------------------------------------------------------------------
// People and subjects

struct Person {
    std::string name;
    std::string address;

    // The "Name <address>" form used in From, To, Cc and quote lines.
    std::string mailbox() const { return name + " <" + address + ">"; }
};

// Draws the first name, the last name, the form of the local part, then the domain, in this order.
Person randomPerson(Random& random)
{
    const Spelling& first = pick(random, kFirstNames);
    const Spelling& last = pick(random, kLastNames);
    std::string local;
    // Local parts such as "jean.martin", "j.martin" or "jeanmartin42"; the accent-free spellings
    // keep addresses ASCII.
    switch (random.below(3)) {
    case 0: local = std::string(first.ascii) + "." + std::string(last.ascii); break;
    case 1: local = std::string(first.ascii.substr(0, 1)) + "." + std::string(last.ascii); break;
    default: local = std::string(first.ascii) + std::string(last.ascii) + std::to_string(random.between(1, 99)); break;
    }
    return {std::string(first.display) + " " + std::string(last.display),
            local + "@" + std::string(pick(random, kDomains))};
}

// For Reply and Forward subjects makeOriginal always adds a quoted or forwarded part; for Plain
// ones it does so 15 % of the time.
enum class SubjectKind { Reply, Forward, Plain };

struct Subject {
    std::string text;
    SubjectKind kind;
};

// Five equal cases: add the ISO date, a qualifier, the month name of date, a number 1..9999, or
// nothing.
std::string topicPhrase(Random& random, const LocalTime& date)
{
    std::string topic(pick(random, kTopics));
    switch (random.below(5)) {
    case 0: topic += " " + isoDate(date); break;
    case 1: topic += " " + std::string(pick(random, kTopicQualifiers)); break;
    case 2: topic += " " + std::string(kFrenchMonths[date.civil().month - 1]); break;
    case 3: topic += " " + std::to_string(random.between(1, 9999)); break;
    default: break;
    }
    return topic;
}

// roll splits 100 into bands: 22 replies, 8 forwards, 8 invoices, 5 newspaper mails, 8 statements,
// 9 accented subjects, 26 topic phrases, 8 plain words and 6 numbers.
Subject randomSubject(Random& random, const LocalTime& date)
{
    const size_t roll = random.below(100);
    // The prefix is part of text, so file names and the forwarded "Sujet" line are built from it
    // as well.
    if (roll < 22)
        return {std::string(random.chance(0.85) ? "RE: " : "Re: ") + topicPhrase(random, date), SubjectKind::Reply};
    if (roll < 30)
        return {std::string(random.chance(0.85) ? "TR: " : "Fwd: ") + topicPhrase(random, date), SubjectKind::Forward};
    std::string text;
    if (roll < 38) {
        // Only this branch starts a subject with "Facture", which makeOriginal checks to add
        // reference and amount lines.
        text = "Facture " + std::string(kFrenchMonths[date.civil().month - 1]);
        if (random.chance(0.4))
            text += " " + std::to_string(date.civil().year);
    } else if (roll < 43) {
        // Mostly "LE ", which firstWord reads together with the following word.
        text = std::string(random.chance(0.8) ? "LE " : "le ") + std::string(pick(random, kNewspapers)) + " "
            + std::string(pick(random, kNewspaperTopics));
    } else if (roll < 51) {
        const CivilTime t = date.civil();
        // Year, a dash, the zero-padded month, then a statement topic.
        text = std::to_string(t.year) + "-" + twoDigits(t.month) + " " + std::string(pick(random, kStatementTopics));
    } else if (roll < 60) {
        text = std::string(pick(random, kAccentedSubjects));
    } else if (roll < 86) {
        // Half of these topic phrases keep a lower-case first letter.
        text = topicPhrase(random, date);
        if (random.chance(0.5))
            capitalize(text);
    } else if (roll < 94) {
        text = std::string(pick(random, kPlainWords));
        if (random.chance(0.4))
            text += " " + std::string(pick(random, kTopics));
    } else {
        // A number 1..99999, followed by a topic half the time.
        text = std::to_string(random.between(1, 99999));
        if (random.chance(0.5))
            text += " " + std::string(pick(random, kTopics));
    }
    return {text, SubjectKind::Plain};
}

// A Subject header: raw UTF-8, or RFC 2047 Q encoded-words when asked and useful.
std::string subjectHeaderValue(std::string_view subject, bool encode)
{
    // Bytes of 0x80 and above mark non-ASCII; an all-ASCII subject comes back raw even when
    // encoding is asked for.
    const bool ascii = std::all_of(subject.begin(), subject.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // With encode false, a non-ASCII subject stays as raw 8-bit UTF-8 in the header.
    if (!encode || ascii)
        return std::string(subject);
    std::string out = "=?UTF-8?Q?";
    // Offset in out where the current encoded-word begins, its "=?UTF-8?Q?" included.
    size_t wordStart = 0;
    for (size_t i = 0; i < subject.size(); ++i) {
        const auto byte = static_cast<unsigned char>(subject[i]);
        const bool startsCharacter = (byte & 0xC0) != 0x80;
        // A new encoded-word begins once the current one passes 60 bytes, and only at a
        // character's first byte, so no UTF-8 sequence is split between two words.
        if (startsCharacter && out.size() - wordStart > 60) {
            // The fold is CR LF plus a space; MessageText::header turns the CR LF into the
            // message's own line break.
            out += "?=\r\n =?UTF-8?Q?";
            // The 10 bytes of "=?UTF-8?Q?" just appended are the start of the new word.
            wordStart = out.size() - 10;
        }
        // In Q encoding an underscore stands for a space, which is why a literal '_' is encoded in
        // the branch below.
        if (byte == ' ') {
            out += '_';
        } else if (byte >= 0x80 || byte == '=' || byte == '?' || byte == '_') {
            out += '=';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 15];
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out + "?=";
}

// ---------------------------------------------------------------------------------
// Message text

// Appends lines with the message's own line break.
class MessageText {
public:
    // lineBreak is either "\r\n" or "\n"; every line and every header ends with it.
    explicit MessageText(std::string_view lineBreak) : lineBreak_(lineBreak) { text_.reserve(kMaxSize + 1024); }

    // An empty text gives an empty line, which is how the header/body separator is written.
    void line(std::string_view text) { text_.append(text).append(lineBreak_); }
    void header(std::string_view name, std::string_view value)
    {
        text_.append(name).append(": ");
        // Folded header values carry CR LF inside; they follow the message's own breaks.
        for (size_t start = 0;;) {
            // Splits value at each CR LF; the continuation keeps what follows the break, such as
            // the tab or space that folding needs.
            const size_t end = value.find("\r\n", start);
            // When end is npos, substr takes the rest of value.
            text_.append(value.substr(start, end - start));
            if (end == std::string_view::npos)
                break;
            text_.append(lineBreak_);
            start = end + 2;
        }
        text_.append(lineBreak_);
    }
    size_t size() const { return text_.size(); }
    // Leaves text_ moved-from, so it is called once, at the end.
    std::string take() { return std::move(text_); }

private:
    std::string lineBreak_;
    std::string text_;
};

// Writes French-looking sentences, wrapped, each line after a prefix ("> " for quotes).
class ProseWriter {
public:
    // out and random are held by reference and must outlive the writer; prefix starts every line
    // it writes.
    ProseWriter(MessageText& out, Random& random, std::string prefix)
        : out_(out), random_(random), prefix_(std::move(prefix)) {}

    // Paragraphs separated by blank lines until the message reaches `limit` bytes (at
    // least one sentence is written).
    void paragraphs(size_t limit)
    {
        // The first paragraph is written whatever the size, so a call whose limit is already
        // passed still adds one sentence.
        bool first = true;
        while (first || out_.size() < limit) {
            // Each paragraph after the first is preceded by a blank line that holds the prefix
            // without its trailing space, such as ">" in a quote.
            if (!first)
                out_.line(trimmedPrefix());
            first = false;
            const int sentences = random_.between(2, 6);
            // The first sentence always runs; later ones stop once the written text plus the
            // pending line reaches limit, so a message overshoots by about a sentence.
            for (int i = 0; i < sentences && (i == 0 || out_.size() + line_.size() < limit); ++i)
                sentence();
            // Writes the last partial line, so each paragraph ends on a line of its own.
            flush();
        }
    }

private:
    void sentence()
    {
        // 5 to 17 words; the last word gets " !" 1 time in 20, " ?" 2 times in 20, and a full stop
        // otherwise.
        const int words = random_.between(5, 17);
        for (int i = 0; i < words; ++i) {
            std::string word(random_.chance(0.45) ? pick(random_, kFunctionWords) : pick(random_, kContentWords));
            if (i == 0)
                capitalize(word);
            // Commas come only after the third word and never after the last.
            if (i + 1 < words && i > 1 && random_.chance(0.08))
                word += ',';
            if (i + 1 == words) {
                const size_t end = random_.below(20);
                word += end == 0 ? " !" : end < 3 ? " ?" : ".";
            }
            append(word);
        }
    }

    void append(std::string_view word)
    {
        // Wraps before the word when prefix, line, a space and the word would pass kLineWidth; an
        // empty line always takes the word, however long it is.
        if (!line_.empty() && prefix_.size() + line_.size() + 1 + word.size() > kLineWidth)
            flush();
        if (!line_.empty())
            line_ += ' ';
        line_ += word;
    }

    void flush()
    {
        if (line_.empty())
            return;
        out_.line(prefix_ + line_);
        line_.clear();
    }

    // Drops the last byte of the prefix: "> " gives ">" and "> > " gives "> >".
    std::string trimmedPrefix() const { return prefix_.empty() ? prefix_ : prefix_.substr(0, prefix_.size() - 1); }

    MessageText& out_;
    Random& random_;
    std::string prefix_;
    // Words of the line being built, without the prefix; flush writes it and clears it.
    std::string line_;
};

// digits upper-case hex characters drawn from kHexDigits.
std::string hexId(Random& random, int digits)
{
    std::string id;
    for (int i = 0; i < digits; ++i)
        id += kHexDigits[random.below(16)];
    return id;
}

std::string ipAddress(Random& random)
{
    // The first octet is 62..213 and the last 1..254, so no address ends in 0 or 255.
    return std::to_string(random.between(62, 213)) + "." + std::to_string(random.below(256)) + "."
        + std::to_string(random.below(256)) + "." + std::to_string(random.between(1, 254));
}

// The text after the first '@'; every address built here has one.
std::string_view domainOf(const std::string& address) { return std::string_view(address).substr(address.find('@') + 1); }

void receivedHeaders(MessageText& out, Random& random, const Person& from, const Person& to, const LocalTime& sent)
{
    // 2 to 4 hops, from the sender's smtp-out host to an mx host of the recipient's domain.
    const int hops = random.between(2, 4);
    const std::string toDomain(domainOf(to.address));
    std::vector<std::string> trace;  // in the order of the hops
    LocalTime at = sent;
    for (int hop = 1; hop <= hops; ++hop) {
        // Hop 1 comes from the sender's domain and later hops from relayN of the recipient's
        // domain; each hop's "by" host is the next hop's host, so the chain links up.
        const std::string host = hop == 1 ? "smtp-out." + std::string(domainOf(from.address)) : "relay" + std::to_string(hop) + "." + toDomain;
        const std::string by = hop == hops ? "mx" + std::to_string(random.between(1, 4)) + "." + toDomain : "relay" + std::to_string(hop + 1) + "." + toDomain;
        // Each hop adds 1 to 9 seconds, so later hops show later times, while the Date header
        // keeps sent.
        at = at.plusSeconds(random.between(1, 9));
        // The value is folded with CR LF and a tab; header() writes those breaks as the message's
        // own.
        trace.push_back("from " + host + " (" + host + " [" + ipAddress(random) + "])\r\n\tby " + by
            + " (Postfix) with ESMTP id " + hexId(random, 10) + "\r\n\tfor <" + to.address + ">; " + rfc2822Date(at));
    }
    // Each server adds its header on top: the last hop comes first.
    for (auto it = trace.rbegin(); it != trace.rend(); ++it)
        out.header("Received", *it);
}

// Ends with lineBreak; makeOriginal drops that last break before writing the signature through
// line().
std::string signature(Random& random, const Person& from, std::string_view lineBreak)
{
    std::string s;
    // The closing word, a blank line, then "-- " as the signature separator.
    s.append(pick(random, kClosings)).append(lineBreak).append(lineBreak);
    s.append("-- ").append(lineBreak).append(from.name).append(lineBreak);
    if (random.chance(0.6))
        s.append(pick(random, kJobTitles)).append(lineBreak);
    // A phone number 70 % of the time: "0", a digit 1..7, and four pairs of digits.
    if (random.chance(0.7))
        s.append("Tél. 0").append(std::to_string(random.between(1, 7))).append(" ")
            .append(twoDigits(random.between(0, 99))).append(" ").append(twoDigits(random.between(0, 99))).append(" ")
            .append(twoDigits(random.between(0, 99))).append(" ").append(twoDigits(random.between(0, 99))).append(lineBreak);
    return s;
}

// Aims at 1 to 40 KB with a mean near 15 KB: three times in four the lower of two
// uniform draws, else one uniform draw.
size_t targetSize(Random& random)
{
    // Both draws and the chance below are made every time, so the number of draws stays fixed.
    const double a = random.unit();
    const double b = random.unit();
    // The smaller of two uniform draws has mean 1/3, so x has mean 0.75 / 3 + 0.25 / 2 = 0.375;
    // over a span of 40960 - 1024 - 1500 = 38436 bytes, the mean target is about 1024 + 14414 =
    // 15438.
    const double x = random.chance(0.75) ? std::min(a, b) : a;
    // x stays below 1, so the target stays below 1024 + 38436 = 39460, leaving the 1500-byte
    // margin before kMaxSize.
    return kMinSize + static_cast<size_t>(x * static_cast<double>(kMaxSize - kMinSize - kOvershootMargin));
}

// The subject before any header encoding, used for the file name, and the full bytes of the
// message.
struct Original {
    std::string subject;
    std::string content;
};

// One original message, made from its own seed alone, so that a duplicate can make its
// bytes again instead of keeping every message in memory.
Original makeOriginal(uint64_t seed, size_t index)
{
    // Every draw below comes from this generator in a fixed order, so the same seed and index give
    // the same bytes; adding or moving a draw changes every file.
    Random random(seed);
    const size_t target = targetSize(random);
    // 85 % of the messages use CR LF and the rest LF alone.
    const std::string_view lineBreak = random.chance(0.85) ? "\r\n" : "\n";
    const LocalTime sent = randomTime(random);
    const Subject subject = randomSubject(random, sent);
    const Person from = randomPerson(random);
    const Person to = randomPerson(random);

    MessageText out(lineBreak);
    out.header("Return-Path", "<" + from.address + ">");
    receivedHeaders(out, random, from, to, sent);
    out.header("Date", rfc2822Date(sent));
    out.header("From", from.mailbox());
    out.header("To", to.mailbox());
    if (random.chance(0.2))
        out.header("Cc", randomPerson(random).mailbox());
    // Half of the non-ASCII subjects get Q encoding; the draw is made for ASCII subjects too,
    // which keeps the sequence fixed.
    out.header("Subject", subjectHeaderValue(subject.text, random.chance(0.5)));
    // The index goes into the Message-ID, so a duplicate made again from its original's index
    // carries the original's Message-ID.
    out.header("Message-ID", "<" + hexId(random, 16) + "." + std::to_string(index) + "@" + std::string(domainOf(from.address)) + ">");
    out.header("MIME-Version", "1.0");
    out.header("Content-Type", "text/plain; charset=UTF-8");
    out.header("Content-Transfer-Encoding", "8bit");
    out.line("");

    // Built before the body so that its size can be kept out of the room left for prose.
    const std::string closing = signature(random, from, lineBreak);
    const bool quotes = subject.kind != SubjectKind::Plain || random.chance(0.15);
    // Bytes left for prose after the headers and the signature, or 0 when the headers already
    // reach the target.
    const size_t room = target > out.size() + closing.size() ? target - out.size() - closing.size() : 0;
    // When there is a quote, 20 to 60 % of the room goes to the message's own text and the rest is
    // left for the quote.
    const size_t ownShare = quotes ? room * static_cast<size_t>(random.between(20, 60)) / 100 : room;

    out.line(pick(random, kGreetings));
    out.line("");
    // Only invoice subjects start with "Facture"; replies begin with "RE:" or "Re:".
    if (subject.text.starts_with("Facture")) {
        out.line("Référence : FAC-" + std::to_string(sent.civil().year) + "-" + std::to_string(random.between(1000, 9999)));
        out.line("Montant TTC : " + std::to_string(random.between(12, 2400)) + "," + twoDigits(random.between(0, 99)) + " €");
        out.line("");
    }
    // A short message still fills its first kilobyte.
    ProseWriter(out, random, "").paragraphs(std::max(out.size() + ownShare, kMinSize - closing.size()));
    out.line("");
    // Drops the signature's final break, since line() adds one.
    out.line(closing.substr(0, closing.size() - lineBreak.size()));
    if (quotes) {
        // A reply quotes the message's recipient as the earlier writer; other kinds take a new
        // person, and only they draw from random here.
        const Person& quoted = subject.kind == SubjectKind::Reply ? to : randomPerson(random);
        // The quoted mail is 10 minutes to about 4.6 days older than this one.
        const LocalTime earlier = sent.plusSeconds(-random.between(600, 400000));
        out.line("");
        if (subject.kind == SubjectKind::Forward) {
            out.line("-------- Message transféré --------");
            // The subject without its first word, so "TR: devis" shows "devis".
            out.line("Sujet : " + std::string(std::string_view(subject.text).substr(subject.text.find(' ') + 1)));
            out.line("Date : " + frenchDateTime(earlier));
            out.line("De : " + quoted.mailbox());
            out.line("Pour : " + from.mailbox());
            out.line("");
            // The forwarded text fills the rest, up to the target.
            ProseWriter(out, random, "").paragraphs(target);
        } else {
            out.line("Le " + frenchDateTime(earlier) + ", " + quoted.mailbox() + " a écrit :");
            // 40 % of quotes nest: the first level fills to halfway between the current size and
            // the target, and a "> > " part fills the rest; target - min(target, size) keeps the
            // half at 0 once the target is passed.
            const size_t nestedAt = random.chance(0.4) ? out.size() + (target - std::min(target, out.size())) / 2 : target;
            ProseWriter(out, random, "> ").paragraphs(nestedAt);
            if (nestedAt < target) {
                // A bare ">" line separates the two quote levels.
                out.line(">");
                ProseWriter(out, random, "> > ").paragraphs(target);
            }
        }
    }
    // subject.text is the raw UTF-8 subject, not the encoded header value.
    return {subject.text, out.take()};
}

// ---------------------------------------------------------------------------------
// Duplicates: the same text for the finder, other bytes on disk

void upperCaseAll(std::string& s)
{
    // Steps by whole characters, so continuation bytes are never read as lead bytes.
    for (size_t i = 0; i < s.size();)
        i += changeCharacterCase(s, i, true, false);
}

// Swaps the case of the letters in scattered runs of the text.
void swapCaseInPlaces(std::string& s, Random& random)
{
    // A run starts with a chance of 1 in 400 per step and ends with 1 in 40, so runs last about 40
    // characters with gaps of about 400 bytes.
    bool swapping = false;
    for (size_t i = 0; i < s.size();) {
        if (random.below(swapping ? 40 : 400) == 0)
            swapping = !swapping;
        const auto c = static_cast<unsigned char>(s[i]);
        // Capitals are A..Z and the 0xC3 letters whose second byte is below 0xA0, ß included,
        // which changeCharacterCase leaves alone.
        const bool upper = (c >= 'A' && c <= 'Z') || (c == 0xC3 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0);
        // Outside a run the step is one byte; inside a run each letter is flipped to the other
        // case and the step covers the whole character.
        i += swapping ? changeCharacterCase(s, i, !upper, upper) : 1;
    }
}

// CR LF -> LF, or LF -> CR LF.
std::string otherLineBreaks(const std::string& s)
{
    // The direction follows any CR LF found: a single one makes the whole text be treated as CR
    // LF.
    const bool crlf = s.find("\r\n") != std::string::npos;
    std::string out;
    out.reserve(s.size() + s.size() / 32);
    for (char c : s) {
        // Every CR is dropped, so CR LF becomes LF.
        if (crlf && c == '\r')
            continue;
        // Each LF gains a CR before it; the reserve allows one extra byte for every 32.
        if (!crlf && c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Variant bands out of 100: 30 exact, 15 all upper-case, 15 case swapped in runs, 20 other line
// breaks, 12 byte-order mark, and 8 with swapped case, other breaks and a mark together.
std::string makeDuplicate(std::string content, Random& random)
{
    const size_t roll = random.below(100);
    if (roll < 30)
        return content;
    if (roll < 45) {
        // content is taken by value, so these changes leave the caller's string alone.
        upperCaseAll(content);
        return content;
    }
    if (roll < 60) {
        swapCaseInPlaces(content, random);
        return content;
    }
    if (roll < 80)
        return otherLineBreaks(content);
    if (roll < 92)
        return "\xEF\xBB\xBF" + content;
    // Two changes at once.
    swapCaseInPlaces(content, random);
    return "\xEF\xBB\xBF" + otherLineBreaks(content);
}

// ---------------------------------------------------------------------------------
// File names

// A subject as mail clients save it: ":" and the other characters a Windows name cannot
// hold become "_", never a leading dot, at most kMaxNameStemBytes bytes.
std::string nameStem(std::string_view subject)
{
    std::string stem;
    for (char c : subject)
        stem += std::string_view(":/\\?*\"<>|").find(c) == std::string_view::npos ? c : '_';
    if (stem.size() > kMaxNameStemBytes) {
        size_t cut = kMaxNameStemBytes;
        // Backs off to a character's lead byte so the cut never splits a UTF-8 sequence; a
        // character that straddles the limit is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
            --cut;
        stem.resize(cut);
    }
    // Trailing spaces and dots are removed after the cut, because the cut may leave one at the
    // end.
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.'))
        stem.pop_back();
    while (!stem.empty() && stem.front() == '.')
        stem.erase(0, 1);
    // A subject that leaves nothing behind is named "sans objet".
    return stem.empty() ? "sans objet" : stem;
}

// The name's first word, the two first after "LE ", as the fast scan mode sees it.
std::string_view firstWord(std::string_view name)
{
    // "LE MONDE abonnement.eml" gives "LE MONDE", and "Facture mars.txt" gives "Facture".
    size_t end = name.find(' ');
    if ((name.starts_with("LE ") || name.starts_with("le ")) && end != std::string_view::npos)
        end = name.find(' ', end + 1);
    // The extension's dot also ends the word, so a one-word name like "Notes.eml" gives "Notes";
    // npos loses to the other bounds in min.
    end = std::min({end, name.rfind('.'), name.size()});
    return name.substr(0, end);
}

// Names already given in this run, compared byte for byte.
class NameBook {
public:
    // `stem` + `extension`, or with " (2)", " (3)"... before the extension when taken.
    std::string claim(const std::string& stem, std::string_view extension)
    {
        std::string name = stem + std::string(extension);
        // insert fails for a taken name, so the number grows: a second "Notes.eml" becomes "Notes
        // (2).eml" and a third "Notes (3).eml".
        for (int n = 2; !taken_.insert(name).second; ++n)
            name = stem + " (" + std::to_string(n) + ")" + std::string(extension);
        return name;
    }

private:
    std::unordered_set<std::string> taken_;
};

// ".eml" 65 % of the time, ".txt" otherwise.
std::string_view randomExtension(Random& random) { return random.chance(0.65) ? ".eml" : ".txt"; }

// "Facture mars (2)" -> "Facture mars": a copy of a numbered name is numbered afresh.
std::string withoutCopyNumber(std::string stem)
{
    const size_t open = stem.rfind(" (");
    // Strips only " (digits)" at the very end, with at least one digit: "Notes ()" and "Notes (a)"
    // stay as they are.
    if (open != std::string::npos && stem.back() == ')' && open + 3 < stem.size()
        && std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(open + 2), stem.end() - 1, [](char c) { return c >= '0' && c <= '9'; }))
        stem.resize(open);
    return stem;
}

// The roll comes from plan; the new wording comes from a generator seeded with the duplicate's own
// message seed, so it takes nothing more from plan.
std::string duplicateStem(const std::string& originalName, Random& random, uint64_t seed)
{
    const size_t roll = random.below(100);
    // The original's name without its extension and copy number.
    const std::string originalStem = withoutCopyNumber(originalName.substr(0, originalName.rfind('.')));
    if (roll < 45)
        return originalStem;  // the name clash adds " (2)"
    Random subjectRandom(seed);
    const LocalTime date = randomTime(subjectRandom);
    // 35 %: the original's first word, two words after "LE ", followed by a new topic phrase.
    if (roll < 80)
        return std::string(firstWord(originalName)) + " " + topicPhrase(subjectRandom, date);
    // 20 %: an unrelated subject turned into a stem.
    return nameStem(randomSubject(subjectRandom, date).text);
}

// ---------------------------------------------------------------------------------

struct Options {
    std::filesystem::path folder;
    // parseOptions rejects 0, so at least one file is written.
    size_t count = 0;
    // Used when no seed is given.
    uint64_t seed = 1;
    bool windows1252 = false;
};

bool parseNumber(std::string_view text, uint64_t& value)
{
    // from_chars takes digits only: a sign or a space fails, and trailing text leaves end short of
    // the whole string.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseOptions(int argc, char** argv, Options& options)
{
    // --windows-1252 counts only as the last argument, and only after the folder and the count.
    if (argc > 3 && std::string_view(argv[argc - 1]) == "--windows-1252") {
        options.windows1252 = true;
        --argc;
    }
    // What remains is folder and count, or folder, count and seed.
    if (argc < 3 || argc > 4)
        return false;
    options.folder = argv[1];
    uint64_t count = 0;
    if (!parseNumber(argv[2], count) || count == 0)
        return false;
    options.count = static_cast<size_t>(count);
    // A seed that does not parse fails the whole parse instead of falling back to 1.
    return argc < 4 || parseNumber(argv[3], options.seed);
}

// UTF-8 text in Windows-1252, through ICU's converter; false when a character has no byte
// there, rather than a substitute that would change the text.
bool toWindows1252(std::string& text)
{
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-1252", &error);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    // Never more bytes than in UTF-8.
    std::string converted(text.size(), '\0');
    // Converts straight from UTF-8 with no UTF-16 copy. When the output fills the buffer exactly,
    // as for an all-ASCII message, ICU reports U_STRING_NOT_TERMINATED_WARNING, which U_FAILURE
    // does not count as a failure.
    const int32_t length = ucnv_fromAlgorithmic(converter, UCNV_UTF8, converted.data(), static_cast<int32_t>(converted.size()),
                                                text.data(), static_cast<int32_t>(text.size()), &error);
    ucnv_close(converter);
    // On failure text keeps its UTF-8 bytes.
    if (U_FAILURE(error))
        return false;
    converted.resize(static_cast<size_t>(length));
    text = std::move(converted);
    return true;
}

bool prepareFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    // An existing path must be an empty folder; a file, or a folder with content, stops the run
    // before anything is written.
    if (std::filesystem::exists(folder, error)) {
        if (!std::filesystem::is_directory(folder, error) || !std::filesystem::is_empty(folder, error)) {
            std::fprintf(stderr, "generate_mailbox: %s is not an empty folder\n", folder.c_str());
            return false;
        }
        return true;
    }
    // Missing parent folders are created too.
    if (!std::filesystem::create_directories(folder, error)) {
        std::fprintf(stderr, "generate_mailbox: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool writeFile(const std::filesystem::path& path, const std::string& content)
{
    // Binary mode writes every CR and LF as generated.
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // fclose is checked as well, because buffered data may fail to reach the file only when it is
    // closed.
    const bool closed = file && std::fclose(file) == 0;
    if (!written || !closed)
        std::fprintf(stderr, "generate_mailbox: cannot write %s\n", path.c_str());
    return written && closed;
}

struct OriginalFile {
    // index makes the original's bytes again through messageSeed; name gives duplicates their stem
    // and extension.
    size_t index;
    std::string name;
};

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: generate_mailbox <folder> <file count> [seed] [--windows-1252]\n");
        return 2;
    }
    if (!prepareFolder(options.folder))
        return 1;

    uint64_t seedState = options.seed;
    // The user seed yields two seeds: one for the plan of names and duplicates, and one as the
    // base for per-message seeds.
    const uint64_t planSeed = splitmix64(seedState);
    const uint64_t messageSeedBase = splitmix64(seedState);
    const auto messageSeed = [&](size_t index) {
        // The index is multiplied by a fixed constant and mixed into the base before one
        // splitmix64 step, so a message's seed depends only on the seed and the index.
        uint64_t state = messageSeedBase ^ (index * 0xD1B54A32D192ED03ull);
        return splitmix64(state);
    };

    Random plan(planSeed);
    NameBook names;
    std::vector<OriginalFile> originals;
    uint64_t totalBytes = 0;
    size_t duplicates = 0;

    // The first file is always an original, since there is no original yet to copy.
    for (size_t index = 0; index < options.count; ++index) {
        std::string name;
        std::string content;
        // About one later file in five copies a random earlier original; duplicates themselves are
        // never copied.
        if (!originals.empty() && plan.chance(0.2)) {
            const OriginalFile& original = originals[plan.below(originals.size())];
            const std::string stem = duplicateStem(original.name, plan, messageSeed(index));
            // 80 % of duplicates keep the original's extension.
            const std::string_view extension = plan.chance(0.8)
                ? std::string_view(original.name).substr(original.name.rfind('.'))
                : randomExtension(plan);
            name = names.claim(stem, extension);
            // The original is made again from its own seed and index, then plan chooses how the
            // copy differs.
            content = makeDuplicate(makeOriginal(messageSeed(original.index), original.index).content, plan);
            ++duplicates;
        } else {
            Original message = makeOriginal(messageSeed(index), index);
            name = names.claim(nameStem(message.subject), randomExtension(plan));
            content = std::move(message.content);
            originals.push_back({index, name});
        }
        // Files with a byte-order mark stay UTF-8; the others are converted, and a character that
        // Windows-1252 lacks stops the run.
        if (options.windows1252 && !content.starts_with("\xEF\xBB\xBF") && !toWindows1252(content)) {
            std::fprintf(stderr, "generate_mailbox: %s has a character that Windows-1252 lacks\n", name.c_str());
            return 1;
        }
        if (!writeFile(options.folder / name, content))
            return 1;
        // Counts the bytes as written, after any conversion.
        totalBytes += content.size();
    }

    // The MB figure here is in units of 1024 * 1024 bytes.
    std::printf("%zu files, %.1f MB, %zu duplicates\n", options.count,
                static_cast<double>(totalBytes) / (1024.0 * 1024.0), duplicates);
    return 0;
}
