// Builds, from a resource tree and a version number, the version folder that a static HTTP
// server hands to the launcher: the manifest md5_<branch>_<locale>.zip (sizes, digests,
// weights, packing flags), the files (zipped where the rules say so) and the server list
// arealist_<bundle id>_<app version>.xml. The publishing tool and the tests use it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace acre {

// A line of the rules file: paths matching `pattern` (shell wildcards, "*" also crossing
// "/") get `weight` and, with `zip`, are sent zipped. The first matching rule counts.
struct PublishRule {
    std::string pattern;
    double weight = 0;
    bool zip = false;
};

struct PublishOptions {
    std::string tree;     // holds the files by their manifest paths ("res/...", "src/...")
    std::string version;  // the resource version, the folder's name
    std::string out;      // the server's root; the version folder goes below it
    std::string branch = "res";
    std::string locale = "zh_CN";
    std::string bundleId = "com.acre.farm";
    std::string appVersion = "0.0.0";
    std::string resources;  // when set, the server list's "resources" address
    std::vector<PublishRule> rules;
    std::string packageManifest;  // when set, also writes the tree's "md5all.txt" there
};

class ResourcePublisher {
  public:
    // Rules file: one rule a line, "<pattern> <weight> [zip]"; "#" starts a comment.
    static std::optional<std::vector<PublishRule>> parseRules(const std::string& text,
                                                              std::string& error);
    // Publishes; returns the manifest, or nothing with `error` set. An existing server list
    // keeps its other keys; "resversion" (and "resources" when given) are set.
    static std::optional<nlohmann::json> publish(const PublishOptions& options, std::string& error);
};

}  // namespace acre
