// acre-publish: from a resource tree and a version number, builds the version folder that a
// static HTTP server hands to the launcher, and updates the server list. See
// docs/publishing.md.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ResourcePublisher.h"

namespace {

const char* kUsage =
    "usage: acre-publish --tree DIR --version V --out DIR [options]\n"
    "  --tree DIR              resource tree: files by their manifest paths (res/..., src/...)\n"
    "  --version V             resource version, e.g. 1.0.0.1; names the version folder\n"
    "  --out DIR               the server's root; gets V/ and the server list\n"
    "  --rules FILE            weights and packing: lines \"<pattern> <weight> [zip]\"\n"
    "  --branch NAME           resource branch (default res)\n"
    "  --locale NAME           locale (default zh_CN)\n"
    "  --bundle ID             application id (default com.acre.farm)\n"
    "  --app-version V         application version (default 0.0.0)\n"
    "  --resources URL         the \"resources\" address written into the server list\n"
    "  --package-manifest FILE also writes the tree's md5all.txt (XML property list)\n";

// Returns the exit status: 0 for success or help, 2 for a wrong command line, 1 when reading the
// rules or publishing fails.
int run(int argc, char** argv) {
    acre::PublishOptions options;
    std::string rulesPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Apart from help, each option takes a value, so this is tested before the name is looked
        // up. An unknown option in last place is therefore reported as lacking a value.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "acre-publish: %s needs a value\n%s", arg.c_str(), kUsage);
            return 2;
        }
        // The next argument is taken as it is, even when it looks like an option: "--tree --out x"
        // sets the tree to "--out" and then stops at x, which has no value. A repeated option
        // keeps its last value.
        std::string value = argv[++i];
        if (arg == "--tree")
            options.tree = value;
        else if (arg == "--version")
            options.version = value;
        else if (arg == "--out")
            options.out = value;
        else if (arg == "--rules")
            rulesPath = value;
        else if (arg == "--branch")
            options.branch = value;
        else if (arg == "--locale")
            options.locale = value;
        else if (arg == "--bundle")
            options.bundleId = value;
        else if (arg == "--app-version")
            options.appVersion = value;
        else if (arg == "--resources")
            options.resources = value;
        else if (arg == "--package-manifest")
            options.packageManifest = value;
        else {
            std::fprintf(stderr, "acre-publish: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    // An empty string given as a value counts as missing here.
    if (options.tree.empty() || options.version.empty() || options.out.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Shared by parseRules and publish, and printed when either returns no result.
    std::string error;
    if (!rulesPath.empty()) {
        std::ifstream in(rulesPath);
        if (!in) {
            std::fprintf(stderr, "acre-publish: cannot read %s\n", rulesPath.c_str());
            return 1;
        }
        // The parser takes the rules as one string, so the whole file is read first.
        std::ostringstream text;
        text << in.rdbuf();
        auto rules = acre::ResourcePublisher::parseRules(text.str(), error);
        if (!rules) {
            std::fprintf(stderr, "acre-publish: %s: %s\n", rulesPath.c_str(), error.c_str());
            return 1;
        }
        options.rules = *rules;
    }
    // Reached with the default rules when no --rules was given.
    auto manifest = acre::ResourcePublisher::publish(options, error);
    if (!manifest) {
        std::fprintf(stderr, "acre-publish: %s\n", error.c_str());
        return 1;
    }
    long long bytes = 0;
    // An entry without "s" adds nothing. The 0LL default also sets the type that is read, so sizes
    // beyond 32 bits add up correctly. An entry that is not a JSON object throws, which main()
    // turns into exit status 1.
    for (const auto& [path, entry] : manifest->items()) bytes += entry.value("s", 0LL);
    std::printf("published %s: %zu files, %lld bytes, in %s/%s\n", options.version.c_str(),
                manifest->size(), bytes, options.out.c_str(), options.version.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A file system error (a tree or output folder that cannot be read or made) is reported,
    // not left to end the program without a word.
    try {
        // The statuses chosen by run() pass through unchanged; an exception ends with 1, like the
        // failures run() reports itself.
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "acre-publish: %s\n", e.what());
        return 1;
    }
}
