#include "platform/JsonLimits.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace acre {
namespace {

using nlohmann::json;

// Reads a text without building anything, noting whether a container lies deeper than the
// limit. A parse with a callback for each value checks the same while building, but costs
// several times a plain parse (a resource manifest of 1,600 entries: 10 ms against 2), so the
// plain parse runs only on a text that this pass found well-formed and within the limit.
class DepthCheck final : public json::json_sax_t {
  public:
    explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}
    bool tooDeep() const { return tooDeep_; }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool key(string_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    // Reading goes on past the limit, so that a malformed text is reported as malformed
    // however deep it is.
    bool open() {
        if (++depth_ > maxDepth_) tooDeep_ = true;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

std::optional<nlohmann::json> parseJsonWithin(std::string_view text, const JsonLimits& limits,
                                              std::string& why) {
    if (text.size() > limits.maxBytes) {
        why = fmt::format("is larger than {} bytes", limits.maxBytes);
        return std::nullopt;
    }
    DepthCheck check(limits.maxDepth);
    if (!json::sax_parse(text, &check)) {
        why = "is not valid JSON";
        return std::nullopt;
    }
    if (check.tooDeep()) {
        why = fmt::format("is nested deeper than {} levels", limits.maxDepth);
        return std::nullopt;
    }
    return json::parse(text);
}

}  // namespace acre
