#pragma once

#include "engine/json/Json.h"

#include <memory>
#include <string>
#include <string_view>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace Server {

enum class Status {
    Ok = 200,
    NoContent = 204,
    BadRequest = 400,
    NotFound = 404,
    TooLarge = 413,
    UnsupportedMediaType = 415,
    InternalError = 500,
    Unavailable = 503,
    StorageFull = 507
};

/// A header of a request: the value of its first of that name, null when it has none, and how many it has.
struct Header {
    const std::string* value = nullptr;
    size_t count = 0;

    explicit operator bool() const { return value != nullptr; }
};
/// The request's header of that name, in any case. It compares the lengths of the names first, in one pass: the
/// library's own look-ups compare names a character at a time, each through a call to the C library, and took about
/// 2 % of a server's time.
Header FindHeader(const httplib::Request& request, std::string_view name);

void ReplyJson(httplib::Response& response, const Engine::Json& body, Status status = Status::Ok);
void ReplyError(httplib::Response& response, Status status, std::string_view message);
/// Sends `json` from where it is, without a copy of its own: many answers may share one text.
void ReplyShared(httplib::Response& response, std::shared_ptr<const std::string> json, Status status = Status::Ok);

} // namespace Server
