// One OpenAL source, owned. Destroying it stops it and lets go of its buffers first, so the
// buffers it played can be deleted afterwards.
#pragma once

#include <AL/al.h>

#include <utility>

namespace audio::detail {

class AlSource {
public:
    AlSource() = default;
    // An empty source when OpenAL has none left.
    static AlSource generate();

    ~AlSource() { reset(); }
    AlSource(AlSource&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    AlSource& operator=(AlSource&& other) noexcept
    {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    AlSource(const AlSource&) = delete;
    AlSource& operator=(const AlSource&) = delete;

    ALuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    void reset();
    ALuint id_ = 0;
};

} // namespace audio::detail
