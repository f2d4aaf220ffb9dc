// Texts by key (the global `lang`): one text table per branch and locale, Lang_<locale>
// (LOCALETYPE of the game configuration), read from the branch's config folder on the first
// lookup. A key without a text stands for itself.
#pragma once

#include <fmt/format.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Service.h"
#include "platform/TableColumn.h"

namespace acre {

class Lang {
  public:
    static std::unique_ptr<Lang> makeDefault() { return std::make_unique<Lang>(); }

    // The text of `key`, or `key` itself when the table has none.
    std::string getString(const std::string& key);

    // getString(key) with every "{n}" (n counted from 0) replaced by the n-th argument as
    // plain text; placeholders without an argument stay as they are.
    std::string formatString(const std::string& key, const std::vector<std::string>& args);
    template <class... Args>
    std::string formatString(const std::string& key, const Args&... args) {
        return formatString(key, std::vector<std::string>{fmt::format("{}", args)...});
    }

    // A data text with one number in it, such as a quest description: the first "%d" is
    // replaced by `number`; everything else, any other '%' included, is plain text.
    static std::string fillNumber(std::string_view format, TableNumber number);

    // Columns of a text table.
    static const std::vector<TableColumn>& tableColumns();

  private:
    void load();

    std::optional<std::map<std::string, std::string>> texts_;
};

// The global text lookup (Service<Lang>).
inline Lang& lang() {
    return Service<Lang>::get();
}

}  // namespace acre
