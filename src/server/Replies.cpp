/*
 * Looks up request headers and writes JSON answers, either copied into the response or streamed
 * from a text that several answers share.
 */
#include "server/Replies.h"

#include <httplib.h>
#include <strings.h>

namespace Server {
namespace {

/// A slow reader takes a shared answer a piece at a time.
constexpr size_t MostPerWrite = 64 * 1024;

} // namespace

Header FindHeader(const httplib::Request& request, std::string_view name) {
    // Points into the request, so it must not outlive it. A header sent twice gives the first
    // value and a count of 2.
    Header found;
    for (const auto& [key, value] : request.headers)
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0 && found.count++ == 0)
            found.value = &value;
    return found;
}

void ReplyJson(httplib::Response& response, const Engine::Json& body, Status status) {
    response.status = static_cast<int>(status);
    response.set_content(Engine::DumpJson(body), "application/json");
}

void ReplyError(httplib::Response& response, Status status, std::string_view message) {
    ReplyJson(response, {{"error", message}}, status);
}

void ReplyShared(httplib::Response& response, std::shared_ptr<const std::string> json, Status status) {
    response.status = static_cast<int>(status);
    const size_t size = json->size();
    // The lambda's share keeps the text alive until the answer is sent. It is called again from a
    // higher offset after each piece: 150 KiB takes three writes.
    response.set_content_provider(size, "application/json",
                                  [json = std::move(json)](size_t offset, size_t length, httplib::DataSink& sink) {
                                      return sink.write(json->data() + offset, std::min(length, MostPerWrite));
                                  });
}

} // namespace Server
