// What a window is opened with: any value, shared between the opener and the window. Two
// arguments are the same when they are the same record (identity, not contents), which is how
// the window manager decides whether a single window opened again needs updateView.
#pragma once

#include <any>
#include <memory>

namespace acre {

class ViewArgs {
  public:
    ViewArgs() = default;
    template <class T>
    static ViewArgs of(T value) {
        ViewArgs args;
        args.value_ = std::make_shared<const std::any>(std::move(value));
        return args;
    }

    // The value as T, or null when empty or of another type.
    template <class T>
    const T* get() const {
        return value_ ? std::any_cast<T>(value_.get()) : nullptr;
    }
    bool empty() const { return !value_; }
    friend bool operator==(const ViewArgs& a, const ViewArgs& b) { return a.value_ == b.value_; }

  private:
    std::shared_ptr<const std::any> value_;
};

}  // namespace acre
