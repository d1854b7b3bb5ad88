/*
 * Runs text and picture downloads against a local HTTP server and against file addresses. A
 * request is started by a call, makes progress while the World steps, and is read through a shared
 * WebRequest once it is done. Most tests therefore set up the server first, then start the
 * request, step until it is answered and inspect the result. The last test covers what happens to
 * requests when their World ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <fstream>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/texture.h"
#include "platform/web/web.h"
#include "support/local_http_server.h"

using namespace engine;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Waits for a request the way game code does: a routine on a behaviour.
class Fetcher : public Behaviour {
public:
    // Kept as a member so that a test can inspect the request while the routine is still waiting
    // on it.
    std::shared_ptr<WebRequest> request;
    bool resumed = false;

    // The address is taken by value, so the coroutine holds its own copy; a reference could dangle
    // once the routine is suspended.
    Routine Fetch(std::string url) {
        request = Web::GetText(url);
        co_await WaitFor(*request);
        resumed = true;
    }
};

// Expects w * h * 4 bytes with the top row first and no padding between rows, hence the stride of
// w * 4.
std::string EncodePng(int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // The context pointer is the png string passed below; a lambda used as a C callback
            // cannot capture it.
            static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
        },
        &png, w, h, 4, rgba.data(), w * 4);
    return png;
}

class WebTest : public ::testing::Test {
protected:
    engine::testing::World world;
    engine::testing::LocalHttpServer server;

    // Steps the World until the request is done. Running out of patience marks the test as failed
    // but still returns the request, so callers check the result themselves.
    std::shared_ptr<WebRequest> Await(std::shared_ptr<WebRequest> r) {
        EXPECT_TRUE(engine::testing::StepUntilAnswered(world, [&] { return r->IsDone(); })) << r->Url();
        return r;
    }
};

TEST_F(WebTest, TextArrivesOnALaterFrameAndResumesTheWaitingRoutine) {
    server.Serve("/feed.xml", "<MoreGames/>", "text/xml");
    auto& fetcher = world.Spawn<Fetcher>();
    fetcher.StartCoroutine(fetcher.Fetch(server.Url("/feed.xml")));
    // The routine runs up to its first wait inside StartCoroutine, so the request already exists
    // here.
    ASSERT_TRUE(fetcher.request);
    EXPECT_FALSE(fetcher.request->IsDone()) << "a request never finishes inside the call that starts it";

    ASSERT_TRUE(engine::testing::StepUntilAnswered(world, [&] { return fetcher.resumed; }));
    const WebRequest& r = *fetcher.request;
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(r.Text(), "<MoreGames/>");
    EXPECT_EQ(r.StatusCode(), 200);
    EXPECT_THAT(r.Error(), IsEmpty());
}

// The half-transparent white pixel must come back as 255, 255, 255, 128; colours multiplied by
// alpha would read 128 throughout.
TEST_F(WebTest, APngIsDecodedIntoRgbaPixels) {
    // 2x2: red, green / blue, half-transparent white; rows top first.
    const std::vector<std::uint8_t> pixels = {255, 0, 0,   255, 0,   255, 0,   255,
                                              0,   0, 255, 255, 255, 255, 255, 128};
    server.Serve("/icon.png", EncodePng(2, 2, pixels), "image/png");
    auto r = Await(Web::GetTexture(server.Url("/icon.png")));
    ASSERT_TRUE(r->Succeeded()) << r->Error();
    const ImageData& image = r->Texture();
    EXPECT_TRUE(image.valid);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.rgba, pixels);
}

// Succeeded speaks of the transfer alone, and the validity of the picture is separate. Callers
// that want a picture have to check Texture().valid as well, and the raw bytes remain readable
// through Text().
TEST_F(WebTest, BytesThatAreNoPictureGiveAnInvalidImageOnAFinishedRequest) {
    const std::string garbage = "\x89PNG but then nothing a decoder could read";
    server.Serve("/shot.png", garbage, "image/png");
    auto r = Await(Web::GetTexture(server.Url("/shot.png")));
    EXPECT_TRUE(r->IsDone());
    EXPECT_TRUE(r->Succeeded()) << "the download worked; only the picture is unusable";
    EXPECT_FALSE(r->Texture().valid);
    EXPECT_EQ(r->Texture().width, 0);
    EXPECT_THAT(r->Texture().rgba, IsEmpty());
    EXPECT_EQ(r->Text(), garbage);
    EXPECT_TRUE(Log::Contains("is not a picture"));
}

// One way for a request to fail. The address comes from a function because the server's address is
// known only once the fixture exists, and the function may also prepare the server. A status of 0
// means that no HTTP answer was received.
struct FailureCase {
    const char* name;
    std::string (*url)(engine::testing::LocalHttpServer&);
    long status;
    const char* errorHas;
};

class WebFailureTest : public WebTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WebFailureTest, GivesAnEmptyResultAndAnErrorText) {
    const FailureCase& c = GetParam();
    // Both kinds of request must fail alike, with no leftover body and no valid picture.
    for (bool texture : {false, true}) {
        SCOPED_TRACE(texture ? "texture" : "text");
        Log::Clear();
        // Has to come before the request, since some cases register their path on the server in
        // this call.
        const std::string url = c.url(server);
        auto r = Await(texture ? Web::GetTexture(url) : Web::GetText(url));
        EXPECT_TRUE(r->IsDone());
        EXPECT_FALSE(r->Succeeded());
        EXPECT_EQ(r->StatusCode(), c.status);
        EXPECT_THAT(r->Text(), IsEmpty());
        EXPECT_TRUE(r->Bytes().empty());
        EXPECT_FALSE(r->Texture().valid);
        EXPECT_THAT(r->Error(), HasSubstr(c.errorHas));
        EXPECT_TRUE(Log::Contains(r->Error())) << "every failure is logged";
    }
}

// The error texts are fragments: "onnect" leaves out the first letter so that it matches in either
// case. The final lambda names each test after its case, and GoogleTest requires such names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Web, WebFailureTest,
    ::testing::Values(
        FailureCase{"NotFound", [](auto& s) { return s.Url("/nothing-here"); }, 404, "HTTP status 404"},
        FailureCase{"ServerError",
                    [](auto& s) {
                        s.Serve("/broken", "oops", "text/plain", 500);
                        return s.Url("/broken");
                    },
                    500, "HTTP status 500"},
        FailureCase{"RefusedConnection",
                    [](auto&) {
                        return "http://127.0.0.1:" +
                               std::to_string(engine::testing::LocalHttpServer::ClosedPort()) + "/feed.xml";
                    },
                    0, "onnect"},
        FailureCase{"NoScheme", [](auto&) { return std::string("127.0.0.1/feed.xml"); }, 0, "not an http"},
        FailureCase{"OtherScheme", [](auto&) { return std::string("ftp://127.0.0.1/feed.xml"); }, 0,
                    "not an http"},
        FailureCase{"Empty", [](auto&) { return std::string(); }, 0, "empty address"},
        FailureCase{"NoHost", [](auto&) { return std::string("http://"); }, 0, "URL"},
        FailureCase{"MissingFile", [](auto&) { return std::string("file:///nonexistent/korvane/feed.xml"); },
                    0, "open file"},
        FailureCase{"RedirectIntoTheDisk",
                    [](auto& s) {
                        // The answer is a real 302, so that status is kept, but the jump from HTTP
                        // to a file address is refused instead of followed.
                        s.Redirect("/jump", "file:///etc/hostname");
                        return s.Url("/jump");
                    },
                    302, "\"file\" not supported"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebTest, ARedirectToAnotherWebAddressIsFollowed) {
    server.Serve("/real", "here");
    server.Redirect("/old", server.Url("/real"));
    auto r = Await(Web::GetText(server.Url("/old")));
    ASSERT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->Text(), "here");
}

TEST_F(WebTest, ARequestPastItsTimeOutFails) {
    // The answer is held and not released in this test, so only the time-out of 0.2 seconds can
    // end the request.
    server.Hold("/slow");
    auto r = Await(Web::GetText(server.Url("/slow"), 0.2f));
    EXPECT_FALSE(r->Succeeded());
    EXPECT_THAT(r->Error(), HasSubstr("timed out"));
    EXPECT_THAT(r->Text(), IsEmpty());
}

// A value of -1 is replaced and logged, not taken as an immediate time-out or as a reason to
// refuse the request.
TEST_F(WebTest, ANonPositiveTimeOutFallsBackToTheDefault) {
    server.Serve("/ok", "fine");
    auto r = Await(Web::GetText(server.Url("/ok"), -1.0f));
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_TRUE(Log::Contains("is not positive"));
}

// Shows that waiting does not block the frame loop: 50 steps advance the frame count by exactly 50
// while the request stays open.
TEST_F(WebTest, FramesKeepSteppingWhileAnAnswerIsHeldBack) {
    server.Hold("/held", "at last");
    auto r = Web::GetText(server.Url("/held"));
    const std::int64_t before = Time::FrameCount();
    for (int i = 0; i < 50; ++i) {
        world.Step();
        // Gives the transfer some real time between frames, so that an answer arriving too early
        // would be noticed.
        engine::testing::PauseBriefly();
    }
    EXPECT_EQ(Time::FrameCount(), before + 50);
    EXPECT_FALSE(r->IsDone()) << "the server has not answered yet";

    server.Release();
    // The returned pointer can be ignored because r shares the same request.
    Await(r);
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->Text(), "at last");
}

TEST_F(WebTest, AFileAddressIsRead) {
    const std::string path = world.DataDir() + "/feed.xml";
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the request starts.
    std::ofstream(path) << "<MoreGames/>";
    auto r = Await(Web::GetText("file://" + path));
    ASSERT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->Text(), "<MoreGames/>");
    // A file has no HTTP status, so 0 goes with success here; code must test Succeeded and not
    // compare the status with 200.
    EXPECT_EQ(r->StatusCode(), 0);
}

// The body has no end, so only the cap can stop it: 64 * 1024 is the 65536 in the message. The
// part already received is dropped, not handed over as a shortened text.
TEST_F(WebTest, ABodyPastTheRequestsCapFailsInsteadOfGrowing) {
    server.ServeEndless("/endless");
    WebLimits limits;
    limits.maxBytes = 64 * 1024;
    auto r = Await(Web::GetText(server.Url("/endless"), limits));
    EXPECT_FALSE(r->Succeeded());
    EXPECT_THAT(r->Error(), HasSubstr("larger than 65536 bytes"));
    EXPECT_THAT(r->Text(), IsEmpty());
}

TEST_F(WebTest, PictureRulesAreCheckedOnTheHeaderBeforeDecoding) {
    std::string bmp = "BM";
    bmp.resize(58, '\0');
    // The length is given because the bytes include a NUL, where a plain C string would stop.
    std::string hugeJpeg("\xFF\xD8\xFF\xC0\x00\x11\x08\xEA\x60\xEA\x60\x03", 12);  // 60000 x 60000
    hugeJpeg.resize(64, '\0');
    // Four by four pixels of four bytes each. That makes 16 pixels, one more than the cap of 15
    // set below.
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
    server.Serve("/a.bmp", bmp, "image/bmp");
    server.Serve("/huge.jpg", hugeJpeg, "image/jpeg");
    server.Serve("/big.png", EncodePng(4, 4, pixels), "image/png");
    WebLimits limits;
    limits.image.pngOrJpegOnly = true;
    limits.image.maxPixels = 15;
    struct Case {
        const char* path;
        const char* why;
    };
    // The JPEG has a header but no picture data, so a message with its size shows that the size
    // was read without decoding. As with garbage bytes, the download itself still counts as a
    // success.
    for (const Case& c : {Case{"/a.bmp", "neither a PNG nor a JPEG"}, Case{"/huge.jpg", "(60000x60000"},
                          Case{"/big.png", "(4x4, at most 15 pixels)"}}) {
        Log::Clear();
        auto r = Await(Web::GetTexture(server.Url(c.path), limits));
        EXPECT_TRUE(r->Succeeded()) << c.path;
        EXPECT_FALSE(r->Texture().valid) << c.path;
        EXPECT_TRUE(Log::Contains(c.why)) << c.path;
    }
    // The cap is inclusive: the same 16-pixel picture passes once 16 are allowed.
    limits.image.maxPixels = 16;
    auto fits = Await(Web::GetTexture(server.Url("/big.png"), limits));
    EXPECT_TRUE(fits->Texture().valid);
    auto texture = fits->Texture().ToTexture("big");
    EXPECT_TRUE(texture->Valid());
    EXPECT_EQ(texture->Width(), 4);
}

// The server is declared before either World, so it is still holding the answer when the first
// World ends.
TEST(WebLifetime, RequestsRunningWhenTheWorldEndsAreCancelledAndTheNextWorldStartsAfresh) {
    engine::testing::LocalHttpServer server;
    server.Hold("/held");
    server.Serve("/ok", "fine");
    std::shared_ptr<WebRequest> pending;
    {
        engine::testing::World world;
        auto& fetcher = world.Spawn<Fetcher>();
        fetcher.StartCoroutine(fetcher.Fetch(server.Url("/held")));
        pending = fetcher.request;
        world.Step(3);
        ASSERT_FALSE(pending->IsDone());
    }
    // Ending the World finishes the request as cancelled instead of leaving it open. The shared
    // pointer keeps it readable after the World is gone.
    EXPECT_TRUE(pending->IsDone());
    EXPECT_FALSE(pending->Succeeded());
    EXPECT_THAT(pending->Error(), HasSubstr("cancelled"));

    // The server would answer this path, so the failure comes from the missing World alone.
    auto orphan = Web::GetText(server.Url("/ok"));
    EXPECT_TRUE(orphan->IsDone()) << "without a World a request fails at once";
    EXPECT_FALSE(orphan->Succeeded());

    engine::testing::World next;
    auto r = Web::GetText(server.Url("/ok"));
    ASSERT_TRUE(engine::testing::StepUntilAnswered(next, [&] { return r->IsDone(); }));
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->Text(), "fine");
}

}  // namespace
