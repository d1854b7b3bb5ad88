#pragma once
// One download started by Web::GetText or Web::GetTexture. It finishes on a later frame;
// a routine waits for it with `co_await engine::WaitFor(*request)`. A failure leaves an
// empty body and an error text; nothing here throws.

#include <cstdint>
#include <span>
#include <string>

#include "platform/web/image_data.h"

namespace engine {

namespace detail {
class WebTransfers;
}

class WebRequest {
    struct Token {};

public:
    enum class Kind { Text, Texture };

    WebRequest(Token, std::string url, Kind kind) : url_(std::move(url)), kind_(kind) {}

    const std::string& Url() const { return url_; }
    Kind GetKind() const { return kind_; }
    bool IsDone() const { return done_; }
    // Done with a 2xx answer (for file addresses: the file was read). A picture that
    // does not decode still succeeds; its Texture() is marked invalid.
    bool Succeeded() const { return done_ && error_.empty(); }
    // The body; empty until done and after a failure.
    const std::string& Text() const { return body_; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    // The HTTP status of the answer, 0 when none came (or for a file).
    long StatusCode() const { return status_; }
    // Why it failed; empty while running and after a success.
    const std::string& Error() const { return error_; }
    // Texture requests: the decoded body once done (invalid before, after a failure, or
    // when the bytes are not a picture).
    const ImageData& Texture() const { return texture_; }

private:
    friend class detail::WebTransfers;

    std::string url_;
    Kind kind_;
    bool done_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
    ImageData texture_;
};

}  // namespace engine
