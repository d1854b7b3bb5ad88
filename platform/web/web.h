#pragma once
// Web requests for text and pictures over http, https and file addresses. Requests run on
// the current World's frame loop (polled once a frame, never blocking it) and are
// cancelled when the World ends.

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/web/web_request.h"

namespace engine {

// How long a request may take and how much it may bring; a body past `maxBytes` fails
// the request instead of growing.
struct WebLimits {
    static constexpr std::size_t kMaxBodyBytes = std::size_t{64} << 20;

    float timeoutSeconds = 10.0f;  // seconds of real time
    std::size_t maxBytes = kMaxBodyBytes;
    ImageRules image;  // texture requests: what is decoded
};

class Web {
public:
    static constexpr float kDefaultTimeout = 10.0f;

    static std::shared_ptr<WebRequest> GetText(std::string_view url, float timeoutSeconds = kDefaultTimeout);
    static std::shared_ptr<WebRequest> GetText(std::string_view url, const WebLimits& limits);
    // The body is decoded into the request's Texture() when it arrives.
    static std::shared_ptr<WebRequest> GetTexture(std::string_view url,
                                                  float timeoutSeconds = kDefaultTimeout);
    static std::shared_ptr<WebRequest> GetTexture(std::string_view url, const WebLimits& limits);
};

}  // namespace engine
