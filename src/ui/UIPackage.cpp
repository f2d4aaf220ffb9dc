/*
 * Loads UI packages from folders, keeps them in one registry and finds their items by name, id or
 * address. addPackage() has a Loader locate and parse package.json and turn it into descriptions;
 * objects are made from these later, by UIObjectFactory. Faults in the text are thrown as
 * DescError from deep inside the readers and caught per item or per package, so one bad item costs
 * only itself. The resolver and the branch are read at each file lookup, so they must be set
 * before the packages they should affect are added.
 */
#include "ui/UIPackage.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/Scheduler.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "ui/GComponent.h"
#include "ui/UIObjectFactory.h"

namespace acre {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The registry owns the packages. They are held by pointer so that a UIPackage* handed out stays
// good when more packages are added.
struct Registry {
    std::vector<std::unique_ptr<UIPackage>> packages;
    UIPackage::Resolver resolver;
    std::string branch;
};

Registry& registry() {
    static Registry r;
    return r;
}

// An installed resolver has the last word: when it finds nothing, the disk is not tried. Without
// one, the path is tried as given and then under res, so ui/Main/package.json may come from
// res/ui/Main/package.json. The error_code forms keep a failed disk check from throwing.
std::optional<fs::path> resolve(const std::string& relative) {
    if (registry().resolver) return registry().resolver(relative);
    std::error_code ec;
    if (fs::exists(relative, ec)) return fs::path(relative);
    if (fs::exists(fs::path("res") / relative, ec)) return fs::path("res") / relative;
    return std::nullopt;
}

// What a description got wrong, with where; caught by the loader, which names the file.
struct DescError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A null value counts as absent, and so does any key looked up in something that is not an object,
// because find() then returns end(). The readers below rely on this: an entry of the wrong shape
// shows up as a missing field.
const json* field(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

// The fallback is for an absent key only. A value of the wrong type throws instead of being
// converted, so "5" in quotes is an error and not 5.
float number(const json& j, const char* key, float fallback, const std::string& where) {
    const json* v = field(j, key);
    if (!v) return fallback;
    if (!v->is_number()) throw DescError(where + ": \"" + key + "\" must be a number");
    return v->get<float>();
}

bool flag(const json& j, const char* key, bool fallback, const std::string& where) {
    const json* v = field(j, key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw DescError(where + ": \"" + key + "\" must be true or false");
    return v->get<bool>();
}

// With `required` set only absence is an error; an empty text is passed on. Without it, a missing
// key and an empty text look the same to the caller, so those who must tell them apart call
// field() first.
std::string text(const json& j, const char* key, const std::string& where, bool required = false) {
    const json* v = field(j, key);
    if (!v) {
        if (required) throw DescError(where + ": \"" + key + "\" is missing");
        return {};
    }
    if (!v->is_string()) throw DescError(where + ": \"" + key + "\" must be a text");
    return v->get<std::string>();
}

// Nothing is returned when the key is absent, so the caller keeps its default; a list of one or
// three numbers throws.
std::optional<std::array<float, 2>> pair(const json& j, const char* key, const std::string& where) {
    const json* v = field(j, key);
    if (!v) return std::nullopt;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
        throw DescError(where + ": \"" + key + "\" must be a pair of numbers [a, b]");
    }
    return std::array<float, 2>{(*v)[0].get<float>(), (*v)[1].get<float>()};
}

Color color(const json& j, const char* key, Color fallback, const std::string& where) {
    const std::string s = text(j, key, where);
    if (s.empty()) return fallback;
    // The whole text is checked here, so the stoi() calls below only ever see two hex digits. The
    // unsigned char parameter matters, as isxdigit() is undefined for negative values.
    const bool ok =
        s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
        std::all_of(s.begin() + 1, s.end(), [](unsigned char ch) { return std::isxdigit(ch); });
    if (!ok) throw DescError(where + ": \"" + key + "\" must be #rrggbb or #rrggbbaa, not " + s);
    auto byte = [&](size_t at) {
        return static_cast<uint8_t>(std::stoi(s.substr(at, 2), nullptr, 16));
    };
    // The pairs start at 1, 3 and 5, after the #. For example #ff8000 gives 255, 128, 0 with full
    // alpha 255, and #ff800080 gives the same colour with alpha 128.
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : uint8_t{255}};
}

template <class E>
E choice(const json& j, const char* key, E fallback, const std::map<std::string, E>& names,
         const std::string& where) {
    // An absent or empty text picks the fallback, while an unknown word throws with the list of
    // accepted ones. The list comes out in alphabetical order because the names are in a std::map.
    const std::string s = text(j, key, where);
    if (s.empty()) return fallback;
    auto it = names.find(s);
    if (it == names.end()) {
        std::string known;
        for (const auto& [n, _] : names) known += (known.empty() ? "" : ", ") + n;
        throw DescError(where + ": \"" + key + "\" is " + s + "; expected one of " + known);
    }
    return it->second;
}

// Turns a controller's name into its place in the component's list, the form in which gears are
// stored. If two controllers share a name, the first one is taken.
int controllerIndex(const std::vector<ControllerDesc>& cs, const std::string& name,
                    const std::string& where) {
    for (size_t i = 0; i < cs.size(); ++i) {
        if (cs[i].name == name) return static_cast<int>(i);
    }
    throw DescError(where + ": gear names unknown controller " + name);
}

// Accepts a page by zero-based index or by name: with pages up and down, both 1 and "down" give 1.
// An index out of range, an unknown name or a value of another type falls through to the throw, so
// a returned index is always valid for this controller.
int pageOf(const ControllerDesc& c, const json& page, const std::string& where) {
    if (page.is_number_integer()) {
        const int i = page.get<int>();
        if (i >= 0 && i < static_cast<int>(c.pages.size())) return i;
    } else if (page.is_string()) {
        auto it = std::find(c.pages.begin(), c.pages.end(), page.get<std::string>());
        if (it != c.pages.end()) return static_cast<int>(it - c.pages.begin());
    }
    throw DescError(where + ": controller " + c.name + " has no page " + page.dump());
}

// Without a "font" object the style keeps the defaults of TextStyle; inside one, each absent key
// falls back separately.
TextStyle textStyle(const json& j, const std::string& where) {
    TextStyle st;
    const json* f = field(j, "font");
    if (!f) return st;
    if (!f->is_object()) throw DescError(where + ": \"font\" must be an object");
    st.size = number(*f, "size", st.size, where);
    st.color = color(*f, "color", st.color, where);
    st.align = choice<HAlign>(
        *f, "align", HAlign::Left,
        {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}}, where);
    st.valign = choice<VAlign>(
        *f, "valign", VAlign::Top,
        {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}}, where);
    st.bold = flag(*f, "bold", false, where);
    st.wrap = flag(*f, "wrap", false, where);
    st.outline = number(*f, "outline", 0, where);
    st.outlineColor = color(*f, "outlineColor", st.outlineColor, where);
    st.lineSpacing = number(*f, "lineSpacing", 0, where);
    return st;
}

