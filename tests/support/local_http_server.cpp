/*
 * Answers HTTP GETs from a table of paths that a test can change while the server runs. The server
 * listens on a thread of its own, and one handler takes each GET and looks its path up in the
 * table. The route setters and that handler share one mutex, so a route set during the run counts
 * from the next request for it. A held answer parks its handler on a condition variable until
 * Release sets a flag. Teardown has a fixed order: release, stop, join.
 */
#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace engine::testing {

struct LocalHttpServer::Impl {
    // Serve, Hold and Redirect fill this by position, so the order of the fields matters;
    // `endless`, which they leave out, keeps its default.
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType;
        bool held = false;
        std::string location;  // a redirect when set
        bool endless = false;
    };

    httplib::Server server;
    std::thread thread;
    int port = -1;
    std::mutex mutex;
    std::condition_variable releasedSignal;
    // Never goes back to false: after one Release, a path held later is answered at once.
    bool released = false;
    std::map<std::string, Answer, std::less<>> answers;

    void Handle(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex);
        auto it = answers.find(request.path);
        if (it == answers.end()) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        // A copy, because the wait below lets go of the mutex and a setter may replace the entry
        // meanwhile; the request still gets the answer it found on arrival.
        Answer answer = it->second;
        // The predicate also covers a Release that came before the request. The result is ignored,
        // so after a timeout the answer goes out anyway.
        if (answer.held) releasedSignal.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
        if (!answer.location.empty()) {
            response.set_redirect(answer.location, answer.status);
            return;
        }
        response.status = answer.status;
        if (answer.endless) {
            // The provider runs after this handler has returned and the mutex is free, so it
            // captures nothing and its chunk is static.
            response.set_chunked_content_provider(answer.contentType,
                                                  [](std::size_t offset, httplib::DataSink& sink) {
                                                      static const std::string chunk(16 * 1024, 'x');
                                                      // 4096 chunks of 16 KiB make exactly 64 MiB, which
                                                      // is not yet over the bound, so one more goes out
                                                      // before the body ends.
                                                      if (offset > (std::size_t{64} << 20)) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      return sink.write(chunk.data(), chunk.size());
                                                  });
            return;
        }
        response.set_content(answer.body, answer.contentType);
    }
};

LocalHttpServer::LocalHttpServer() : impl_(std::make_unique<Impl>()) {
    // One handler for every path, set before listening: routes may then change safely.
    impl_->server.Get(".*", [this](const httplib::Request& q, httplib::Response& r) { impl_->Handle(q, r); });
    // One request per connection: a client's idle keep-alive connection would otherwise
    // make stop() wait out the keep-alive time.
    impl_->server.set_keep_alive_max_count(1);
    // Binding apart from listening makes the port known before the thread starts; when it fails,
    // no thread is started.
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    if (impl_->port > 0) {
        impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !impl_->server.is_running(); ++i) PauseBriefly();
    }
}

LocalHttpServer::~LocalHttpServer() {
    Release();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int LocalHttpServer::Port() const {
    return impl_->port;
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

void LocalHttpServer::Serve(std::string path, std::string body, std::string contentType, int status) {
    std::lock_guard lock(impl_->mutex);
    impl_->answers[std::move(path)] = {status, std::move(body), std::move(contentType), false, ""};
}

void LocalHttpServer::ServeEndless(std::string path, std::string contentType) {
    std::lock_guard lock(impl_->mutex);
    Impl::Answer answer;
    answer.contentType = std::move(contentType);
    answer.endless = true;
    impl_->answers[std::move(path)] = std::move(answer);
}

void LocalHttpServer::Hold(std::string path, std::string body) {
    std::lock_guard lock(impl_->mutex);
    impl_->answers[std::move(path)] = {200, std::move(body), "text/plain", true, ""};
}

void LocalHttpServer::Redirect(std::string path, std::string location) {
    std::lock_guard lock(impl_->mutex);
    impl_->answers[std::move(path)] = {302, "", "", false, std::move(location)};
}

void LocalHttpServer::Release() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex, so a handler cannot test the flag, miss the change and then sleep
        // through the notify.
        impl_->released = true;
    }
    impl_->releasedSignal.notify_all();
}

int LocalHttpServer::ClosedPort() {
    // Bind to an ephemeral port and close it again without listening: a connection to it
    // is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    // Port 0 lets the kernel choose, and getsockname writes its choice back into `address`. If a
    // step fails the result stays -1.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

void PauseBriefly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace engine::testing
