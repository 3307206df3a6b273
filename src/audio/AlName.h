// One OpenAL object name, owned: made by Traits::generate (0 when OpenAL cannot make one)
// and given back by Traits::destroy.
#pragma once

#include <AL/al.h>

#include <utility>

namespace audio::detail {

template <class Traits>
class AlName {
public:
    AlName() = default;
    // An empty name when OpenAL cannot make one.
    static AlName generate() { return AlName(Traits::generate()); }

    ~AlName() { reset(); }
    AlName(AlName&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    AlName& operator=(AlName&& other) noexcept
    {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    AlName(const AlName&) = delete;
    AlName& operator=(const AlName&) = delete;

    ALuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    explicit AlName(ALuint id) : id_(id) {}
    void reset()
    {
        if (id_ != 0)
            Traits::destroy(std::exchange(id_, 0));
    }
    ALuint id_ = 0;
};

} // namespace audio::detail