// A single number fills the first part only. In a pair, null leaves that part as a new Value has
// it, so [null, 40] sets just the second part.
Transition::Value transitionValue(const json& v, const std::string& where) {
    Transition::Value out;
    if (v.is_number()) {
        out[0] = v.get<float>();
        return out;
    }
    if (!v.is_array() || v.size() != 2)
        throw DescError(where + ": a value must be a number or [a, b]");
    for (int k = 0; k < 2; ++k) {
        if (v[k].is_number())
            out[k] = v[k].get<float>();
        else if (!v[k].is_null())
            throw DescError(where + ": a value part must be a number or null");
    }
    return out;
}

}  // namespace

// Reads one package folder into a UIPackage.
class UIPackage::Loader {
  public:
    // Trailing slashes are cut because the paths below are joined with a slash of their own:
    // ui/Main// becomes ui/Main.
    explicit Loader(std::string path) : path_(std::move(path)) {
        while (!path_.empty() && path_.back() == '/') path_.pop_back();
    }

    // The description file the package is read from, when there is one.
    std::optional<fs::path> descriptionFile() const { return find("package.json"); }

    // Reads, parses and builds, and returns null after logging when any of these fails. An error
    // that reaches the handlers here concerns the package as a whole, as build() deals with faulty
    // items itself.
    std::unique_ptr<UIPackage> load() {
        const std::string descName = path_ + "/package.json";
        const auto file = descriptionFile();
        if (!file) {
            Log::error("UI package {}: file not found: {}", path_, descName);
            return nullptr;
        }
        // Set before build(), which copies it into the package. addPackage() later compares that
        // copy to recognise a description it has already read.
        file_ = file->string();
        std::ifstream in(*file, std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        // A downloaded package replaces the shipped one, so its description is outside text.
        std::string why;
        // An empty result covers both broken JSON and text beyond the limits set for UI packages;
        // `why` then holds the reason for the log.
        std::optional<json> doc = parseJsonWithin(buf.str(), JsonLimits::kUiPackage, why);
        if (!doc) {
            Log::error("UI package {}: {}: malformed JSON: the text {}", path_, file_, why);
            return nullptr;
        }
        try {
            return build(*doc);
        } catch (const DescError& e) {
            Log::error("UI package {}: {}: {}", path_, file_, e.what());
        } catch (const json::exception& e) {
            Log::error("UI package {}: {}: unexpected content: {}", path_, file_, e.what());
        }
        return nullptr;
    }

  private:
    // The branch copy of a file wins over the plain one.
    std::optional<fs::path> find(const std::string& relative) const {
        // With the folder ui/Main and a branch beta, img/a.svg is looked up as
        // ui/Main/beta/img/a.svg and then as ui/Main/img/a.svg. The choice is made file by file,
        // so a branch needs to hold only what differs.
        const std::string& branch = registry().branch;
        if (!branch.empty()) {
            if (auto p = resolve(path_ + "/" + branch + "/" + relative)) return p;
        }
        return resolve(path_ + "/" + relative);
    }

    // Name and id are checked first, and a fault in them rejects the package. The listed items
    // come next and the pictures found on disk last.
    std::unique_ptr<UIPackage> build(const json& doc) {
        if (!doc.is_object()) throw DescError("the description must be a JSON object");
        auto pkg = std::make_unique<UIPackage>();
        pkg->file_ = file_;
        pkg->name_ = text(doc, "name", "package", true);
        pkg->id_ = text(doc, "id", "package", true);
        // The length is fixed because getItemByURL() cuts the first 8 characters off an address
        // without a slash and takes them as the package id.
        const bool idOk =
            pkg->id_.size() == 8 && std::all_of(pkg->id_.begin(), pkg->id_.end(),
                                                [](unsigned char ch) { return std::isalnum(ch); });
        if (!idOk) throw DescError("package id " + pkg->id_ + " must be 8 letters or digits");
        // Must be set before any item is added: addItem() and discoverImages() look for duplicates
        // through it and store it as the owner of their items.
        pkg_ = pkg.get();

        if (const json* items = field(doc, "items")) {
            if (!items->is_array()) throw DescError("\"items\" must be a list");
            for (const json& j : *items) {
                // A faulty item is left out; the rest of the package still loads.
                try {
                    // The item is read in full before it is added, so an exception leaves no
                    // half-built item in the package.
                    addItem(readItem(j));
                } catch (const DescError& e) {
                    Log::error("UI package {}: {}: {}", path_, file_, e.what());
                } catch (const json::exception& e) {
                    Log::error("UI package {}: {}: unexpected content: {}", path_, file_, e.what());
                }
            }
        }
        // Runs after the listed items so that a listed name wins over a picture of the same name.
        discoverImages();
        return pkg;
    }

    // Names and ids must each be unique, since both serve as lookup keys. On a clash the item
    // added earlier stays and the new one is dropped by the throw.
    void addItem(std::unique_ptr<PackageItem> item) {
        if (pkg_->item(item->name)) throw DescError("item name " + item->name + " is used twice");
        if (pkg_->itemById(item->id)) throw DescError("item id " + item->id + " is used twice");
        item->owner = pkg_;
        pkg_->items_.push_back(std::move(item));
    }

    std::unique_ptr<PackageItem> readItem(const json& j) {
        if (!j.is_object()) throw DescError("an item must be an object");
        auto item = std::make_unique<PackageItem>();
        item->name = text(j, "name", "item", true);
        const std::string where = "item " + item->name;
        item->id = text(j, "id", where, true);
        const std::string type = text(j, "type", where, true);
        // Without a "file" the picture is expected at img/NAME.svg. When it can't be found the
        // item is kept all the same, with a path in the plain folder, so that references to its
        // name still resolve.
        if (type == "image") {
            item->type = PackageItem::Type::Image;
            std::string rel = text(j, "file", where);
            if (rel.empty()) rel = "img/" + item->name + ".svg";
            if (auto p = find(rel)) {
                item->file = p->string();
            } else {
                Log::error("UI package {}: {}: {}: image file not found: {}", path_, file_, where,
                           rel);
                item->file = path_ + "/" + rel;
            }
            if (auto s = pair(j, "size", where)) item->size = {(*s)[0], (*s)[1]};
        } else if (type == "component") {
            item->type = PackageItem::Type::Component;
            item->component = readComponent(j, where);
        } else {
            throw DescError(where + ": type " + type + " is neither image nor component");
        }
        return item;
    }

    // Pictures in img/ (and the branch's img/) that the description does not list become
    // image items named, and with the id, after the file's stem.
    void discoverImages() {
        std::map<std::string, fs::path> found;
        auto scan = [&](const std::string& relative) {
            // A folder that does not exist is simply passed over, as a package need not have
            // pictures. The extension test is case-sensitive.
            auto dir = resolve(relative);
            std::error_code ec;
            if (!dir || !fs::is_directory(*dir, ec)) return;
            for (const auto& entry : fs::directory_iterator(*dir, ec)) {
                const std::string ext = entry.path().extension().string();
                if (ext != ".svg" && ext != ".png") continue;
                // try_emplace() keeps the first entry for a stem. The branch folder is scanned
                // first, so its picture hides the plain one of the same name; the map also makes
                // the items come out in stem order, whatever order the disk gives.
                found.try_emplace(entry.path().stem().string(), entry.path());
            }
        };
        if (!registry().branch.empty()) scan(path_ + "/" + registry().branch + "/img");
        scan(path_ + "/img");
        for (const auto& [stem, file] : found) {
            // The comparison is with item names, not file names: if an item logo uses
            // img/brand.svg, that picture still becomes an item brand as well.
            if (pkg_->item(stem)) continue;
            if (pkg_->itemById(stem)) {
                Log::error("UI package {}: image {} has the id of another item; left out", path_,
                           file.string());
                continue;
            }
            auto item = std::make_unique<PackageItem>();
            item->type = PackageItem::Type::Image;
            item->id = item->name = stem;
            item->file = file.string();
            item->owner = pkg_;
            pkg_->items_.push_back(std::move(item));
        }
    }

    // Reads the controllers before the children, because the children's gears are turned into
    // indexes into c->controllers while they are read. A throw from any part drops the whole
    // component item.
    std::shared_ptr<ComponentDesc> readComponent(const json& j, const std::string& where) {
        auto c = std::make_shared<ComponentDesc>();
        if (auto s = pair(j, "size", where)) c->size = {(*s)[0], (*s)[1]};
        c->extension = choice<ObjectKind>(
            j, "extension", ObjectKind::Component,
            {{"button", ObjectKind::Button}, {"progressBar", ObjectKind::ProgressBar}}, where);
        c->opaque = flag(j, "opaque", true, where);
        if (const json* cs = field(j, "controllers")) {
            for (const json& cj : *cs) {
                ControllerDesc cd;
                cd.name = text(cj, "name", where + ": controller", true);
                const json* pages = field(cj, "pages");
                if (!pages || !pages->is_array() || pages->empty()) {
                    throw DescError(where + ": controller " + cd.name +
                                    ": \"pages\" must be a list of names");
                }
                // A page name that is not a text is kept as its JSON text, so the number 3 becomes
                // the name "3".
                for (const json& p : *pages)
                    cd.pages.push_back(p.is_string() ? p.get<std::string>() : p.dump());
                // The start page is written as a number, not a name, and a fraction is cut off:
                // 1.9 selects page 1.
                cd.selected = static_cast<int>(number(cj, "selected", 0, where));
                c->controllers.push_back(std::move(cd));
            }
        }
        if (const json* children = field(j, "children")) {
            if (!children->is_array()) throw DescError(where + ": \"children\" must be a list");
            for (const json& cj : *children) c->children.push_back(readChild(cj, *c, where));
        }
        if (const json* ts = field(j, "transitions")) {
            for (const json& tj : *ts) c->transitions.push_back(readTransition(tj, where));
        }
        if (const json* b = field(j, "button")) {
            c->title = text(*b, "title", where);
            c->icon = text(*b, "icon", where);
        }
        // The value 0 and maximum 100 are filled in only when this object is present; otherwise
        // the bar settings stay as ComponentDesc starts them.
        if (const json* b = field(j, "progressBar")) {
            c->value = number(*b, "value", 0, where);
            c->max = number(*b, "max", 100, where);
            c->titleType = choice<GProgressBar::TitleType>(
                *b, "titleType", GProgressBar::TitleType::Percent,
                {{"percent", GProgressBar::TitleType::Percent},
                 {"valueAndMax", GProgressBar::TitleType::ValueAndMax},
                 {"value", GProgressBar::TitleType::Value},
                 {"max", GProgressBar::TitleType::Max},
                 {"none", GProgressBar::TitleType::None}},
                where);
        }
        return c;
    }

    // `owner` is the component still being read, and only its controllers are used here. `parent`
    // starts every error text, so a message names the item and then the child.
    ChildDesc readChild(const json& j, const ComponentDesc& owner, const std::string& parent) {
        if (!j.is_object()) throw DescError(parent + ": a child must be an object");
        ChildDesc d;
        d.name = text(j, "name", parent + ": child");
        const std::string where = parent + ": child " + (d.name.empty() ? "(unnamed)" : d.name);
        d.kind = choice<ObjectKind>(j, "type", ObjectKind::Object,
                                    {{"image", ObjectKind::Image},
                                     {"text", ObjectKind::Text},
                                     {"graph", ObjectKind::Graph},
                                     {"loader", ObjectKind::Loader},
                                     {"component", ObjectKind::Component},
                                     {"list", ObjectKind::List}},
                                    where);
        // Object is not among the accepted words, so it can only be the fallback and marks a
        // missing type.
        if (d.kind == ObjectKind::Object) throw DescError(where + ": \"type\" is missing");
        if (auto p = pair(j, "xy", where)) {
            d.x = (*p)[0];
            d.y = (*p)[1];
        }
        // Left unset when absent, not zero: createChild() then keeps the size of the referenced
        // item.
        if (auto s = pair(j, "size", where)) d.size = SizeF{(*s)[0], (*s)[1]};
        if (auto p = pair(j, "pivot", where)) {
            d.pivotX = (*p)[0];
            d.pivotY = (*p)[1];
        }
        if (auto s = pair(j, "scale", where)) {
            d.scaleX = (*s)[0];
            d.scaleY = (*s)[1];
        }
        d.rotation = number(j, "rotation", 0, where);
        d.alpha = number(j, "alpha", 1, where);
        d.visible = flag(j, "visible", true, where);
        d.touchable = flag(j, "touchable", true, where);
        d.tiedToBottom =
            choice<bool>(j, "relation", false, {{"top", false}, {"bottom", true}}, where);
        d.src = text(j, "src", where);
        // Only the presence of "src" is checked here. The reference is looked up when the object
        // is made, so it may name a package that is loaded later.
        if ((d.kind == ObjectKind::Image || d.kind == ObjectKind::Component) && d.src.empty()) {
            throw DescError(where + ": \"src\" is missing");
        }
        d.url = text(j, "url", where);
        d.fill = choice<GLoader::Fill>(j, "fill", GLoader::Fill::Fit,
                                       {{"none", GLoader::Fill::None},
                                        {"fit", GLoader::Fill::Fit},
                                        {"stretch", GLoader::Fill::Stretch}},
                                       where);
        d.color = color(j, "color", d.color, where);
        d.text = text(j, "text", where);
        d.style = textStyle(j, where);
        // A text without a size fits itself to its content by default, while one with a size keeps
        // it; an explicit "autoSize" overrides either.
        d.autoSize = flag(j, "autoSize", !d.size.has_value(), where);
        // These four stay unset unless the key is there, which tells createChild() whether to
        // override the component's own settings. An empty title counts as given.
        if (field(j, "title")) d.title = text(j, "title", where);
        if (field(j, "icon")) d.icon = text(j, "icon", where);
        if (field(j, "value")) d.value = number(j, "value", 0, where);
        if (field(j, "max")) d.max = number(j, "max", 100, where);
        d.defaultItem = text(j, "defaultItem", where);
        d.layout = choice<GList::Layout>(j, "layout", GList::Layout::Column,
                                         {{"column", GList::Layout::Column},
                                          {"row", GList::Layout::Row},
                                          {"grid", GList::Layout::Grid}},
                                         where);
        d.lineCount = static_cast<int>(number(j, "lineCount", 1, where));
        d.lineGap = number(j, "lineGap", 0, where);
        d.columnGap = number(j, "columnGap", 0, where);
        if (const json* gears = field(j, "gears")) readGears(*gears, owner, d, where);
        return d;
    }

    // Turns controller and page names into indexes, so a misspelt name is reported while the
    // package loads and fill() can use the indexes directly.
    void readGears(const json& g, const ComponentDesc& owner, ChildDesc& d,
                   const std::string& where) {
        if (const json* disp = field(g, "display")) {
            d.displayController =
                controllerIndex(owner.controllers, text(*disp, "controller", where, true), where);
            const json* pages = field(*disp, "pages");
            if (!pages || !pages->is_array())
                throw DescError(where + ": display gear needs \"pages\"");
            for (const json& p : *pages) {
                d.displayPages.push_back(pageOf(owner.controllers[d.displayController], p, where));
            }
        }
        if (const json* xy = field(g, "xy")) {
            d.xyController =
                controllerIndex(owner.controllers, text(*xy, "controller", where, true), where);
            const json* pages = field(*xy, "pages");
            if (!pages || !pages->is_object()) {
                throw DescError(where + ": position gear needs \"pages\": {page: [x, y]}");
            }
            const ControllerDesc& c = owner.controllers[d.xyController];
            for (const auto& [key, value] : pages->items()) {
                // Keys of a JSON object are always texts, so a key made only of digits is read as
                // a page index and any other as a page name. With pages up and down, the keys "1"
                // and "down" both mean page 1.
                const bool numeric = !key.empty() && std::all_of(key.begin(), key.end(), ::isdigit);
                const int page = pageOf(c, numeric ? json(std::stoi(key)) : json(key), where);
                if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
                    !value[1].is_number()) {
                    throw DescError(where + ": position gear page " + key + " must be [x, y]");
                }
                d.xyPages[page] = {value[0].get<float>(), value[1].get<float>()};
            }
        }
    }

