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
    InternalError = 500,
    Unavailable = 503,
    StorageFull = 507
};

void ReplyJson(httplib::Response& response, const Engine::Json& body, Status status = Status::Ok);
void ReplyError(httplib::Response& response, Status status, std::string_view message);
/// Sends `json` from where it is, without a copy of its own: many answers may share one text.
void ReplyShared(httplib::Response& response, std::shared_ptr<const std::string> json, Status status = Status::Ok);

} // namespace Server
