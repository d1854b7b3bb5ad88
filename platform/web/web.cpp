/*
 * Runs downloads on libcurl's multi interface, so a request advances a little each frame instead
 * of blocking. The getters pass through Get, which finds the current World's WebTransfers and
 * hands over to Start; Start sets up a transfer, Frame drives the running ones, OnBody gathers the
 * bytes and Finish settles the result. The caller and the transfer share one WebRequest, which can
 * outlive the transfer and carries the outcome. A refused request comes back already done, with an
 * error text, rather than as null.
 */
#include "platform/web/web.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/web/url.h"
#include "platform/web/world_local.h"

namespace engine {

namespace detail {

// The World's running transfers on one libcurl multi handle, advanced once a frame.
class WebTransfers {
public:
    WebTransfers();
    ~WebTransfers();
    WebTransfers(const WebTransfers&) = delete;
    WebTransfers& operator=(const WebTransfers&) = delete;

    std::shared_ptr<WebRequest> Start(std::string_view url, WebRequest::Kind kind, WebLimits limits);
    void Frame();

    static std::shared_ptr<WebRequest> Failed(std::string_view url, WebRequest::Kind kind, std::string error);

private:
    // Lives on the heap because libcurl keeps raw pointers to it and to its errorBuffer; growth of
    // transfers_ then moves only the owning pointers. The easy handle has to be cleaned up by
    // hand.
    struct Transfer {
        CURL* easy = nullptr;
        std::shared_ptr<WebRequest> request;
        bool http = false;
        // Set by OnBody so that Finish can tell a body over the cap from other write errors.
        bool tooLarge = false;
        WebLimits limits;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static void Fail(WebRequest& request, std::string error);
    void Finish(CURL* easy, CURLcode result);

    // Null when libcurl did not start; Start then refuses, so transfers_ stays empty.
    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

namespace {
bool GlobalInit() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}
}  // namespace

WebTransfers::WebTransfers() {
    if (!GlobalInit()) {
        Log::Error("Web: libcurl could not be initialised; every request will fail");
        return;
    }
    multi_ = curl_multi_init();
    if (!multi_) Log::Error("Web: libcurl could not make a transfer handle; every request will fail");
}

WebTransfers::~WebTransfers() {
    // Each request is failed first, so code still holding it sees it done. Each easy handle leaves
    // the multi handle before its own cleanup, and the multi handle goes last, the order libcurl
    // asks for.
    for (auto& t : transfers_) {
        Fail(*t->request, "cancelled: the game world ended before the answer came");
        curl_multi_remove_handle(multi_, t->easy);
        curl_easy_cleanup(t->easy);
    }
    if (!transfers_.empty())
        Log::Info("Web: cancelled " + std::to_string(transfers_.size()) + " running request(s)");
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

std::shared_ptr<WebRequest> WebTransfers::Failed(std::string_view url, WebRequest::Kind kind,
                                                 std::string error) {
    auto request = std::make_shared<WebRequest>(WebRequest::Token{}, std::string(url), kind);
    Fail(*request, std::move(error));
    return request;
}

void WebTransfers::Fail(WebRequest& request, std::string error) {
    request.body_.clear();
    request.texture_ = {};
    // Not left empty, since Succeeded() takes an empty error for success.
    request.error_ = error.empty() ? "failed" : std::move(error);
    request.done_ = true;
    Log::Warning("Web: " + request.url_ + ": " + request.error_);
}

std::shared_ptr<WebRequest> WebTransfers::Start(std::string_view url, WebRequest::Kind kind,
                                                WebLimits limits) {
    std::string scheme = Url::Scheme(url);
    if (url.empty()) return Failed(url, kind, "empty address");
    if (scheme != "http" && scheme != "https" && scheme != "file")
        return Failed(url, kind, "not an http, https or file address");
    // The address reaches libcurl as a C string, which would end at the NUL.
    if (url.find('\0') != std::string_view::npos) return Failed(url, kind, "address holds a NUL byte");
    if (!multi_) return Failed(url, kind, "web requests are unavailable (libcurl did not start)");

    // isfinite catches NaN, which would slip past the comparison with zero.
    if (!std::isfinite(limits.timeoutSeconds) || limits.timeoutSeconds <= 0) {
        Log::Warning("Web: time-out " + std::to_string(limits.timeoutSeconds) + " s is not positive; using " +
                     std::to_string(Web::kDefaultTimeout) + " s");
        limits.timeoutSeconds = Web::kDefaultTimeout;
    }
    // A body beyond the cap is refused rather than allowed to eat memory.
    limits.maxBytes = std::min(limits.maxBytes, WebLimits::kMaxBodyBytes);
    // Milliseconds, capped at a day so that the value fits a 32-bit long: 2.5 s gives 2500. At
    // least 1, because 0.0001 s would round to 0, which libcurl reads as no limit.
    const long timeoutMs = std::max(1L, std::lround(std::min(limits.timeoutSeconds, 86400.0f) * 1000.0f));

    auto t = std::make_unique<Transfer>();
    t->request = std::make_shared<WebRequest>(WebRequest::Token{}, std::string(url), kind);
    t->http = scheme != "file";
    t->limits = limits;
    t->easy = curl_easy_init();
    if (!t->easy) return Failed(url, kind, "libcurl could not make a request");

    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->request->url_.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Signals would interrupt the game loop's thread; the threaded resolver needs none.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A web answer must not redirect into the local disk.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    // As long as the whole limit; libcurl's default of 300 s for connecting would otherwise cut a
    // longer one short.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Ends the transfer early when the announced size is over the cap; OnBody counts too, as a
    // server may announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Korvane");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebTransfers::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());

    // Transfer does not free its easy handle, so this path cleans it up before t goes.
    if (CURLMcode rc = curl_multi_add_handle(multi_, e); rc != CURLM_OK) {
        curl_easy_cleanup(e);
        return Failed(url, kind, std::string("could not start: ") + curl_multi_strerror(rc));
    }
    auto request = t->request;
    transfers_.push_back(std::move(t));
    return request;
}

std::size_t WebTransfers::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string& body = t->request->body_;
    // The body may arrive in many pieces, so the sum is checked: with a cap of 100 and 90 held, 10
    // more bytes fit and 11 end the transfer.
    if (body.size() + bytes > t->limits.maxBytes) {
        t->tooLarge = true;
        return 0;  // makes libcurl end the transfer with a write error
    }
    body.append(data, bytes);
    return bytes;
}

void WebTransfers::Frame() {
    if (transfers_.empty()) return;
    int running = 0;
    if (CURLMcode rc = curl_multi_perform(multi_, &running); rc != CURLM_OK)
        Log::Warning(std::string("Web: ") + curl_multi_strerror(rc));
    int queued = 0;
    // Finish removes the handle, which invalidates msg, so msg is not read again after the call.
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
}

void WebTransfers::Finish(CURL* easy, CURLcode result) {
    auto it =
        std::find_if(transfers_.begin(), transfers_.end(), [easy](const auto& t) { return t->easy == easy; });
    if (it == transfers_.end()) return;
    // Taken out of the list but kept alive to the end of the function, as the request and
    // errorBuffer are still needed.
    std::unique_ptr<Transfer> t = std::move(*it);
    transfers_.erase(it);

    // Has to be read before the handle is cleaned up.
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);