    // An item without a "type" animates the position. An error in one transition item is not
    // caught here and so rejects the component that holds it.
    TransitionDesc readTransition(const json& j, const std::string& parent) {
        TransitionDesc t;
        t.name = text(j, "name", parent + ": transition", true);
        const std::string where = parent + ": transition " + t.name;
        const json* items = field(j, "items");
        if (!items || !items->is_array()) throw DescError(where + ": \"items\" must be a list");
        for (const json& ij : *items) {
            Transition::Item it;
            it.target = text(ij, "target", where);
            it.prop = choice<Transition::Prop>(ij, "type", Transition::Prop::XY,
                                               {{"xy", Transition::Prop::XY},
                                                {"alpha", Transition::Prop::Alpha},
                                                {"scale", Transition::Prop::Scale},
                                                {"rotation", Transition::Prop::Rotation},
                                                {"visible", Transition::Prop::Visible}},
                                               where);
            it.time = number(ij, "time", 0, where);
            it.duration = number(ij, "duration", 0, where);
            const std::string ease = text(ij, "ease", where);
            // Without an ease the item keeps its default; an unknown name is an error and does not
            // fall back.
            if (!ease.empty()) {
                auto e = Easing::fromName(ease);
                if (!e) throw DescError(where + ": unknown ease " + ease);
                it.ease = *e;
            }
            // Visibility has no range to run through, so it takes a single "value", true by
            // default. The other kinds must give "to", while "from" is optional and left unset
            // when absent.
            if (it.prop == Transition::Prop::Visible) {
                it.visible = flag(ij, "value", true, where);
            } else {
                const json* to = field(ij, "to");
                if (!to) throw DescError(where + ": an item needs \"to\"");
                it.to = transitionValue(*to, where);
                if (const json* from = field(ij, "from")) it.from = transitionValue(*from, where);
            }
            t.items.push_back(std::move(it));
        }
        return t;
    }

