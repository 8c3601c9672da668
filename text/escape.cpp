/*
 * Turns arbitrary text into forms that are unambiguous where it is written, each function building
 * a new string and keeping no state between calls. EscapeBytes judges one byte at a time.
 * EscapeUtf8 first decodes a character with CharacterLength, asks Shows whether it may appear as
 * itself, and hands whatever is refused or malformed to EscapeBytes, so both write the same \xNN
 * forms. The XML, LaTeX and JSON functions replace only single ASCII characters, which never occur
 * inside a multibyte UTF-8 character, so such characters pass through whole.
 */
#include "text/escape.hpp"

namespace viewing::text {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// The length of the well-formed UTF-8 character at the start of text, 0 if
// none starts there.
std::size_t CharacterLength(std::string_view text, char32_t* code) {
    // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
    // negative. text must not be empty, since byte 0 is read at once; EscapeUtf8's loop condition
    // ensures that.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the second byte's range
    // 0x80 to 0xbf only continue a character, and 0xc0 and 0xc1 could only start overlong forms,
    // so all of these end in the final else.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;   // no overlong form
        if (lead == 0xed) high = 0x9f;  // no surrogate
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;   // no overlong form
        if (lead == 0xf4) high = 0x8f;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so that byte(1) and the loop below never read past the end of a
    // cut-off character.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    // The shift leaves the lead's payload bits: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For e2
    // 82 ac the value goes from 2 to 0x82 to 0x20ac.
    char32_t value = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
        value = (value << 6) | (byte(i) & 0x3f);
    }
    *code = value;
    return length;
}

bool Shows(char32_t code) {
    if (code < 0x20 || (code >= 0x7f && code <= 0x9f)) return false;
    // Refused although they are visible, so that EscapeUtf8 writes them with a backslash and a
    // literal \x41 in the text cannot be mistaken for an escape.
    if (code == '\\' || code == '"') return false;
    if (code == 0x061c || code == 0x200e || code == 0x200f) return false;  // bidirectional marks
    if (code >= 0x2028 && code <= 0x202e) return false;                    // separators, embeddings
    if (code >= 0x2066 && code <= 0x2069) return false;                    // isolates
    return true;
}

}  // namespace

std::string EscapeBytes(const char* bytes, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c >= 0x20 && c < 0x7f) {
                out += static_cast<char>(c);
            } else {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
            }
        }
    }
    return out;
}

std::string Quoted(std::string_view shown) {
    std::string quoted = "\"";
    quoted.append(shown).append("\"");
    return quoted;
}

std::string QuotedBytes(std::string_view text) { return Quoted(EscapeBytes(text.data(), text.size())); }

std::string EscapeUtf8(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t used = 0;
    while (used < text.size()) {
        char32_t code = 0;
        const std::size_t length = CharacterLength(text.substr(used), &code);
        // A malformed byte is taken alone, so decoding starts afresh at the very next byte.
        const std::size_t taken = length == 0 ? 1 : length;
        // The subtraction cannot wrap, because used grows only by amounts that passed this test.
        // With limit 4 and a two-byte character at offset 3, 2 > 1 ends the text with dots.
        if (taken > limit - used) {
            out += "...";
            break;
        }
        if (length > 0 && Shows(code)) {
            out.append(text.substr(used, length));
        } else {
            out += EscapeBytes(text.data() + used, taken);
        }
        used += taken;
    }
    return out;
}

std::string EscapeXml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string EscapeLatex(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '#':
        case '$':
        case '%':
        case '&':
        case '_':
        case '{':
        case '}':
            out += '\\';
            out += c;
            break;
        case '\\':
            // The empty braces end the command name, so a letter or space that follows is not
            // swallowed by it.
            out += "\\textbackslash{}";
            break;
        case '^':
            out += "\\textasciicircum{}";
            break;
        case '~':
            out += "\\textasciitilde{}";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out + '"';
}

}  // namespace viewing::text
