#pragma once
// The Windows ANSI code page that the user's locale has, and decoding in it. A file or a
// name whose bytes are not valid UTF-8 is read in that code page, as a Windows program
// reads text without byte-order mark.
#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>
#include <memory>

struct UConverter;

namespace platform {

// The code page of the user's locale (LC_ALL, LC_CTYPE, LANG), by its language: 1250 for
// Central European languages, 1251 for Cyrillic ones, 932 for Japanese..., 1252 for every
// other language and when no locale is set.
int userAnsiCodePage();

// The bytes decoded in the code page. A byte or sequence that the code page does not map
// gives one character of its own per byte (U+DC00 + byte), so that two different byte
// strings never give the same text. Line breaks are left as they are.
QString decodeAnsi(QByteArrayView bytes, int codePage);

// The character of each byte in a code page where every byte is one character: ICU's
// mapping, U+DC00 + byte where it maps none. In all of them a byte below 0x80 is that
// ASCII character and no byte above stands for a line break.
using ByteCharacters = std::array<char16_t, 256>;

// That table for the code page (1250 to 1258, 874), built once per process from ICU's
// converter; nullptr for a code page of byte pairs (932, 936, 949, 950).
const ByteCharacters* singleByteCharacters(int codePage);

// The same decoding of bytes that come in pieces: a sequence may begin in one piece and end
// in the next. (Mostly for the code pages of byte pairs: a single-byte page decodes
// faster through its table.)
class AnsiDecoder {
public:
    explicit AnsiDecoder(int codePage);
    ~AnsiDecoder();
    AnsiDecoder(const AnsiDecoder&) = delete;
    AnsiDecoder& operator=(const AnsiDecoder&) = delete;

    // Decodes the next piece (last: the input ends with it), handing the characters to out
    // a block of UTF-16 units at a time.
    void decode(QByteArrayView piece, bool last, const std::function<void(const char16_t*, qsizetype)>& out);

private:
    std::unique_ptr<UConverter, void (*)(UConverter*)> converter_;
};

}  // namespace platform