    // The package folder without a trailing slash; it starts each lookup and each log line.
    std::string path_;
    std::string file_;
    UIPackage* pkg_ = nullptr;  // the package build() is making: used only while it runs
};

// Takes effect for later lookups only. Packages already loaded keep the paths they were built
// with.
void UIPackage::setResolver(Resolver resolver) {
    registry().resolver = std::move(resolver);
}

void UIPackage::setBranch(std::string branch) {
    // The name res stands for the plain files, so it is stored as no branch at all.
    registry().branch = branch == "res" ? std::string() : std::move(branch);
}

const std::string& UIPackage::branch() {
    return registry().branch;
}

// Returns the loaded package, an already loaded one with the same description file or name, or
// null after a logged failure. The name is known only after reading, so it is checked second; the
// fresh copy is then dropped. A changed branch therefore does not replace a loaded package of the
// same name: it has to be removed first.
UIPackage* UIPackage::addPackage(const std::string& path) {
    Loader loader(path);
    // The same description file is not read again (the start asks for its packages twice:
    // the check of the game's files, then the main screen).
    if (const auto file = loader.descriptionFile()) {
        for (const auto& loaded : registry().packages)
            if (loaded->file_ == file->string()) return loaded.get();
    }
    std::unique_ptr<UIPackage> pkg = loader.load();
    if (!pkg) return nullptr;
    if (UIPackage* existing = getByName(pkg->name())) return existing;
    // Two packages with one id would make addresses without a slash ambiguous, so the newcomer is
    // refused.
    if (getById(pkg->id())) {
        Log::error("UI package {}: id {} is already used by another package", path, pkg->id());
        return nullptr;
    }
    registry().packages.push_back(std::move(pkg));
    return registry().packages.back().get();
}

