// One name of an object a C library keeps for us (a GL texture, an OpenAL source, ...), owned
// and move-only: 0 is no object, and an owner of 0 never calls the library, so one that was
// never filled can go without the library's context.
#pragma once

#include <utility>

namespace core {

template <class Name, void (*Delete)(Name)>
class OwnedName {
public:
    OwnedName() = default;
    explicit OwnedName(Name name) : name_(name) {}
    ~OwnedName() { reset(); }
    OwnedName(OwnedName&& other) noexcept : name_(std::exchange(other.name_, Name{})) {}
    OwnedName& operator=(OwnedName&& other) noexcept
    {
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, Name{});
        }
        return *this;
    }
    OwnedName(const OwnedName&) = delete;
    OwnedName& operator=(const OwnedName&) = delete;

    Name get() const { return name_; }
    explicit operator bool() const { return name_ != Name{}; }
    // Hands the name to a caller that manages it by hand.
    Name release() { return std::exchange(name_, Name{}); }
    void reset()
    {
        if (name_ != Name{})
            Delete(std::exchange(name_, Name{}));
    }

private:
    Name name_{};
};

} // namespace core
