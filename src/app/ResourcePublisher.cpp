#include "app/ResourcePublisher.h"

#include <fnmatch.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ManifestPaths.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/PropertyList.h"
#include "platform/ZipArchive.h"

namespace acre {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool writeAll(const fs::path& path, const std::string& bytes, bool zipped = false) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (zipped) return ZipArchive::writeSingle(path.string(), path.filename().string(), bytes);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

const PublishRule* ruleFor(const std::vector<PublishRule>& rules, const std::string& path) {
    for (const PublishRule& rule : rules) {
        if (fnmatch(rule.pattern.c_str(), path.c_str(), 0) == 0) return &rule;
    }
    return nullptr;
}

}  // namespace

std::optional<std::vector<PublishRule>> ResourcePublisher::parseRules(const std::string& text,
                                                                      std::string& error) {
    std::vector<PublishRule> rules;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        PublishRule rule;
        std::string weight, packing, extra;
        if (!(words >> rule.pattern)) continue;
        words >> weight >> packing >> extra;
        char* end = nullptr;
        rule.weight = std::strtod(weight.c_str(), &end);
        if (weight.empty() || *end != '\0' || !(packing.empty() || packing == "zip") ||
            !extra.empty()) {
            error = fmt::format("rules line {}: expected \"<pattern> <weight> [zip]\"", number);
            return std::nullopt;
        }
        rule.zip = packing == "zip";
        rules.push_back(rule);
    }
    return rules;
}

std::optional<nlohmann::json> ResourcePublisher::publish(const PublishOptions& options,
                                                         std::string& error) {
    const fs::path tree(options.tree);
    const fs::path folder = fs::path(options.out) / options.version;
    std::error_code ec;
    if (!fs::is_directory(tree, ec)) {
        error = fmt::format("{} is not a folder", options.tree);
        return std::nullopt;
    }
    if (options.version.empty() || !ManifestPaths::refusal(options.version).empty() ||
        options.version.find('/') != std::string::npos) {
        error = fmt::format("\"{}\" cannot name a version folder", options.version);
        return std::nullopt;
    }
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(tree, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file()) paths.push_back(fs::relative(it->path(), tree).generic_string());
    }
    std::sort(paths.begin(), paths.end());

    nlohmann::json manifest = nlohmann::json::object();
    nlohmann::json package = nlohmann::json::object();
    for (const std::string& path : paths) {
        if (std::string why = ManifestPaths::refusal(path); !why.empty()) {
            Log::warn("publish: {} left out: {}", path, why);
            continue;
        }
        auto bytes = readAll(tree / path);
        if (!bytes) {
            error = fmt::format("cannot read {}", path);
            return std::nullopt;
        }
        nlohmann::json entry = {{"s", bytes->size()}, {"m", Md5::ofBytes(*bytes)}};
        package[path] = entry;
        // A src64/ file is described in its src/ twin's entry and sent as that one is.
        const bool twin =
            path.rfind("src64/", 0) == 0 && fs::is_regular_file(tree / ("src" + path.substr(5)));
        const PublishRule* rule = ruleFor(options.rules, twin ? "src" + path.substr(5) : path);
        if (!twin) {
            entry["t"] = rule ? rule->weight : 0;
            entry["z"] = rule && rule->zip ? 1 : 0;
            if (path.rfind("src/", 0) == 0) {
                // 64-bit devices fetch src64/<rest> for src/<rest> and check it by its own size
                // and digest: without the twin they would ask for a file that is not there.
                auto twinBytes = readAll(tree / ("src64" + path.substr(3)));
                if (!twinBytes) {
                    error = fmt::format("{} has no twin src64{} for 64-bit devices", path,
                                        path.substr(3));
                    return std::nullopt;
                }
                entry["s64"] = twinBytes->size();
                entry["m64"] = Md5::ofBytes(*twinBytes);
            }
            manifest[path] = entry;
        }
        if (!writeAll(folder / path, *bytes, rule && rule->zip)) {
            error = fmt::format("cannot write {}", (folder / path).string());
            return std::nullopt;
        }
    }

    std::string name = "md5_" + options.branch + "_" + options.locale;
    fs::create_directories(folder, ec);
    if (!ZipArchive::writeSingle((folder / (name + ".zip")).string(), name + ".json",
                                 manifest.dump(1))) {
        error = fmt::format("cannot write the manifest in {}", folder.string());
        return std::nullopt;
    }

    fs::path listPath = fs::path(options.out) /
                        ("arealist_" + options.bundleId + "_" + options.appVersion + ".xml");
    nlohmann::json list = nlohmann::json::object();
    if (auto old = readAll(listPath)) {
        list = nlohmann::json::parse(*old, nullptr, false);
        if (!list.is_object()) {
            error = fmt::format("{} holds no JSON object; left as it is", listPath.string());
            return std::nullopt;
        }
    }
    list["resversion"] = options.version;
    if (!options.resources.empty()) list["resources"] = options.resources;
    if (!writeAll(listPath, list.dump(2) + "\n")) {
        error = fmt::format("cannot write {}", listPath.string());
        return std::nullopt;
    }
    if (!options.packageManifest.empty() &&
        !writeAll(options.packageManifest, PropertyList::toXml(package))) {
        error = fmt::format("cannot write {}", options.packageManifest);
        return std::nullopt;
    }
    return manifest;
}

}  // namespace acre
