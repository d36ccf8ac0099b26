/*
 * Reads a Type 1 font's PostScript name, family name and style bits from its clear-text header,
 * without FreeType. clear_text takes the first PFB segment or the start of a PFA. Scanner splits
 * that text into PostScript tokens, skipping whitespace and % comments. read_type1_names reads the
 * first /FontName, /FamilyName, /Weight and /ItalicAngle seen before eexec, and rejects the whole
 * header when one of them has a malformed value.
 */
#include "platform/graphics/type1_header.h"

#include "platform/byte_reader.h"
#include "platform/graphics/types.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace gfx {

namespace {

// The clear-text part of a Type 1 font: the first PFB segment, or a PFA's text up to
// "eexec" (bounded: a header is a few kilobytes).
std::string_view clear_text(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kMaxHeader = 1 << 20;
    // A PFB segment begins with six bytes: 0x80, the segment type 1, and a little-endian 32-bit
    // length. A length longer than the rest of the data yields an empty view, which then fails the
    // signature check.
    if (size >= 6 && data[0] == 0x80 && data[1] == 0x01) {
        const std::size_t length = read_le32(data + 2);
        if (length > size - 6)
            return {};
        return {reinterpret_cast<const char*>(data) + 6, length};
    }
    return {reinterpret_cast<const char*>(data), size < kMaxHeader ? size : kMaxHeader};
}

bool is_ps_whitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

bool is_delimiter(char c)
{
    return is_ps_whitespace(c) || std::strchr("()<>[]{}/%", c) != nullptr;
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool at_end()
    {
        skip_space();
        return pos_ >= text_.size();
    }

    // The next token: "/name", "(string)" as written, a word, or one delimiter.
    std::string_view next()
    {
        skip_space();
        const std::size_t start = pos_;
        if (pos_ >= text_.size())
            return {};
        const char c = text_[pos_];
        // Nested parentheses are counted, and a backslash skips the character after it. An
        // unbalanced string consumes the rest of the text.
        if (c == '(') {
            int depth = 0;
            while (pos_ < text_.size()) {
                const char d = text_[pos_++];
                if (d == '\\')
                    ++pos_;
                else if (d == '(')
                    ++depth;
                else if (d == ')' && --depth == 0)
                    break;
            }
            if (depth != 0)
                pos_ = text_.size();
            // After a trailing backslash, pos_ can be one past the end, as in "(a\", hence the
            // min.
            return text_.substr(start, std::min(pos_, text_.size()) - start);
        }
        ++pos_;
        // A lone delimiter such as [ or { is its own token. A slash instead starts a name that
        // runs to the next delimiter, so "/FontName/F" yields "/FontName" and then "/F".
        if (c != '/' && is_delimiter(c))
            return text_.substr(start, 1);
        while (pos_ < text_.size() && !is_delimiter(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

private:
    void skip_space()
    {
        while (pos_ < text_.size()) {
            if (text_[pos_] == '%') {
                while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r')
                    ++pos_;
            } else if (is_ps_whitespace(text_[pos_])) {
                ++pos_;
            } else {
                break;
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// "(text)" as plain text; false for a string with escapes (those are left to FreeType).
bool plain_string(std::string_view token, std::string& out)
{
    if (token.size() < 2 || token.front() != '(' || token.back() != ')')
        return false;
    token = token.substr(1, token.size() - 2);
    if (token.find('\\') != std::string_view::npos)
        return false;
    out.assign(token);
    return true;
}

} // namespace

std::optional<Type1Names> read_type1_names(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr)
        return std::nullopt;
    const std::string_view text = clear_text(data, size);
    if (text.substr(0, 14) != "%!PS-AdobeFont" && text.substr(0, 11) != "%!FontType1")
        return std::nullopt;
    Scanner scan(text);
    Type1Names names;
    bool have_family = false, have_weight = false, have_angle = false;
    std::string weight;
    double angle = 0;
    while (!scan.at_end()) {
        const std::string_view token = scan.next();
        if (token == "eexec")
            break;
        // Only the first occurrence of each key counts, and later ones are ignored. A /FontName
        // value must be a slash followed by at least one character.
        if (token == "/FontName" && names.font_name.empty()) {
            const std::string_view value = scan.next();
            if (value.size() < 2 || value.front() != '/')
                return std::nullopt;
            names.font_name.assign(value.substr(1));
        } else if (token == "/FamilyName" && !have_family) {
            if (!plain_string(scan.next(), names.family_name))
                return std::nullopt;
            have_family = true;
        } else if (token == "/Weight" && !have_weight) {
            if (!plain_string(scan.next(), weight))
                return std::nullopt;
            have_weight = true;
        } else if (token == "/ItalicAngle" && !have_angle) {
            // The whole token must parse as a finite number. "-12.5" passes; "12deg" rejects the
            // header.
            const std::string value(scan.next());
            char* end = nullptr;
            angle = std::strtod(value.c_str(), &end);
            if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(angle))
                return std::nullopt;
            have_angle = true;
        }
    }
    if (names.font_name.empty())
        return std::nullopt;
    // An empty "()" family is rejected rather than replaced by the font name.
    if (have_family && names.family_name.empty())
        return std::nullopt;
    if (!have_family)
        names.family_name = names.font_name;
    // FreeType's rule: any angle that survives 16.16 rounding is italic; only "Bold" and
    // "Black" weights are bold.
    if (std::lround(angle * 65536.0) != 0)
        names.style |= FontStyleItalic;
    // The comparison is exact and case-sensitive, so "SemiBold" or "bold" stays regular.
    if (weight == "Bold" || weight == "Black")
        names.style |= FontStyleBold;
    return names;
}

} // namespace gfx
