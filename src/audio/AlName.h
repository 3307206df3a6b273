// One OpenAL object name, owned: made by Traits::generate (0 when OpenAL cannot make one)
// and given back by Traits::destroy.
#pragma once

#include "core/OwnedName.h"

#include <AL/al.h>

namespace audio::detail {

template <class Traits>
class AlName : public core::OwnedName<ALuint, &Traits::destroy> {
public:
    AlName() = default;
    // An empty name when OpenAL cannot make one.
    static AlName generate() { return AlName(Traits::generate()); }

    ALuint id() const { return this->get(); }

private:
    explicit AlName(ALuint id) : core::OwnedName<ALuint, &Traits::destroy>(id) {}
};

} // namespace audio::detail
