#include <gtest/gtest.h>

#include "platform/web/url.h"

using namespace engine;

namespace {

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

TEST(Url, SchemeIsReadInLowerCase) {
    EXPECT_EQ(Url::Scheme("HTTPS://x"), "https");
    EXPECT_EQ(Url::Scheme("market://details"), "market");
    EXPECT_EQ(Url::Scheme("svn+ssh://x"), "svn+ssh");
    EXPECT_EQ(Url::Scheme("no scheme here"), "");
    EXPECT_EQ(Url::Scheme("://x"), "");
    EXPECT_EQ(Url::Scheme("9p://x"), "");
}

}  // namespace