    WebRequest& r = *t->request;
    r.status_ = t->http ? status : 0;
    // Tested first: OnBody's refusal also comes back as a write error, which would hide the real
    // reason.
    if (t->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        Fail(r, "answer larger than " + std::to_string(t->limits.maxBytes) + " bytes");
    } else if (result != CURLE_OK) {
        Fail(r, t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result));
    } else if (t->http && (status < 200 || status > 299)) {
        // libcurl counts a 404 as a completed transfer, so the status is judged here.
        Fail(r, "HTTP status " + std::to_string(status));
    } else {
        if (r.kind_ == WebRequest::Kind::Texture) {
            std::string reason;
            r.texture_ = ImageData::Decode(r.Bytes(), &reason, t->limits.image);
            if (!r.texture_.valid)
                Log::Warning("Web: " + r.url_ + " is not a picture we can read: " + reason);
        }
        r.done_ = true;
    }
}

}  // namespace detail

namespace {
WorldLocal<detail::WebTransfers> g_transfers;

std::shared_ptr<WebRequest> Get(std::string_view url, WebRequest::Kind kind, const WebLimits& limits) {
    detail::WebTransfers* transfers = g_transfers.Get(ServicePhase::FrameStart);
    // Failed is static, so it can answer without a WebTransfers.
    if (!transfers) {
        Log::Error("Web: a request needs a running World");
        return detail::WebTransfers::Failed(url, kind, "no World is running");
    }
    return transfers->Start(url, kind, limits);
}

// Leaves the size cap and picture rules at their defaults.
WebLimits WithTimeout(float timeoutSeconds) {
    WebLimits limits;
    limits.timeoutSeconds = timeoutSeconds;
    return limits;
}
}  // namespace

std::shared_ptr<WebRequest> Web::GetText(std::string_view url, float timeoutSeconds) {
    return Get(url, WebRequest::Kind::Text, WithTimeout(timeoutSeconds));
}

std::shared_ptr<WebRequest> Web::GetText(std::string_view url, const WebLimits& limits) {
    return Get(url, WebRequest::Kind::Text, limits);
}

std::shared_ptr<WebRequest> Web::GetTexture(std::string_view url, float timeoutSeconds) {
    return Get(url, WebRequest::Kind::Texture, WithTimeout(timeoutSeconds));
}

std::shared_ptr<WebRequest> Web::GetTexture(std::string_view url, const WebLimits& limits) {
    return Get(url, WebRequest::Kind::Texture, limits);
}

}  // namespace engine
