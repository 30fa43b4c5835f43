/*
 * Builds scripted answers: a factory fixes status, body and content type, then chained setters
 * change that same object and return a reference to it. Nothing is compressed, delayed or sent
 * here; the setters only record what the service carries out when it answers. The two gzip setters
 * write the same field, so the last call wins.
 */
#include "ScriptedAnswer.h"

namespace zel::test {
namespace {

ScriptedAnswer Make(int status, std::string body, std::string contentType) {
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = std::move(contentType);
    return answer;
}

}  // namespace

ScriptedAnswer ScriptedAnswer::Json(int status, std::string body) {
    return Make(status, std::move(body), "application/json");
}

ScriptedAnswer ScriptedAnswer::Text(int status, std::string body) {
    return Make(status, std::move(body), "text/plain");
}

ScriptedAnswer ScriptedAnswer::Bytes(int status, std::string body) {
    return Make(status, std::move(body), "application/octet-stream");
}

ScriptedAnswer ScriptedAnswer::Empty(int status) {
    // The empty type replaces the struct's application/json default.
    return Make(status, std::string(), "");
}

ScriptedAnswer ScriptedAnswer::Dropped() {
    ScriptedAnswer answer;
    answer.drop = true;
    return answer;
}

ScriptedAnswer& ScriptedAnswer::WithHeader(std::string name, std::string value) {
    // Appends without looking for the name, so repeated calls with one name keep each value.
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

ScriptedAnswer& ScriptedAnswer::WithContentType(std::string type) {
    contentType = std::move(type);
    return *this;
}

ScriptedAnswer& ScriptedAnswer::Gzipped() {
    gzip = GzipMode::WithHeader;
    return *this;
}

ScriptedAnswer& ScriptedAnswer::GzippedWithoutHeader() {
    gzip = GzipMode::WithoutHeader;
    return *this;
}

ScriptedAnswer& ScriptedAnswer::Delayed(std::chrono::milliseconds by) {
    delay = by;
    return *this;
}

ScriptedAnswer& ScriptedAnswer::Chunked() {
    chunked = true;
    return *this;
}

ScriptedAnswer& ScriptedAnswer::CutShort() {
    cutShort = true;
    return *this;
}

}  // namespace zel::test
