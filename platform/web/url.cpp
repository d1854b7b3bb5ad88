/*
 * Escapes text for use in an address, reads and checks its scheme, and joins a reference to a base
 * address. Scheme is the shared first step: IsHttp and Resolve use the length of its result to
 * find what follows the colon. Everything works on bytes and ASCII ranges, so the locale plays no
 * part.
 */
#include "platform/web/url.h"

namespace engine {
namespace {
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string Url::Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            // Unsigned, so the shift gives an index of 0 to 15 for high bytes too. Each byte is
            // escaped alone: the two UTF-8 bytes C3 A9 become "%C3%A9".
            auto b = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
}

// A non-empty result has the same length as the scheme in the address and is followed there by a
// colon, so callers may cut at size + 1. A "/" before any colon ends the search with an empty
// result.
std::string Url::Scheme(std::string_view url) {
    // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    if (url.empty() || !IsAlpha(url[0])) return {};
    std::string scheme;
    for (char c : url) {
        if (c == ':') return scheme;
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += Lower(c);
    }
    return {};
}

bool Url::IsHttp(std::string_view url) {
    std::string scheme = Scheme(url);
    if (scheme != "http" && scheme != "https") return false;
    std::string_view rest = url.substr(scheme.size() + 1);
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);
    std::size_t hostEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, hostEnd);
    // A user part ("user@host") is allowed by the syntax; the host after it must not be empty.
    std::size_t at = authority.rfind('@');
    // A host part of ":80" is a port with no host, which the next test refuses.
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host[0] == ':') return false;
    for (char c : url) {
        auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F) return false;
    }
    return true;
}

std::string Url::Resolve(std::string_view base, std::string_view reference) {
    // A reference with its own scheme is already complete, so the base is ignored, even one
    // without a scheme.
    if (!Scheme(reference).empty()) return std::string(reference);
    const std::string scheme = Scheme(base);
    if (scheme.empty()) return {};
    if (reference.starts_with("//")) return scheme + ":" + std::string(reference);
    // The base's authority ends at the first "/" after "scheme://"; a base without "//"
    // (like "mailto:x") has none.
    std::string_view rest = base.substr(scheme.size() + 1);
    std::size_t pathStart = 0;
    if (rest.starts_with("//")) {
        // Starts at 2 to step over the leading "//", which would otherwise match as the path.
        pathStart = rest.find_first_of("/?#", 2);
        if (pathStart == std::string_view::npos) pathStart = rest.size();
    }
    const std::string_view origin = base.substr(0, scheme.size() + 1 + pathStart);
    if (reference.starts_with("/")) return std::string(origin) + std::string(reference);
    std::string_view path = rest.substr(pathStart);
    // The query and fragment go first, since a "/" inside them would be taken for the last folder.
    path = path.substr(0, path.find_first_of("?#"));
    const std::size_t slash = path.rfind('/');
    // Keeps everything up to the last slash: path "/x/y" gives "/x/", so reference "z" ends up as
    // "/x/z". A base with no slash in its path gets "/".
    const std::string_view folder = slash == std::string_view::npos ? "/" : path.substr(0, slash + 1);
    return std::string(origin) + std::string(folder) + std::string(reference);
}

}  // namespace engine
