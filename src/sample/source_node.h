// Reading the physical descriptions of the sample range: JSON values that know where they came
// from, so that every mistake names the file, the record and the field.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrel::sample {

using json = nlohmann::ordered_json;

// A mistake in the descriptions or the hand-written sources, or a model that cannot be made.
struct SampleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A JSON value with the place it came from ("physics/scroll-ac.json.series[1].codes").
class Node {
public:
    Node(const json& j, std::string where) : j_(&j), where_(std::move(where)) {}
    [[noreturn]] void fail(const std::string& why) const { throw SampleError(where_ + ": " + why); }
    const std::string& where() const { return where_; }
    const json& raw() const { return *j_; }
    bool has(const char* key) const { return j_->is_object() && j_->contains(key) && !(*j_)[key].is_null(); }
    Node at(const char* key) const;
    Node item(std::size_t i) const { return Node((*j_)[i], where_ + "[" + std::to_string(i + 1) + "]"); }
    std::size_t size() const;

    double number() const;
    double number(const char* key, double fallback) const { return has(key) ? at(key).number() : fallback; }
    double number(const char* key) const { return at(key).number(); }
    int whole(const char* key, int fallback) const;
    std::string text() const;
    std::string text(const char* key) const { return at(key).text(); }
    std::string text(const char* key, const std::string& fallback) const { return has(key) ? at(key).text() : fallback; }
    bool flag(const char* key, bool fallback) const;
    std::vector<double> numbers(const char* key) const;
    std::vector<std::string> texts(const char* key) const;  // empty when the key is absent

private:
    const json* j_;
    std::string where_;
};

// A whole JSON file; an unreadable or malformed file is a SampleError naming it.
json ReadJsonFile(const std::filesystem::path& path);

}  // namespace tavrel::sample
