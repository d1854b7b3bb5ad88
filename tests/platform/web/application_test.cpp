/*
 * Exercises the static calls that open web addresses, hold the quit flag and set the quality
 * level. The tests call them directly and read the outcome back from the recorded addresses, the
 * trace and the log. That state is shared by the whole process, so the tests keep a World alive
 * around their calls and count on a new World starting clean. One test goes further and lets a
 * real child process receive the address.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/web/application.h"
#include "platform/web/quality.h"
#include "support/local_http_server.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    engine::testing::World world;
};

class RefusedUrlTest : public ApplicationTest, public ::testing::WithParamInterface<std::string> {};

// A refusal has to show in four places: the return value, the recorded list, the trace and the
// log. An address that was refused but still recorded would fail here.
TEST_P(RefusedUrlTest, IsNeitherOpenedNorRecorded) {
    EXPECT_FALSE(Application::OpenURL(GetParam()));
    EXPECT_THAT(Application::OpenedUrls(), IsEmpty());
    EXPECT_THAT(Trace::RecordedEvents("open_url"), IsEmpty());
    EXPECT_TRUE(Log::Contains("refused to open"));
}

// The cases cover wrong schemes, missing hosts, shell characters, broken percent escapes, raw
// non-ASCII bytes and excessive length. The NUL case needs its explicit length of 20, the 19
// characters of the address plus the NUL; built from a plain C string it would end at the NUL and
// become an acceptable address.
INSTANTIATE_TEST_SUITE_P(
    Application, RefusedUrlTest,
    ::testing::Values("javascript:alert(1)", "JavaScript://example.com/%0Aalert(1)", "file:///etc/passwd",
                      "FILE://localhost/etc/passwd", "data:text/html,hello", "ftp://example.com/game",
                      "example.com", "", "http://", "http:///only/a/path", "https:example.com",
                      "market:", "market://", "http://example.com/`reboot`", "http://example.com/$(reboot)",
                      "https://example.com/a;rm -rf ~", "https://example.com/|cat", "http://example.com/a b",
                      "http://example.com/\nfile:///etc/passwd", "http://example.com/'x'",
                      "http://example.com/\"x\"", "http://example.com/<b>", "http://example.com/a\\b",
                      "http://example.com/%zz", "http://example.com/%4",
                      std::string("http://example.com/\0x", 20), "http://example.com/\xC3\xA9",
                      "https://example.com/" + std::string(3000, 'a')));

// Addresses are kept exactly as given: the upper-case scheme and host of the second one must come
// back unchanged. It also shows that "&" and parentheses are accepted.
TEST_F(ApplicationTest, WebAndStoreAddressesAreRecordedAndTracedInOrder) {
    const std::vector<std::string> urls = {"http://example.com/", "HTTPS://Example.com/a%20b?x=1&y=(2)",
                                           "https://example.com/store/apps/details?id=com.korvane.game",
                                           "market://details?id=com.korvane.game"};
    for (const auto& url : urls) EXPECT_TRUE(Application::OpenURL(url)) << url;
    EXPECT_EQ(Application::OpenedUrls(), urls);
    auto traced = Trace::RecordedEvents("open_url");
    // Stops the test on a mismatch, because the loop below indexes traced by the positions of
    // urls.
    ASSERT_EQ(traced.size(), urls.size());
    for (std::size_t i = 0; i < urls.size(); ++i)
        EXPECT_THAT(traced[i], HasSubstr("\"url\":\"" + urls[i] + "\""));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied, since the pointer from getenv may no longer be valid after
        // setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty old_ means the variable did not exist, which is restored by removing it and not
        // by setting it to an empty text.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Borrowed, not copied, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(ApplicationTest, WithADisplayTheOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    ScopedEnv display("DISPLAY", ":99");
    const std::string out = world.DataDir() + "/opened.txt";
    const std::string opener = world.DataDir() + "/opener";
    // The script prints its argument count and its first argument. It writes to a ".part" file and
    // renames it, so the wait below cannot see a half-written result. The temporary stream closes
    // at the end of the statement, which leaves the script complete before it is run.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << out << ".part && mv " << out
                          << ".part " << out << "\n";
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);

    Application::SetUrlOpening(true, opener);
    // "&" and "(...)" would end or start a command in a shell.
    const std::string url = "https://example.com/a?x=1&y=(2)";
    ASSERT_TRUE(Application::OpenURL(url));
    // The opener runs as a process of its own, so its output file may appear only some frames
    // later.
    ASSERT_TRUE(engine::testing::StepUntilAnswered(world, [&] { return std::ifstream(out).good(); }));
    std::stringstream seen;
    seen << std::ifstream(out).rdbuf();
    // The leading 1 is the argument count: a shell splitting at "&" would have changed the count
    // or cut the address.
    EXPECT_EQ(seen.str(), "1\n" + url + "\n");
}

TEST_F(ApplicationTest, WithOpeningOffAnAcceptedAddressIsOnlyRecorded) {
    // With a display set, a missing display cannot be the reason that nothing is opened.
    ScopedEnv display("DISPLAY", ":99");
    EXPECT_TRUE(Application::OpenURL("https://example.com/"));
    EXPECT_THAT(Application::OpenedUrls(), ElementsAre("https://example.com/"));
    EXPECT_TRUE(Log::Contains("would open https://example.com/"));
}

// Uses no fixture, because it has to end one World and start another within a single test.
TEST(ApplicationQuit, IsAFlagThatLastsForItsWorld) {
    {
        engine::testing::World world;
        EXPECT_FALSE(Application::QuitRequested());
        Application::Quit();
        EXPECT_TRUE(Application::QuitRequested());
        world.Step();
        EXPECT_TRUE(Application::QuitRequested());
    }
    engine::testing::World next;
    EXPECT_FALSE(Application::QuitRequested()) << "a new run does not inherit the last run's quit";
}

// Out-of-range levels go to the nearest end, so 3 and 1000 become 2 and -1 becomes 0, each with a
// log line. The second argument follows the parity of the level, which sends both true and false
// through the call.
TEST_F(ApplicationTest, QualityLevelsAreClampedToLowMediumHigh) {
    EXPECT_EQ(Quality::GetLevel(), Quality::kDefault);
    struct Case {
        int asked, kept;
        bool logged;
    };
    for (Case c : {Case{0, 0, false}, Case{2, 2, false}, Case{1, 1, false}, Case{3, 2, true},
                   Case{-1, 0, true}, Case{1000, 2, true}}) {
        SCOPED_TRACE(c.asked);
        // Without this, the message from 3 would still be in the log for the cases after it.
        Log::Clear();
        Quality::SetLevel(c.asked, c.asked % 2 == 0);
        EXPECT_EQ(Quality::GetLevel(), c.kept);
        EXPECT_EQ(Quality::ExpensiveChangesApplied(), c.asked % 2 == 0);
        EXPECT_EQ(Log::Contains("is outside 0..2"), c.logged);
    }
}

}  // namespace
