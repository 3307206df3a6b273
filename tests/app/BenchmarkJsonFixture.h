// Reads the benchmark's JSON line strictly: objects, strings, numbers and arrays of numbers only
// (all the report uses), flattened to dotted keys ("frameMs.p95", "renderScale.perFrame.3"). Anything else, trailing text
// included, makes it fail, so a malformed line cannot pass as a report with missing keys.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace benchjson {

// A dot joins levels, so {"frameMs":{"p95":29}} becomes the numbers entry "frameMs.p95". The kind
// of value decides which map holds it.
struct Flat {
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> strings;
};

// A recursive descent reader in which all the methods move one cursor, pos_, forward and never
// back. A method that returns false leaves the cursor wherever it stopped, so a failure has to end
// the whole read. The text is held by reference and must outlive the reader.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    std::optional<Flat> read()
    {
        Flat flat;
        if (!object("", flat))
            return std::nullopt;
        skipSpace();
        if (pos_ != text_.size())
            return std::nullopt;
        return flat;
    }

private:
    void skipSpace()
    {
        // isspace is undefined for a negative char, hence the cast for bytes above 127.
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }
    bool take(char c)
    {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // A string runs to the very next quote, and a backslash in it is an ordinary character.
    bool string(std::string& out)
    {
        if (!take('"'))
            return false;
        const std::size_t end = text_.find('"', pos_);
        if (end == std::string::npos)
            return false;
        out = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }
    // Parses one object and calls itself for nested ones, with the dotted name so far as prefix. A
    // key met twice overwrites the earlier value.
    bool object(const std::string& prefix, Flat& flat)
    {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        // After a comma the loop insists on another key, which is what refuses {"a":1,}.
        do {
            std::string key;
            if (!string(key) || !take(':'))
                return false;
            const std::string name = prefix.empty() ? key : prefix + "." + key;
            skipSpace();
            if (pos_ >= text_.size())
                return false;
            if (text_[pos_] == '{') {
                if (!object(name, flat))
                    return false;
            } else if (text_[pos_] == '"') {
                if (!string(flat.strings[name]))
                    return false;
            } else if (text_[pos_] == '[') {
                ++pos_;
                int index = 0;
                if (!take(']')) {
                    do {
                        // The map entry is created before the number is read. A failed read leaves
                        // a stray entry, but read() then returns nullopt and the half-filled
                        // result is dropped.
                        if (!number(flat.numbers[name + "." + std::to_string(index++)]))
                            return false;
                    } while (take(','));
                    if (!take(']'))
                        return false;
                }
            } else if (!number(flat.numbers[name])) {
                return false;
            }
        } while (take(','));
        return take('}');
    }
    bool number(double& out)
    {
        skipSpace();
        const char* start = text_.c_str() + pos_;
        char* end = nullptr;
        out = std::strtod(start, &end);
        // Nothing consumed means no number stood here, as in {"a":} or an array holding a string.
        if (end == start)
            return false;
        pos_ += static_cast<std::size_t>(end - start);
        return true;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

inline std::optional<Flat> parse(const std::string& text) { return Reader(text).read(); }

} // namespace benchjson
