/*
 * Checks the text functions that escape, classify and combine addresses. They work on their
 * arguments alone, so no World or server is needed. Encode takes any bytes, while Scheme and
 * Resolve report input they cannot use as an empty text.
 */
#include <gtest/gtest.h>

#include "platform/web/url.h"

using namespace engine;

namespace {

// Escaping works byte by byte, so a two-byte UTF-8 character gives two escapes, and a space gives
// %20 rather than a plus sign. The last case states its length because it holds a NUL byte.
TEST(Url, EncodeKeepsUnreservedCharactersAndEscapesEveryOtherByte) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {Case{"com.korvane.game", "com.korvane.game"}, Case{"A-z_0.9~", "A-z_0.9~"},
                          Case{"", ""}, Case{"a b", "a%20b"}, Case{"x=1&y=2", "x%3D1%26y%3D2"},
                          Case{"100%", "100%25"}, Case{"/?#+", "%2F%3F%23%2B"}, Case{"\xC3\xA9", "%C3%A9"},
                          Case{std::string("\0\x7F", 2), "%00%7F"}}) {
        EXPECT_EQ(Url::Encode(c.in), c.out) << c.in;
    }
}

TEST(Url, IsHttpWantsAWebSchemeAndAHost) {
    for (const char* yes : {"http://example.com", "https://example.com/a?b=c#d", "HTTP://EXAMPLE.COM",
                            "http://user@example.com:8080/", "http://127.0.0.1:1/x"})
        EXPECT_TRUE(Url::IsHttp(yes)) << yes;
    for (const char* no :
         {"", "http", "http:", "http://", "http:///x", "http://:80/", "http://user@/", "https:example.com",
          "ftp://example.com", "file:///etc/passwd", "javascript:alert(1)", "http://exa mple.com",
          "http://example.com/\t", " http://example.com", "1http://x.com"})
        EXPECT_FALSE(Url::IsHttp(no)) << no;
}

// A scheme must start with a letter, though later characters may include "+"; "9p" therefore gives
// an empty text.
TEST(Url, SchemeIsReadInLowerCase) {
    EXPECT_EQ(Url::Scheme("HTTPS://x"), "https");
    EXPECT_EQ(Url::Scheme("market://details"), "market");
    EXPECT_EQ(Url::Scheme("svn+ssh://x"), "svn+ssh");
    EXPECT_EQ(Url::Scheme("no scheme here"), "");
    EXPECT_EQ(Url::Scheme("://x"), "");
    EXPECT_EQ(Url::Scheme("9p://x"), "");
}

TEST(UrlResolve, ReadsAReferenceAgainstItsBase) {
    const std::pair<const char*, const char*> cases[] = {
        {"icon.png", "http://127.0.0.1:8080/feeds/icon.png"},
        {"img/icon.png", "http://127.0.0.1:8080/feeds/img/icon.png"},
        {"/img/icon.png", "http://127.0.0.1:8080/img/icon.png"},
        {"//cdn.example/icon.png", "http://cdn.example/icon.png"},
        {"https://cdn.example/icon.png", "https://cdn.example/icon.png"},
        {"file:///etc/passwd", "file:///etc/passwd"},  // kept; the caller decides what it fetches
    };
    // The base loses its query and everything after its last slash, leaving "/feeds/" for a plain
    // name. One leading slash restarts at the host, two keep only the scheme, and a full address
    // replaces the base.
    for (auto [reference, resolved] : cases)
        EXPECT_EQ(Url::Resolve("http://127.0.0.1:8080/feeds/feed.xml?v=2", reference), resolved) << reference;
    EXPECT_EQ(Url::Resolve("file:///opt/korvane/assets/more_games/feed.xml", "icon.png"),
              "file:///opt/korvane/assets/more_games/icon.png");
    // A base with no path still needs a slash between the host and the name.
    EXPECT_EQ(Url::Resolve("http://host", "icon.png"), "http://host/icon.png");
    EXPECT_EQ(Url::Resolve("no scheme/feed.xml", "icon.png"), "");
}

}  // namespace
