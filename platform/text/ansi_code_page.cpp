#include "platform/text/ansi_code_page.h"

#include "platform/text/utf8_sequence.h"
#include "platform/user_locale.h"

#include <QRegularExpression>
#include <QStringList>

#include <new>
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
    // language[_COUNTRY][.codeset][@modifier]
    const QString modifier = localeValue.section('@', 1);
    const QString name = localeValue.section('@', 0, 0).section('.', 0, 0);
    const QString language = name.section(QRegularExpression("[_-]"), 0, 0).toLower();
    const QString country = name.section(QRegularExpression("[_-]"), 1, 1);
    return codePageOfLanguage(language, country, modifier);
}

// ICU's name of the converter for the code page ("windows-1252").
const char* ansiConverterName(int codePage) {
    switch (codePage) {
    case 874: return "windows-874";
    case 932: return "windows-932";
    case 936: return "windows-936";
    case 949: return "windows-949";
    case 950: return "windows-950";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    default: return "windows-1252";
    }
}

}  // namespace

int userAnsiCodePage() { return ansiCodePageOfLocale(userLocaleValue("LC_CTYPE")); }

AnsiDecoder::AnsiDecoder(int codePage) {
    UErrorCode error = U_ZERO_ERROR;
    converter_ = ucnv_open(ansiConverterName(codePage), &error);
    if (U_SUCCESS(error))
        ucnv_setToUCallBack(converter_, keepUnmappedBytes, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) {
        ucnv_close(converter_);
        throw std::bad_alloc();  // the code pages are part of ICU's own data
    }
}

AnsiDecoder::~AnsiDecoder() { ucnv_close(converter_); }

void AnsiDecoder::decode(QByteArrayView piece, bool last, const std::function<void(const char16_t*, qsizetype)>& out) {
    constexpr int kBlockUnits = 4096;
    UChar block[kBlockUnits];
    const char* in = piece.data();
    const char* const end = in + piece.size();
    for (;;) {
        UErrorCode error = U_ZERO_ERROR;
        UChar* target = block;
        ucnv_toUnicode(converter_, &target, block + kBlockUnits, &in, end, nullptr, last, &error);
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
    QString text;
    // Every code page gives at most one unit per byte.
    text.reserve(bytes.size());
    AnsiDecoder(codePage).decode(bytes, true, [&text](const char16_t* units, qsizetype count) {
        text.append(reinterpret_cast<const QChar*>(units), count);
    });
    return text;
}

}  // namespace platform
