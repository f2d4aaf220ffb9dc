/*
 * Carries a host call from C++ into the embedding page and its immediate answer back. call passes
 * the method and the arguments as JSON text to a JavaScript function, which returns a code and,
 * for a value, a malloc'ed string that call copies and frees.
 */
#include "platform/web/WebHostTransport.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace acre {
namespace {

// clang-format off
EM_JS(int, acreHostAvailable, (), {
    return typeof window !== "undefined" && window.acreHost &&
           typeof window.acreHost.call === "function" ? 1 : 0;
});

// 0: the call threw (logged); 1: it returned nothing; 2: it returned a value, in *value
// (malloc'ed, freed by the caller).
EM_JS(int, acreHostCall, (const char* method, const char* args, char** value), {
    let answer;
    try {
        answer = window.acreHost.call(UTF8ToString(method), UTF8ToString(args));
    } catch (e) {
        console.error("acreHost.call(" + UTF8ToString(method) + ") failed: " + e);
        return 0;
    }
    if (answer === undefined || answer === null) return 1;
    const text = typeof answer === "string" ? answer : JSON.stringify(answer);
    const size = lengthBytesUTF8(text) + 1;
    if (size > Module.acreMaxTextBytes) {
        // `size` counts the closing zero, so a text of exactly acreMaxTextBytes bytes is already
        // dropped. The call itself went through, hence 1 and not 0.
        console.error("acreHost.call(" + UTF8ToString(method) + ") returned " + size +
                      " bytes, more than the " + Module.acreMaxTextBytes + " taken; dropped");
        return 1;
    }
    const buffer = _malloc(size);
    if (!buffer) {
        console.error("acreHost.call(" + UTF8ToString(method) + "): no memory for " + size +
                      " bytes; dropped");
        return 1;
    }
    stringToUTF8(text, buffer, size);
    HEAP32[value >> 2] = buffer;
    return 2;
});

// clang-format on

}  // namespace

bool WebHostTransport::available() {
    return acreHostAvailable() != 0;
}

HostReply WebHostTransport::call(const std::string& method, const nlohmann::json& args) {
    char* raw = nullptr;
    // The dumped text is a temporary that lives until this statement ends, which is enough because
    // the page reads it during the call.
    const int rc = acreHostCall(method.c_str(), args.dump().c_str(), &raw);
    // `raw` stays null unless the code is 2; the deleter then does not run and reply.value stays
    // unset.
    std::unique_ptr<char, void (*)(void*)> value(raw, std::free);
    HostReply reply;
    reply.ok = rc != 0;
    if (rc == 0) Log::warn("host: {} failed in the embedding page", method);
    if (value) reply.value = std::string(value.get());
    return reply;
}

}  // namespace acre
