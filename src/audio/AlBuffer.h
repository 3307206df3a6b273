// One OpenAL buffer, owned. It must outlive every source that still plays it.
#pragma once

#include <AL/al.h>

#include <utility>

namespace audio::detail {

class AlBuffer {
public:
    AlBuffer() = default;
    // An empty buffer when OpenAL cannot make one.
    static AlBuffer generate();

    ~AlBuffer() { reset(); }
    AlBuffer(AlBuffer&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    AlBuffer& operator=(AlBuffer&& other) noexcept
    {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    AlBuffer(const AlBuffer&) = delete;
    AlBuffer& operator=(const AlBuffer&) = delete;

    ALuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    void reset();
    ALuint id_ = 0;
};

} // namespace audio::detail