void UIPackage::addPackagesAsync(const std::string& list,
                                 std::function<void(const std::vector<UIPackage*>&)> done) {
    std::vector<std::string> paths;
    std::stringstream in(list);
    // Empty parts are skipped, so ui/A;;ui/B; gives two paths.
    for (std::string p; std::getline(in, p, ';');) {
        if (!p.empty()) paths.push_back(p);
    }
    // Paths and callback are held by value because the caller's arguments may be gone when the
    // function runs.
    Service<Scheduler>::get().nextFrame({}, [paths, done = std::move(done)] {
        std::vector<UIPackage*> loaded;
        for (const auto& p : paths) {
            // A package that fails is left out, so the result can be shorter than the list and
            // does not line up with it by position. The callback runs even when nothing was
            // loaded.
            if (UIPackage* pkg = addPackage(p)) loaded.push_back(pkg);
        }
        if (done) done(loaded);
    });
}

UIPackage* UIPackage::getByName(const std::string& name) {
    for (const auto& p : registry().packages) {
        if (p->name_ == name) return p.get();
    }
    return nullptr;
}

UIPackage* UIPackage::getById(const std::string& id) {
    for (const auto& p : registry().packages) {
        if (p->id_ == id) return p.get();
    }
    return nullptr;
}

// Destroys the package along with its items, so pointers to either must not be used afterwards. An
// unknown name changes nothing.
void UIPackage::removePackage(const std::string& name) {
    std::erase_if(registry().packages, [&](const auto& p) { return p->name_ == name; });
}

