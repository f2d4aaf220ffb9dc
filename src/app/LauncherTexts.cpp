/*
 * Holds the launcher's texts in one table for the whole program: built-in Chinese ones, over which
 * a localType table can be laid. setLocalType() only stores that table; the texts change when
 * applyLocalType() runs, and reset() undoes both.
 */
#include "app/LauncherTexts.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace acre {
namespace {

std::map<std::string, std::string> builtInTexts() {
    return {
        {"CHECK_UPDATE", "检查资源更新，请稍后！"},
        {"START_LOADING", "开始下载资源(%s/%s)"},
        {"LOADED", "资源下载完毕，准备进入游戏"},
        {"START_GAME", "游戏启动"},
        {"NETWORK_ERROR_TITLE", "网络错误"},
        {"NETWORK_ERROR_INFO", "加载列表错误，请检查网络"},
        {"RETRY", "重试"},
        {"UPGRADETITLE", "升级"},
        {"DOWNLOAD", "下载"},
        {"EXIT", "退出"},
        {"FILE_BROKEN_TITLE", "游戏文件损坏"},
        {"FILE_BROKEN_INFO", "游戏文件 %s 无法读取，请重新安装或更新游戏。"},
        {"FETCH_AGAIN", "重新获取"},
    };
}

struct TextState {
    std::map<std::string, std::string> texts = builtInTexts();
    nlohmann::json localType;
};

TextState& state() {
    static TextState s;
    return s;
}

}  // namespace

std::string LauncherTexts::get(const std::string& key) {
    auto& texts = state().texts;
    auto it = texts.find(key);
    // An unknown key comes back as its own text, so a gap shows on screen as the key.
    return it == texts.end() ? key : it->second;
}

std::string LauncherTexts::format(const std::string& key, std::initializer_list<std::string> args) {
    std::string text = get(key);
    std::string out;
    auto arg = args.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        // Each "%s" takes the next argument: "(%s/%s)" with "3" and "10" gives "(3/10)". When the
        // arguments run out the marker stays as it is, and surplus ones are ignored. Inserted text
        // is not searched again.
        if (text.compare(i, 2, "%s") == 0 && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void LauncherTexts::setLocalType(nlohmann::json table) {
    state().localType = std::move(table);
}

void LauncherTexts::applyLocalType() {
    const nlohmann::json& table = state().localType;
    // Null means that no table has been set.
    if (table.is_null()) return;
    if (!table.is_object()) {
        Log::error("localType is not a table of texts; launcher texts unchanged");
        return;
    }
    for (const auto& [key, text] : table.items()) {
        if (text.is_string()) {
            // Replaces or adds this one key; keys the table lacks keep their present text.
            state().texts[key] = text.get<std::string>();
        } else {
            Log::warn("localType.{} is not a text; kept \"{}\"", key, get(key));
        }
    }
}

void LauncherTexts::reset() {
    state() = TextState{};
}

}  // namespace acre
