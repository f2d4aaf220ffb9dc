// An ordered list of callbacks. Emitting walks a copy, so a listener may add or remove
// listeners (itself included) while it runs; one removed mid-emit is not called afterwards.
// Each listener can carry a tag, so a group of them can be removed together.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace acre {

template <class... Args>
class Listeners {
  public:
    using Fn = std::function<void(Args...)>;

    int add(Fn fn, int tag = 0) {
        auto entry = std::make_shared<Entry>(Entry{nextId_++, tag, std::move(fn), true});
        entries_.push_back(entry);
        return entry->id;
    }
    void remove(int id) {
        std::erase_if(entries_, [id](const auto& e) {
            return e->id == id ? (e->alive = false, true) : false;
        });
    }
    void removeTag(int tag) {
        std::erase_if(entries_, [tag](const auto& e) {
            return e->tag == tag ? (e->alive = false, true) : false;
        });
    }
    void clear() {
        for (auto& e : entries_) e->alive = false;
        entries_.clear();
    }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    void emit(Args... args) const {
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->alive) e->fn(args...);
        }
    }

  private:
    struct Entry {
        int id;
        int tag;
        Fn fn;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

}  // namespace acre