void UIPackage::removeAllPackages() {
    registry().packages.clear();
}

const PackageItem* UIPackage::item(const std::string& name) const {
    for (const auto& i : items_) {
        if (i->name == name) return i.get();
    }
    return nullptr;
}

const PackageItem* UIPackage::itemById(const std::string& id) const {
    for (const auto& i : items_) {
        if (i->id == id) return i.get();
    }
    return nullptr;
}

const PackageItem* UIPackage::getItemByURL(const std::string& url) {
    if (!isAddress(url)) return nullptr;
    const std::string rest = url.substr(5);
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        const UIPackage* pkg = getByName(rest.substr(0, slash));
        return pkg ? pkg->item(rest.substr(slash + 1)) : nullptr;
    }
    // Eight characters or fewer leave nothing for the item id after the package id.
    if (rest.size() <= 8) return nullptr;
    const UIPackage* pkg = getById(rest.substr(0, 8));
    return pkg ? pkg->itemById(rest.substr(8)) : nullptr;
}

// A bare reference is an item name within this package, never an id; a full address may lead to
// any loaded package.
const PackageItem* UIPackage::resolveRef(const std::string& ref) const {
    return isAddress(ref) ? getItemByURL(ref) : item(ref);
}

std::unique_ptr<GObject> UIPackage::createObject(const PackageItem& item) {
    return UIObjectFactory::create(item);
}

