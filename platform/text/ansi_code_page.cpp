#include "platform/text/ansi_code_page.h"

#include "platform/text/utf8_sequence.h"
#include "platform/user_locale.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <new>
#include <numeric>
#include <optional>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace platform {

namespace {

int codePageOfLanguage(const QString& language, const QString& country, const QString& modifier) {
    static const QStringList centralEuropean{"cs", "hu", "pl", "ro", "hr", "sk", "sl", "sq", "bs"};
    static const QStringList cyrillic{"ru", "uk", "be", "bg", "mk", "kk", "ky", "mn", "tt"};
    if (centralEuropean.contains(language)) return 1250;
    if (cyrillic.contains(language)) return 1251;
    // Serbian is written in Cyrillic unless the locale says Latin.
    if (language == "sr") return modifier == "latin" || country == "Latn" ? 1250 : 1251;
    if (language == "el") return 1253;
    if (language == "tr" || language == "az") return 1254;
    if (language == "he" || language == "iw") return 1255;
    if (language == "ar" || language == "fa" || language == "ur") return 1256;
    if (language == "et" || language == "lv" || language == "lt") return 1257;
    if (language == "vi") return 1258;
    if (language == "th") return 874;
    if (language == "ja") return 932;
    if (language == "ko") return 949;
    if (language == "zh") {
        static const QStringList traditional{"TW", "HK", "MO", "Hant"};
        return traditional.contains(country) ? 950 : 936;
    }
    return 1252;
}

// Each byte the code page does not map becomes U+DC00 + byte.
void keepUnmappedBytes(const void*, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                       UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
    *error = U_ZERO_ERROR;
    for (int32_t i = 0; i < length; ++i) {
        const UChar unit = UChar(utf8::kStrayByteBase + uchar(codeUnits[i]));
        ucnv_cbToUWriteUChars(args, &unit, 1, 0, error);
    }
}

// The code page of a locale value as the environment gives it ("sr_RS.UTF-8@latin").
int ansiCodePageOfLocale(const QString& localeValue) {
    // language[_COUNTRY][.codeset][@modifier], "-" as good as "_"
    const QString modifier = localeValue.section('@', 1);
    const QString name = localeValue.section('@', 0, 0).section('.', 0, 0).replace('-', '_');
    return codePageOfLanguage(name.section('_', 0, 0).toLower(), name.section('_', 1, 1), modifier);
}

struct CodePage {
    int number;
    const char* converterName;  // ICU's
};

constexpr CodePage kCodePages[] = {
    {874, "windows-874"},   {932, "windows-932"},   {936, "windows-936"},   {949, "windows-949"},
    {950, "windows-950"},   {1250, "windows-1250"}, {1251, "windows-1251"}, {1252, "windows-1252"},
    {1253, "windows-1253"}, {1254, "windows-1254"}, {1255, "windows-1255"}, {1256, "windows-1256"},
    {1257, "windows-1257"}, {1258, "windows-1258"},
};

// The code page of that number; Windows-1252 for a number that names none.
const CodePage& codePageNumbered(int number) {
    const auto* page = std::find_if(std::begin(kCodePages), std::end(kCodePages),
                                    [number](const CodePage& page) { return page.number == number; });
    return page != std::end(kCodePages) ? *page : codePageNumbered(1252);
}

using Converter = std::unique_ptr<UConverter, void (*)(UConverter*)>;

// ICU's converter for the code page, each unmapped byte kept as a character of its own.
Converter openConverter(int codePage) {
    UErrorCode error = U_ZERO_ERROR;
    Converter converter(ucnv_open(codePageNumbered(codePage).converterName, &error), ucnv_close);
    if (U_SUCCESS(error))
        ucnv_setToUCallBack(converter.get(), keepUnmappedBytes, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error))
        throw std::bad_alloc();  // the code pages are part of ICU's own data
    return converter;
}

// The 256 bytes through the converter, when each is one character of its own.
std::optional<ByteCharacters> byteCharactersOf(int codePage) {
    const Converter converter = openConverter(codePage);
    if (ucnv_getMaxCharSize(converter.get()) != 1) return std::nullopt;
    std::array<char, 256> everyByte;
    std::iota(everyByte.begin(), everyByte.end(), char(0));
    ByteCharacters characters;
    UErrorCode error = U_ZERO_ERROR;
    const int32_t units = ucnv_toUChars(converter.get(), characters.data(), int32_t(characters.size()),
                                        everyByte.data(), int32_t(everyByte.size()), &error);
    if (U_FAILURE(error) || units != int32_t(characters.size())) return std::nullopt;
    return characters;
}

}  // namespace

int userAnsiCodePage() { return ansiCodePageOfLocale(userLocaleValue("LC_CTYPE")); }

const ByteCharacters* singleByteCharacters(int codePage) {
    // Every table at once, on first use: a handful of small tables, and no lock after.
    static const auto tables = [] {
        std::array<std::optional<ByteCharacters>, std::size(kCodePages)> built;
        for (size_t i = 0; i < built.size(); ++i)
            built[i] = byteCharactersOf(kCodePages[i].number);
        return built;
    }();
    const std::optional<ByteCharacters>& characters = tables[size_t(&codePageNumbered(codePage) - kCodePages)];
    return characters ? &*characters : nullptr;
}

AnsiDecoder::AnsiDecoder(int codePage) : converter_(openConverter(codePage)) {}

AnsiDecoder::~AnsiDecoder() = default;

void AnsiDecoder::decode(QByteArrayView piece, bool last, const std::function<void(const char16_t*, qsizetype)>& out) {
    constexpr int kBlockUnits = 4096;
    UChar block[kBlockUnits];
    const char* in = piece.data();
    const char* const end = in + piece.size();
    for (;;) {
        UErrorCode error = U_ZERO_ERROR;
        UChar* target = block;
        ucnv_toUnicode(converter_.get(), &target, block + kBlockUnits, &in, end, nullptr, last, &error);
        if (target > block)
            out(block, target - block);
        if (error != U_BUFFER_OVERFLOW_ERROR) {
            if (U_FAILURE(error))
                throw std::bad_alloc();
            return;
        }
    }
}

QString decodeAnsi(QByteArrayView bytes, int codePage) {
    if (const ByteCharacters* characters = singleByteCharacters(codePage)) {
        QString text(bytes.size(), Qt::Uninitialized);
        std::transform(bytes.begin(), bytes.end(), reinterpret_cast<char16_t*>(text.data()),
                       [characters](char byte) { return (*characters)[uchar(byte)]; });
        return text;
    }
    QString text;
    // Every code page gives at most one unit per byte.
    text.reserve(bytes.size());
    AnsiDecoder(codePage).decode(bytes, true, [&text](const char16_t* units, qsizetype count) {
        text.append(reinterpret_cast<const QChar*>(units), count);
    });
    return text;
}

}  // namespace platform
