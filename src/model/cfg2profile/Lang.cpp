/*
 * Looks up the game's texts by key in the table of the configured language and fills in their
 * placeholders. The first getString() loads the table, and later calls use the map in memory. Any
 * failure to load leaves the map empty, so keys are then returned as their own texts.
 * formatString() goes through getString(), while fillNumber() works on a format the caller already
 * has.
 */
#include "model/cfg2profile/Lang.h"

#include "framework/GameConfig.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/TableReader.h"

namespace acre {

const std::vector<TableColumn>& Lang::tableColumns() {
    static const std::vector<TableColumn> columns = {
        {"ID", ColumnKind::Number}, {"Key", ColumnKind::Text}, {"Text", ColumnKind::Text}};
    return columns;
}

void Lang::load() {
    // Set before anything can fail: a map that exists but is empty marks the load as done, so a
    // missing file is not searched for and logged at each lookup.
    texts_.emplace();
    const std::string branch = configString("BRANCH", "res");
    const std::string table = "Lang_" + configString("LOCALETYPE", "zh_CN") + ".bin";
    // A branch other than res must hold its own language file, since there is no falling back to
    // the common folder.
    const std::string relative =
        branch == "res" ? "config/" + table : "config/" + branch + "/" + table;
    const std::string path = Service<FileSystem>::get().fullPathForFilename(relative);
    if (path.empty()) {
        Log::error("lang: {} is in no search path; keys stand for themselves", relative);
        return;
    }
    auto reader = TableReader::open(path);
    if (!reader) return;
    if (reader->columns() != tableColumns()) {
        Log::error("lang: {} has the columns [{}], expected [{}]", path,
                   describeColumns(reader->columns()), describeColumns(tableColumns()));
        return;
    }
    for (TableNumber id : reader->readKeys()) {
        reader->seek(id);
        // The key is read in its own statement because the reader moves on with each read and the
        // order of evaluating call arguments is not fixed. When a key occurs twice, the row read
        // last wins.
        std::string key(reader->readText());
        texts_->insert_or_assign(std::move(key), std::string(reader->readText()));
    }
}

std::string Lang::getString(const std::string& key) {
    if (!texts_) load();
    auto it = texts_->find(key);
    return it != texts_->end() ? it->second : key;
}

// Replaces {0}, {1} and so on by the arguments in one pass: "{0} of {1}" with 2 and 5 gives "2 of
// 5". Inserted text is not scanned again, so braces inside an argument stay as they are.
std::string Lang::formatString(const std::string& key, const std::vector<std::string>& args) {
    const std::string text = getString(key);
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            std::size_t end = i + 1;
            std::size_t index = 0;
            // Reads at most nine digits, which keeps the index from overflowing.
            while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - i <= 9) {
                index = index * 10 + static_cast<std::size_t>(text[end] - '0');
                ++end;
            }
            // Needs at least one digit, a closing brace and an existing argument. Otherwise only
            // the opening brace is copied and the scan goes on after it, so "{3}" with two
            // arguments stays "{3}".
            if (end > i + 1 && end < text.size() && text[end] == '}' && index < args.size()) {
                out += args[index];
                i = end + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Fills only the first %d: "%d/%d" with 3 gives "3/%d". A format without one comes back unchanged
// and the number is dropped.
std::string Lang::fillNumber(std::string_view format, TableNumber number) {
    const auto at = format.find("%d");
    if (at == std::string_view::npos) return std::string(format);
    return std::string(format.substr(0, at)) + std::to_string(number) +
           std::string(format.substr(at + 2));
}

}  // namespace acre