std::unique_ptr<GObject> UIPackage::createObject(const std::string& packageName,
                                                 const std::string& itemName) {
    return createObjectFromURL("ui://" + packageName + "/" + itemName);
}

std::unique_ptr<GObject> UIPackage::createFromFolderItem(const std::string& folderItem) {
    // The split is at the last slash, because the folder part may hold slashes itself:
    // ui/Main/Start loads ui/Main and makes Start.
    const auto slash = folderItem.rfind('/');
    const UIPackage* pkg =
        slash == std::string::npos ? nullptr : addPackage(folderItem.substr(0, slash));
    if (!pkg) {
        Log::error("UI preview {}: expected FOLDER/ITEM with a loadable package folder",
                   folderItem);
        return std::make_unique<GComponent>();
    }
    // Uses the name from the description, which may differ from the folder's name.
    return createObject(pkg->name(), folderItem.substr(slash + 1));
}

// Never returns null. For an address that can't be found, the empty component made here carries
// that address as its resource URL, which shows what was asked for.
std::unique_ptr<GObject> UIPackage::createObjectFromURL(const std::string& url) {
    if (const PackageItem* item = getItemByURL(url)) return createObject(*item);
    Log::error("UI item not found: {} (is its package loaded?); an empty component is made", url);
    auto empty = std::make_unique<GComponent>();
    empty->setResourceURL(url);
    return empty;
}

}  // namespace acre
