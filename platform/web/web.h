#pragma once
// Web requests for text and pictures over http, https and file addresses. Requests run on
// the current World's frame loop (polled once a frame, never blocking it) and are
// cancelled when the World ends.

#include <memory>
#include <string_view>

#include "platform/web/web_request.h"

namespace engine {

class Web {
public:
    static constexpr float kDefaultTimeout = 10.0f;  // seconds of real time

    static std::shared_ptr<WebRequest> GetText(std::string_view url, float timeoutSeconds = kDefaultTimeout);
    // The body is decoded into the request's Texture() when it arrives.
    static std::shared_ptr<WebRequest> GetTexture(std::string_view url,
                                                  float timeoutSeconds = kDefaultTimeout);
};

}  // namespace engine
