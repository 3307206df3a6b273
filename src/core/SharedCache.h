// What was made from a file, kept for the whole process, one entry per key and shared by every
// thread. The work runs outside the lock, so a slow parse never holds up other keys: two
// threads racing on the same new key both make it, and the first result stored is the one
// every caller gets.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace core {

template <class T>
class SharedCache {
public:
    // make() returns a std::shared_ptr<const T> (null is cached as well: a failure is remembered).
    template <class Make>
    std::shared_ptr<const T> get(const std::string& key, Make&& make)
    {
        {
            std::lock_guard lock(mutex_);
            if (auto it = entries_.find(key); it != entries_.end())
                return it->second;
        }
        std::shared_ptr<const T> made = std::forward<Make>(make)();
        std::lock_guard lock(mutex_);
        return entries_.try_emplace(key, std::move(made)).first->second;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const T>> entries_;
};

} // namespace core
